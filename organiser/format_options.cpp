/*
 * Asks for the options of a formatted output and starts it. process_format_proc takes the
 * destination, then runs the full dialog or applies a ready layout, and either formats one named
 * file at once or, when there is a file list, only switches format_running on. The dialog
 * functions hand their answers on through the shared format settings and use message_row and
 * message_column as a common cursor, so the order of questions and row steps matters. A 27 from a
 * dialog question ends the dialog, but answers already given stay in the settings.
 */
#include "organiser/format_options.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <memory>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/screen.h"
#include "filelist/batch_print.h"
#include "include/loop_results.h"
#include "organiser/clock_display.h"
#include "organiser/formatter.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/drives.h"

std::string option_popup_main_frame_name;

// The default does nothing and returns LOOP_CONTINUE, so the hook can be called before anything is
// assigned to it.
int (*case_switch_options_hook)(int command, StatementRef statement, int line, int window_type) =
    [](int, StatementRef, int, int) { return static_cast<int>(LOOP_CONTINUE); };

namespace {

// The colours of the framed screen.
constexpr int frame_fore = 15;
constexpr int frame_back = 1;
constexpr int format_function = 3;

// The dialog's own histories: the page variables and each header and
// trailer line.
Queue start_page_history, margin_history, page_length_history;
std::array<Queue, 6> header_line_histories, trailer_line_histories;

// Text without a leading number gives 0. Larger values are held to the 16-bit range, so "70000"
// gives 32767.
int number_in(const std::string& text) {
  const long v = std::strtol(text.c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(v, SHRT_MIN, SHRT_MAX));
}

// history_queue can return null; the static fallback then gives callers a queue that outlives the
// call.
Queue& destination_history() {
  static Queue fallback;
  Queue* q = history_queue('Z');
  return q ? *q : fallback;
}

void set_row(int row) { message_row = static_cast<int16_t>(row); }
void set_column(int column) { message_column = static_cast<int16_t>(column); }

// Stops before the last screen row and writes columns 1 to 78, which leaves the frame at columns 0
// and 79 standing.
void clear_rows(int first, int last) {
  for (int r = first; r <= last && r < num_rows.load() - 1; ++r)
    put_screen(0, r, 1, std::string(78, ' '), frame_fore, frame_back);
}

// A question on the dialog row; an Escape answer leaves the option as it was.
int ask_option(NumSetting& option, const std::string& text) {
  const int answer = ask(message_row.load(), text, 1);
  if (answer != 27) option = static_cast<int16_t>(answer);
  return answer;
}

// A text of the dialog on its row: 1 accepted (text holds the answer), 27.
int edit_text(const std::string& prompt, std::string& text, Queue& history) {
  // Every result other than 1 becomes 27, so callers have a single value for giving up.
  return get_destination_req(prompt, text, history, 0, 1, 2, 0) == 1 ? 1 : 27;
}

// Works on a copy, so the setting keeps its old text when the answer is not accepted.
int edit_setting(const std::string& prompt, TextSetting& setting, Queue& history) {
  std::string text = setting.get();
  if (edit_text(prompt, text, history) != 1) return 27;
  setting.set(text);
  return 1;
}

// A name typed while the list shows a missing directory is taken there.
void in_list_directory(std::string& name) {
  // A name with a colon already carries its drive and is left alone, as is an empty one.
  if (!mode_on(mb::missing_dir_mode) || name.empty() || name.find(':') != std::string::npos) return;
  std::string joined;
  join_dir_path(joined, current_path.get(), name);
  name = joined;
}

// The lines of a header or trailer file, read whole and cut at 80
// characters; false when it cannot be opened.
bool read_line_file(const std::string& name, std::array<TextSetting, 6>& lines) {
  std::string text;
  bool opened = false;
  const std::string host = name.empty() ? std::string() : platform::host_path(name);
  if (host.empty() || !platform::is_regular_file(host)) return false;
  // A read error counts as failure only when the file was never opened; after that, whatever was
  // read is used.
  if (platform::read_whole_file(host, text, opened) != 0 && !opened) return false;
  // An empty file clears all six lines, whereas a file with fewer than six leaves the remaining
  // ones as they were.
  if (text.empty()) {
    for (TextSetting& l : lines) l.set(std::string());
    return true;
  }
  size_t at = 0;
  for (TextSetting& l : lines) {
    if (at >= text.size()) break;
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // The carriage return goes before the cut, so it does not count among the 80 characters.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 80) line.resize(80);
    l.set(line);
    at = end + 1;
  }
  return true;
}

// The header (kind 0) or trailer (kind 1) lines: 1 or 27.
int get_lines_of_kind(int kind) {
  const bool header = kind == 0;
  std::array<TextSetting, 6>& lines = header ? format_header_lines : format_trailer_lines;
  // Kept because setup_format_enter leaves the column at 1; each prompt below and the end of the
  // function go back to it.
  const int column = message_column.load();
  const int answer = ask(message_row.load(), header ? "Is a header file Desired" : "Is a trailer file Desired", 1);
  if (answer == 27) return 27;
  // The file only fills in the lines; they still pass through the six prompts below, where they
  // can be changed.
  if (answer == 1) {
    std::string name = header ? "#header" : "#trailer";
    reset_format_menuline();
    if (edit_text(header ? "Enter FORMAT header file name: " : "Enter FORMAT trailer file name: ", name,
                  destination_history()) != 1)
      return 27;
    in_list_directory(name);
    // A file that cannot be opened does not end the dialog: unless the message is answered with
    // 27, the prompts go on with the lines as they stand.
    if (!read_line_file(name, lines)) {
      counter_on = 0;
      set_row(message_row.load() + 2);
      const int shown = Say_time_confirm_cleanup(message_format("Can't open input file: %s", {name}), 2, 1);
      if (shown == 27) return 27;
      set_row(std::max(message_row.load() - 3, 3));
    }
  }
  std::array<Queue, 6>& histories = header ? header_line_histories : trailer_line_histories;
  for (size_t i = 0; i < 6; ++i) {
    setup_format_enter(column, message_format(header ? "Enter FORMAT header line%s: " : "Enter FORMAT trailer line%s: ",
                                              {std::to_string(i + 1)}));
    std::string text = lines[i].get();
    if (edit_text("", text, histories[i]) != 1) return 27;
    lines[i].set(text);
  }
  // Each line takes two rows, its prompt and its field, so six need 12. A screen of 25 rows has no
  // room for more below them, so the cursor goes back up, no higher than row 3, and the area is
  // cleared for the next questions.
  if (num_rows.load() == 25) {
    set_row(std::max(message_row.load() - 12, 3));
    clear_rows(message_row.load(), message_row.load() + 12);
  } else {
    set_row(message_row.load() + 1);
  }
  set_column(column);
  return 1;
}

// The page length text of the chosen printer.
TextSetting& chosen_page_length() {
  // Depends on format_printer_two, so the printer has to be asked for before the page length is
  // read or changed.
  return format_printer_two.load() ? format_page_length_text2 : format_page_length_text1;
}

// item packs two choices: item / 4 picks the page form and item % 4 the extras. Item 7 is group 1,
// variant 3: landscape with header and trailer lines and a border. Item 13 is group 3, variant 1:
// landscape dual page with the lines but no border.
void ready_layout(int item) {
  const int group = item / 4;
  const int variant = item % 4;
  const bool with_lines = variant == 1 || variant == 3;
  const std::array<const TextSetting*, 3> headers = {&format_dheader1, &format_dheader2, &format_dheader3};
  const std::array<const TextSetting*, 3> trailers = {&format_dtrailer1, &format_dtrailer2, &format_dtrailer3};
  for (size_t i = 0; i < 6; ++i) {
    format_header_lines[i].set(with_lines && i < 3 ? headers[i]->get() : std::string());
    format_trailer_lines[i].set(with_lines && i < 3 ? trailers[i]->get() : std::string());
  }
  format_border = static_cast<int16_t>(variant >= 2);
  format_landscape = static_cast<int16_t>(group == 1);
  // Group 3 sets this and format_landscape_dual, so landscape dual never stands without dual page.
  format_dual_page = static_cast<int16_t>(group >= 2);
  format_landscape_dual = static_cast<int16_t>(group == 3);
  format_margin_text.set("0");
  format_start_page_text.set("1");
  format_line_numbers = 0;
  format_special_mode = 0;
  format_cover_header = 0;
  format_truncate = 0;
  format_no_first_header = 0;
  format_center_flag = 1;
  format_page_length_text1.set(group == 2 ? std::string("60") : format_dpage_size.get());
  format_lines_on_page = 0;
  // The numbers are derived from the texts, so these two lines must come after the texts are set.
  format_page = number_in(format_start_page_text.get());
  format_margin = number_in(format_margin_text.get());
}

}  // namespace

