/*
 * Writes the text profile from the current settings, puts it in place of the old one and has it
 * compiled. store_vx_def drives the work: at installation it generates the whole text, while an
 * update keeps the old key part and replaces the settings before it with what
 * profile_settings_part builds. The text goes to a work file first and takes the profile's name by
 * renames, with the former profile kept under a second name until the swap is done. Only a
 * completed swap leads on to vx_run_vxpro_proc, whose answer then becomes the result of the store.
 */
#include "language/profile_writer.h"

#include <cctype>
#include <cerrno>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "include/setting_ids.h"
#include "language/install.h"
#include "language/option_list.h"
#include "language/profile_loader.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "state/setting_access.h"
#include "state/setting_defaults.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {

// The compiler's name without a ".EXE" it already ends in, so the closing
// message names "FOLXPRO.EXE" and not "FOLXPRO.EXE.EXE".
std::string program_stem(const std::string& name) {
  if (name.size() >= 4 && platform::upper(name.substr(name.size() - 4)) == ".EXE") return name.substr(0, name.size() - 4);
  return name;
}

namespace sid = setting_id;

// The indent of the generated settings lines.
const std::string P(20, ' ');

// Indexed by colour number, so the order matters: 0 is BLACK, 12 is LT_RED, 15 is WHITE.
const char* const color_names[16] = {"BLACK",     "BLUE",     "GREEN",    "CYAN",      "RED",    "MAGENTA",
                                     "BROWN",     "LT_GRAY",  "DARK_GRAY", "LT_BLUE",  "LT_GREEN", "LT_CYAN",
                                     "LT_RED",    "LT_MAGENTA", "YELLOW", "WHITE"};

// The option lines that have a comment line before them.
constexpr int commented_lines[] = {1,   10,  11,  59,  60,  64,  66,  70,  74,  75,  78,  81,  82,
                                   84,  90,  93,  96,  102, 108, 118, 139, 144, 151, 153, 155, 159,
                                   161, 162, 166, 168, 176, 178, 180, 182, 185, 187, 190, 196, 203,
                                   206, 211, 213, 214, 219, 220, 222, 238, 246, 256, 306, 356};

// Pads but never cuts: a text longer than width keeps its full length and pushes what follows to
// the right.
std::string left_in(const std::string& text, size_t width) {
  return text.size() < width ? text + std::string(width - text.size(), ' ') : text;
}

std::string text_setting(int16_t id) {
  std::string v;
  get_text_setting(id, v);
  return v;
}

// Only the text is raised to upper case, so word must be given in upper case or it is never found.
size_t position_without_case(const std::string& text, const char* word) {
  return platform::upper(text).find(word);
}

// The error box that waits for a key.
void error_box(const std::string& text) {
  message_popup(0, 0, 0, 0, text, 0, 0, 0, MSG_BUTTON_BAR, 0, 1, nullptr, 1);
}

// The profile under a second name, FOLXNAME.DEF, while the new text takes
// its place: a hard link, or a copy where the file system keeps none. An
// existing FOLXNAME.DEF answers EEXIST.
int keep_second_name(const std::string& def_host, const std::string& keep_host) {
  const int err = platform::link_file(def_host, keep_host);
  // These three errors mean that no hard link can be made here, and lead to the copy. Every other
  // answer, success and EEXIST included, is passed on. The copy branch checks for the name itself,
  // so that a FOLXNAME.DEF already there is left alone either way.
  if (err != EPERM && err != EOPNOTSUPP && err != EMLINK) return err;
  if (platform::file_exists(keep_host, false)) return EEXIST;
  return platform::copy_file_atomically(def_host, keep_host);
}

}  // namespace

void profile_written_hook() { TRACE_FUNC(); }

// Builds the colour lines, the option lines and the help file choice by screen rows, in that
// order. A non-zero reset_clock puts the clock texts at their built-in places.
std::string profile_settings_part(int reset_clock) {
  std::string out;
  for (int k = 0; k < 100; ++k) {
    std::string field = builtin_color_table[k].field;
    // The cast is needed because tolower is undefined for a negative char.
    for (char& c : field) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int colour = get_color_field(k);
    // The range check keeps the index inside the 16 names; any other value is written as a number,
    // so 12 becomes LT_RED but 16 becomes "16".
    const std::string value = colour >= 0 && colour <= 15 ? color_names[colour] : std::to_string(colour);
    out += P + left_in(field + "_color ", 39) + " =  " + left_in(value, 12) + ",\n";
  }
  out += P + "#\n";
  // The option texts are copies of settings, so they must be refreshed before the lines are
  // formatted from them, and are released only after that.
  set_options_special();
  OptionLines lines;
  set_up_options_profile_lines(lines, reset_clock);
  size_t next_comment = 0;
  for (int i = 0; i < option_line_count; ++i) {
    if (next_comment < std::size(commented_lines) && commented_lines[next_comment] == i) {
      out += P + "#\n";
      ++next_comment;
    }
    // An empty option line is left out, as it would otherwise become a lone comma.
    if (!lines[i].empty()) out += P + left_in(lines[i], 39) + ",\n";
  }
  out += P + "#\n";
  for (const auto& [rows, name] : {std::pair<int, const char*>{25, "FOLDRIX.HLP"},
                                   {43, "FOLDRIX4.HLP"}, {50, "FOLDRIX5.HLP"}, {60, "FOLDRIX6.HLP"}}) {
    out += P + "if num_rows == " + std::to_string(rows) + " then \n";
    out += P + "  help_file_name        = \"" + name + "\";\n";
  }
  free_options_special();
  out += P + "#\n";
  return out;
}

