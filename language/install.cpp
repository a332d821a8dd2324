/*
 * Runs the first-time installation dialogue and completes bare file names with the installation
 * directory. auto_setup_proc collects the answers, makes the directory, has copy_foldrix_files
 * fill it, and then points the file-name variables into it. Both functions move message_row, the
 * line for the next question or message, so each change to it shifts what is written later.
 * quick_install, set by the first question, skips most other questions and is passed on to the
 * message calls. normal_setup_proc needs no dialogue; it reads and rewrites the file-name
 * variables through get and put.
 */
#include "language/install.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "state/trace.h"
#include "include/setting_ids.h"
#include "language/install_files.h"
#include "platform/file_ops.h"
#include "language/parm_file.h"
#include "language/profile_writer.h"
#include "state/setting_access.h"
#include "state/settings_store.h"
#include "core/prompts.h"
#include "tree/drives.h"
#include "platform/beep.h"
#include "platform/name_case.h"
#include "platform/paths.h"

int16_t auto_setup_done = 0;
TextSetting new_pro_file_name;
std::string install_source_directory;

namespace {

namespace sid = setting_id;

// A file-name variable: a text setting by id, or one of the texts above.
struct FileNameVariable {
  int16_t id;          // 0: var instead
  TextSetting* var;
};

// A non-null var wins and id is then ignored, so the table rows with id 0 do not reach
// get_text_setting.
std::string get(const FileNameVariable& v) {
  if (v.var) return v.var->get();
  std::string text;
  get_text_setting(v.id, text);
  return text;
}
void put(const FileNameVariable& v, const std::string& text) {
  if (v.var)
    v.var->set(text);
  else
    set_text_setting(v.id, text);
}

struct InstallFile {
  FileNameVariable variable;
  const char* name;
};
// The names are appended directly to the directory, which therefore has to end in a backslash by
// then. FOLDRIX.PRO goes into new_pro_file_name; the pro_file_name setting is not touched through
// this table.
const InstallFile install_file_table[] = {
    {{sid::tree_lst_file_name, nullptr}, "FOLDRIX.DAT"}, {{sid::tree_lst_file_oldname, nullptr}, "FOLDRIXO.DAT"},
    {{sid::lst_file_name, nullptr}, "FOLDRIX.LST"},      {{sid::prm_file_name, nullptr}, "FOLDRIX.PRM"},
    {{sid::def_file_name, nullptr}, "FOLDRIX.DEF"},      {{0, &new_pro_file_name}, "FOLDRIX.PRO"},
    {{sid::help_file_name, nullptr}, "FOLDRIX.HLP"},     {{0, &profile_doc_file_name}, "FOLXDEF.DOC"},
    {{0, &install_doc_file_name}, "FOLXDEF.INS"},                {{sid::torvane_file_name, nullptr}, "TORVANE.$$$"},
    {{sid::pro_exe_file_name, nullptr}, "FOLXPRO.EXE"},  {{sid::special_file_name, nullptr}, "SPECIAL.LST"},
};

// No names are given here because normal_setup_proc keeps the text each variable already holds and
// puts the directory before it.
const FileNameVariable setup_file_name_table[] = {
    {sid::tree_lst_file_name, nullptr}, {sid::tree_lst_file_oldname, nullptr}, {sid::lst_file_name, nullptr},
    {0, &profile_doc_file_name},                {0, &install_doc_file_name},                    {sid::prm_file_name, nullptr},
    {sid::def_file_name, nullptr},      {sid::pro_file_name, nullptr},          {sid::help_file_name, nullptr},
    {sid::torvane_file_name, nullptr},  {sid::pro_exe_file_name, nullptr},      {sid::special_file_name, nullptr},
};

// The product files, as shipped beside the program and as installed.
const char* const install_copy_list[] = {"foldrix",      "folxpro",      "FOLDRIX.HLP", "FOLDRIX4.HLP",
                                         "FOLDRIX5.HLP", "FOLDRIX6.HLP", "FOLXDEF.DOC", "FOLXDEF.INS"};

std::string text_setting(int16_t id) {
  std::string v;
  get_text_setting(id, v);
  return v;
}

// Writes text at the message line's place after clearing the line.
void clear_line(int row) {
  // With message_column 6 this gives 73 blanks, columns 6 to 78. A column beyond 79 would make the
  // width negative and, as a size_t, enormous, hence the test for zero.
  int width = 79 - message_column;
  say_position(std::string(static_cast<size_t>(width > 0 ? width : 0), ' '), row, message_column);
}
void write_line(const std::string& text, int row) {
  clear_line(row);
  say_position(text, row, message_column);
}

std::string cut_to_message_line(const std::string& text) {
  size_t width = static_cast<size_t>(79 - message_column > 0 ? 79 - message_column : 0);
  return text.size() > width ? text.substr(0, width) : text;
}

// The editor the program prompts propose.
std::string proposed_editor() {
  for (const char* var : {"VISUAL", "EDITOR"}) {
    // A variable that is set but empty counts as unset: with VISUAL empty and EDITOR=nano the
    // answer is nano.
    const char* v = std::getenv(var);
    if (v && *v) return v;
  }
  return "vi";
}

// True for "C:" and "C:\", false for "C:\FOLDRIX". The first character is not examined, so "1:"
// passes too and the caller has to test for a letter.
bool is_drive_only(const std::string& path) {
  return path.size() >= 2 && path[1] == ':' && (path.size() == 2 || (path.size() == 3 && path[2] == '\\'));
}

// Where a product file is copied from.
std::string copy_source(const std::string& name) {
  std::vector<std::string> dirs;
  if (!install_source_directory.empty()) {
    dirs.push_back(install_source_directory);
  } else {
    std::string here = platform::program_directory();
    dirs.push_back(here);
    dirs.push_back(here + "/../share/foldrix");
  }
  // The first directory with a match wins, and the name is returned in the spelling found there,
  // since Linux file names distinguish case.
  for (const std::string& d : dirs) {
    std::string found = platform::find_name_without_case(d, name);
    if (!found.empty()) return d + "/" + found;
  }
  // Without a match a path is still returned, so the absence shows up as the result of the copy
  // instead of the file being passed over here.
  return dirs.front() + "/" + name;
}

// A quick install answers 1 and leaves the proposed text in answer, so the caller stores the
// proposal. The callers test for 27 alone, which means cancelled.
int ask_program(const char* prompt, std::string& answer) {
  if (quick_install) return 1;
  UpcaseOff typed_as_is;
  return get_destination_req(prompt, answer, *history_queue('r'), 0, 1, 0, 1);
}

}  // namespace

