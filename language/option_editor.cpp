/*
 * Applies one pick in the option popup. case_switch_options sends a line below option_flag_count
 * to switch_flag, which flips the setting, and a later line to edit_line, which asks for a new
 * text. An accepted text is first stored through option_pointer_table, then carry_into_setting
 * turns it into the number, character or clock position behind it, and last the popup lines are
 * rebuilt. Line numbers stand here as literals, so they must follow the table order in
 * language/option_list.cpp. The popup's lines, shared through option_popup_lines, also supply the
 * text that most edits start from.
 */
#include "language/option_editor.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "core/clock_thread.h"
#include "core/field_editor.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "filelist/host_transfer.h"
#include "include/loop_results.h"
#include "include/setting_ids.h"
#include "include/window_types.h"
#include "language/option_list.h"
#include "organiser/clock_display.h"
#include "organiser/format_options.h"
#include "organiser/popup_catalogue.h"
#include "organiser/popups.h"
#include "state/program_state.h"
#include "state/setting_access.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

namespace sid = setting_id;

constexpr const char* version_status_text = "FOLDRIX VERSION 1.94 ";

// The lines the editor works on: the open popup's, or its own while no
// popup is open.
OptionLines& popup_lines() {
  // Static, so the reference handed out stays valid. Its lines start empty, and value_part then
  // gives an empty text to edit.
  static OptionLines scratch;
  return option_popup_lines ? *option_popup_lines : scratch;
}

bool in_range(int line, int first, int last) { return line >= first && line <= last; }

// Lines whose empty answer leaves one blank (the characters shown as such).
bool blank_when_empty(int line) {
  return line == 168 || line == 170 || line == 171 || in_range(line, 196, 202) ||
         (in_range(line, 223, 233) && line % 2 == 1);
}
// Lines whose text is read as a decimal number, such as 166 (n_queue) and 213 (thread_sleep).
bool number_line(int line) {
  return line == 166 || line == 167 || in_range(line, 173, 177) || line == 188 || line == 189 || line == 212 ||
         line == 213;
}
// Lines that keep the first byte of their text as a character code.
bool character_line(int line) { return line == 89 || in_range(line, 168, 172) || in_range(line, 196, 202); }
bool mouse_key_line(int line) { return in_range(line, 223, 237) && line % 2 == 1; }

// The value part of a line: after "= ", without its quotes.
std::string value_part(const std::string& text) {
  // The option names hold no '=', so the first one ends the name field. The line printer_port =
  // "LPT1" gives LPT1, stat_separator = ' ' gives one blank, and a line that stops after "= "
  // gives an empty text.
  const size_t eq = text.find('=');
  if (eq == std::string::npos) return std::string();
  std::string v = eq + 2 <= text.size() ? text.substr(eq + 2) : std::string();
  if (!v.empty() && v.back() == '"') v.pop_back();
  if (!v.empty() && v.back() == '\'') v.pop_back();
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.erase(0, 1);
  return v;
}

std::string line_text(int line) {
  const OptionPointer& p = option_pointer_table[static_cast<size_t>(line)];
  if (p.kind == OptionTarget::text_setting) {
    std::string v;
    get_text_setting(p.id, v);
    return v;
  }
  return option_text(p.id);
}

// A text setting changes at once. For the other lines just the option text changes here, and the
// number behind it stays old until carry_into_setting runs.
void set_line_text(int line, const std::string& text) {
  const OptionPointer& p = option_pointer_table[static_cast<size_t>(line)];
  if (p.kind == OptionTarget::text_setting) set_text_setting(p.id, text);
  else set_option_text(p.id, text);
}

// A number as the option texts have always been read; sizes and paces are
// at least 1.
long number_of(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }
int16_t word_of(long v) { return static_cast<int16_t>(v); }

// Counts the entries in use, not the highest index: with entries 0, 1 and 3 filled it gives 3.
int count_filled(const auto& list) {
  int n = 0;
  for (const TextSetting* t : list) n += !t->is_empty();
  return n;
}

// Runs f while the clock thread draws nothing.
template <typename F>
void with_clock_held(F f) {
  // The earlier value is put back after f, so a clock that was not shown stays that way.
  const int16_t saved = clock_display.load();
  clock_display = 0;
  VXClearClock();
  f();
  clock_display = saved;
}

