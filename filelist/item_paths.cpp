// Item paths and host names: the directory and full name of a list item,
// the texts the prompts and the transfers offer, the host name rules of
// the extension translation table, and the fetch of the host file list
// through the transfer program.
#include "filelist/item_paths.h"

#include <fstream>
#include <memory>

#include "core/clock_thread.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "filelist/file_list.h"
#include "filelist/host_transfer.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/ext_translation.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/destination.h"
#include "tree/drives.h"
#include "tree/tree_model.h"

// While nonzero, setup_path answers 0 with an empty directory, so setup_filename yields names
// without a path.
std::atomic<int16_t> item_path_suppressed{0};
// Nonzero makes list_mf_files ask before it reuses the list file. It is set again when the user
// leaves with 27 or the load answers 0 or less.
std::atomic<int16_t> host_refresh_pending{0};
// The last answer to the refresh question. After a yes, the answer of the session prompt (1 or 27)
// replaces it.
std::atomic<int16_t> host_refresh_answer{0};

namespace {

constexpr int todo_popup = 194;
constexpr int error_message_ms = 2000;

// Callers pass a negative index for "no item", so both bounds are needed.
bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }

bool todo_popup_shown() { return is_todo_popup_type(mode.load()); }

bool equal_ignoring_case(const std::string& a, const std::string& b) { return platform::upper(a) == platform::upper(b); }

// The first characters of a name, as many as fit in n columns.
std::string first_of(const std::string& text, int n) { return platform::cut_to_width(text, n); }

// The first match wins, so table order decides when several extensions share a host type. The
// pointer refers into the table and is not to be freed.
const ExtTranslation* translation_of_type(const std::string& type) {
  for (int i = 0; i < ext_translation_count; ++i) {
    const ExtTranslation& t = ext_translation_table[static_cast<size_t>(i)];
    if (equal_ignoring_case(t.host_type, type)) return &t;
  }
  return nullptr;
}

// A host type ending in BIN: the characters before it, at most 3.
bool binary_type(const std::string& type, std::string& ext) {
  // The length test comes first because size() - 3 would wrap on a shorter type. "EXEBIN" gives
  // "EXE", "ABCDBIN" gives "ABC", and "BIN" alone gives an empty extension but still counts as
  // binary. ext is left untouched when the answer is false.
  const std::string up = platform::upper(type);
  if (up.size() < 3 || up.compare(up.size() - 3, 3, "BIN") != 0) return false;
  ext = type.substr(0, std::min<size_t>(type.size() - 3, 3));
  return true;
}

// The directory of a todo popup: its own, or the one its item names.
std::string todo_directory() {
  return current_popup_code.load() == todo_popup ? todo_file_directory.get() : generic_file_directory.get();
}

// A colon or a backslash anywhere in the text is enough.
bool names_a_directory(const std::string& path) { return path.find_first_of(":\\") != std::string::npos; }

}  // namespace

const ExtTranslation* translation_of_extension(const std::string& ext) {
  for (int i = 0; i < ext_translation_count; ++i) {
    const ExtTranslation& t = ext_translation_table[static_cast<size_t>(i)];
    if (equal_ignoring_case(t.pc_extension, ext)) return &t;
  }
  return nullptr;
}

// The text is copied into the result while the tree is locked, so the caller can use it after the
// lock is gone.
std::string host_disk_display_name() {
  TreeLock lock = lock_tree();
  return tree_model().mf_display;
}

int setup_path(int n, std::string& buffer) {
  TRACE_FUNC();
  buffer.clear();
  if (item_path_suppressed.load()) return 0;
  if (todo_popup_shown()) {
    const std::string item = n < 0 ? std::string() : popup_item_file_name_hook(n);
    if (n < 0 || !names_a_directory(item)) {
      buffer = todo_directory();
    } else {
      const size_t slash = item.find_last_of('\\');
      // "C:\A\B.TXT" gives "C:\A". Without a backslash there must be a colon, which is kept:
      // "C:B.TXT" gives "C:".
      buffer = slash != std::string::npos ? item.substr(0, slash) : item.substr(0, item.find_last_of(':') + 1);
    }
  } else if (mode_on(mb::show_all_mode) && !file_list.empty()) {
    if (valid(n) && is_gone_name(file_list[static_cast<size_t>(n)].name)) {
      // A gone item of a list over many directories has no directory.
      Say_time_confirm_cleanup("ERROR:  File Deleted, can't use it's path.", 2, 0);
      return -1;
    }
    // In grep mode the directory comes from the tree cursor or the current path, not from the
    // item's own location.
    if (mode_on(mb::grep_mode)) {
      buffer = display_mode.load() == display_tree ? tree_entry_path(cur_disk.load(), cur_dir.load())
                                                   : current_path.get();
    } else if (valid(n)) {
      buffer = file_list[static_cast<size_t>(n)].location;
    }
  } else if (mode_on(mb::missing_dir_mode)) {
    buffer = current_path.get();
  } else if (display_mode.load() == display_tree) {
    buffer = tree_entry_path(cur_disk.load(), cur_dir.load());
  } else {
    buffer = current_path.get();
  }
  // Results carry no closing backslash, so a root "C:\" comes out as "C:".
  if (!buffer.empty() && buffer.back() == '\\') buffer.pop_back();
  return 0;
}