// Answers 27 when one of its closing boxes was answered with 27, else 0. Errors the compiler
// reports are shown but do not change the answer.
int vx_run_vxpro_proc() {
  TRACE_FUNC();
  const std::string exe = text_setting(sid::pro_exe_file_name);
  const std::string def = text_setting(sid::def_file_name);
  const std::string pro = text_setting(sid::pro_file_name);
  auto area = VXSaveScreenArea(0, 0, message_row + 2, 79);
  say_box("FOLXPRO is executing...");
  std::string output;
  const int status = run_profile_compiler(output);
  say_box("");
  if (area) VXRestoreScreenArea(area.get());
  hide_cursor();
  if (status == compiler_missing || (status == -1 && platform::last_run_error() == rc_os::FILE_NOT_FOUND))
    return message_128("Profile Compiler", exe) == 27 ? 27 : 0;
  // What the compiler reported must be read before the closing message.
  while (!output.empty() && (output.front() == '\n' || output.front() == '\r')) output.erase(0, 1);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  // A compiler that fails without a word still gets a box, such as "exit status 3"; output is
  // shown even when the status is 0.
  if (!output.empty() || status != 0) {
    if (output.empty()) output = "exit status " + std::to_string(status);
    error_box("FOLXPRO reported:\n" + output);
  }
  std::string message = "A new " + pro + " has been created.\n\nIf errors were found, please edit " + def +
                        " \nto resolve them and rerun " + program_stem(exe) + ".EXE!";
  message += "\n\nIf errors are displayed, ";
  message += "the FOLDRIX.PRO file will be BAD and FOLDRIX will generate a";
  message += " SYSTEM PROTECTION ERROR!\n\n";
  message += "The correct syntax for FOLXPRO.EXE is:\n\n  FOLXPRO <FOLDRIX.DEF> <FOLDRIX.PRO>  \n\n";
  message += "The default path for FOLDRIX.DEF & FOLDRIX.PRO is the current path.";
  return Say_time_confirm_cleanup(message, 2, quick_install ? 1 : 0) == 27 ? 27 : 0;
}

