// The list popup engine. A popup is built from its catalogue entry, placed,
// run in the window loop as a special edit window, and taken down with
// every global it changed given back; insertions and deletions make it
// rebuild itself at the same level.
#include "organiser/popups.h"

#include <algorithm>
#include <map>
#include <memory>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "core/screen.h"
#include "core/search_helpers.h"
#include "core/timer_threads.h"
#include "core/window.h"
#include "filelist/list_rows.h"
#include "filelist/list_window.h"
#include "filelist/marks.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "organiser/clock_display.h"
#include "organiser/dates.h"
#include "organiser/list_items.h"
#include "organiser/task_list.h"
#include "platform/beep.h"
#include "platform/name_case.h"
#include "platform/priority.h"
#include "platform/text_width.h"
#include "state/popup_items.h"
#include "state/program_state.h"
#include "state/setting_access.h"
#include "state/settings.h"
#include "state/settings_store.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

// Nesting count of general_popup_proc: raised on entry, even for a refused popup, and lowered
// before the return. build passes its remainder modulo 3 to set_win_defaults, so the fourth level
// gets the same value as the first.
std::atomic<int16_t> popup_depth{0};
// The title under the cursor when the task popup was last left, without its leading blank.
// list_setup looks it up again to start the cursor on that task.
std::string last_task_title;
// Command number of the chosen pulldown row; case_display_list acts on it when the popup ends with
// LOOP_SELECTED.
std::atomic<int16_t> pulldown_choice{0};
std::atomic<int16_t> window_menu_fixed_count{0};
// Indexed by memory_slot. Within a block, word 0 is the item, 1 and 2 the list positions, 3 the
// cursor row and 4 the screen row count; all zeros start the popup at the top.
std::array<PopupPositionBlock, position_block_count> popup_position_blocks{};
std::array<int32_t, cursor_word_count> popup_cursor_words{};
// The process whose priority popup 500 shows. With 0 or less its rows appear without class and
// level.
std::atomic<int32_t> priority_popup_pid{0};
// The items of the task popup hold indices into this vector, so refilling it changes what the
// values of an open popup refer to.
std::vector<TaskEntry> popup_tasks;

namespace {

void no_option_rows(std::vector<std::string>& rows) { rows.clear(); }
void no_option_free() {}

}  // namespace

void (*set_up_option_popup_rows_hook)(std::vector<std::string>& rows) = no_option_rows;
// release calls this for every level of 195, thus before each rebuild as well as at the final
// close.
void (*free_option_popup_rows_hook)() = no_option_free;

