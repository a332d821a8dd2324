// The default key text: what a new installation binds to each key.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "language/profile_writer.h"
#include "state/trace.h"

namespace {

// One definition: the key as written and its statements, one line each
// ("\n" between lines; a line may carry blanks of its own for a nested block).
struct DefaultKey {
  // Both fields point at string literals, so an entry owns no memory, and neither may be null: the
  // writer measures the key with strlen and walks the statements to their terminator. Quotes that
  // belong to a key, as in '?', are part of this text and count towards the column width.
  const char* key;
  // The writer adds layout but no punctuation, so the commas between statements and the closing
  // semicolon must be in this text. It must not be empty: the line end after a key comes from the
  // loop over these lines, so an empty text would put the next key on the same line. The last line
  // needs no "\n".
  const char* statements;
};

// The definitions in groups; the colons of a group stand in one column, and a
// comment line stands before every group but the first.
const std::vector<std::vector<DefaultKey>> default_key_groups = {
    {
        {"A_F1", "display_help_list 14 3 78 3 ;"},
        {"A_F2", "display_mode_list 8 6 66 6 ;"},
        {"A_F3", "quit ;"},
        {"A_F4", "dos_session_switch ;"},
        {"A_F5", "attribute_system ;"},
        {"A_F6", "demo ;"},
        {"A_F9", "color_window 5 3 40 3 ;"},
        {"A_F12", "iftreepc iftreemf beep ,\n"
                  "iftree ifpc ifmf new_tree_harddisks_nolan ;"},
    },
    {
        {"C_F1", "help ;"},
        {"C_F2", "display_copy_options_list 9 3 70 3 ;"},
        {"C_F3", "music \"E5 E5 C5 C5 D5 D5 G4 G4 G4 G4 D5 D5 E5 E5 C5 C5\" ;"},
        {"C_F4", "ifpc ifmf iftree iftreepc iftreemf os2_cmd ,\n"
                 "ifspecialedit save_options_and_keys ,\n"
                 "ifspecialedit os2_cmd ;"},
        {"C_F5", "mode_ 50 ;"},
        {"C_F6", "mode_ 25 ;"},
        {"C_F7", "attribute_archive_mark  ;"},
        {"C_F8", "attribute_hidden_mark   ;"},
        {"C_F9", "attribute_readonly_mark ;"},
        {"C_F10", "attribute_system_mark   ;"},
        {"C_F12", "iftreepc iftreemf beep ,\n"
                  "iftree ifpc ifmf new_tree_current ;"},
    },
    {
        {"F1", "mouse_pulldown_8 ;"},
        {"F2", "display_list_options_list 3 3 42 3 ;"},
        {"F3", "question = \"Are you sure you want to QUIT\" ,\n"
               "rc = 0 ,\n"
               "iftreeedit ifspecialedit iftreepc iftreemf quit ,\n"
               "ifpc ifmf ask 0 question YES ,\n"
               "iftree ask 2 question YES ,\n"
               "if rc == 1 then quit ; # end if\n"
               ";"},
        {"F4", "ifpc ifmf iftree iftreepc iftreemf os2_call ,\n"
               "ifspecialedit save_options ,\n"
               "ifspecialedit os2_call ;"},
        {"F5", "save_screen ,\n"
               "@\"lockitup\" \"/B\" ,\n"
               "restore_screen ;"},
        {"F6", "save_screen ,\n"
               "save_mode = mode ,\n"
               "mode      = external_mode ,\n"
               "say special_file_name | \" is being loaded.  Please stand by!\" ,\n"
               "save_clock ,\n"
               "set_clock 1 (num_rows - 3) 61 YES ,\n"
               "@T2 special_file_name ,\n"
               "restore_clock ,\n"
               "restore_screen ,\n"
               "mode = save_mode ;"},
        {"F7", "default_page_up;"},
        {"F8", "default_page_down;"},
        {"F9", "color_window 5 3 35 3 ;"},
        {"F10", "refresh ;"},
        {"F11", "iftreepc iftreemf beep,\n"
                "iftree ifpc ifmf new_tree_harddisks;"},
        {"F12", "iftreepc iftreemf beep,\n"
                "iftree ifpc ifmf new_tree_harddisks_a;"},
    },
    {
        {"SPACE", "ifpc ifmf iftreepc iftreemf toggle_mark ,\n"
                  "ifpc ifmf iftreepc iftreemf move_down 1 ,\n"
                  "iftree beep ,\n"
                  "ifspecialedit select_item ,\n"
                  "iftreeedit edit_select ;"},
        {"UP", "move_down -1 ;"},
        {"DOWN", "move_down 1  ;"},
        {"PAGE_UP", "default_page_up;"},
        {"PAGE_DOWN", "default_page_down;"},
    },
    {
        {"A_PAGE_UP", "viewbox_page_up;"},
        {"A_PAGE_DOWN", "viewbox_page_down;"},
        {"A_UP", "viewbox_up;"},
        {"A_DOWN", "viewbox_down;"},
        {"A_HOME", "viewbox_home;"},
        {"A_END", "viewbox_end;"},
    },
    {
        {"C_HOME", "move_down -32000 ;"},
        {"C_END", "move_down 32000  ;"},
        {"C_PAGE_UP", "ifpc ifmf move_down (0 - (page_size/2)) ,\n"
                      "iftreepc iftreemf iftreeedit ifspecialedit move_down (0 - (page_size/2)) ;"},
        {"C_PAGE_DOWN", "ifpc ifmf move_down (page_size/2) ,\n"
                        "iftreepc iftreemf iftreeedit ifspecialedit move_down (page_size/2) ;"},
    },
    {
        {"HOME", "move_down -32000 ;"},
        {"LEFT", "MOVE_RIGHT -1 ;"},
        {"RIGHT", "MOVE_RIGHT 1 ;"},
        {"END", "move_down 32000 ;"},
    },
    {
        {"ESC", "iftreepc iftreemf quit,\n"
                "ifpc ifmf iftree redraw ,\n"
                "iftreeedit ifspecialedit quit ;"},
        {"ENTER", "ifpc ifmf iftreepc iftreemf iftree switchmode 0,\n"
                  "ifspecialedit select_item ,\n"
                  "iftreeedit edit_select ;"},
        {"TAB", "ifpc ifmf iftreepc iftreemf ifspecialedit toggle_tag ,\n"
                "ifpc ifmf iftreepc iftreemf ifspecialedit move_down 1 ,\n"
                "iftree iftreeedit beep ;"},
        {"C_TAB", "ifpc ifmf iftreepc iftreemf ifspecialedit toggle_backup ,\n"
                  "ifpc ifmf iftreepc iftreemf ifspecialedit move_down 1 ,\n"
                  "iftree iftreeedit beep ;"},
        {"DEL", "ifpc ifmf iftreepc iftreemf iftree iftreeedit delete_dir ,\n"
                "ifspecialedit delete_item ;"},
        {"C_DEL", "delete_tree_dirs ;"},
        {"INS", "ifpc ifmf iftreepc iftreemf iftree iftreeedit insert_dir ,\n"
                "ifspecialedit insert_item ;"},
        {"A_INS", "insert_after_disk ;"},
        {"C_INS", "insert_tree_dirs ;"},
    },
    {
        {"'?'", "mouse_pulldown_7;"},
    },
    {
        {"'A'", "tree_display YES 1 0 61 YES 99 99;"},
        {"'B'", "ifpc toggle_binary ,\n"
                "iftree iftreepc iftreemf iftreeedit before ,\n"
                "ifspecialedit todo_backup ;"},
        {"'C'", "ifpc ifmf iftreepc iftreemf ifspecialedit copy ,\n"
                "iftree copy_mark ,\n"
                "iftreeedit edit_copy ;"},
        {"'D'", "ifpc ifmf iftreepc iftreemf delete ,\n"
                "iftree delete_mark ,\n"
                "ifspecialedit delete_item ;"},
        {"'E'", "if mode == TREE_MODE then tree_list ;\n"
                "else edit YES NO YES 1 (num_rows - 3) 61 YES BLUE WHITE; # end if\n"
                ";"},
        {"'F'", "new_filespec ;"},
        {"'G'", "get_mf_file ;"},
        {"'H'", "switchmode 1 ;"},
        {"'I'", "iftree iftreeedit foldrix_stat ,\n"
                "iftreepc iftreemf window_stat;"},
        {"'L'", "tree_list ;"},
        {"'M'", "ifpc ifmf iftreepc iftreemf ifspecialedit move ,\n"
                "iftree move_mark ;"},
        {"'N'", "ifpc ifmf iftree iftreepc iftreemf new_directory  ,\n"
                "iftreeedit edit_new ;"},
        {"'O'", "ifpc ifmf iftreepc iftreemf ifspecialedit operate_on ,\n"
                "iftree operate_on_mark ,\n"
                "iftreeedit edit_old ;"},
        {"'P'", "ifpc ifmf iftreepc iftreemf ifspecialedit print  ,\n"
                "iftree prune_dir ,\n"
                "iftreeedit edit_path ;"},
        {"'R'", "ifpc ifmf iftreepc iftreemf rename ,\n"
                "iftree iftreeedit rename_dir,\n"
                "ifspecialedit todo_rename ;"},
        {"'S'", "ifmf iftreemf send ,\n"
                "ifpc iftree iftreepc secure ;"},
        {"'T'", "if mode == TREE_MODE then tree_list ;\n"
                "else tiny NO NO YES 1 (num_rows - 3) 61 YES 99 99; # end if\n"
                ";"},
        {"'U'", "if mode == TREE_MODE then beep ;\n"
                "else ifpc iftreepc upload ,\n"
                "     ifmf iftreemf download ; # end if\n"
                ";"},
        {"'V'", "view ;"},
        {"'X'", "iftree execute ,\n"
                "ifpc ifmf iftreepc iftreemf execute ;"},
        {"'Z'", "switchmode 2 ;"},
        {"'/'", "find ;"},
    },
    {
        {"A_A", "ifpc ifmf iftreepc iftreemf ifspecialedit toggle_mark_all ,\n"
                "iftree attribute_archive ;"},
        {"A_B", "ifpc ifmf toggle_binary_mark ,\n"
                "iftree iftreepc iftreemf after ;"},
        {"A_C", "ifpc iftreepc iftree ifspecialedit copy_mark   ,\n"
                "ifmf iftreemf download_mark ,\n"
                "iftreeedit edit_copy ;"},
        {"A_D", "delete_mark ;"},
        {"A_E", "edit_mark YES YES YES 1 (num_rows - 3) 61 YES BLUE WHITE;"},
        {"A_F", "mouse_pulldown_4 ;"},
        {"A_G", "iftree grep_all ,\n"
                "ifpc iftreepc ifspecialedit grep_mark   ;"},
        {"A_H", "host_session_switch ;"},
        {"A_I", "mouse_pulldown_3 ;"},
        {"A_J", "join_mark   ;"},
        {"A_L", "mouse_pulldown_1 ;"},
        {"A_M", "iftree missing_directory ,\n"
                "ifpc iftreepc ifmf iftreemf move_mark ;"},
        {"A_O", "mouse_pulldown_6 ;"},
        {"A_P", "print_mark ;"},
        {"A_Q", "ifpc ifmf iftreepc iftreemf ifspecialedit toggle_tag_all ;"},
        {"A_R", "rename_mark ;"},
        {"A_U", "ifpc iftreepc iftree upload_mark ,\n"
                "ifmf iftreemf download_mark ;"},
        {"A_S", "if mode == TREE_MODE then sort_order ;\n"
                "else if num_marked > 0 then ifmf send_mark ,\n"
                "                            ifpc sort_order ;\n"
                "     else sort_order ; # end if\n"
                "; # end if\n"
                ";"},
        {"A_T", "tiny_mark NO YES YES 1 (num_rows - 3) 61 YES 99 99;"},
        {"A_V", "iftree ifpc ifmf save_screen ,\n"
                "if ( show_file_contents_flag == NO ) then show_file_contents_flag = YES ,\n"
                "     iftree ifpc ifmf say \"show_file_contents_flag is ON\" ;\n"
                "else show_file_contents_flag = NO ,\n"
                "     iftree ifpc ifmf say \"show_file_contents_flag is OFF\" ; # end if\n"
                "iftreepc ifspecialedit refresh ,\n"
                "iftree ifpc ifmf sleep 10 ,\n"
                "iftree ifpc ifmf restore_screen ,\n"
                ";"},
        {"A_X", "iftree show_all,\n"
                "iftreepc ifpc ifspecialedit execute_mark ,\n"
                "iftreemf ifmf save_screen ,\n"
                "iftreemf ifmf say \"File is being scripted.  Please stand by!\" ,\n"
                "iftreemf ifmf @commun_cmd_prog \"/noent\" \"@C\" ,\n"
                "iftreemf ifmf @commun_cmd_prog \"scripter\" mf_file \"(PMP\" ,\n"
                "iftreemf ifmf @\"dos\" \"/s3270\" ,\n"
                "iftreemf ifmf restore_screen ;"},
        {"A_Y", "ifpc unbinary_all_mark ,\n"
                "iftree iftreepc set_date_mark ,\n"
                "ifmf iftreemf beep ;"},
        {"A_W", "window 27 2 78 2 ;"},
        {"A_SL", "alt_find ;"},
    },
    {
        {"C_A", "iftree attribute_archive_mark  ,\n"
                "iftreepc ifpc attribute_archive ;"},
        {"C_B", "iftree iftreeedit box ,\n"
                "ifpc ifmf iftreepc iftreemf beep;"},
        {"C_D", "mouse_pulldown_2 ;"},
        {"C_E", "edit_name ;"},
        {"C_F", "find_next ;"},
        {"C_G", "display_generic_list 28 4 76 4 YES ;"},
        {"C_H", "iftree attribute_hidden_mark  ,\n"
                "iftreepc ifpc attribute_hidden ;"},
        {"C_I", "if ( tree_percent == YES ) then tree_percent = NO ;\n"
                "else tree_percent = YES ; # end if\n"
                "iftree redraw ,\n"
                ";"},
        {"C_L", "display_printer_list 7 5 51 5 ;"},
        {"C_O", "display_options_list 5 4 73 4 ;"},
        {"C_R", "iftree rename_dir ,\n"
                "iftreepc ifpc attribute_readonly ;"},
        {"C_S", "iftreepc ifpc attribute_system ;"},
        {"C_T", "display_task_list 5 3 60 3 YES;"},
        {"C_V", "mf_popup;"},
        {"C_W", "window 27 2 78 2 ;"},
        {"C_X", "display_todo_list 3 4 50 4 YES;"},
        {"C_Z", "display_task_req_list 7 4 71 20 YES ;"},
    },
};

// A banner or marker line: 20 blanks, the text left-aligned in 39 columns.
void banner(std::string& out, const char* text) {
  std::string t = text;
  // Text of 39 characters or more is neither cut nor padded, and the test also keeps the unsigned
  // subtraction from wrapping. "#KEYS#" has 6 characters and gets 33 blanks; with the 20 in front
  // and the line end that makes 60 bytes, as for any shorter text.
  if (t.size() < 39) t.append(39 - t.size(), ' ');
  out += std::string(20, ' ') + t + "\n";
}

}  // namespace

