#!/usr/bin/env python3
# Writes the help file FOLDRIX.HLP and its 43, 50 and 60-row forms into doc/:
# the same pages, as many to a screen as the screen's rows hold.
# Run from the top of the source tree after changing a page.
pages = [
"""                         FOLDRIX HELP
                         ============

FOLDRIX shows one tree of the directories of all your disks. From the tree
you open file lists, mark files and copy, move, delete, grep, edit, view
and print them, and you reach the organiser popups: the todo lists, the
program starter, the important dates, timers and alarms.

Every key does what the text profile FOLDRIX.DEF says (see FOLXDEF.DOC,
the profile documentation). This help describes the keys of a new
installation.

  F1          the pull-down menu of help
  ?           the pull-down menu of all commands
  A_F1        the help list: one line per key
  F3          leave FOLDRIX (asks first)
  ESC         leave a popup or a window; redraw a list

Page Down and Page Up move through this text; F3 or ESC ends it.""",
"""MOVING AROUND
-------------

  UP, DOWN            one line up or down
  PAGE_UP, PAGE_DOWN  one page up or down (also F7 and F8)
  C_PAGE_UP/DOWN      half a page up or down
  HOME, C_HOME        to the first line
  END, C_END          to the last line
  LEFT, RIGHT         scroll sideways
  A_UP, A_DOWN        the view box: one line up or down
  A_PAGE_UP/DOWN      the view box: one page up or down
  A_HOME, A_END       the view box: to its start or end
  ENTER               the tree: the files of the directory;
                      a popup: choose the line
  H                   the host file list
  Z                   a file list window beside the tree
  /  C_F  A_SL        find, find again, find in another way
  F                   a new filespec for the list
  G                   fetch the current host file""",
"""MARKING FILES
-------------

  SPACE       mark or unmark the file, then move down
  A_A         mark or unmark all files
  TAB         tag the file (it is kept for later), then move down
  A_Q         tag or untag all files
  C_TAB       back up the file (dynamic backup list), then move down
  B, A_B      binary transfer mark of the file / of the marked files
  A_Y         a list: clear the binary marks;
              the tree: set the date of the marked files
  C_F7..C_F10 the archive, hidden, read-only, system mark of the files
  C_A C_H C_R C_S
              a list: the archive, hidden, read-only, system attribute
              of the file""",
"""FILE FUNCTIONS (the current file / the marked files)
--------------

  C   A_C     copy                  M   A_M     move
  D   A_D     delete                R   A_R     rename
  P   A_P     print                 O           operate on
  E   A_E     edit with the first editor
  T   A_T     edit with the second editor
              (on the tree E and T list the files)
  V           view                  S           secure (overwrite)
  X           execute               A_J         join the marked files
  A_G         grep the marked files; on the tree: grep all files
  U           upload (file list) or download (host list)
  A_S         the sort order (host list with marks: send them)
  A_V         show file contents in the view box on or off
  C_E         edit the file name in place""",
"""THE TREE
--------

  L           list the files of the directory
  INS         make a new directory       DEL    delete the directory
  N           a new directory            P      prune the tree
  R           rename the directory       A_M    a missing directory
  C_INS       insert root directories    C_DEL  remove root directories
  A_INS       insert a disk after this one
  A           the tree display
  I           statistics of the tree or the window
  C_I         percent figures on or off
  C_B         the tree box on or off
  F10         refresh from the saved tree
  F11         build the tree again (hard disks)
  F12         build the tree again (hard disks and A:)
  C_F12       build the tree of the current disk again
  A_F12       build the tree again (hard disks, no network disks)
  A_X         show all files of all disks""",
"""POPUPS AND THE ORGANISER
------------------------

  C_O         the options: every setting, one line each; ENTER changes
              a line, F4 stores them into FOLDRIX.DEF
  C_X         the personal todo list      C_G   the work todo list
  C_Z         the program starter         C_T   the task list
  C_L         the printer list            C_F2  copy options
  F2          list options                A_F2  screen modes
  C_W, A_W    the window menu             C_V   the host file popup
  F9, A_F9    colours
  A_L C_D A_I A_F A_O   the pull-down menus of file, disk,
                        directory, files and option commands
  In a popup: INS inserts a line, DEL deletes it, R renames it,
  B backs it up, ENTER chooses it, ESC or F3 leaves.""",
"""SESSIONS, SCREENS AND OTHER KEYS
--------------------------------

  F4          a command prompt (in the option popup: store the options)
  C_F4        a new session (in the option popup: store the options
              and the default keys)
  A_F4        switch to another session   A_H   the host session
  F5          lock the keyboard           F6    edit the special file
  C_F5, C_F6  50 or 25 screen rows
  A_F5        the system attribute of the file
  C_F3        play the chime notes        A_F6  the demonstration

THE PROFILE
-----------

  Change settings in the option popup (C_O) and store them. Change keys
  in the key part of FOLDRIX.DEF, after the "#KEYS#" line, then compile
  it with "folxpro FOLDRIX.DEF FOLDRIX.PRO" and start FOLDRIX again.""",
]
for i, p in enumerate(pages):
    assert len(p.splitlines()) <= 21, (i, len(p.splitlines()))
    assert max(len(l) for l in p.splitlines()) <= 78
def form(rows):
    room = rows - 4  # the viewer's header and trailer lines
    out, screen = [], []
    for p in pages:
        lines = p.splitlines()
        if screen and len(screen) + 1 + len(lines) > room:
            out.extend(screen + [''] * (room - len(screen)))
            screen = []
        if screen:
            screen.append('')
        screen.extend(lines)
    out.extend(screen)
    return '\n'.join(out) + '\n'
for rows, name in ((25, 'FOLDRIX.HLP'), (43, 'FOLDRIX4.HLP'), (50, 'FOLDRIX5.HLP'), (60, 'FOLDRIX6.HLP')):
    open('doc/' + name, 'w').write(form(rows))