namespace {

// The rectangles as display commands left them.
std::map<int, PopupRect>& rectangles() {
  // Filled from the catalogue on the first call, so it doesn't depend on the order in which
  // globals are initialised. Later writes stay, and a rectangle given once holds for the following
  // showings too.
  static std::map<int, PopupRect> r = [] {
    std::map<int, PopupRect> m;
    for (const PopupEntry& e : popup_catalogue()) m[e.code] = e.rect;
    return m;
  }();
  return r;
}
// Lasts between showings like the rectangles. It is kept apart from them because 152's numbers are
// offsets to 151's rectangle, not a place on the screen.
ColorChoiceOffsets color_choice_offsets = initial_color_choice_offsets;

bool is_history(int code) { return is_filespec_popup_code(code); }
// Both codes work in a directory of their own: they switch the path, suspend host mode and check
// tags and backups, all of which is undone or redone at the close.
bool is_todo(int code) { return code == 194 || code == 200; }
// Includes the command list, 188. Callers that mean only the real pulldowns 180..187 have to
// exclude it themselves.
bool is_pulldown(int code) { return code >= first_pulldown_code && code <= command_list_code; }

// A setting is read at each call, so a changed text shows at the next build. The kinds none and
// window_default both give an empty text, which is why build tests for window_default before it
// replaces the trailer.
std::string popup_text(const PopupText& t) {
  switch (t.kind) {
    case PopupTextKind::fixed: return t.text;
    case PopupTextKind::setting: {
      std::string v;
      get_text_setting(t.setting, v);
      return v;
    }
    default: return {};
  }
}

// A row built from a list entry: a leading blank, at most width - 1
// columns of the entry, no trailing blanks.
std::string list_row(const std::string& entry, int text_width) {
  // With a text width of 43 the entry gets at most 42 columns. An empty entry still gives one
  // blank, so callers may drop the first character without testing the length.
  std::string row = " " + platform::cut_to_width(entry, std::max(0, text_width - 1));
  while (row.size() > 1 && row.back() == ' ') row.pop_back();
  return row;
}

std::string setting_text(int id) {
  std::string v;
  get_text_setting(id, v);
  return v;
}

// One popup level: what its building holds between the set-up and the release.
struct Level {
  int code = 0;
  const PopupEntry* entry = nullptr;
  int left = 0, top = 0, right = 0, bottom = 0;
  // The window record holds the addresses of this header, the trailer and the rows, so the level
  // must stay in place until release has cleared the window.
  WindowHeader header;
  std::string trailer;
  std::vector<std::string> rows;
  std::vector<PopupItem> items;
  // This and the saved fields below are filled by set_window and handed back to clear_window; they
  // belong together and to one push.
  int saved_popup_code = 0;
  std::unique_ptr<ScreenBlock> saved_screen;
  WindowRecord* saved_record = nullptr;
  int saved_window_type = 0;
  // True between set_window and clear_window, so that release clears a window only when this level
  // pushed one.
  bool pushed = false;
};

// Null for a missing entry, another kind of memory or no slot, so callers can try the block first,
// then the word, then fall back to the top.
PopupPositionBlock* block_of(const PopupEntry* e) {
  if (!e || e->memory != PositionMemory::block || e->memory_slot < 0) return nullptr;
  return &popup_position_blocks[static_cast<size_t>(e->memory_slot)];
}
int32_t* word_of(const PopupEntry* e) {
  if (!e || e->memory != PositionMemory::cursor_word || e->memory_slot < 0) return nullptr;
  return &popup_cursor_words[static_cast<size_t>(e->memory_slot)];
}

void give_memory(const PopupEntry* e, WindowRecord* w) {
  if (PopupPositionBlock* b = block_of(e)) {
    // The argument order differs from the block's: cursor row first, then item and the two list
    // positions. The row count is noted at the same time so that write_memory_back can tell
    // whether the screen changed while the popup was open.
    set_win_inits(w, (*b)[3], (*b)[0], (*b)[1], (*b)[2]);
    (*b)[4] = num_rows.load();
  } else if (int32_t* word = word_of(e)) {
    // One number serves as both cursor row and item.
    set_win_inits(w, *word, *word, 0, 0);
  } else {
    set_win_inits(w, 0, 0, 0, 0);
  }
}

// Must run while current_window is still the popup's own, which is why release calls it before
// clear_window.
void write_memory_back(const PopupEntry* e, const WindowRecord* w) {
  if (PopupPositionBlock* b = block_of(e)) {
    (*b)[0] = file_no.load();
    // Row and positions only fit the screen height they were taken on. Opened at 25 rows and
    // closed at 50, the popup keeps its item but the other three go to 0.
    if ((*b)[4] == num_rows.load()) {
      (*b)[3] = w->cursor_row;
      (*b)[1] = w->first_shown;
      (*b)[2] = w->last_shown;
    } else {
      (*b)[3] = (*b)[1] = (*b)[2] = 0;
    }
  } else if (int32_t* word = word_of(e)) {
    *word = file_no.load();
  }
}

void set_bit(const PopupEntry* e) {
  // For a history popup this sets bit 2 of word 1. As all histories share that bit, a second one
  // is refused while one is open.
  if (e && e->bit.mask) open_popup_set[static_cast<size_t>(e->bit.word)] |= e->bit.mask;
}

std::string yes_no(int on) { return on ? option_state_yes : option_state_no; }

// Columns count from 0 and the row is padded with blanks when too short: a three-character state
// at column 51 makes it at least 54 long. Text already there is overwritten, not shifted.
void put_at(std::string& row, size_t column, const std::string& text) {
  if (row.size() < column + text.size()) row.resize(column + text.size(), ' ');
  row.replace(column, text.size(), text);
}

// Indexed by class minus 1, for classes 1 to 4.
const char* const priority_class_names[] = {"IDLE-TIME", "REGULAR", "TIME-CRITICAL", "FIXED-HIGH"};

// The rows of the codes whose rows are no source list.
void fixed_setup(Level& L, WindowRecord* w, const std::string& buffer) {
  const int c = L.code;
  std::vector<std::string>& rows = L.rows;
  rows.clear();
  if (is_history(c)) {
    // general_popup_proc doesn't put saved_find_text back after a history popup, unlike after the
    // others, so this text outlives the window.
    saved_find_text = buffer;
    if (popup_queue) {
      for (const char* q = q_first(*popup_queue); q; q = q_next(*popup_queue, 1)) rows.emplace_back(q);
    }
  } else if (c == 150 || c == 171 || c == 189 || c == 190 || c == 191 || c == 501) {
    if (c == 191) mode_clear(mb::format_running);
    set_main_window(c, rows);
    if (c == 150) {
      // Screen place just behind the text of the first row: a row 20 wide with margin 2 in a
      // window at column 10 gives 20 + 2 + 10 + 1 = 33. Place and colours are set before
      // timers_window_open announces the window; general_popup_proc_end lowers that flag again.
      timer_place_column = static_cast<int16_t>(platform::display_width(rows[0]) + w->left_margin + L.left + 1);
      timer_place_row = static_cast<int16_t>(w->top_margin + L.top + 1);
      timer_colors.fore = w->colors.fore;
      timer_colors.back = w->colors.back;
      timers_window_open = 1;
    }
    if (c == 190) {
      const int row = line_mode_row(num_rows.load());
      // Replaces the start position that give_memory has just set, so the cursor opens on the line
      // mode in use. A row count without a line mode gives -1 and leaves the remembered place.
      if (row >= 0) set_win_inits(w, row, row, 0, 0);
    }
  } else if (c == 151) {
    for (int k = 0; k < color_field_count; ++k) {
      rows.push_back(platform::upper(color_field_name(k)));
    }
    // Each field name is shown in the colour it currently has, read at the time of the call so
    // that a change shows on the next redraw. Other row numbers get 0.
    w->item_color = [](int n) { return n >= 0 && n < color_field_count ? int{color_table[n].load()} : 0; };
  } else if (c == 152) {
    for (const char* n : color_names) rows.emplace_back(n);
    // The names stand in colour order, so the row number is itself the colour, 0 to 15.
    w->item_color = [](int n) { return n; };
  } else if (c == 195) {
    std::unique_ptr<AreaBlock> box;
    say_middle(box, "Please wait, building OPTIONS POPUP...", 0, 0);
    set_up_option_popup_rows_hook(rows);
    if (box) VXRestoreScreenArea(box.get());
    // Stays set while the option editor is up; general_popup_proc clears it on the path that puts
    // the saved screen back.
    if (show_file_contents_flag.load()) mode_set(mb::screen_lent);
  } else if (c == 196) {
    // The ids are spaced by setting_step: with a step of 2 the third row reads first_setting + 4.
    for (int k = 0; k < L.entry->rows; ++k) rows.push_back(setting_text(L.entry->first_setting + k * L.entry->setting_step));
  } else if (c == 197) {
    // Must keep the order of copy_option_rows, since row k takes state k.
    const int16_t states[] = {spcopy_after_ts_enabled.load(), spcopy_ts_enabled.load(), spcopy_date_enabled.load(),
                              spcopy_exact_enabled.load()};
    for (size_t k = 0; k < copy_option_rows.size(); ++k) {
      std::string row = copy_option_rows[k];
      if (k == 0) {
        // The timestamp is fitted to exactly 17 characters, columns 33 to 49, and so can't reach
        // the state at column 51.
        put_at(row, copy_option_timestamp_column,
               platform::fit_to_width(spcopy_timestamp.get(), copy_option_timestamp_length));
      }
      put_at(row, copy_option_state_column, yes_no(states[k]));
      rows.push_back(row);
    }
  } else if (c == 199) {
    // In the order of list_option_labels. The states take columns 29 to 31, the last three of the
    // 32-character row.
    const int16_t states[] = {readonly_enabled.load(),    hidden_enabled.load(),   system_enabled.load(),
                              directories_enabled.load(), archive_enabled.load(),  hidden_exclusive.load(),
                              readonly_exclusive.load(),  directories_exclusive.load()};
    for (size_t k = 0; k < list_option_labels.size(); ++k) {
      std::string row(list_option_row_length, ' ');
      put_at(row, 0, list_option_labels[k]);
      put_at(row, list_option_state_column, yes_no(states[k]));
      rows.push_back(row);
    }
  } else if (c == 201) {
    for (int k = 0; k < L.entry->rows; ++k) {
      // Consecutive ids here. An empty setting gives no row, so a row's number need not be its
      // setting's offset.
      const std::string line = setting_text(L.entry->first_setting + k);
      if (!line.empty()) rows.push_back(list_row(line, w->text_width));
    }
  } else if (c == priority_popup_code) {
    int cls = 0, level = 0;
    const int pid = priority_popup_pid.load();
    // The order of the tests matters: class and level count only after the call returned 0, and
    // the class has to be 1 to 4 before it indexes priority_class_names. Either way two rows come
    // first, so the class rows are always rows 2 to 5.
    if (pid > 0 && platform::get_process_priority(pid, cls, level) == 0 && cls >= 1 && cls <= 4) {
      for (const char* f : priority_delta_rows_with_level)
        rows.push_back(message_format(f, {priority_class_names[cls - 1], level}));
    } else {
      for (const char* f : priority_delta_rows) rows.emplace_back(f);
    }
    for (const char* r : priority_class_rows) rows.emplace_back(r);
  }
  // A count of 0 sends general_popup_proc to its empty-list notice instead of the window loop.
  w->item_count = static_cast<int32_t>(rows.size());
}

// The rows of the codes built from a source list.
void list_setup(Level& L, WindowRecord* w) {
  const int c = L.code;
  w->marked_count = 0;
  w->marked_bytes = 0;
  L.items.clear();
  const int tw = w->text_width;
  // Makes one item. The value says what the row stands for (a command, a task index, a slot or a
  // setting's offset), because skipping and sorting break any link between row number and source
  // position.
  auto keep = [&](const std::string& text, int32_t value) {
    PopupItem it;
    it.value = value;
    // These entries hold a subject and a path. Only the subject is shown; the path stays with the
    // item.
    if (c == 193 || is_todo(c)) {
      std::string subject;
      split_todo_entry(text, subject, it.path);
      it.text = list_row(subject, tw);
    } else {
      it.text = list_row(text, tw);
    }
    L.items.push_back(std::move(it));
  };
  if (is_pulldown(c)) {
    for (int16_t k : command_menu_records(c)) {
      keep(command_menu_table[static_cast<size_t>(k)].title, command_menu_table[static_cast<size_t>(k)].command);
    }
  } else if (c == 192) {
    std::vector<TaskEntry>& tasks = popup_tasks;
    const int n = task_list(tasks);
    if (n < 0) {
      // -1 means that the tasks could not be read, as opposed to 0 for an empty list.
      // general_popup_proc then beeps and closes without a notice.
      w->item_count = -1;
      return;
    }
    const std::string exclusions = auto_task_exclusion_list.get();
    for (int k = 0; k < n && k < static_cast<int>(tasks.size()); ++k) {
      std::string title = tasks[static_cast<size_t>(k)].title;
      // An excluded task gives no row but still uses up its index: with task 1 excluded, the
      // values run 0, 2, 3.
      if (!exclusions.empty() && check_disk_exclusion(exclusions, title, 1)) continue;
      // Nine characters are compared, the length of the prefix, so "SWITCH TO desktop" is shown as
      // "Task List".
      if (platform::upper(title.substr(0, 9)) == platform::upper(task_switch_prefix)) title = task_switch_title;
      keep(title, k);
    }
  } else if (c == 198 || c == 245) {
    // Held over both the choice of the slots and the copying of their texts, so the tables can't
    // change between the two.
    std::lock_guard<std::recursive_mutex> lock(organiser_dates_mutex);
    const std::vector<int> slots = c == 198 ? filled_dates_slots() : filled_special_slots();
    for (int s : slots) keep(c == 198 ? dates_display_table[static_cast<size_t>(s)] : special_display_table[static_cast<size_t>(s)], s);
  } else if (L.entry->source == RowSource::text_settings) {
    for (int k = 0; k < L.entry->rows; ++k) {
      const std::string text = setting_text(L.entry->first_setting + k * L.entry->setting_step);
      // The value stays the offset in the run of settings: if the second setting is empty, the
      // rows carry 0, 2, 3.
      if (L.entry->skips_empty && text.empty()) continue;
      keep(text, k);
    }
  }
  if (L.entry->sortable && sort_special_list.load()) {
    // Case is ignored, so "alpha" comes before "Beta", and equal texts keep their source order.
    // Whole items move, so values and paths stay with their text.
    std::stable_sort(L.items.begin(), L.items.end(), [](const PopupItem& a, const PopupItem& b) {
      return platform::upper(a.text) < platform::upper(b.text);
    });
  }
  // Taken from the items only after sorting, so that row n and item n are the same entry; leave
  // and the window loop rely on that.
  L.rows.clear();
  for (const PopupItem& it : L.items) L.rows.push_back(it.text);
  w->item_count = static_cast<int32_t>(L.items.size());
  if (c == 192) {
    for (size_t k = 0; k < L.items.size(); ++k) {
      // The leading blank is dropped and case ignored. The first match becomes the start position
      // in place of the remembered one; without a match that one stands.
      if (platform::upper(L.items[k].text.substr(1)) == platform::upper(last_task_title)) {
        set_win_inits(w, static_cast<int>(k), static_cast<int>(k), 0, 0);
        break;
      }
    }
  }
}

// Steps 12 .. 16: the window pushed and its rows made.
void build(Level& L, const std::string& buffer) {
  const int c = L.code;
  if (c == 152) {
    // Written before give_memory reads the word below, so the colour choice opens on this row. The
    // clamp keeps it within the 16 colour names.
    if (int32_t* word = word_of(L.entry)) *word = std::clamp(file_no.load(), 0, 15);
  }
  // Makes the popup's record the current window, so current_window must not be fetched before
  // this.
  set_window(L.saved_popup_code, L.saved_screen, c, special_edit_mode, L.saved_record, L.saved_window_type);
  L.pushed = true;
  WindowRecord* w = current_window;
  set_win_defaults(w, L.left, L.top, L.right, L.bottom, &L.header, &L.trailer, popup_depth.load() % 3);
  w->item_count = 0;
  if (!L.entry) return;
  set_bit(L.entry);
  if (L.entry->left_margin >= 0) w->left_margin = L.entry->left_margin;
  L.header.texts.clear();
  for (int k = 0; k < L.entry->header_lines; ++k) L.header.texts.push_back(popup_text(L.entry->header[static_cast<size_t>(k)]));
  w->header_lines = L.entry->header_lines;
  // Comes before the rows are made because 190 and 192 set a start position of their own, which
  // has to win over the memory.
  give_memory(L.entry, w);
  if (L.entry->trailer.kind != PopupTextKind::window_default) L.trailer = popup_text(L.entry->trailer);
  // Added to the flags that set_win_defaults gave, which stay set.
  w->flags = static_cast<uint16_t>(w->flags | L.entry->window_flags);
  if (is_todo(c)) {
    w->first_data_row = static_cast<int16_t>(L.top + w->top_margin + w->header_lines);
    if (show_file_contents_flag.load()) {
      // Keeps the window above the file contents: 50 screen rows with 20 content lines give 50 -
      // 20 - 3 = 27. A bottom equal to the top means that no height was given, so the window takes
      // all the room down to that row.
      const int last = num_rows.load() - show_file_number_lines.load() - 3;
      if (L.bottom == L.top || w->bottom > last) w->bottom = static_cast<int16_t>(last);
    }
  }
  if (L.entry->list_built) {
    list_setup(L, w);
    // Set before the tag and backup checks, which are told nothing but the code. release puts the
    // outer popup's list back.
    popup_items = &L.items;
    if (is_todo(c)) {
      check_tag_all(c);
      check_backup_all(c);
    }
  } else {
    fixed_setup(L, w, buffer);
  }
}

// Step 21 items 1 .. 5 (the screen is the caller's).
void release(Level& L, std::vector<PopupItem>* outer_items, int outer_show_all) {
  // Undoes one build, for a rebuild as well as for the final close. The place is saved first, then
  // the window is cleared, and only then are the rows and items emptied that the window record
  // points to.
  if (L.code == 195) free_option_popup_rows_hook();
  if (current_window && L.pushed) write_memory_back(L.entry, current_window);
  if (L.pushed) clear_window(1, L.saved_popup_code, L.saved_screen, L.saved_record, L.saved_window_type);
  L.pushed = false;
  L.rows.clear();
  L.items.clear();
  popup_items = outer_items;
  if (outer_show_all) mode_set(mb::show_all_mode);
  else mode_clear(mb::show_all_mode);
}

// Step 18: the window fitted to its texts and the screen.
void fit(Level& L) {
  WindowRecord* w = current_window;
  w->items = &L.rows;
  w->header = &L.header;
  last_popup_left = static_cast<int16_t>(w->left);
  // A history popup was already sized to its title and trailer.
  int extra = 0;
  const bool sized = is_history(L.code);
  const int trailer_length = platform::display_width(L.trailer);
  const int header_length = L.header.texts.empty() ? 0 : platform::display_width(L.header.texts[0]);
  // The window widens to the longer of trailer and first header line. With a raw width of 20, a
  // trailer of 30 gives 10 extra columns; a header of 34 then raises that to 14, not 24.
  if (!sized && w->raw_width < trailer_length) extra = trailer_length - w->raw_width;
  if (!sized && w->raw_width + extra < header_length) extra = header_length - w->raw_width;
  int left = w->left;
  int right = w->right + extra;
  // A window past the right edge moves left as a whole: right 85 becomes 79 and left drops by 6.
  // If left would fall below 0 it stops there and the window gets narrower.
  if (right > 79) {
    left -= right - 79;
    right = 79;
    if (left < 0) left = 0;
  }
  w->left = static_cast<int16_t>(left);
  w->right = static_cast<int16_t>(right);
  w->first_text_column = static_cast<int16_t>(w->left_margin + left);
  // Both borders and the margin come off: left 10, right 50 and margin 2 leave 50 - 2 - 10 - 3 =
  // 35.
  w->raw_width = static_cast<int16_t>(right - w->left_margin - left - 3);
  // Never below 43, so in a narrow window the text width may exceed the visible raw width.
  w->text_width = std::max<int16_t>(w->raw_width, 43);
  w->last_text_column = static_cast<int16_t>(w->first_text_column + w->raw_width);
  set_win_pagesize_proc();
  set_win_position_proc();
}

// Step 20: what a final result stores.
void leave(Level& L, int result, std::string& buffer) {
  // Must run before release, which empties the rows and items used here. It is skipped when the
  // popup only rebuilds itself.
  const int c = L.code;
  const int n = file_no.load();
  const std::string row = n >= 0 && n < static_cast<int>(L.rows.size()) ? L.rows[static_cast<size_t>(n)] : "";
  if (c == 192) last_task_title = row.empty() ? row : row.substr(1);
  // With the cursor outside the rows the row is empty, and so then is the buffer. Other results
  // leave the caller's text as it was.
  if (is_history(c) && (result == LOOP_CLOSE || result == LOOP_SELECTED)) buffer = row;
  // The slots in the order shown, sorting included; that is the order in which they are stored or
  // executed.
  auto slots = [&] {
    std::vector<int> s;
    for (const PopupItem& it : L.items) s.push_back(it.value);
    return s;
  };
  // Asked only after a change and never for an emptied list. Any answer but 1 leaves
  // dates_list_changed set, so the question returns at the next close.
  if (c == 198 && result == LOOP_CLOSE && !L.items.empty() && mode_on(mb::dates_list_changed)) {
    if (ask(message_row.load(), "Do you want to store changes to DATES FUNCTION", 0) == 1) {
      store_dates_popup(slots());
      mode_clear(mb::dates_list_changed);
      setup_dates_popup();
    }
  }
  if (c == 245 && result == LOOP_CLOSE && !L.items.empty()) {
    if (mode_on(mb::special_list_changed) &&
        ask(message_row.load(), "Do you want to store changes to SPECIAL LIST FUNCTION", 0) == 1) {
      store_special_popup(slots());
      mode_clear(mb::special_list_changed);
    }
    // Asked at each such close, whether or not the list changed or was stored.
    if (ask(message_row.load(), "Do you want to EXECUTE SPECIAL LIST FUNCTION", 0) == 1) execute_special_popup(slots());
  }
}

const char* empty_notice_name(const PopupEntry* e) { return e ? e->empty_list_name : ""; }

}  // namespace

