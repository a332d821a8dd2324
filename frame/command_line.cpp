/*
 * Turns the program's arguments into global settings in two passes. The first handles the trace
 * and row switches; the second handles the other switches, applies a row switch only if the first
 * pass did not, and takes what is left as a start directory and three host name parts by position.
 * rows_switch_given carries the row result from one pass to the other. Settings are stored as the
 * arguments are met, so where two store the same one the later wins.
 */
#include "frame/command_line.h"

#include <cctype>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/screen_modes.h"
#include "frame/first_time.h"
#include "frame/startup.h"
#include "platform/paths.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/drives.h"

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// "-43": a row count from "1".."6" and a digit.
bool rows_switch(const std::string& a, int& rows) {
  // Only two digits are read, for 10 to 69 rows; rows is untouched when the answer is false.
  if (a.size() < 3 || a[1] < '1' || a[1] > '6' || !digit(a[2])) return false;
  rows = 10 * (a[1] - '0') + (a[2] - '0');
  return true;
}

void apply_rows(int rows) {
  clear_screen(1);
  if (rows != num_rows.load()) {
    clear_screen(1);
    reset_mode(rows);
  }
  // Set even when the row count already matched, so the second pass does not apply the switch
  // again.
  rows_switch_given.store(1);
}

constexpr size_t host_part_width = 8;

}  // namespace

bool is_switch_argument(const std::string& a) {
  // A lone "-" is no switch and counts as positional; from here on a[1] exists.
  if (a.size() < 2) return false;
  if (a[0] == '-') return true;
  if (a[0] != '/') return false;
  if (a.size() == 2) return a[1] != '/';
  if (a.size() == 3) return a[1] >= '1' && a[1] <= '6' && digit(a[2]);
  // "/w80" passes, while "/tmp" has the same length but no w and stays a path.
  if (a.size() == 4) return a[1] == 'w' && digit(a[2]) && digit(a[3]);
  return false;
}

void command_line_first_pass(const std::vector<std::string>& arguments) {
  TRACE_FUNC();
  for (const std::string& a : arguments) {
    if (!is_switch_argument(a)) continue;
    int rows = 0;
    if (a[1] == '+') {
      trace_flag.store(1);
      trace_switch.store(1);
    } else if (a[1] == '=') {
      trace_flag.store(1);
      trace_switch.store(1);
      trace_thread_flag.store(1);
      thread_trace_switch.store(1);
    } else if (rows_switch(a, rows)) {
      apply_rows(rows);
    }
  }
}

int command_line_second_pass(const std::vector<std::string>& arguments) {
  TRACE_FUNC();
  int position = 0;
  for (const std::string& a : arguments) {
    if (!a.empty() && a[0] == '?') {
      help_parms();
      return 1;
    }
    if (is_switch_argument(a)) {
      const char c = a[1];
      int rows = 0;
      switch (c) {
        case 'r':
        case 'R':
          auto_update_tree.store(1);
          display_tree_roots_only.store(1);
          tree_build_switch_given.store(1);
          if (c == 'R') roots_first_level_flag.store(1);
          // Goes on with the next argument, so the case-blind switch below does not see r, R or w.
          continue;
        case 'w':
          if (a.size() >= 4 && digit(a[2]) && digit(a[3]))
            screen_columns.store(static_cast<int16_t>(10 * (a[2] - '0') + (a[3] - '0')));
          continue;
        default:
          break;
      }
      if (rows_switch(a, rows)) {
        if (rows_switch_given.load() == 0) apply_rows(rows);
        continue;
      }
      // The cast keeps a byte above 127 from reaching toupper as a negative number, which is
      // undefined.
      switch (std::toupper(static_cast<unsigned char>(c))) {
        case '?':
          help_parms();
          return 1;
        case '~':
          first_time_in_flag.store(0);
          lan_check_flag.store(0);
          break;
        case 'A':
          auto_update_tree.store(1);
          auto_a_tree.store(1);
          tree_build_switch_given.store(1);
          break;
        case 'B':
          auto_update_tree.store(1);
          auto_b_tree.store(1);
          tree_build_switch_given.store(1);
          break;
        case 'C':
          auto_update_tree.store(1);
          auto_a_tree.store(0);
          auto_c_tree.store(1);
          tree_build_include_lan = 0;
          tree_build_switch_given.store(1);
          break;
        case '#':
        case '*':
          auto_update_tree.store(1);
          tree_build_include_lan = 0;
          tree_build_switch_given.store(1);
          break;
        case 'Z':
          auto_update_tree.store(1);
          tree_build_switch_given.store(1);
          break;
        case 'D':
          // D, T and V each overwrite mode, so the last one given decides it.
          display_tree_structure.store(0);
          display_structure.store(1);
          mode.store(pc_mode);
          previous_window_type.store(mf_mode);
          break;
        case 'T':
          display_tree_structure.store(1);
          mode.store(tree_mode);
          previous_window_type.store(pc_mode);
          break;
        case 'V':
          mode.store(mf_mode);
          previous_window_type.store(pc_mode);
          mode_set(mb::host_mode);
          display_tree_structure.store(0);
          break;
        case 'I': auto_setup.store(1); break;
        case 'L': last_directory.store(1); break;
        case 'M': auto_torvane.store(1); break;
        case 'N':
          new_pc_list.store(1);
          mf_refresh_flag.store(1);
          ask_new_mf_list.store(0);
          break;
        case 'Q': query.store(1); break;
        case 'S': skip_dates_reminder.store(1); break;
        case 'U': update_keys_def.store(1); break;
        default: break;
      }
      continue;
    }
    // Switches do not count, but an empty argument does: in places 2 to 4 it leaves that name part
    // empty.
    switch (++position) {
      case 1: {
        // A start directory without a drive is the process's own relative
        // one, whatever the drive table.
        std::string path = platform::command_line_path(a);
        current_path.set(path);
        set_path(path, 1);
        // A start directory cancels a -L given before it; a -L after it sets the flag again.
        last_directory.store(0);
        break;
      }
      // Cut at 8 bytes: LONGFILENAME becomes LONGFILE.
      case 2: host_fname.set(a.substr(0, host_part_width)); break;
      case 3: host_ftype.set(a.substr(0, host_part_width)); break;
      case 4: host_fmode.set(a.substr(0, host_part_width)); break;
      default: {
        // Moves the message row down once per surplus argument.
        message_row.fetch_add(1);
        std::string text = "Extraneous program parameter: " + a;
        say_time_cleanup(text, 3000);
        break;
      }
    }
  }
  return 0;
}
