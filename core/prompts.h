#pragma once
// The prompts with history (a prompt text and an entry field on the message
// line, or in a centred box without one) and the small editors that change
// one field of a list row or popup row in place.
#include <cstdint>
#include <string>

#include "core/queue.h"
#include "state/settings.h"

// Lower-case letters stay as typed while a path or program name is asked
// for (the name typed is the real one).
class UpcaseOff {
 public:
  UpcaseOff() : saved_(upcase.load()) { upcase.store(0); }
  ~UpcaseOff() { upcase.store(saved_); }
  UpcaseOff(const UpcaseOff&) = delete;
  UpcaseOff& operator=(const UpcaseOff&) = delete;

 private:
  int16_t saved_;
};

// The characters common to every prompt; each adds its own.
extern const char name_characters[];

// History popup codes that Ctrl-W opens.
inline constexpr int missing_dir_popup_code = 81;
inline constexpr int new_dir_popup_code = 82;
inline constexpr int destination_popup_code = 83;

// After a field with history: status is what get_screen_queue answered, and
// becomes 1 (take the buffer), 27 (cancelled, buffer emptied) or 0 (edit
// again with the buffer as the history popup left it). Returns it.
int process_gen_popup_proc(int code, std::string& buffer, Queue& queue, int& status);

// Asks for a text after message: 1 accepted (buffer holds it) or 27. The
// buffer's text is offered for editing and stored in queue first. wide_set
// adds comma to the characters; allow_empty accepts an empty entry;
// placement 2 puts the prompt on the message line when the layout has one,
// any other value in a centred box; echo writes prompt and answer on the
// message line afterwards. A name field (a new file or directory name)
// refuses "/" and a bare "..".
int get_destination_req(const std::string& message, std::string& buffer, Queue& queue, int wide_set,
                        int allow_empty, int placement, int echo, int name_field = 0);

// The directory prompts' own histories and entry buffers (the field shows
// the last entry when the prompt opens again).
extern Queue missing_dir_queue;
extern Queue new_dir_queue;
extern std::string missing_dir_entry;
extern std::string new_dir_entry;

// Asks for a directory and makes it current. 1 changed (or already the one
// typed; path holds it), 0 cancelled or failed (or already current in a PC
// list window), 8 the host disk name was typed, -4 the current directory
// cannot be read.
int change_dir(std::string& path);

// The printer prompt's history.
extern Queue printer_history;

// The entry histories the parameter file keeps: the queue of a parameter-
// file key (a b c ... Z), null for a key that has none; the keys in file
// order.
Queue* history_queue(char key);
extern const char parm_queue_keys[];

// The prompt history a history popup shows.
extern Queue* popup_queue;

// What the prompts reach above the toolkit, set by the frame at start-up:
// the history popups (general_popup_proc), the drive services (set_path,
// get_path, IsFloppy), the path of a tree entry (tree_entry_path) and the
// clearing of the message line (vx_clear_messages). Until then a popup
// answers Escape, no path can be made current or read, no drive is a
// floppy, a tree entry has no path and the messages stay.
extern int (*general_popup_proc_hook)(int code, int left, int top, int right, int bottom, std::string& buffer);
extern int (*set_path_hook)(std::string& path, int report);
extern int (*get_path_hook)(std::string& buffer);
extern int (*IsFloppy_hook)(const char* path);
extern std::string (*tree_entry_path_hook)(int disk, int entry);
extern void (*vx_clear_messages_hook)();

// In-place editors; each ends with Enter, Escape or F3.
// The PC name of file-list entry index: 0 replaced, 27 cancelled, -1 empty.
int edit_pc_name(int row, int entry_index);
// The host file id of entry index: 0 replaced, 27 cancelled, -1 empty.
int edit_mf_name(int row, int entry_index);
// A timer value: 0 accepted, 27 cancelled, -1 empty.
int edit_timer(int row, int column, std::string& text);
// A line mode (rows) into wanted_rows: 0 stored, 27 cancelled.
int edit_mode(int row, int column);
// The special-copy moment: 0 stored, 27 cancelled.
int edit_time_date(int row, int column);
