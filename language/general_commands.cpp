// The general profile commands: they talk to the user, compute texts for
// the profile, switch between the tree and the lists, manage the screen and
// the clock, and set a few switches.
#include "language/general_commands.h"

#include <memory>
#include <optional>

#include "core/clock_thread.h"
#include "core/field_editor.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/screen.h"
#include "core/search_helpers.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/item_paths.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/show_all.h"
#include "filelist/sort_find.h"
#include "filelist/upload_download.h"
#include "include/command_numbers.h"
#include "include/loop_results.h"
#include "language/command_handlers.h"
#include "language/parm_file.h"
#include "organiser/auto_workers.h"
#include "organiser/clock_display.h"
#include "organiser/task_list.h"
#include "platform/beep.h"
#include "platform/text_width.h"
#include "state/ext_translation.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

// Outlives the command: case_prompt hands it to the next prompt with the text it last held.
std::string prompt_buffer;

namespace {

// The history of the prompt command, and the popup code of its list.
constexpr char prompt_history_key = 'S';
constexpr int prompt_popup_code = 85;
// Escape (or an empty answer) at the prompt.
constexpr int prompt_cancelled = -33;

// The screen kept by save_screen for restore_screen.
std::unique_ptr<ScreenBlock> saved_screen;

// The save words of save_clock (the mode word's is clock_display_save).
struct ClockSaveWords {
  // These defaults are what restore_clock_words puts back if nothing was saved before: seconds
  // shown 1, the rest 0.
  int16_t seconds_shown = 1;
  int16_t row = 0;
  int16_t column = 0;
  int16_t fore = 0;
  int16_t back = 0;
};
ClockSaveWords clock_save;

// Used by commands after which the header and trailer needn't be drawn again. current_window is
// not tested, so a window must be open.
void clear_header_trailer_redraw() { current_window->flags &= static_cast<uint16_t>(~(win_redraw_header | win_redraw_trailer)); }
void set_header_trailer_redraw() { current_window->flags |= win_redraw_header | win_redraw_trailer; }

// Just blanks separate words, a tab doesn't: "  copy a b " has 3 words, and an empty or blank text
// has 0.
int blank_separated_words(const std::string& s) {
  int words = 0;
  bool in_word = false;
  for (char c : s) {
    const bool blank = c == ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

// s cut to at most n bytes without splitting a UTF-8 character.
std::string cut_bytes(std::string s, size_t n) {
  if (s.size() <= n) return s;
  // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where that character
  // starts. For "aé" (bytes 61 C3 A9) and n = 2, byte 2 is a continuation and byte 1 is not, so
  // "a" remains. Reading s[n] is within the text, because shorter texts have already returned.
  size_t cut = n;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  s.resize(cut);
  return s;
}

// Falls back on a queue of its own when the history table has none for the key, so that callers
// get a usable reference in either case.
Queue& prompt_history() {
  static Queue own = nullptr;
  Queue* q = history_queue(prompt_history_key);
  return q ? *q : own;
}

}  // namespace

// Returns the positions of the argument expressions, not their values; the caller evaluates those
// it needs. A statement that is missing or can't be read gives an empty list, which handlers treat
// as "no arguments".
std::vector<int> statement_arguments(StatementRef statement) {
  std::vector<int> out;
  const pro::CompiledProfile& p = loaded_profile();
  pro::StatementNode s;
  if (statement <= 0 || statement > 0xFFFF || !pro::read_statement(p, static_cast<uint16_t>(statement), s) ||
      s.kind == pro::stmt_end)
    return out;
  // A damaged list could lead back into itself; a list is never longer than
  // the code has nodes.
  const size_t most = p.code.size() / pro::expression_node_size + 1;
  // Follows the next links from the first expression until the end node, an unreadable node or a
  // position outside 16 bits.
  int at = s.first;
  pro::ExpressionNode e;
  while (out.size() < most && at >= 0 && at <= 0xFFFF && pro::read_expression(p, static_cast<uint16_t>(at), e) &&
         e.kind != pro::expr_end) {
    out.push_back(at);
    at = e.next;
  }
  return out;
}

// A missing argument counts as 0, so a handler can ask for one without checking the length first.
int16_t argument_number(const std::vector<int>& arguments, size_t n) {
  return n < arguments.size() ? eval(arguments[n]) : int16_t(0);
}

std::string argument_text(const std::vector<int>& arguments, size_t n, int item) {
  return n < arguments.size() ? eval_string(arguments[n], item) : std::string();
}

// There is one set of save words, so a second save replaces the first.
void save_clock_words() {
  TRACE_FUNC();
  clock_display_save = clock_display.load();
  clock_save.seconds_shown = clock_seconds_shown;
  clock_save.row = clock_row;
  clock_save.column = clock_column;
  clock_save.fore = clock_colors.fore.load();
  clock_save.back = clock_colors.back.load();
}

// Leaves the saved words in place, so the same state can be restored repeatedly.
void restore_clock_words() {
  TRACE_FUNC();
  clock_display = clock_display_save.load();
  clock_seconds_shown = clock_save.seconds_shown;
  clock_row = clock_save.row;
  clock_column = clock_save.column;
  clock_colors.fore = clock_save.fore;
  clock_colors.back = clock_save.back;
}

int case_prompt(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  const std::vector<int> args = statement_arguments(statement);
  parm[0] = argument_number(args, 0);
  const std::string prompt = argument_text(args, 1, item);
  // The answer gets what the prompt leaves of 80 columns: a prompt 12 columns wide leaves 68. A
  // prompt that fills the row still gets a field of width 1.
  const int width = 80 - platform::display_width(prompt);
  Queue& history = prompt_history();
  int status = 0;
  while (status == 0) {
    status = get_screen_queue(history, n_queue.load(), prompt_buffer, prompt, width > 1 ? width : 1, 0,
                              entry_fore_color.load(), entry_back_color.load(), nullptr, message_row.load(), 0, 0,
                              prompt_popup_code);
    rc = static_cast<int16_t>(status);
    process_gen_popup_proc(prompt_popup_code, prompt_buffer, history, status);
  }
  if (status == 27) {
    // Escape leaves rs alone. The negative value can't be confused with a word count, which is 0
    // or more.
    rc = prompt_cancelled;
    return LOOP_CONTINUE;
  }
  // Cut before it goes into rs and is counted, so that the text and the count in rc belong
  // together.
  prompt_buffer = cut_bytes(prompt_buffer, prompt_buffer_size - 1);
  rs.set(prompt_buffer);
  rc = static_cast<int16_t>(blank_separated_words(prompt_buffer));
  return LOOP_CONTINUE;
}

int case_convert_mf_to_pc_name(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  convert_mf_to_pc_name(argument_text(statement_arguments(statement), 0, item));
  return LOOP_CONTINUE;
}

int case_concat_strings(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  const std::vector<int> args = statement_arguments(statement);
  // Arguments beyond the text slots are left out of the result.
  const size_t n = args.size() < argument_text_slots ? args.size() : argument_text_slots;
  if (n <= 1) {
    rc = -1;
    return LOOP_CONTINUE;
  }
  std::string joined;
  // Stops once the buffer length is reached, so later arguments are not evaluated; the last piece
  // may go over, which the cut below corrects.
  for (size_t i = 0; i < n && joined.size() < concat_buffer_size - 1; ++i) joined += eval_string(args[i], item);
  rs.set(cut_bytes(joined, concat_buffer_size - 1));
  return LOOP_CONTINUE;
}

// Decides which view comes next and returns it as a loop code. Show-all mode refuses any change;
// in host mode 1 and 2 both mean back to the PC list. A value that fits no case beeps and stays
// where it is.
int switch_mode(int, StatementRef statement, int, int window_type) {
  TRACE_FUNC();
  const std::vector<int> args = statement_arguments(statement);
  const int wanted = argument_number(args, 0);
  int result = LOOP_CONTINUE;
  if (mode_on(mb::show_all_mode)) {
    platform::refusal_beep();
  } else if (mode_on(mb::host_mode)) {
    if (wanted == 0) {
      result = LOOP_TOGGLE_VIEW;
    } else if (wanted == 1 || wanted == 2) {
      result = LOOP_HOST_TO_PC_LIST;
    } else {
      platform::refusal_beep();
    }
  } else if (wanted == 0) {
    result = LOOP_TOGGLE_VIEW;
  } else if (wanted == 1) {
    // Wanted 1 and 2 both lead to the host list but differ in mf_refresh_flag; 2 also clears
    // ask_new_mf_list.
    mf_refresh_flag = 0;
    result = LOOP_TO_HOST_LIST;
  } else if (wanted == 2) {
    mf_refresh_flag = 1;
    ask_new_mf_list = 0;
    result = LOOP_TO_HOST_LIST_2;
  } else {
    platform::refusal_beep();
  }

  if (result == LOOP_TOGGLE_VIEW) {
    if (window_type == mf_mode || window_type == window_mf_mode) {
      // The toggle itself just leaves the view; the pending command says what is to follow. From a
      // host list over the tree none is set.
      if (display_mode.load() != display_tree) mode_bits->pending_command = cmd_mf_popup;
      mf_refresh_flag = 0;
      ask_new_mf_list = 0;
    } else if (window_type == pc_mode) {
      mode_bits->pending_command = cmd_tree_list;
    }
  }
  // Reset when the view really changes; a refused switch keeps the row, as the window stays open.
  if (result != LOOP_CONTINUE) current_window->first_data_row = 0;
  return result;
}

int vxtree_display_proc(int, StatementRef statement, int, int) {
  TRACE_FUNC();
  if (mode.load() == tree_mode) {
    platform::refusal_beep();
    clear_header_trailer_redraw();
    return LOOP_CONTINUE;
  }
  // The first argument of set_parm is the last index wanted, so 6 covers parm[0] to parm[6].
  set_parm(6, statement);
  set_vxtree_display(parm[0], parm[1], parm[2], parm[3], parm[4], parm[5], parm[6]);
  return LOOP_TO_TREE;
}

int vx_display_proc(int, StatementRef statement, int, int) {
  TRACE_FUNC();
  if (mode.load() != tree_mode) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  clean_up(0, 1, 0);
  set_parm(6, statement);
  set_vx_display(parm[0], parm[1], parm[2], parm[3], parm[4], parm[5], parm[6]);
  // The list to return to follows from host mode, not from an argument.
  return mode_on(mb::host_mode) ? LOOP_TO_HOST_LIST : LOOP_TO_PC_LIST;
}

// The arguments are a number, the question and a number; the answer goes to rc for the profile to
// test.
int case_ask(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  const std::vector<int> args = statement_arguments(statement);
  parm[0] = argument_number(args, 0);
  const std::string question = argument_text(args, 1, item);
  parm[1] = argument_number(args, 2);
  rc = static_cast<int16_t>(ask(parm[0], question, parm[1]));
  return LOOP_CONTINUE;
}

int case_say(int command, StatementRef statement, int item, int) {
  TRACE_FUNC();
  const std::string text = argument_text(statement_arguments(statement), 0, item);
  if (command == cmd_say) {
    // The box stays until the screen is drawn again: its background is dropped.
    std::unique_ptr<AreaBlock> area;
    say_middle(area, text, 3, 1);
  } else {
    say_position(text, 2, 0);
  }
  return LOOP_CONTINUE;
}

int case_screen(int command, StatementRef statement, int, int) {
  TRACE_FUNC();
  switch (command) {
    case cmd_save_screen:
      // A second save replaces the first, as just one screen is kept.
      saved_screen = save_screen();
      break;
    case cmd_restore_screen:
      // Nothing saved (or restored already): nothing to put back.
      if (saved_screen) {
        restore_screen(saved_screen.get());
        saved_screen.reset();
      }
      break;
    case cmd_clear_screen:
      clear_screen(1);
      break;
    case cmd_clear_area_screen:
      set_parm(3, statement);
      clear_area_screen(parm[0], parm[1], parm[2], parm[3]);
      break;
    default:
      break;
  }
  return LOOP_CONTINUE;
}

int case_speed_cursor(int, StatementRef statement, int, int) {
  TRACE_FUNC();
  set_parm(0, statement);
  speed_cursor(parm[0]);
  clear_header_trailer_redraw();
  return LOOP_CONTINUE;
}

int case_torvane(int, StatementRef, int, int) {
  TRACE_FUNC();
  auto_torvane = 0;
  torvane();
  clear_header_trailer_redraw();
  return LOOP_CONTINUE;
}

int case_clock(int command, StatementRef statement, int, int) {
  TRACE_FUNC();
  // The clock values begin at parm[1]; none of the cases reads parm[0].
  set_parm(3, statement);
  // Has to come before the switch, because the tree clock case sets the same two bits again.
  clear_header_trailer_redraw();
  switch (command) {
    case cmd_clock:
      // Commands for the list clock and the tree clock store their settings in separate words; the
      // set command writes the words of the current clock directly.
      list_clock_row = parm[1];
      list_clock_column = parm[2];
      list_clock_seconds_shown = parm[3];
      break;
    case cmd_tree_clock:
      tree_clock_row = parm[1];
      tree_clock_column = parm[2];
      tree_clock_seconds_shown = parm[3];
      set_header_trailer_redraw();
      break;
    case cmd_save_clock:
      save_clock_words();
      break;
    case cmd_set_clock:
      clock_row = parm[1];
      clock_column = parm[2];
      clock_seconds_shown = parm[3];
      break;
    case cmd_restore_clock:
      restore_clock_words();
      break;
    default:
      break;
  }
  return LOOP_CONTINUE;
}

int case_searchpath(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  const std::vector<int> args = statement_arguments(statement);
  const std::string file = argument_text(args, 0, item);
  // DPATH applies just when the second argument is absent; one that evaluates to an empty text is
  // passed on as it is.
  const std::string variable = args.size() > 1 ? argument_text(args, 1, item) : std::string("DPATH");
  std::string found;
  int result = searchpath(file, variable, found);
  // The path must fit the result text; a longer one is not cut into a wrong path.
  if (result == 0 && found.size() >= searchpath_buffer_size) result = -1;
  // A failed search empties rs, so a profile can't take an earlier text for the path found.
  rs.set(result == 0 ? found : std::string());
  rc = static_cast<int16_t>(result);
  return LOOP_CONTINUE;
}

int case_trans_ext(int, StatementRef statement, int item, int) {
  TRACE_FUNC();
  const std::vector<int> args = statement_arguments(statement);
  // Stays without a value when there is no third argument, which keeps "not given" apart from a
  // given 0.
  std::optional<int> binary;
  if (args.size() > 2) binary = argument_number(args, 2);
  if (!add_ext_translation(argument_text(args, 0, item), argument_text(args, 1, item), binary)) platform::refusal_beep();
  return LOOP_CONTINUE;
}

int case_window_function_stat(int, StatementRef, int, int window_type) {
  TRACE_FUNC();
  window_date_shown = window_date_shown.load() == 0 ? 1 : 0;
  WindowRecord& w = *current_window;
  if (!(w.flags & win_list_items)) {
    platform::refusal_beep();
    return LOOP_CONTINUE;
  }
  w.flags |= win_redraw_header | win_redraw_rows;
  // In a window the rows run from first_data_row for rows_shown rows: 5 with 10 rows ends at 14.
  // On a full screen they start at row 3 and stop above the trailer: 25 rows with 2 trailer lines
  // end at 22.
  if (is_window_type(window_type)) {
    show_rows(w.first_data_row, w.first_shown, w.first_data_row + w.rows_shown - 1, w.last_shown, window_type);
  } else {
    show_rows(3, w.first_shown, num_rows.load() - trailer_line_count.load() - 1, w.last_shown, window_type);
  }
  return LOOP_CONTINUE;
}

int SetMode(StatementRef statement, int item, int window_type) {
  TRACE_FUNC();
  // LOOP_CONTINUE means that the mode command changed nothing, so the screen is left alone.
  if (command_table[cmd_mode_xx](cmd_mode_xx, statement, item, window_type) == LOOP_CONTINUE) return LOOP_CONTINUE;
  if (display_mode.load() == display_tree) {
    // The first directory index that no longer fits on the screen. With 25 rows, a panel of 3 and
    // v_off 0 it is 18; a cursor on 20 moves v_off to 3, which raises the limit to 21 and brings
    // the cursor onto the last visible row.
    const int limit = num_rows.load() - tree_panel_rows.load() + v_off.load() - 4;
    if (cur_dir.load() >= limit) v_off = v_off.load() + cur_dir.load() - limit + 1;
    set_screen_color(tree_fore_color.load(), tree_back_color.load());
  } else {
    set_screen_color(list_screen_fore_color.load(), list_screen_back_color.load());
  }
  // Comes after the colour is set, so that the cleared screen takes the colours of the new view.
  clear_screen(1);
  return LOOP_CLOSE_REDRAW;
}

// Empties the history queues, apart from those whose key is in the kept list.
int process_clear_queue_proc() {
  TRACE_FUNC();
  static constexpr const char kept[] = "defjkl9";
  for (const char* key = parm_queue_keys; *key; ++key) {
    bool keep = false;
    for (const char* k = kept; *k; ++k) keep = keep || *k == *key;
    if (keep) continue;
    // A key without a queue is passed over.
    if (Queue* q = history_queue(*key)) q_free(*q);
  }
  // These three are reached by name and emptied regardless of the kept keys.
  for (Queue* q : {&show_all_queue, &circular_queue_1, &circular_queue_2}) q_free(*q);
  return LOOP_CONTINUE;
}

void reset_general_popup_fields(int16_t& item, int16_t& cursor_row, int rows, int16_t& first_shown,
                                int16_t& last_shown) {
  TRACE_FUNC();
  // The item comes from file_no in both cases; just the position in the list depends on the
  // height.
  item = static_cast<int16_t>(file_no.load());
  if (rows == num_rows.load()) {
    // A popup as high as the screen takes over the position of the current window, which must
    // exist; a lower one starts from the top with zeros.
    cursor_row = current_window->cursor_row;
    first_shown = current_window->first_shown;
    last_shown = current_window->last_shown;
  } else {
    cursor_row = first_shown = last_shown = 0;
  }
}