PopupRect popup_rectangle(int code) {
  // The map holds a rectangle for every catalogue code, so the zero rectangle comes back only for
  // a code that is no popup.
  auto it = rectangles().find(code);
  return it == rectangles().end() ? PopupRect{} : it->second;
}

// Returns 1 while the code's bit is set. A code without an entry or bit gives 0 and can therefore
// be opened over itself.
int general_popup_proc_begin(int code) {
  const PopupEntry* e = popup_entry(code);
  if (!e || !e->bit.mask) return 0;
  return (open_popup_set[static_cast<size_t>(e->bit.word)].load() & e->bit.mask) ? 1 : 0;
}

void general_popup_proc_end(int code) {
  const PopupEntry* e = popup_entry(code);
  // Clears this code's bit alone: mask 0x0004 turns into 0xFFFB. A refused popup must not get
  // here, or it would mark the one still open as closed.
  if (e && e->bit.mask) open_popup_set[static_cast<size_t>(e->bit.word)] &= static_cast<uint16_t>(~e->bit.mask);
  if (code == 150) timers_window_open = 0;
  if (is_todo(code)) {
    // The popup had switched to its own directory, so the path returns to the tree's current
    // entry. If that can't be set, the path in force before is restored, in the global as well as
    // in the system.
    const std::string kept = current_path.get();
    std::string path = tree_entry_path(cur_disk.load(), cur_dir.load());
    current_path.set(path);
    if (set_path(path, 0) != 0) {
      std::string back = kept;
      current_path.set(back);
      set_path(back, 0);
    }
    if (tree_box.load() && show_file_contents_flag.load()) {
      display_disk_stat_box(1);
      display_disk_stat_box_fill(1);
    }
  }
}