// Answers -1, with an empty buffer, only when setup_path refuses the item.
int setup_filename(int n, std::string& buffer, int with_path) {
  TRACE_FUNC();
  buffer.clear();
  std::string dir;
  if (with_path && setup_path(n, dir) != 0) return -1;
  if (todo_popup_shown()) {
    const std::string item = n < 0 ? std::string() : popup_item_file_name_hook(n);
    // An item that already names its directory is taken whole; joining would put a second
    // directory before it.
    if (names_a_directory(item) || !with_path || dir.empty()) buffer = item;
    else join_dir_path(buffer, dir, item);
    return 0;
  }
  // An index outside the list gives an empty name but no failure.
  const std::string name = valid(n) ? entry_file_name(file_list[static_cast<size_t>(n)]) : std::string();
  if (with_path && !dir.empty()) {
    join_dir_path(buffer, dir, name);
  } else {
    buffer = name;
  }
  return 0;
}

// Everything is upper-cased, the session name too: "Ha: PROFILE EXEC A1" becomes "HA: PROFILE EXEC
// A1".
void set_buffer_edit(int command, std::string& buffer, int n, int view_type) {
  TRACE_FUNC();
  item_edit_name(command, buffer, n, view_type);
  buffer = platform::upper(buffer);
}

void item_edit_name(int command, std::string& buffer, int n, int view_type) {
  buffer.clear();
  const bool editor_command = (command >= 25 && command <= 28) || (command >= 65 && command <= 69);
  const bool loaded = !file_list.empty() && valid(n);
  // In a tree view these commands get an empty text rather than a file name.
  if (is_tree_type(view_type) && editor_command) return;
  // In these states the bare name may not tell where the file lies, so the full name is used. The
  // answer of setup_filename is dropped: a gone item simply leaves the buffer empty.
  if (multi_directory_list() || mode_on(mb::show_all_mode) || mode_on(mb::missing_dir_mode) ||
      mode_on(mb::file_function_running) || mode_on(mb::subtree_function_running) || todo_popup_shown()) {
    setup_filename(n, buffer, 1);
  } else if (mode_on(mb::host_mode)) {
    // For other commands in host mode the buffer stays empty.
    if (loaded && (command == 26 || command == 67 || command == 93 || command == 94)) {
      std::string host;
      format_mf_item_name(n, host);
      buffer = message_format("%s: %s", {host_session_name.get(), host});
    }
  } else if (loaded) {
    buffer = entry_file_name(file_list[static_cast<size_t>(n)]);
  }
}

void seup_path_proc(int n, std::string& pc_text, std::string& host_text) {
  TRACE_FUNC();
  const std::string cursor = tree_entry_path(cur_disk.load(), cur_dir.load());
  const std::string host_disk = main_frame_name.get();
  // With the tree cursor on the host disk, the PC side is the destination directory instead of the
  // current path. The test for an empty disk name is needed because an empty prefix would match
  // every path.
  std::string dir = !host_disk.empty() && cursor.compare(0, host_disk.size(), host_disk) == 0
                        ? destination_dir_path
                        : current_path.get();
  // "C:\A" gets a backslash; "C:\" and "C:" stay as they are.
  if (dir.empty() || (dir.back() != '\\' && dir.back() != ':')) dir += '\\';
  pc_text = dir + (valid(n) ? entry_file_name(file_list[static_cast<size_t>(n)]) : std::string());
  format_mf_item_name(n, host_text);
}

void format_mf_item_name(int n, std::string& buffer) {
  TRACE_FUNC();
  buffer.clear();
  if (!valid(n)) return;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  // The second blank depends on ft, so an empty type gives "PROFILE A1" with one blank, and a full
  // name gives "PROFILE EXEC A1".
  buffer = e.fn + " " + e.ft + (e.ft.empty() ? "" : " ") + e.fm;
}