// "  vi  " becomes "  vi" with the answer 2, so that text.substr(2) is "vi". A text of blanks
// alone becomes empty with the answer 0, which is still a valid position for substr.
size_t trim_blanks_begin_end(std::string& text) {
  TRACE_FUNC();
  size_t end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? text.size() : start;
}

int copy_foldrix_files(const std::string& directory) {
  TRACE_FUNC();
  const std::string text =
      std::string(quick_install ? "PREPARING" : "WAITING") + " to COPY FOLDRIX Files to SETUP DIRECTORY!";
  int answer = Say_time_confirm_cleanup(text, quick_install ? 1 : 0, quick_install ? 1 : 0);
  write_line(text, message_row);
  message_row = static_cast<int16_t>(message_row + 2);
  if (answer == 27) return 27;

  // The saved rows reach two lines below message_row, so restoring them wipes both the COPYING
  // lines and a failure notice written one line above.
  auto area = VXSaveScreenArea(0, 0, message_row + 2, 79);
  int result = 0;
  bool onto_itself = false;
  for (const char* name : install_copy_list) {
    std::string target = directory;
    // No separator is added after a bare drive's colon: "C:\FOLDRIX" gives "C:\FOLDRIX\foldrix",
    // but "C:" gives "C:foldrix".
    if (!target.empty() && target.back() != '\\' && target.back() != ':') target += '\\';
    target += name;
    std::string shown;
    special_sprintf(shown, "COPYING: %s", 1, 1, target);
    write_line(shown, message_row);
    const std::string source = copy_source(name);
    // With no directory the files stay where they are.
    result = install_copy_file(source, directory.empty() ? source : platform::host_path(target));
    if (result == 0) {
      clear_line(message_row);
      continue;
    }
    // Result 10 is install_copy_file's answer for a source and target that are the same file. An
    // empty directory leads here as well, because the source is then passed as its own target.
    const char* notice = result == 10 ? "CAN'T COPY FILES OVER THEMSELVES.  FOLDRIX ASSUMES THIS IS A DEMO!!!"
                                      : "REQUIRED FOLDRIX FILES are MISSING!  INSTALL may FAIL!";
    // A 27 replaces the copy's result code, which makes the function return below without the
    // closing message.
    if (Say_time_confirm_cleanup(notice, 2, quick_install ? 1 : 0) == 27) result = 27;
    clear_line(message_row);
    write_line(notice, message_row - 1);
    onto_itself = result == 10;
    // The first failing file ends the loop. Files copied before it stay in the directory, which is
    // why the closing text speaks of a partial success.
    break;
  }
  if (area) VXRestoreScreenArea(area.get());
  if (result == 27 || onto_itself) return result;
  const char* closing = result == 0 ? "  COPYING FOLDRIX Files was SUCCESSFUL.  "
                                    : "  COPYING FOLDRIX Files was only PARTIALLY SUCCESSFUL.  ";
  // From here the copy's own result is gone: the caller receives the answer to the closing
  // message, whichever of the two texts was shown.
  answer = Say_time_confirm_cleanup(closing, 2, quick_install ? 1 : 0);
  write_line(closing, message_row);
  return answer;
}