void set_main_window(int code, std::vector<std::string>& rows) {
  // For a code without fixed rows the caller's vector and the window's count stay as they were.
  const std::span<const char* const> fixed = fixed_rows(code);
  if (fixed.empty()) return;
  rows.assign(fixed.begin(), fixed.end());
  if (code == 150) rows[3] += timer_buzzer_text(current_timer.load());
  if (code == 171) window_menu_fixed_count = window_menu_title_count;
  if (current_window) current_window->item_count = static_cast<int32_t>(rows.size());
}

int general_popup_proc(int c, int l, int t, int r, int b, std::string& buffer) {
  // Done before any rows are built, because pulldown items copy the command numbers out of the
  // table.
  set_custom_user_commands(custom_user_a.load(), custom_user_b.load());
  DisplayVariables display_variables;
  // Taken before anything is changed; reset_display_variables at the end is its counterpart,
  // reached by a refused popup too.
  save_display_variables(display_variables);
  const int16_t contents_at_entry = show_file_contents_flag.load();
  const int16_t lines_at_entry = show_file_number_lines.load();
  const int rows_at_entry = num_rows.load();
  const int percent_at_entry = tree_percent.load();
  const int type_at_entry = mode.load();
  mode_set(mb::general_popup_active);
  mode_clear(mb::find_string_set);
  const bool todo = is_todo(c);
  const bool host_at_entry = mode_on(mb::host_mode);
  int16_t contents_for_stats = show_file_contents_flag.load();
  if (todo) mode_clear(mb::host_mode);
  int result = LOOP_CONTINUE;
  std::unique_ptr<AreaBlock> area;
  // Tested before build sets the bit, so the popup can't find itself already open.
  const bool shown = general_popup_proc_begin(c) != 0;
  ++popup_depth;
  if (shown) {
    platform::refusal_beep();
    say_time_cleanup("FUNCTION POPUP is already DISPLAYED!", 750);
  } else {
    const PopupEntry* e = popup_entry(c);
    Level L;
    L.code = c;
    L.entry = e;
    if (is_history(c)) {
      const int n = std::max(platform::display_width(queue_list_trailer.get()),
                             platform::display_width(queue_list_title.get()));
      t = b = 3;
      // The width is that of the longer text plus a frame: 40 columns give left 18 and right 61.
      // Above 75 the formula would go below column 0, so the window takes the full width.
      if (n > 75) {
        l = 0;
        r = 79;
      } else {
        l = (76 - n) / 2;
        r = l + n + 3;
      }
    }
    // No width was given, so a default span is used; fit widens it if the texts need more.
    if (l == r) {
      l = 30;
      r = 50;
    }
    if (todo) {
      std::string dir = c == 194 ? todo_file_directory.get() : generic_file_directory.get();
      if (dir.empty()) dir = tree_entry_path(cur_disk.load(), cur_dir.load());
      set_path(dir, 0);
    }
    if (c == command_list_code && is_tree_type(type_at_entry)) {
      tree_current(0, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
      adjust_left_right(61, 1, 0);
      tree_current(1, cur_disk.load(), cur_dir.load(), h_off.load(), v_off.load());
      int column = 0;
      {
        TreeLock lock = lock_tree();
        TreeModel& m = tree_model();
        const int d = cur_disk.load();
        // Outside the valid disks and entries the column stays 0. The lock covers only this lookup
        // and is gone before the popup runs.
        if (d >= 0 && d < m.tree_disk_count && cur_dir.load() < m.disk(d).entry_count())
          column = m.entry(d, cur_dir.load()).name_column + m.disk(d).start_column;
      }
      // Places the list to the right of the current entry's name: column 30 with a horizontal
      // offset of 10 gives 32 to 75. Should that pass the screen edge, fit moves it back.
      l = column - h_off.load() + 12;
      t = b = 4;
      r = l + 43;
    }
    L.left = l;
    L.top = t;
    L.right = r;
    L.bottom = b;
    const std::string find_at_entry = saved_find_text;
    const std::string element_at_entry = saved_element_name;
    reset_list_position();
    const int k = display_mode.load() == 3 ? tree_panel_rows.load() : trailer_line_count.load();
    // Saved once, before the first build, and used for each rebuild. With 25 rows and k of 2 it
    // covers rows 0 to 22, leaving the bottom lines out.
    area = VXSaveScreenArea(0, 0, std::max(0, num_rows.load() - k - 1), 79);
    std::vector<PopupItem>* outer_items = popup_items;
    const bool show_all_at_entry = mode_on(mb::show_all_mode);
    bool first_build = true;
    // Each pass builds the window anew. A rebuild continues the loop; any other end falls through
    // to the closing steps and breaks.
    for (;;) {
      build(L, buffer);
      WindowRecord* w = current_window;
      int cause = 0;
      bool rebuild = false;
      if (w->item_count == -1) {
        platform::refusal_beep();
        result = LOOP_CONTINUE;
      } else if (w->item_count == 0) {
        if (is_pulldown(c) && c != command_list_code) {
          say_time_cleanup("No items exist in the selected PULLDOWN!", 1000);
          result = LOOP_CONTINUE;
        } else {
          say_time_cleanup(message_format("     No items exist in %spopup!     ", {empty_notice_name(e)}), 1000);
          // The task popup's insertion changes a task's priority: with no
          // task there is nothing to insert, and asking again would never end.
          const int answer = c == 192 ? 0 : case_insert_item(c, no_statement, 0, type_at_entry);
          // Something was inserted, so the popup is built again to show it.
          if (answer == LOOP_CONTINUE) {
            rebuild = true;
          } else {
            // A list that was empty from the start ends with 0. One that became empty through
            // deletion keeps the result that caused the rebuild.
            result = first_build ? 0 : result;
          }
        }
      } else {
        fit(L);
        for (;;) {
          window_selection_hook(w, special_edit_mode, 1, result);
          // These three redraw in the same window: their set of rows doesn't change, and a rebuild
          // would lose nothing but time. The flags are cleared so that the request isn't served
          // twice.
          if ((result == LOOP_REFRESH || result == LOOP_RELAYOUT) && (c == 150 || c == 151 || c == 197)) {
            w->clear(win_full_redraw);
            w->clear(win_rows_changed);
            w->saved_item = file_no.load();
            continue;
          }
          if (result == LOOP_REFRESH || result == LOOP_RELAYOUT) {
            if (todo) {
              // A rebuild reads the entries afresh, so marks and tags on the old items must not
              // count any longer.
              for (PopupItem& it : L.items) it.mark = it.tag = 0;
              w->marked_count = 0;
              w->marked_bytes = 0;
            }
            w->set(win_full_redraw);
            rebuild = true;
            cause = result;
            break;
          }
          if (result == LOOP_CONTINUE) continue;
          break;
        }
        if (!rebuild) leave(L, result, buffer);
      }
      if (rebuild) {
        // The rebuild starts from the screen as the popup found it.
        release(L, outer_items, show_all_at_entry);
        if (area) VXRestoreScreenArea(area.get());
        if (cause) result = cause;
        first_build = false;
        continue;
      }
      // The screen: put back unless the result redraws it anyway.
      bool put_back;
      if (c == 195) {
        put_back = false;
        // The option editor can change the layout itself, and then the saved screen no longer
        // fits. A new tree share asks for LOOP_REDRAW, new content lines or a new row count for
        // LOOP_CLOSE_REDRAW; only an unchanged layout gets the saved area back.
        if (tree_percent.load() != percent_at_entry) {
          result = LOOP_REDRAW;
        } else if (result != LOOP_CLOSE_REDRAW &&
                   (((show_file_contents_flag.load() != contents_at_entry ||
                      show_file_number_lines.load() != lines_at_entry) &&
                     !is_window_type(type_at_entry) && display_mode.load() == 3) ||
                    num_rows.load() != rows_at_entry)) {
          result = LOOP_CLOSE_REDRAW;
        } else if (result != LOOP_CLOSE_REDRAW) {
          put_back = true;
          mode_clear(mb::screen_lent);
        }
      } else {
        // With these three results the caller draws the screen again, so restoring the area would
        // only show outdated contents for a moment.
        put_back = result != LOOP_CLOSE_REDRAW && result != LOOP_CLOSE_REFRESH && result != LOOP_RELAYOUT;
      }
      release(L, outer_items, show_all_at_entry);
      if (put_back && area) VXRestoreScreenArea(area.get());
      area.reset();
      if (tree_box.load() && contents_for_stats) {
        display_disk_stat_box(1);
        display_disk_stat_box_fill(1);
      }
      if (result == LOOP_CLOSE_REDRAW || result == LOOP_CLOSE_REFRESH) {
        // After a change of line mode the popup that lay beneath is queued to open again. Its code
        // is read here because release has already made it current.
        if (c == 190 && !is_full_screen_type(type_at_entry)) {
          const int outer = current_popup_code.load();
          mode_bits->pending_command = static_cast<int16_t>(outer == 9999 ? 206 : outer);
        }
        reset_list_position();
      } else if (!is_history(c) && current_popup_code.load() != 232) {
        // Nested popups may have changed both texts. A history keeps its new text, since that is
        // what the user picked.
        saved_find_text = find_at_entry;
        saved_element_name = element_at_entry;
      }
      // Frees the code's bit only after its window is gone; the refused path never comes here.
      general_popup_proc_end(c);
      break;
    }
  }
  if (area) VXRestoreScreenArea(area.get());
  area.reset();
  reset_display_variables(display_variables);
  if (todo) {
    if (host_at_entry) mode_set(mb::host_mode);
    else mode_clear(mb::host_mode);
  }
  --popup_depth;
  mode_clear(mb::general_popup_active);
  return result;
}

int case_display_list(int c, StatementRef s, int, int w) {
  int result = LOOP_CONTINUE;
  const int kept_file_no = file_no.load();
  const int16_t kept_sort = sort_special_list.load();
  // Defaults for numbers the statement leaves out. They have to be set before set_parm writes over
  // them.
  parm[0] = 3;
  parm[1] = 4;
  parm[2] = 42;
  parm[3] = 4;
  parm[4] = 0;
  const bool pc_window = w == window_pc_mode;
  const bool show_all_kept = mode_on(mb::show_all_mode);
  if (pc_window) mode_clear(mb::show_all_mode);
  if (s) {
    const int given = set_parm(4, s);
    const bool takes_rectangle = c == 150 || c == 151 || c == 171 || (c >= 189 && c <= 201) || c == 245 ||
                                 c == priority_popup_code || c == transfer_program_popup_code;
    const PopupRect given_rect{int16_t(parm[0]), int16_t(parm[1]), int16_t(parm[2]), int16_t(parm[3])};
    // Stays in force for later showings of this code, also those opened without numbers.
    if (takes_rectangle) rectangles()[c] = given_rect;
    if (c == 152) color_choice_offsets = {given_rect, given_rect};
    // A fifth number given is the sort switch for this showing.
    if (given == 6) sort_special_list = static_cast<int16_t>(parm[4]);
  }
  const PopupEntry* e = popup_entry(c);
  if (e && e->placement != PopupPlacement::none) {
    PopupRect rect = popup_rectangle(c);
    // Relative to where 151 now stands: with 151 at column 10, row 5 and 25 screen rows, the
    // initial offsets give column 35, row 7.
    if (c == 152) rect = color_choice_rectangle(popup_rectangle(151), num_rows.load(), color_choice_offsets);
    std::string none;
    result = general_popup_proc(c, rect.left, rect.top, rect.right, rect.bottom, none);
    // The command list tells its caller whether something was chosen: LOOP_CONTINUE after a
    // selection, LOOP_CLOSE for any other end. Elsewhere a plain close simply lets the caller go
    // on.
    if (c == command_list_code) {
      result = result == LOOP_SELECTED ? LOOP_CONTINUE : LOOP_CLOSE;
    } else if (result == LOOP_CLOSE) {
      result = LOOP_CONTINUE;
    }
  }
  if (c == 171 || c == 151) {
    if (w != 0) update_vx_tree_clock_colors(99, 99);
    else update_vx_clock_colors(99, 99);
  }
  if (pc_window) {
    if (show_all_kept) mode_set(mb::show_all_mode);
    else mode_clear(mb::show_all_mode);
  }
  // The sort switch was meant for this showing only, so it is put back before a chosen command can
  // run.
  sort_special_list = kept_sort;
  if (result == LOOP_SELECTED && c >= first_pulldown_code && c < command_list_code) {
    const int v = pulldown_choice.load();
    const bool tree = w == 3 || w == 5;
    // The custom commands are not run here. Outside the tree LOOP_SELECTED goes on to the caller
    // with the number still in pulldown_choice.
    if (v == custom_user_a.load() || v == custom_user_b.load()) {
      if (tree) result = LOOP_CONTINUE;
    } else if (c == 180 || c == 181 || c == 182 || c == 184 || c == 185) {
      // Left for the caller's loop to run instead of being called from here. The tree goes on with
      // LOOP_CONTINUE, other windows get LOOP_SELECTED.
      mode_bits->pending_command = static_cast<int16_t>(v);
      // The remaining pulldowns call the command directly; the range test keeps 0 and numbers
      // beyond the table from being used as an index.
      if (tree) result = LOOP_CONTINUE;
    } else if (v > 0 && v < command_table_size) {
      result = command_table[v](v, no_statement, file_no.load(), w);
      EnableMousePtr();
      // Written again because the command may itself have opened a pulldown and changed the
      // choice.
      pulldown_choice = static_cast<int16_t>(v);
      if (v == 207 || v == 244 || v == 211) mode_set(mb::view_redraw_request);
    }
  }
  // Popup and command both move file_no, so the caller's list position is given back on every
  // path.
  file_no = kept_file_no;
  return result;
}

void reset_remembered_popup_positions() {
  for (const PopupEntry& e : popup_catalogue()) {
    if (e.mode_change_resets) {
      // Clears the noted row count along with the positions; give_memory writes a new one at the
      // next showing. Codes that keep only a cursor word have no block and are passed over.
      if (PopupPositionBlock* b = block_of(&e)) b->fill(0);
    }
  }
}