// Moves to the next row. On a 25-row screen row 22 is the last one used: from row 21 it steps down
// to 22, and from 22 on it clears that row and stays there, so later questions reuse it. Other
// screen heights have no such stop.
void reset_format_menuline() {
  const int row = message_row.load();
  if (num_rows.load() != 25) {
    set_row(row + 1);
  } else if (row < 22) {
    set_row(row + 1);
  } else {
    clear_rows(22, 22);
    set_row(22);
  }
}

// Writes the prompt at column, then leaves the cursor at column 1 a row step further, where the
// caller asks for the text with an empty prompt. The caller has to restore the column.
void setup_format_enter(int column, const std::string& prompt) {
  reset_format_menuline();
  set_column(column);
  say(prompt);
  reset_format_menuline();
  set_column(1);
}

int get_header_trailer_format_lines() {
  TRACE_FUNC();
  // Headers first, then trailers; giving up in either skips the question about the defaults.
  for (int kind = 0; kind < 2; ++kind)
    if (get_lines_of_kind(kind) == 27) return 27;
  reset_format_menuline();
  const int answer = ask(message_row.load(), "Store these header/trailer lines as the new defaults ? N/Y ", 1);
  // Only a 1 copies the lines into the stored defaults, the ones setup_format_proc starts from
  // next time. A 0 uses them for this run alone, and 27 is passed on and ends the dialog.
  if (answer == 1) {
    std::array<TextSetting*, 6> headers = {&format_header1, &format_header2, &format_header3,
                                           &format_header4, &format_header5, &format_header6};
    std::array<TextSetting*, 6> trailers = {&format_trailer1, &format_trailer2, &format_trailer3,
                                            &format_trailer4, &format_trailer5, &format_trailer6};
    for (size_t i = 0; i < 6; ++i) {
      headers[i]->set(format_header_lines[i].get());
      trailers[i]->set(format_trailer_lines[i].get());
    }
  }
  return answer;
}