// Appends to out and never clears it, so a text passed in must already end with a line end, or the
// first banner would join its last line. The title comes first, then the marker and the extension
// statements unless keys_only is set, then the key table group by group. Keys that the text
// already defines are not looked for, so a second call appends the whole table again.
void write_vxdef_keys(std::string& out, int keys_only) {
  TRACE_FUNC();
  // The title is written in both modes. In a full text it stands above the "#KEYS#" line, so it
  // falls in the settings part and not in the key part, which starts at the marker.
  banner(out, "#");
  banner(out, "# DEFAULT FOLDRIX KEY ASSIGNMENTS");
  banner(out, "#");
  // With keys_only set, the marker and the trans_ext lines are left out, so a text that already
  // has its key part does not get a second "#KEYS#" line.
  if (!keys_only) {
    banner(out, "#KEYS#");
    banner(out, "#");
    // The five trans_ext lines form one chain: four end in a comma and the last in a semicolon. A
    // line added at the end has to take over the semicolon and leave a comma on the one before it.
    // The blanks inside the texts keep the numbers and end marks in the same columns; each text is
    // 32 characters long before padding.
    banner(out, "trans_ext \"EXE\" \"EXEBIN\"  1    ,");
    banner(out, "trans_ext \"OBJ\" \"OBJBIN\"  1    ,");
    banner(out, "trans_ext \"PMP\" \"PMPBIN\"  1    ,");
    banner(out, "trans_ext \"SCR\" \"SCRIPT\"  0    ,");
    banner(out, "trans_ext \"PAC\" \"PACKAGE\" 0    ;");
    banner(out, "#");
  }
  // Written in both modes, this stands in for the separator of the first group. It follows another
  // "#" line either way: the last one of the title or the one after the trans_ext lines.
  banner(out, "#");
  bool first_group = true;
  for (const auto& group : default_key_groups) {
    // The separator goes before a group and not after it, so the twelve groups get eleven from
    // here and none is left over at the end of the text.
    if (!first_group) banner(out, "#");
    first_group = false;
    // The width starts again at 0 for each group, so a long key widens just its own group: 11 for
    // the one with A_PAGE_DOWN, 3 for the one with F1 to F12.
    size_t width = 0;
    for (const DefaultKey& k : group) width = std::max(width, std::strlen(k.key));
    for (const DefaultKey& k : group) {
      std::string key = k.key;
      // The subtraction is unsigned but cannot go below zero, since width is the longest key of
      // this same group. With width 3, "F3" gets one blank and "F10" none.
      key.append(width - key.size(), ' ');
      // The colon and its blank are the 2 in the indent of the continuation lines below; changing
      // one without the other would put the statement block out of line.
      out += key + ": ";
      const char* s = k.statements;
      // Each pass writes one line of the statements, and the loop ends at the terminator. A_F12,
      // in a group of width 5, comes out as "A_F12: iftreepc iftreemf beep ," and then a line with
      // 7 blanks before "iftree ifpc ifmf new_tree_harddisks_nolan ;".
      for (bool first = true; *s; first = false) {
        const char* end = std::strchr(s, '\n');
        // The last line has no "\n" after it, so strchr finds nothing and the line ends at the
        // terminator.
        if (!end) end = s + std::strlen(s);
        if (!first) out += std::string(width + 2, ' ');
        // Blanks at the start of a line are kept on top of the indent, which preserves nested
        // blocks: the "ifmf iftreemf download" line of 'U' gets 5 from the indent and has 5 of its
        // own, so it starts after 10.
        out.append(s, end);
        out += '\n';
        // Steps over a "\n" but stays on the terminator; going one further there would read past
        // the literal instead of ending the loop.
        s = *end ? end + 1 : end;
      }
    }
  }
}

// Walks the same table as write_vxdef_keys in the same order, so a key added to the table shows up
// in both. The names are copied without the padding: "F3" here stands as "F3 " before the colon in
// the written text. Nothing is sorted, and a key listed twice would be returned twice.
std::vector<std::string> default_key_names() {
  std::vector<std::string> names;
  for (const auto& group : default_key_groups)
    for (const DefaultKey& k : group) names.push_back(k.key);
  return names;
}