// The gone-item and drive checks come first, so a refused command never reaches the question, and
// buffer is then left as it came in.
int general_setup_proc(int command, int n, int32_t question, std::string& buffer, std::string& path, int view_type) {
  TRACE_FUNC();
  if (int refused = check_deleted_renamed_proc(command, n); refused != 0) {
    platform::refusal_beep();
    return refused;
  }
  if (int drive = check_os2_disk_drive(path, 1); drive != 0) {
    platform::refusal_beep();
    return drive;
  }
  set_buffer_edit(command, buffer, n, view_type);
  int result = 0;
  // Commands 18 and 50 go ahead without a question and answer 0.
  if (command != 18 && command != 50) result = confirm_proc(command, n, 1, question, buffer, path);
  // The question showed the edit text; the caller gets the full name in the same buffer, whatever
  // the answer was.
  setup_filename(n, buffer, 1);
  return result;
}

// Sets jump_path and jump_name to the directory that item n of path leads to.
void vx_test_list_dir_proc(int n, const std::string& path) {
  TRACE_FUNC();
  if (!valid(n)) return;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  // An empty name with extension "." spells "..", the entry for the parent.
  if (e.name.empty() && e.ext == ".") {
    const size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos) {
      jump_path = path;
      jump_name = path;
      return;
    }
    // The parent; a root keeps its '\'.
    std::string parent = path.substr(0, slash);
    // "C:\A" is cut to "C:", which would mean the drive's current directory, so the backslash is
    // put back to give the root.
    if (parent.size() == 2 && parent[1] == ':') parent += '\\';
    jump_path = parent;
    const size_t up = parent.find_last_of('\\');
    // From "C:\A\B" the parent is "C:\A" and the name "A"; a root has no last part and is named by
    // its whole path.
    jump_name = up == std::string::npos || up + 1 == parent.size() ? parent : parent.substr(up + 1);
    return;
  }
  jump_name = entry_file_name(e);
  join_dir_path(jump_path, path, jump_name);
}

void set_MF_name(int n) {
  if (!valid(n)) return;
  FileListEntry& e = file_list[static_cast<size_t>(n)];
  // Name and type are cut to 8 columns. Without a translation rule, "longfilename.txt" gives fn
  // "longfile" and ft "txt", marked as text.
  e.fn = first_of(e.name, 8);
  if (const ExtTranslation* t = translation_of_extension(e.ext)) {
    e.ft = first_of(t->host_type, 8);
    e.binary = t->binary;
  } else {
    e.ft = first_of(e.ext, 8);
    e.binary = 0;
  }
  // Host names are words parted by blanks, so an empty word would shift the ones after it. "X"
  // holds the place, and set_type and convert_mf_to_pc_name turn a type "X" back into no
  // extension.
  if (e.fn.empty()) e.fn.assign(1, 'X');
  if (e.ft.empty()) e.ft.assign(1, 'X');
  e.fm.assign("A1", 2);
}

// Returns 1 or the table's flag for a binary type. The order matters: a table rule beats "X", "X"
// beats the BIN ending, and what remains is cut to 3 characters. "X" is compared exactly, so "x"
// stays an extension. The last parameter is ignored.
int set_type(const std::string& type, std::string& ext_out, int) {
  if (const ExtTranslation* t = translation_of_type(type)) {
    ext_out = t->pc_extension.substr(0, 3);
    return t->binary;
  }
  if (type == "X") {
    ext_out.clear();
    return 0;
  }
  if (binary_type(type, ext_out)) return 1;
  ext_out = type.substr(0, 3);
  return 0;
}

// The result leaves three ways: the name in rs, the binary flag in rc and as the return value.
// Without a table rule "DATA EXEBIN A1" gives "DATA.EXE" and 1, and a type "X" gives "DATA." with
// its dot.
int convert_mf_to_pc_name(const std::string& text) {
  TRACE_FUNC();
  std::string name, type, unused;
  {
    size_t i = 0;
    // Splits at runs of blanks. The third word, the file mode, is read but has no place in a PC
    // name; words that are not there stay empty.
    std::string* part[3] = {&name, &type, &unused};
    for (std::string* p : part) {
      while (i < text.size() && text[i] == ' ') ++i;
      while (i < text.size() && text[i] != ' ') *p += text[i++];
    }
  }
  int binary = 0;
  std::string ext;
  if (const ExtTranslation* t = translation_of_type(type)) {
    // Unlike in set_type, the table's extension is taken at full length.
    ext = t->pc_extension;
    binary = t->binary;
  } else if (type != "X") {
    if (binary_type(type, ext)) binary = 1;
    else ext = type.substr(0, 3);
  }
  rs.set(name + "." + ext);
  rc = static_cast<int16_t>(binary);
  return binary;
}