int auto_setup_proc() {
  TRACE_FUNC();
  // A second call in the same run answers 0 without asking, even when the first dialogue was
  // cancelled.
  if (auto_setup_done) return 0;
  auto_setup_done = 1;
  // The dialogue moves message_row with each question. It is put back before the last message,
  // whose place is counted from this starting row.
  const int16_t saved_row = message_row;
  bool cancelled = false;
  write_line("FOLDRIX requires USER INPUT to create the required PROFILE: FOLDRIX.DEF!", 4);

  int answer = ask_popup(6, "Do you want QUICK INSTALL (NO USER INPUT)", 1, 1);
  if (answer == 27) {
    cancelled = true;
  } else {
    quick_install = answer == 1 ? 1 : 0;
    if (quick_install) {
      set_numeric_setting(sid::mono_flag, 0);
    } else {
      message_row = static_cast<int16_t>(message_row + 1);
      answer = ask_popup(6, "Is this a MONO DISPLAY", 1, 1);
      if (answer == 27) {
        cancelled = true;
      } else {
        // The popup's 1 or 0 is stored directly as the flag; the 27 of a cancelled question has
        // been sorted out before.
        set_numeric_setting(sid::mono_flag, static_cast<int16_t>(answer));
        if (answer) {
          set_numeric_setting(sid::default_mono_colors_flag, 1);
          set_mono_normal_colors(1);
        }
      }
    }
  }

  std::string directory;
  std::string editor = proposed_editor();
  std::string tiny = proposed_editor();
  std::string viewer = "FOLDRIX_VIEWER";
  if (!cancelled) {
    UpcaseOff typed_as_is;
    message_row = 7;
    directory = text_setting(sid::setup_directory);
    // A quick install asks for the path only when its own one cannot be made.
    bool ask_path = !quick_install;
    // Ends with an accepted directory, an empty text or cancelled set. Each failed round sets
    // ask_path, so a quick install does not try the same unusable path again and again but asks
    // for another.
    for (;;) {
      if (ask_path &&
          get_destination_req("Enter INSTALLATION PATH: ", directory, *history_queue('r'), 0, 1, 0, 1) == 27) {
        cancelled = true;
        break;
      }
      // Stored before the directory is checked. The final form with its closing backslash is
      // written after the program questions.
      set_text_setting(sid::setup_directory, directory);
      message_row = static_cast<int16_t>(message_row + 1);
      if (directory.empty()) break;
      if (is_drive_only(directory)) {
        // A drive needs no directory made. "C:" ends the loop, while "1:" leads to the question
        // again.
        if (std::isalpha(static_cast<unsigned char>(directory[0]))) break;
        ask_path = true;
        continue;
      }
      if (IsDirectory(directory) == 0) break;
      const int made = MakeDirectory(directory);
      if (made == 0) {
        message_row = static_cast<int16_t>(message_row + 1);
        write_line(quick_install ? "Dir: " + directory + " doesn't exist.  Creation successful!"
                                 : std::string("Requested Directory doesn't exist!  Creation successful!"),
                   message_row);
        break;
      }
      platform::refusal_beep();
      const std::string error = std::string("*** ERROR: Directory Creation FAILED!  ") +
                                (made == 1 ? "File exists with same name. ***" : "Please try again. ***");
      write_line(error, message_row + 2);
      VXSleep(2000);
      clear_line(message_row + 2);
      // Takes back the step made after the question: the row went from 7 to 8 and returns to 7 for
      // the next round.
      message_row = static_cast<int16_t>(message_row - 1);
      ask_path = true;
    }
  }

  if (!cancelled) {
    copy_foldrix_files(directory);
    set_path(directory, 0);
    message_row = static_cast<int16_t>(message_row + 1);
    if (ask_program("Enter Editor to assign to 'E' Key: ", editor) == 27) {
      cancelled = true;
    } else {
      message_row = static_cast<int16_t>(message_row + 1);
      if (ask_program("Enter Editor to assign to 'T' Key: ", tiny) == 27) {
        cancelled = true;
      } else {
        message_row = static_cast<int16_t>(message_row + 1);
        if (ask_program("Enter Viewer to assign to 'V' Key: ", viewer) == 27) cancelled = true;
      }
    }
  }

  if (!cancelled) {
    // "C:\FOLDRIX" becomes "C:\FOLDRIX\" and "C:" becomes "C:\", ready for names to be appended.
    // An empty directory stays empty, and then the file-name variables below keep their values.
    if (!directory.empty() && directory.back() != '\\') directory += '\\';
    profile_written_hook();
    set_text_setting(sid::setup_directory, directory);
    set_text_setting(sid::default_path, directory);
    // The trim has to come before substr: it shortens the text itself and tells where the first
    // non-blank stands.
    size_t at = trim_blanks_begin_end(editor);
    set_text_setting(sid::editor_file_name, editor.substr(at));
    at = trim_blanks_begin_end(tiny);
    set_text_setting(sid::tiny_editor_file_name, tiny.substr(at));
    at = trim_blanks_begin_end(viewer);
    set_text_setting(sid::pager_file_name, viewer.substr(at));
    if (!directory.empty())
      for (const InstallFile& f : install_file_table) put(f.variable, directory + f.name);
    if (!mode_on(mb::install_mode)) {
      message_row = static_cast<int16_t>(message_row + 2);
      std::string question;
      special_sprintf(question, "Please CONFIRM CREATION of %s", 0, 1, text_setting(sid::def_file_name));
      // A quick install counts as confirmed. Otherwise both No and 27 cancel, but the settings
      // written above keep their new values.
      if ((quick_install ? 1 : ask_popup(message_row, question, 1, 1)) != 1) cancelled = true;
    }
  }
  message_row = saved_row;

  if (cancelled) {
    write_line(cut_to_message_line("USER has ABORTED FOLDRIX installation!"), message_row);
    wait_key_entry_exact_line(message_back, num_rows.load() - 3, 1);
    return 27;
  }
  const std::string closing =
      cut_to_message_line("CREATING " + text_setting(sid::def_file_name) + " for FIRST TIME USER!");
  message_row = static_cast<int16_t>(message_row + (quick_install ? 6 : 5));
  answer = Say_time_confirm_cleanup(closing, 1, quick_install ? 1 : 0);
  write_line(closing, message_row);
  return answer;
}

int normal_setup_proc() {
  TRACE_FUNC();
  std::string d = text_setting(sid::setup_directory);
  if (d.empty()) return 0;
  if (d.back() != '\\') d += '\\';
  for (const FileNameVariable& v : setup_file_name_table) {
    const std::string text = get(v);
    // A colon marks a name that already has a drive. With the directory "C:\FOLDRIX", the name
    // "FOLDRIX.HLP" becomes "C:\FOLDRIX\FOLDRIX.HLP", and a second call then leaves it alone.
    if (text.find(':') == std::string::npos) put(v, d + text);
  }
  return 0;
}

int auto_setup_and_store() {
  TRACE_FUNC();
  return store_vx_def(1, 0);
}