int get_format_dualpage_variables() {
  TRACE_FUNC();
  // Comes first because the answer decides which printer's page length is set and edited below.
  if (ask_option(format_printer_two, "PRINTER Two Option") == 27) return 27;
  reset_format_menuline();
  set_column(3);
  if (ask_option(format_dual_page, "Is DUAL PAGE MODE Desired") == 27) return 27;
  if (format_dual_page.load()) {
    reset_format_menuline();
    if (ask_option(format_landscape_dual, "Is LANDSCAPE DUAL PAGE MODE Desired") == 27) return 27;
  } else {
    // The question is not asked without dual page, so a value from an earlier run has to be
    // switched off here.
    format_landscape_dual = 0;
  }
  const bool dual = format_dual_page.load() != 0;
  const bool landscape_dual = dual && format_landscape_dual.load();
  // Replaces the earlier page length with the usual one for the chosen form before it is offered
  // for editing: 80 for plain dual page, 60 otherwise.
  chosen_page_length().set(dual && !landscape_dual ? "80" : "60");
  reset_format_menuline();
  if (edit_setting("Page Length: ", chosen_page_length(), page_length_history) != 1) return 27;
  reset_format_menuline();
  if (ask_option(format_border, "Border Desired") == 27) return 27;
  reset_format_menuline();
  if (ask_option(format_center_flag, "Is automatic centering of header and trailer lines Desired") == 27) return 27;
  // Works out how many characters of text fit on a line. A single page starts with 80; line
  // numbers leave 74, a margin of 5 leaves 69 and a border 65. Landscape dual starts with 81 and
  // loses nothing to the border.
  int width = landscape_dual ? 81 : dual ? 65 : format_special_mode.load() ? 130 : 80;
  if (format_line_numbers.load()) width -= 6;
  format_margin = number_in(format_margin_text.get());
  width -= format_margin;
  if (format_border.load() && !landscape_dual) width -= 4;
  reset_format_menuline();
  // The width appears only in the question; what is stored is the yes or no.
  if (ask_option(format_truncate, message_format("Truncate lines greater then %s chars", {std::to_string(width)})) ==
      27)
    return 27;
  reset_format_menuline();
  if (ask_option(format_no_first_header, "No Header on first page of Document") == 27) return 27;
  return 1;
}