// Reads name, a skipped word, row, column and YES or another word. "clock 0 1 37 YES" sets row 1,
// column 37 and seconds on. A wrong name changes nothing, and a line that ends early keeps the
// values it did not reach.
void clock_line_parse(const std::string& text, bool tree) {
  std::istringstream words(text);
  std::string word;
  if (!(words >> word) || word != (tree ? "tree_clock" : "clock")) return;
  if (!(words >> word)) return;
  if (!(words >> word)) return;
  (tree ? tree_clock_row : list_clock_row) = word_of(number_of(word));
  if (!(words >> word)) return;
  (tree ? tree_clock_column : list_clock_column) = word_of(number_of(word));
  if (!(words >> word)) return;
  (tree ? tree_clock_seconds_shown : list_clock_seconds_shown) = static_cast<int16_t>(word == "YES");
}

void clock_replacement() {
  with_clock_held([] {
    if (display_mode.load() == display_tree) set_vxtree_display(0, 0, 0, 0, 0, 0, 0);
    else set_vx_display(0, 0, 0, 0, 0, 0, 0);
  });
}

// Runs after switch_flag has flipped the flag. Switching a mode on clears the other two; switching
// it off leaves them alone, so all three may end up off.
void pulldown_mode_choice(int line) {
  with_clock_held([line] {
    if (line == 55 && pulldown_mode1_flag.load()) {
      pulldown_mode2_flag = 0;
      pulldown_mode3_flag = 0;
      mini_string.set(mini_help_str.get());
    } else if (line == 56 && pulldown_mode2_flag.load()) {
      pulldown_mode1_flag = 0;
      pulldown_mode3_flag = 0;
      mini_string.set(version_status_text);
    } else if (line == 57 && pulldown_mode3_flag.load()) {
      pulldown_mode1_flag = 0;
      pulldown_mode2_flag = 0;
      mini_string.set(version_status_text);
    }
    // With mode 2 or 3 on, a clock in rows up to 3 moves down: on a screen of 25 rows it goes to
    // row 21, column 40.
    if (clock_row.load() <= 3 && (pulldown_mode2_flag.load() || pulldown_mode3_flag.load())) {
      clock_row = static_cast<int16_t>(num_rows.load() - 4);
      clock_column = 40;
    }
  });
  // The three lines are one choice: each shows its flag.
  for (int l = 55; l <= 57; ++l) set_up_options_array_onoff(popup_lines(), option_flag_indent, l);
}

int switch_flag(int line, int window_type) {
  // Both trace flags are noted before the flip, because the test after it reopens the trace just
  // when one of them really changed.
  const int16_t was_trace = trace_flag.load(), was_trace_thread = trace_thread_flag.load();
  const int16_t id = option_flag_table[line].id;
  // A nonzero value of any size becomes 0 and zero becomes 1, so the flag is 0 or 1 afterwards.
  set_numeric_setting(id, get_numeric_setting(id) == 0 ? 1 : 0);
  set_up_options_array_onoff(popup_lines(), option_flag_indent, line);
  if (trace_flag.load() != was_trace || trace_thread_flag.load() != was_trace_thread) trace_open();
  switch (line) {
    case 36:
      return LOOP_CLOSE_REDRAW;
    case 40:
      set_mono_normal_colors(default_mono_colors_flag.load() != 0 ? 1 : 0);
      if (window_type != pc_mode) update_vx_tree_clock_colors(99, 99);
      else update_vx_clock_colors(99, 99);
      return LOOP_CLOSE_REDRAW;
    case 22:
      tree_box_proc();
      return LOOP_CLOSE_REDRAW;
    case 24:
      reset_tree_percent();
      return LOOP_CONTINUE;
    case 55:
    case 56:
    case 57:
      pulldown_mode_choice(line);
      return LOOP_CLOSE_REDRAW;
    case 58:
      // Runs on switching the flag on. setup_help comes first, since setup_help_def builds the
      // popup's help lines from the texts it finds.
      if (default_help_flag.load() == 1) {
        setup_help(1);
        setup_help_def(std::string());
      }
      return LOOP_CONTINUE;
    default:
      return LOOP_CONTINUE;
  }
}

// The password: typed unseen, kept out of every history, stored hashed.
int edit_password(std::string& buffer) {
  // The closing key is turned into the answers edit_line tests: 1 for Enter (13), 27 for any
  // other, which leaves the password as it was.
  const int row = message_row.load();
  const int column = message_column.load();
  return get_screen_secret(buffer, 60, entry_fore_color.load(), entry_back_color.load(), row, column) == 13 ? 1 : 27;
}