int get_mainframe_session() {
  TRACE_FUNC();
  const std::string session = host_session_name.get();
  // A name of at most one character has no session letter to choose, so the caller may go on.
  if (session.size() <= 1) return 1;
  // Lives until the function returns, because the loop accepts only a lowercase second letter.
  UpcaseOff upcase_off;
  // Stands in when there is no shared history; static, so it outlasts the call.
  static Queue own = nullptr;
  Queue* history = history_queue('R');
  std::string answer = session.substr(0, 2);
  for (;;) {
    if (get_destination_req("Mainframe Session Desired: ", answer, history ? *history : own, 0, 0, 2, 0) == 27)
      return 27;
    if (answer.size() == 2 && answer[0] == 'H' && answer[1] >= 'a' && answer[1] <= 'z') break;
    platform::refusal_beep();
    Say_time_confirm_cleanup("ERROR: must be in the FORM \"Hx\" where x= lowercase a,b,c,d,e,f..", 2, 0);
  }
  // Only the first two characters were offered for editing: "Ha123" answered with "Hb" becomes
  // "Hb123".
  host_session_name.set(answer + session.substr(2));
  return 1;
}

// Asks for a refresh if one is pending, fetches the list when needed, then loads it. Answers -3
// when the user leaves with 27, otherwise the result of pc_load.
int list_mf_files(int interactive) {
  TRACE_FUNC();
  std::unique_ptr<ScreenBlock> screen;
  const bool full_screen_host_list = mode.load() == mf_mode;
  if (!full_screen_host_list) screen = save_screen();
  const uint8_t colours = current_attribute.load();
  const uint8_t start = start_attribute.load();
  // The low four bits are one colour, the high four the other: 0x1F is passed as 15 and 1.
  set_screen_color(start & 0x0F, start >> 4);
  // Both ways out must call this. In mf_mode no screen was saved, so only the colours come back.
  auto put_back = [&] {
    set_screen_color(colours & 0x0F, colours >> 4);
    if (screen) restore_screen(screen.get());
  };

  int answer = 0;
  if (host_refresh_pending.load()) {
    answer = ask_popup(message_row.load(),
                       message_format("Do you require a refresh of your %s file list", {host_disk_display_name()}), 1, 0);
    host_refresh_answer = static_cast<int16_t>(answer);
    if (answer != 27) {
      // Cleared before the session prompt; a 27 there sets it again, so the question returns on
      // the next call.
      host_refresh_pending = 0;
      if (answer == 1) {
        const int session = get_mainframe_session();
        host_refresh_answer = static_cast<int16_t>(session);
        if (session == 27) {
          host_refresh_pending = 1;
          answer = 27;
        }
      }
    }
    if (answer == 27) {
      host_refresh_pending = 1;
      put_back();
      return -3;
    }
  }
  const std::string list_file = lst_file_name.get();
  // With no refresh wanted, an existing list file is reused; a missing one is fetched whatever the
  // answer was.
  if (answer == 1 || !platform::is_regular_file(platform::host_path(list_file))) {
    if (interactive && query.load()) {
      std::unique_ptr<AreaBlock> box;
      say_middle(box, "Press any key when Main Frame/Host is ready.", 3, 1);
      wait_key_entry(message_back_color.load());
      say_middle(box, "", 4, 1);
    }
    const std::string host_mode_part = host_fmode.get().empty() ? "A1" : host_fmode.get();
    // The order counts: the host command has to write its list before kind 4 can receive it as
    // "cms exec a". The answers are not looked at, so a failed transfer shows only in what pc_load
    // finds.
    communicate(9, host_session_list.get(), host_fname.get().empty() ? "*" : host_fname.get(),
                host_ftype.get().empty() ? "*" : host_ftype.get(), host_mode_part);
    if (commun_protocol.load() != 3) communicate(6, "", "", "", "");
    communicate(4, list_file, "cms", "exec", "a");
  }
  const int result = pc_load(1, interactive, 0);
  if (result <= 0) host_refresh_pending = 1;
  // Appended after the load, so this load does not see the new line.
  mf_store_filespec(list_file);
  put_back();
  return result;
}

void mf_store_filespec(const std::string& file) {
  TRACE_FUNC();
  std::ofstream out(platform::host_path(file), std::ios::binary | std::ios::app);
  if (out) out << message_format(" ##    %-24s\n", {host_filespec});
  // One test covers a failed open and a write error already noticed, since either leaves the
  // stream in a failed state.
  if (!out) say_time_cleanup(message_format("Can't open MF File LIST file: %s", {file}), error_message_ms);
}

// Copies up to the first blank, the end of src or n characters. The answer is the room left, less
// one: "AB CD" with n = 8 gives "AB" and 5, and a full copy gives -1. dest is cleared first, so it
// must not be the same string as src.
int nstrncpy(std::string& dest, const std::string& src, int n) {
  dest.clear();
  int copied = 0;
  while (copied < n && copied < static_cast<int>(src.size()) && src[static_cast<size_t>(copied)] != ' ') {
    dest += src[static_cast<size_t>(copied)];
    ++copied;
  }
  return n - copied - 1;
}