int get_format_variables() {
  TRACE_FUNC();
  reset_format_menuline();
  if (edit_setting("Enter FORMAT Starting Page Number: ", format_start_page_text, start_page_history) != 1) return 27;
  // With rows to spare the next question gets its own row; near the bottom it shares the current
  // one at column 52.
  if (message_row.load() < 22) {
    set_column(3);
    reset_format_menuline();
  } else {
    set_column(52);
  }
  if (edit_setting("Enter Left Margin: ", format_margin_text, margin_history) != 1) return 27;
  set_column(3);
  reset_format_menuline();
  if (ask_option(format_line_numbers, "Insert Line numbers ? Y/N ") == 27) return 27;
  if (message_row.load() < 24) {
    set_column(3);
    reset_format_menuline();
  } else {
    set_column(52);
  }
  // Has to run before the special mode question, since dual page decides whether that is asked and
  // the printer choice which characters it shows.
  if (get_format_dualpage_variables() != 1) return 27;
  set_column(3);
  if (format_dual_page.load()) {
    // Dual page and special mode exclude each other, so the mode is switched off without a
    // question.
    format_special_mode = 0;
  } else {
    reset_format_menuline();
    const std::string chars = format_printer_two.load() ? format_special_char2.get() : format_special_char1.get();
    if (ask_option(format_special_mode, message_format("Is special printer \"%s\" mode Desired", {chars})) == 27)
      return 27;
  }
  reset_format_menuline();
  set_column(3);
  if (ask_option(format_cover_header, "Is a header and trailer on the cover page Desired") == 27) return 27;
  return 1;
}