// A non-zero install generates everything and needs no old profile; zero updates the existing one.
// A non-zero keys adds generated key definitions at the end.
int store_vx_def(int install, int keys) {
  TRACE_FUNC();
  std::unique_ptr<AreaBlock> wait_box;
  auto remove_wait_box = [&] {
    // May be called repeatedly: after the first call the pointer is null and nothing is drawn. It
    // runs before the error boxes, and finish calls it again.
    if (wait_box) say_middle(wait_box, std::string(), 4, 2);
    wait_box.reset();
  };
  if (install) {
    message_row = 18;
    if (auto_setup_proc() == 27) return store_cancelled;
    // The new name has to be in the setting before the compile at the end, which writes to
    // pro_file_name.
    const std::string new_pro = new_pro_file_name.get();
    if (!new_pro.empty()) set_text_setting(sid::pro_file_name, new_pro);
  }
  const std::string def = text_setting(sid::def_file_name);
  if (!install) {
    std::string text;
    special_sprintf(text, "UPDATING %s PROFILE AND COLORS!                    ", 0, 1, def);
    say_middle(wait_box, text, 3, 0);
  }
  mode_set(mb::message_box_up);
  // From here on each return goes through finish, which clears the mode bit set above; a plain
  // return would leave it set.
  auto finish = [&](int result) {
    remove_wait_box();
    mode_clear(mb::message_box_up);
    return result;
  };

  // The name is checked without regard to case; the setting keeps its case.
  size_t at = position_without_case(def, "FOLDRIX.DEF");
  if (at == std::string::npos) at = position_without_case(def, "VX.DEF");
  if (at == std::string::npos) {
    remove_wait_box();
    std::string text = "Error in FOLDRIX.DEF: Bad DEF PROFILE NAME: " + def + " .";
    if (install) text += "  Can't create " + def + " !";
    error_box(text);
    return finish(store_cancelled);
  }
  // What stands before the file name is the directory. For "C:\FOLDRIX\foldrix.def" the match is
  // at 11, so dir is "C:\FOLDRIX\" and the work file "C:\FOLDRIX\FOLXNEW.DEF". Keeping the files
  // in one directory lets a rename do the swap.
  const std::string dir = def.substr(0, at);
  const std::string new_name = dir + "FOLXNEW.DEF";
  const std::string keep_name = dir + "FOLXNAME.DEF";
  const std::string def_host = find_product_host_file(platform::host_path(def));
  const std::string new_host = platform::host_path(new_name);
  const std::string keep_host = find_product_host_file(platform::host_path(keep_name));
  const std::string old_host = find_product_host_file(platform::host_path(dir + "FOLXOLD.DEF"));

  std::string old_text;
  if (!install) {
    // An update takes its key part from the old text, so without that file it stops before
    // anything is written.
    if (!platform::file_exists(def_host, false)) {
      remove_wait_box();
      error_box("Can't open " + def + "!  File in use or doesn't exist!  " + def + " must exist to update!");
      return finish(store_no_old_profile);
    }
    if (platform::read_whole_file(def_host, old_text) != 0) {
      remove_wait_box();
      error_box("Can't open " + def + "!");
      return finish(store_no_old_profile);
    }
  }

  // The new text: the startup header with the generated settings part, then
  // the key part.
  std::string out;
  bool keys_found = false;
  if (install) {
    out = "startup            :\n" + profile_settings_part(1);
    write_vxdef_keys(out, 0);
  } else {
    bool settings_written = false;
    // Of the old text, only the first startup line and everything from the #KEYS# line on survive.
    // The lines "startup :", "a = 1,", "#KEYS#", "k" become the startup line, the generated part,
    // "#KEYS#" and "k".
    for (size_t pos = 0; pos < old_text.size();) {
      size_t end = old_text.find('\n', pos);
      end = end == std::string::npos ? old_text.size() : end + 1;
      const std::string line = old_text.substr(pos, end - pos);
      pos = end;
      // Tested before the startup word, and it stays true once set, so a key line containing
      // "startup" is copied like the others.
      if (!keys_found && position_without_case(line, "#KEYS#") != std::string::npos) keys_found = true;
      if (keys_found) {
        out += line;
      } else if (!settings_written && line.find("startup") != std::string::npos) {
        // Only the first such line: a value holding the word must not
        // bring a second settings part at every store.
        out += line;
        if (out.back() != '\n') out += '\n';
        out += profile_settings_part(0);
        settings_written = true;
      }
    }
  }
  if (keys) {
    // Without this line end, the first generated key line would join an old last line that has
    // none.
    if (!out.empty() && out.back() != '\n') out += '\n';
    write_vxdef_keys(out, 1);
  }

  // Every write and the close are checked before any file is renamed.
  if (platform::write_file_atomically(new_host, out) != 0) {
    remove_wait_box();
    error_box("Can't create " + (install ? def : new_name) + " !");
    return finish(store_cannot_create);
  }
  remove_wait_box();

  int result = store_done;
  // The new text is not put in place without a key part; the old profile stays as it is.
  if (!install && !keys_found) {
    error_box("KEY WORD: KEYS not found in " + def +
              " file!  The KEYWORD: KEYS is required for this function to perform correctly.");
    result = store_no_keys_line;
  } else if (install && !platform::file_exists(def_host, false)) {
    if (platform::rename_file(new_host, def_host, false) != 0) {
      error_box("Error Renaming " + new_name + " file!");
      result = store_rename_new_failed;
    }
  } else if (keep_second_name(def_host, keep_host) != 0) {
    // An existing profile, also one found at installation, is kept as
    // FOLXOLD.DEF. The profile is never missing: it keeps its name while
    // it has the second one, the new text replaces it in one rename, and
    // only then does the second name become FOLXOLD.DEF.
    error_box("Error Renaming " + def + " file!");
    // Also reached when a FOLXNAME.DEF is already there. The profile still has its name and its
    // old text.
    result = store_rename_old_failed;
  } else if (platform::rename_file(new_host, def_host, true) != 0) {
    // The old text is still under its own name, so the second name can go.
    platform::remove_file(keep_host);
    error_box("Error Renaming " + new_name + " file!");
    result = store_rename_new_failed;
  } else {
    // The new text is in place by now, so the older backup can make room. Should the rename fail,
    // the former profile remains as FOLXNAME.DEF.
    platform::remove_file(old_host);
    if (platform::rename_file(keep_host, old_host, false) != 0) {
      error_box("Error Renaming " + keep_name + " file!");
      result = store_rename_keep_failed;
    }
  }
  if (result == store_done) result = vx_run_vxpro_proc();
  // After a successful swap the work file has already been renamed away; this clears it up on the
  // paths that did not use it.
  platform::remove_file(new_host);

  // Gives the user time to read the messages before the screen moves on.
  if (result != store_done) {
    if (mode_on(mb::main_view_hidden))
      wait_key_entry_stop_exact_line(message_back, num_rows.load() - 3);
    else
      VXSleep(2000);
  }
  profile_written_hook();
  return finish(result);
}