void carry_into_setting(int line, const std::string& text) {
  const int16_t id = option_pointer_table[static_cast<size_t>(line)].id;
  // Read as unsigned, so a byte above 127 gives 128 to 255 and not a negative code; an empty text
  // gives 0.
  const int first = text.empty() ? 0 : static_cast<unsigned char>(text[0]);
  if (number_line(line)) {
    const long v = number_of(text);
    // Stored directly as 32 bits, without the cut to 16 bits that word_of makes. Text without a
    // number reads as 0 and is raised to 1.
    if (line == 213) thread_sleep = static_cast<int32_t>(v < 1 ? 1 : v);
    else if (line == 212 || line == 166) set_numeric_setting(id, word_of(v < 1 ? 1 : v));
    else set_numeric_setting(id, word_of(v));
  } else if (character_line(line)) {
    set_numeric_setting(id, static_cast<int16_t>(first));
  } else if (line == clock_option_line || line == tree_clock_option_line) {
    clock_line_parse(text, line == tree_clock_option_line);
    clock_replacement();
  } else if (line == 180) {
    set_mfdisp_proc(main_frame_name.get());
    set_mfname_proc(option_popup_main_frame_name);
  } else if (mouse_key_line(line)) {
    set_numeric_setting(option_pointer_table[static_cast<size_t>(line - 1)].id, static_cast<int16_t>(first));
    display_disk_stat_box(0);
  }
}

int edit_line(int line, int window_type) {
  UpcaseOff entry_as_typed;
  int result = LOOP_CONTINUE;
  std::string buffer;
  if (line == clock_option_line || line == tree_clock_option_line) {
    // A clock line is edited whole: it is a command without '=', so value_part would return
    // nothing.
    buffer = line_text(line);
  } else if (line != password_option_line) {
    // Set before the prompt, so the redraw is asked for even when the entry is abandoned.
    if (in_range(line, 206, 210)) result = LOOP_CLOSE_REDRAW;
    buffer = value_part(popup_lines()[static_cast<size_t>(line)]);
  }

  if (line == 165) {
    case_display_list(transfer_program_popup_code, no_statement, 0, window_type);
    static const char* const names[] = {"CP78",    "COMMUNICATION MANAGER", "E78",
                                        "MYTE",    "ALMCOPY",               "SUPER ALMCOPY"};
    const int protocol = commun_protocol.load();
    if (protocol >= 0 && protocol <= 5) set_option_text(sid::commun_protocol, names[protocol]);
    // The three command texts are dropped before commun_defaults runs, so those of the previous
    // transfer program are not there when it does its work.
    commun_cmd_prog.set_none();
    commun_cmd_clear.set_none();
    commun_cmd_enter.set_none();
    commun_defaults();
    set_up_options_array(popup_lines(), std::string(), 0);
    result = LOOP_REDRAW;
  } else {
    int accepted;
    if (line == password_option_line) {
      accepted = edit_password(buffer);
    } else {
      // get_destination_req takes the history by reference, so an empty queue stands in when
      // history_queue gives none.
      static Queue fallback;
      Queue* history = history_queue('R');
      accepted = get_destination_req("", buffer, history ? *history : fallback, 1, 1, 2, 0);
    }
    if (accepted == 1) {
      if (line == password_option_line) {
        set_password(buffer);
        buffer.clear();
      } else if (!buffer.empty()) {
        set_line_text(line, buffer);
      } else {
        // An empty answer still replaces the old text: with one blank for the lines of
        // blank_when_empty, with nothing for the rest.
        set_line_text(line, blank_when_empty(line) ? " " : "");
      }
      if (line == 190 && !buffer.empty() && !background_tree_make_flag.load()) mini_string.set(mini_help_str.get());
      // The picked line may have filled or emptied an entry of these lists, so the four counts are
      // taken again after each accepted answer.
      help_line_count = static_cast<int16_t>(count_filled(help_line_table));
      program_starter_count = static_cast<int16_t>(count_filled(program_starter_list));
      personal_todo_count = static_cast<int16_t>(count_filled(personal_todo_list));
      work_todo_count = static_cast<int16_t>(count_filled(work_todo_list));
      if (line != password_option_line) carry_into_setting(line, line_text(line));
      set_up_options_array(popup_lines(), std::string(), 0);
    }
  }
  return result;
}

}  // namespace

int case_switch_options(int, StatementRef, int line, int window_type) {
  TRACE_FUNC();
  // The tables are indexed without further checks below, so a line outside them must stop here.
  if (line < 0 || line >= option_line_count) return LOOP_CONTINUE;
  if (line < option_flag_count) return switch_flag(line, window_type);
  const int result = edit_line(line, window_type);
  // Both calls follow an abandoned edit as well; flag lines have returned before this point.
  disk_space(1);
  disk_space(0);
  return result;
}