// Returns 1 when all questions were answered, otherwise 27. destination changes as soon as its
// name is accepted, even if a later question gives up, so the caller passes a copy. There is no
// early return: the clock, screen, cursor and mode are put back at the end on every path.
int setup_format_proc(std::string& destination) {
  TRACE_FUNC();
  const int16_t saved_row = message_row.load();
  const int16_t saved_column = message_column.load();
  clock_display = 0;
  VXClearClock();
  std::unique_ptr<ScreenBlock> screen = save_screen();
  vx_build_border_proc();
  set_row(3);
  set_column(3);
  mode_set(mb::format_setup_active);
  int result;
  {
    UpcaseOff names_as_typed;
    const std::array<const TextSetting*, 6> headers = {&format_header1, &format_header2, &format_header3,
                                                       &format_header4, &format_header5, &format_header6};
    const std::array<const TextSetting*, 6> trailers = {&format_trailer1, &format_trailer2, &format_trailer3,
                                                        &format_trailer4, &format_trailer5, &format_trailer6};
    for (size_t i = 0; i < 6; ++i) {
      // The dialog edits these working copies; the stored defaults change only if the user asks
      // for it.
      format_header_lines[i].set(headers[i]->get());
      format_trailer_lines[i].set(trailers[i]->get());
    }
    format_margin_text.set(format_left_margin.get());
    format_start_page_text.set(format_page_number.get());

    // Giving up is the assumed result until one of the two branches below finishes.
    result = 27;
    std::string text = destination;
    if (edit_text("Enter FORMAT destination file name: ", text, destination_history()) == 1) {
      in_list_directory(text);
      destination = text;
      reset_format_menuline();
      // A 1 asks for the header and trailer lines and then all variables. A 0 keeps the default
      // lines, switches three options off and asks only the page questions. Any other answer
      // leaves the 27.
      const int custom = ask(message_row.load(), "Are custom FORMAT PARAMETERS Desired", 1);
      if (custom == 1) {
        reset_format_menuline();
        if (get_header_trailer_format_lines() != 27) result = get_format_variables();
      } else if (custom == 0) {
        format_line_numbers = 0;
        format_special_mode = 0;
        format_cover_header = 0;
        reset_format_menuline();
        result = get_format_dualpage_variables();
      }
    }
    if (result == 1) {
      format_lines_on_page = 0;
      // Taken from the text only now, because the custom branch may have changed the starting
      // page.
      format_page = number_in(format_start_page_text.get());
    } else {
      result = 27;
    }
  }
  clock_display = 1;
  VXClearClock();
  mode_clear(mb::screen_framed);
  restore_screen(screen.get());
  set_row(saved_row);
  set_column(saved_column);
  mode_clear(mb::format_setup_active);
  return result;
}

int process_format_proc(int item, int view) {
  TRACE_FUNC();
  const bool no_list = file_list.empty();
  std::string file;
  int status;
  {
    UpcaseOff names_as_typed;
    // A copy is edited, so format_destination changes only on acceptance and is offered again next
    // time.
    std::string destination = format_destination;
    status = get_destination_req("Enter Formatted file destination: ", destination, destination_history(), 0, 0, 2, 0);
    if (status == 1) {
      format_destination = destination;
      if (no_list) {
        static Queue files;
        status = get_destination_req(
            message_format("Enter filename to be Formatted to %s: ", {format_destination}), file, files, 0, 0, 2, 0);
      }
    }
  }
  // Cleared on every call, even when the prompts are given up, so a mark from an earlier run
  // cannot remain; only the last branch sets it.
  mode_clear(mb::format_running);
  if (status != 1) return LOOP_CONTINUE;

  bool cancelled = false;
  std::string output = format_destination;
  if (item == format_dialog_item) {
    // The dialog starts from the destination just typed when there is no list, otherwise from the
    // last output name. The result is kept only if the dialog was completed.
    std::string work = no_list ? format_destination : format_output_name;
    cancelled = setup_format_proc(work) == 27;
    if (!cancelled) {
      format_output_name = work;
      output = work;
    }
  } else if (item >= 0 && item < format_dialog_item) {
    format_output_name = format_destination;
    ready_layout(item);
  }
  format_cover_name.set(format_c_filename.get());
  if (cancelled) return LOOP_CLOSE;

  if (no_list) {
    // Reset once, before the first of the two calls below, which differ only in the 1 and the 2.
    format_output_open = 0;
    format_file_count = 0;
    set_vx_counter_proc(2, 62);
    tdo_format(format_named_file_item, output, 0, 0, 0, 1, format_function, view, file);
    tdo_format(format_named_file_item, output, 0, 0, 0, 2, format_function, view, file);
    counter_on = 0;
    VXClearClock();
  } else {
    // With a list nothing is formatted here; the mode is the only thing this branch sets.
    mode_set(mb::format_running);
  }
  return LOOP_CLOSE;
}
