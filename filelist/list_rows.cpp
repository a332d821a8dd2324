// List rows, header and trailer: the row text of an item, its colours on
// the full screen and in windows, the runs of rows, the cursor bar, the
// header of the full-screen lists and the status line of list windows, the
// trailer lines, and the sums of the current window.
#include "filelist/list_rows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/window.h"
#include "filelist/file_list.h"
#include "filelist/list_window.h"
#include "include/window_types.h"
#include "platform/cp437.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/list_state.h"
#include "state/popup_items.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/tree_screen.h"

// Rows are built in two steps: build_main_line places the fields as characters in a row of cells
// at the shared column variables, then show_row gives the cells their colours and writes them to
// the screen. set_display_variables has to choose the columns for the view before a row is built.
// show_rows draws a run of rows and follows the redraw bits of current_window, which header_mark,
// trailer and show_current_option clear again. The cursor bar comes last because it recolours
// cells read back from the screen. The counts and sums in the header come from
// set_dir_marked_proc, which stores them in the window record.
std::atomic<int16_t> attr_col{44};
std::atomic<int16_t> size_col{53};
std::atomic<int16_t> date_col{62};
std::atomic<int16_t> host_type_col{10};
std::atomic<int16_t> host_mode_col{19};
std::atomic<int16_t> binary_col{23};

namespace {

constexpr int screen_width = 80;
// One column for the prefix character and twelve for the name, the length of a full 8.3 name.
constexpr int name_text_width = 13;
constexpr int blank_substitute = 254;
// Room for the widest row before it is cut.
constexpr int working_width = 128;

// Packs a text attribute byte, foreground in the low half and background in the high half: fore 7
// on back 1 gives 0x17.
uint8_t colour(int fore, int back) { return static_cast<uint8_t>((fore & 0x0F) | (back & 0x0F) << 4); }

// Tests against file_list only. Rows of special_edit_mode come from window_row_text, so show_row
// leaves this test out for them.
bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }

bool full_screen_list(int view_type) { return view_type == pc_mode || view_type == mf_mode; }

// Marks 1 and 3 are both drawn as marked, while the sums in set_dir_marked_proc count mark 1
// alone.
bool marked(const FileListEntry& e) { return e.mark == 1 || e.mark == 3; }

// Puts text into the row from column on; the cells past the row are dropped.
int place(ListRow& row, int column, const std::string& text) {
  // A negative column writes nothing and is handed back unchanged.
  if (column < 0) return column;
  const std::vector<platform::VioCell> cells = platform::cells_from_text(text, 0);
  for (size_t i = 0; i < cells.size(); ++i) {
    const size_t at = static_cast<size_t>(column) + i;
    if (at >= row.size()) break;
    row[at].ch = cells[i].ch;
  }
  // The end counts dropped cells too, so it can lie past the row; build_main_line limits it before
  // it uses it as a length.
  return column + static_cast<int>(cells.size());
}

// A wide character cut in two by a later field becomes blanks.
void mend_wide_characters(ListRow& row) {
  // One pass is enough: a wide character is blanked only when no tail follows it, so blanking it
  // never leaves a new tail without its head.
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i].ch == platform::WIDE_TAIL) {
      if (i == 0 || platform::char_display_width(row[i - 1].ch) != 2) row[i].ch = U' ';
    } else if (platform::char_display_width(row[i].ch) == 2) {
      if (i + 1 >= row.size() || row[i + 1].ch != platform::WIDE_TAIL) row[i].ch = U' ';
    }
  }
}

// Takes exactly n characters, so the date and time fields need no terminating null.
std::string chars(const char* text, size_t n) { return std::string(text, n); }

// The banner of a gone item.
std::string gone_banner(const std::string& name) {
  // Each state text is 21 characters long, which makes every banner 36 columns wide. Keep that
  // length when adding a state.
  std::string state;
  if (name == "*REMOVED") {
    state = mode_on(mb::dynamic_backup_list_mode) ? "** FILE UNBACKUPED **"
            : mode_on(mb::tag_list_mode)          ? "*** FILE UNTAGGED ***"
                                                  : "*** FILE REMOVED ****";
  } else if (name == "*RENAMED") {
    state = "*** FILE RENAMED ****";
  } else if (name == "*SDELETED") {
    state = " FILE SECURE DELETED ";
  } else {
    // Any other gone name, "*DELETED" among them, ends here.
    state = "*** FILE DELETED ****";
  }
  return " *******" + state + "*******";
}

// The name text of a PC entry: its prefix and name, 13 columns at most,
// its blanks shown as the blank substitute.
std::string name_text(const FileListEntry& e) {
  const std::string name = entry_file_name(e);
  int prefix;
  // The order decides which sign wins the single prefix column: a marked directory still shows
  // '\', and a marked long name shows the mark instead of the long-name character.
  if (e.attrib & 0x10) prefix = '\\';
  else if (marked(e)) prefix = mark_character.load();
  else if (platform::display_width(name) > 12) prefix = hpfs_character.load();
  else prefix = ' ';
  // The cut counts display columns, not bytes: "LONGFILENAME.TEXT" is shown as "LONGFILENAME", and
  // its prefix tells that the name is longer.
  std::string shown = platform::cut_to_width(name, name_text_width - 1);
  const std::string substitute = platform::cp437_char_text(blank_substitute);
  std::string out = platform::cp437_char_text(prefix & 0xFF);
  // Going byte by byte does not harm UTF-8 text, since no byte of a multibyte character equals a
  // blank.
  for (char c : shown) out += c == ' ' ? substitute : std::string(1, c);
  return out;
}

std::string host_prefix(const FileListEntry& e) {
  return marked(e) ? platform::cp437_char_text(mark_character.load() & 0xFF) : std::string(" ");
}

std::string pc_name_of(const FileListEntry& e) { return entry_file_name(e); }

// Host mode keeps the gone name in fn, PC mode in name, so the test has to follow the mode.
bool gone(const FileListEntry& e) { return is_gone_name(mode_on(mb::host_mode) ? e.fn : e.name); }

// Clips at both ends without moving the end: from -2 with n 5 colours cells 0 to 2.
void fill_colour(std::vector<platform::VioCell>& cells, int from, int n, uint8_t attr) {
  for (int i = std::max(from, 0); i < from + n && i < static_cast<int>(cells.size()); ++i) {
    cells[static_cast<size_t>(i)].attr = attr;
  }
}

// The columns of the window's text and the cells between them.
int window_text_width(const WindowRecord* w) {
  // Both columns belong to the text, hence the 1: columns 2 to 41 are 40 wide. A reversed pair
  // gives 0.
  return std::max(0, w->last_text_column - w->first_text_column + 1);
}

// The full-screen cells of item n: every field in its colour.
std::vector<platform::VioCell> full_screen_cells(int n, int view_type) {
  ListRow row;
  build_main_line(n, row, screen_width, 0, view_type);
  // build_main_line may return a row shorter than the screen, or up to three cells longer when the
  // window date is shown; this makes it exactly 80.
  row.resize(screen_width, platform::VioCell{U' ', 0});
  const int back = list_screen_back_color.load();
  // Foreground equals background here, so text stays invisible until a fill below colours it. A
  // new field in build_main_line needs its own fill.
  for (platform::VioCell& c : row) c.attr = colour(back, back);
  // The index is not checked here; show_row has done that before the call.
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  const bool host = mode_on(mb::host_mode);
  const bool is_marked = marked(e);
  const uint8_t pc = colour(is_marked ? pc_marked_color.load() : pc_files_color.load(), back);
  const uint8_t mf = colour(is_marked ? mf_marked_color.load() : mf_files_color.load(), back);
  const uint8_t binary = colour(is_marked ? binary_marked_color.load() : binary_color.load(), back);
  // A gone item has only its banner, so one colour runs from the name column to the end of the
  // row.
  if (gone(e)) {
    const int from = host ? host_name_col.load() : pc_name_col.load();
    fill_colour(row, from, screen_width - from, host ? mf : pc);
    return row;
  }
  const uint8_t fields = host ? mf : pc;
  if (host) {
    // The widths are measured on the same texts that build_main_line places, prefix included, so
    // both places must change together.
    fill_colour(row, host_name_col.load(), platform::display_width(host_prefix(e) + e.fn), mf);
    if (view_type == mf_mode) fill_colour(row, pc_name_col.load(), platform::display_width(pc_name_of(e)), pc);
  } else {
    fill_colour(row, pc_name_col.load(), platform::display_width(name_text(e)), pc);
    if (view_type == pc_mode) fill_colour(row, host_name_col.load(), platform::display_width(e.fn), mf);
  }
  fill_colour(row, host_type_col.load(), platform::display_width(e.ft), mf);
  fill_colour(row, host_mode_col.load(), platform::display_width(e.fm), mf);
  fill_colour(row, binary_col.load(), 2, binary);
  // PC sizes are placed one column left of size_col, and the colour has to start there as well.
  fill_colour(row, host ? size_col.load() : size_col.load() - 1, 9, fields);
  fill_colour(row, attr_col.load(), 6, fields);
  // 18 is the date of 8, two blanks and the time of 8.
  fill_colour(row, date_col.load(), 18, fields);
  return row;
}

// The item count and marked count of the current window.
int window_count() { return current_window ? current_window->item_count : 0; }

// A byte sum in the header's units.
std::string header_size_text(double bytes, bool host) {
  // Each format fills 14 columns while the number fits its field, and header_mark relies on that
  // for the label that follows. 20480 bytes give "  20.00 KBYTES".
  char text[64];
  if (bytes < 10240) {
    std::snprintf(text, sizeof text, host ? "   %4.0f BLOCKS" : "  %6.0f BYTES", bytes);
  } else if (bytes < 1048576) {
    std::snprintf(text, sizeof text, "%7.2f KBYTES", bytes / 1024);
  } else {
    std::snprintf(text, sizeof text, "    %6.2f MEG", bytes / 1048576);
  }
  return text;
}

// Text at a position, never past the end of its row.
void put_in_row(int row, int column, const std::string& text, int fore, int back) {
  if (column >= screen_width) return;
  put_screen(0, row, column, platform::cut_to_width(text, screen_width - column), fore, back);
}

// A count right-aligned to end at column end - 1 (at least three digits wide).
void put_count(int row, int end, int count, int fore, int back) {
  char text[16];
  // With end 61, a count of 42 fills columns 58 to 60 and 1234 starts at column 57.
  std::snprintf(text, sizeof text, "%3d", count);
  const std::string t = text;
  put_in_row(row, std::max(0, end - static_cast<int>(t.size())), t, fore, back);
}

void full_screen_trailer() {
  const int back = trailer_back_color.load();
  const int fore = trailer_fore_color.load();
  int row;
  // The mode in use can be a window type although the caller's view is a full-screen one; the
  // lines then go directly below the window's rows instead of at the screen bottom.
  if (current_window && is_window_type(mode.load())) {
    row = current_window->first_data_row + current_window->rows_shown;
  } else {
    row = num_rows.load() - trailer_line_count.load();
  }
  for (TextSetting* t : {&trailer0, &trailer1, &trailer2}) {
    // An empty line takes no row, so the lines after it move up.
    if (t->is_empty()) continue;
    put_screen(0, row, 0, platform::fit_to_width(t->get(), screen_width), fore, back);
    ++row;
  }
}

}  // namespace

void set_display_variables(int view_type) {
  TRACE_FUNC();
  // A multi-directory list uses the narrow columns even on the full screen.
  const bool narrow = view_type == window_pc_mode || view_type == window_mf_mode || multi_directory_list();
  const bool host = mode_on(mb::host_mode);
  attr_col = static_cast<int16_t>(narrow ? 22 : 44);
  // In a narrow PC row the size is placed at 14 - 1 = 13, right behind the 13 columns of the name.
  // Its nine cells end at 21, the attributes start at 22 and the date at 28.
  size_col = static_cast<int16_t>(narrow ? (host ? 21 : 14) : 53);
  date_col = static_cast<int16_t>(narrow ? 28 : 62);
  if (host) {
    pc_name_col = static_cast<int16_t>(view_type == window_mf_mode ? 25 : 27);
    host_name_col = 0;
    host_type_col = 10;
    host_mode_col = 19;
    binary_col = 23;
  } else if (view_type == pc_mode) {
    pc_name_col = 0;
    host_name_col = 20;
    host_type_col = 29;
    host_mode_col = 38;
    binary_col = 18;
  } else {
    // Window rows of PC files place no host fields, so the zeros here are not used as positions
    // for them.
    pc_name_col = 0;
    host_name_col = 0;
    host_type_col = 0;
    host_mode_col = 0;
    binary_col = 0;
  }
}

void save_display_variables(DisplayVariables& s) {
  // The values are assigned by position, so their order must follow the members of
  // DisplayVariables.
  s = {attr_col.load(),      size_col.load(),      date_col.load(),      pc_name_col.load(),
       host_name_col.load(), host_type_col.load(), host_mode_col.load(), binary_col.load()};
}

void reset_display_variables(const DisplayVariables& s) {
  attr_col = s.attr;
  size_col = s.size;
  date_col = s.date;
  pc_name_col = s.pc_name;
  host_name_col = s.host_name;
  host_type_col = s.host_type;
  host_mode_col = s.host_mode;
  binary_col = s.binary;
}

// Writes into a row that already has its working size. The five columns are read-only, hidden,
// system or archive, tag and backup: attrib 0x21 gives "R A" and, without tag or backup, two
// blanks.
void build_attrib_line(int n, ListRow& row) {
  if (!valid(n)) return;
  const FileListEntry& e = file_list[static_cast<size_t>(n)];
  std::string text;
  if (e.attrib & 0x10) {
    text = "DIR  ";
  } else {
    text += (e.attrib & 0x01) ? 'R' : ' ';
    text += (e.attrib & 0x02) ? 'H' : ' ';
    // System and archive share one column and system wins, so 0x24 shows S.
    text += (e.attrib & 0x04) ? 'S' : (e.attrib & 0x20) ? 'A' : ' ';
    text += e.tag ? 'T' : ' ';
    // Only printable ASCII is shown; other backup values become a blank to keep the column width.
    text += e.backup >= ' ' && e.backup < 127 ? static_cast<char>(e.backup) : ' ';
  }
  place(row, attr_col.load(), text);
}

// Leaves the characters of item n in row with attribute 0, for the caller to colour. The row may
// come out shorter than width, so callers that draw it pad it. A non-zero full puts both date and
// time into a window row.
void build_main_line(int n, ListRow& row, int width, int full, int view_type) {
  // The row starts larger than needed so that fields can be placed whole; the cut comes at the
  // end.
  row.assign(static_cast<size_t>(std::max(width + 3, working_width)), platform::VioCell{U' ', 0});
  int end = width;
  if (view_type == special_edit_mode) {
    if (const std::string* text = window_row_text(n)) place(row, 0, *text);
    // A todo row shows its marks in its first column.
    if (is_todo_popup_type(view_type) && popup_items && n < static_cast<int>(popup_items->size())) {
      const PopupItem& it = (*popup_items)[static_cast<size_t>(n)];
      // Tag and backup signs take precedence over the mark, as all share the first column: "^" for
      // both, "~" for tag, "+" for backup.
      const char* shown = it.tag && it.backup ? "^" : it.tag ? "~" : it.backup ? "+" : nullptr;
      if (shown) place(row, 0, shown);
      else if (it.mark == 1 || it.mark == 3) place(row, 0, platform::cp437_char_text(mark_character.load() & 0xFF));
    }
  } else if (valid(n)) {
    const FileListEntry& e = file_list[static_cast<size_t>(n)];
    const bool host = mode_on(mb::host_mode);
    const bool is_gone = gone(e);
    if (is_gone) {
      place(row, host ? host_name_col.load() : pc_name_col.load(), gone_banner(host ? e.fn : e.name));
    } else {
      if (!host) build_attrib_line(n, row);
      if (host) {
        place(row, host_name_col.load(), host_prefix(e) + e.fn);
        place(row, host_type_col.load(), e.ft);
        place(row, host_mode_col.load(), e.fm);
        if (view_type == mf_mode) place(row, pc_name_col.load(), pc_name_of(e));
        // Shows four characters from the fourth on, so "   1234" gives "1234". The length test
        // also keeps substr from being called with a start past the end, which would throw.
        if (e.size_text.size() > 3) place(row, size_col.load(), e.size_text.substr(3, 4));
      } else {
        place(row, pc_name_col.load(), name_text(e));
        if (view_type == pc_mode) {
          place(row, host_name_col.load(), e.fn);
          place(row, host_type_col.load(), e.ft);
          place(row, host_mode_col.load(), e.fm);
        }
        place(row, size_col.load() - 1, e.size_text);
      }
    }
    if (is_gone) {
      // Its date and time are gone with it: the banner ends the row.
      end = (host ? host_name_col.load() : pc_name_col.load()) + platform::display_width(gone_banner(host ? e.fn : e.name));
    } else {
      const std::string date = chars(e.month_text, 2) + "-" + chars(e.day_text, 2) + "-" + chars(e.year_text, 2);
      const std::string time = chars(e.time_text, 8);
      std::string field;
      // Windows have room for one of the two, chosen by window_date_shown.
      if (full_screen_list(view_type) || full) {
        field = date + "  " + time;
      } else {
        field = window_date_shown.load() ? date : time;
      }
      // The date field closes the row, so its end sets the length. The binary flag placed next
      // lies further left and does not change it.
      end = place(row, date_col.load(), field);
      if (full_screen_list(view_type) && e.binary) place(row, binary_col.load(), "B");
    }
  }
  // Showing the date allows three more columns. With width 40 and the date at column 28, the field
  // ends at 36 and the row gets 36 cells; with full set it would end at 46 and is cut to 43.
  const int cut = width + (window_date_shown.load() ? 3 : 0);
  row.resize(static_cast<size_t>(std::max(0, std::min(end, cut))));
  // Must follow the cut, which can itself split a wide character at the end of the row.
  mend_wide_characters(row);
}

std::string list_row_text(const ListRow& row) {
  std::string text;
  for (const platform::VioCell& c : row) {
    // A wide character's tail cell carries no text of its own; the cell before it already gave the
    // whole character.
    if (c.ch != platform::WIDE_TAIL) text += platform::utf8_encode(c.ch);
  }
  return text;
}

void show_row(int recolour, int screen_row, int n, int view_type, int with_bar) {
  WindowRecord* w = current_window;
  // Out-of-range items are ignored without a message, so callers may ask for rows past the end of
  // the list.
  if (!w || !is_list_or_popup_type(view_type) || n < 0 || n >= w->item_count) return;
  if (view_type != special_edit_mode && !valid(n)) return;
  if (recolour) reset_screen_color(0, view_type);
  DisableMousePtr();
  if (full_screen_list(view_type)) {
    const std::vector<platform::VioCell> cells = full_screen_cells(n, view_type);
    platform::VioWrtCellStr(cells, screen_row, 0);
  } else {
    const int width = window_text_width(w);
    ListRow row;
    build_main_line(n, row, width, 0, view_type);
    // The padding overwrites what an earlier, longer row left behind, and cells beyond the
    // window's text width are dropped.
    row.resize(static_cast<size_t>(width), platform::VioCell{U' ', 0});
    // The mark is looked up in file_list only when the window's rows are list items; the index of
    // a popup row means something else.
    const bool is_marked = view_type != special_edit_mode && w->has(win_list_items) &&
                           marked(file_list[static_cast<size_t>(n)]);
    const uint8_t attr = is_marked ? colour(w->colors.marked_fore, w->colors.marked_back)
                                   : colour(w->colors.fore, w->colors.back);
    for (platform::VioCell& c : row) c.attr = attr;
    platform::VioWrtCellStr(row, screen_row, w->first_text_column);
    // A colour row shows its colour two columns before the row's end: the
    // border column two before the window's edge is the scroll bar's.
    if (w->has(win_popup_rows) && w->item_color && width > 2) {
      const platform::VioCell sample{U' ', colour(w->colors.fore, w->item_color(n))};
      platform::VioWrtNCell(sample, 1, screen_row, w->last_text_column - 2);
    }
  }
  if (with_bar) show_current_option(w, 1);
}

void show_rows(int first_row, int first_item, int last_row, int last_item, int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (!w) return;
  // Colours are reset once for the whole run, which is why the rows below are drawn with recolour
  // 0.
  reset_screen_color(0, view_type);
  if (w->has(win_redraw_header)) header(current_path.get(), view_type);
  DisableMousePtr();
  if (full_screen_list(view_type)) {
    clear_area_screen(first_row, 0, last_row, screen_width - 1);
  } else if (is_window_type(view_type)) {
    const uint8_t attr = colour(w->colors.fore, w->colors.back);
    for (int r = first_row; r <= last_row; ++r) {
      platform::VioWrtNCell(platform::VioCell{U' ', attr}, window_text_width(w), r, w->first_text_column);
    }
  }
  // Stops at whichever ends first: rows 3 to 10 with items 0 to 4 fill rows 3 to 7, and the rest
  // stay blank from the clearing above.
  for (int r = first_row, n = first_item; r <= last_row && n <= last_item; ++r, ++n) show_row(0, r, n, view_type, 0);
  if (w->has(win_redraw_trailer)) trailer(view_type);
  // The bar has to wait until the rows are on the screen, because it reads their cells back.
  if (w->has(win_redraw_rows)) show_current_option(w, 1);
  if (is_window_type(view_type)) display_show_all_path(w);
}

// Puts the cursor bar on the current item, or takes it off when show is 0. file_no and the
// window's cursor_row must describe the same item, since one gives the text and the other the
// screen row.
void show_current_option(WindowRecord* w, int show) {
  const int t = mode.load();
  if (!w || is_tree_type(t)) return;
  const int n = file_no.load();
  if (n < 0 || n >= w->item_count) return;
  const bool full_screen = full_screen_list(t);
  // Full-screen lists start at row 3, below the header rows 0 to 2.
  const int row = (full_screen ? 3 : w->first_data_row) + w->cursor_row;
  // Swapping colours twice would undo the bar, so a mono row is first drawn afresh. That alone
  // also removes the bar.
  if (mono_flag.load()) {
    show_row(0, row, n, t, 0);
    if (!show) return;
  }
  w->clear(win_redraw_rows);
  int first = full_screen ? 0 : w->first_text_column;
  int count = full_screen ? screen_width : window_text_width(w);
  if (t == special_edit_mode) {
    const std::string* text = window_row_text(n);
    // The bar covers an edit row's text, not the whole window width; without a text it is empty.
    count = std::min(count, text ? platform::display_width(*text) : 0);
  }
  std::vector<platform::VioCell> cells;
  platform::VioReadCellStr(cells, count, row, first);
  if (!full_screen) {
    while (!cells.empty() && cells.back().ch == U' ') cells.pop_back();
    // In a window the bar leaves out blanks at both ends: two leading blanks read from column 5
    // move the start to column 7.
    size_t lead = 0;
    while (lead < cells.size() && cells[lead].ch == U' ') ++lead;
    cells.erase(cells.begin(), cells.begin() + static_cast<std::ptrdiff_t>(lead));
    first += static_cast<int>(lead);
  }
  int back;
  if (full_screen) {
    back = show ? hilite_color.load() : list_screen_back_color.load();
  } else if (show) {
    back = w->colors.hilite;
  } else {
    const bool is_marked = t != special_edit_mode && w->has(win_list_items) && valid(n) &&
                           marked(file_list[static_cast<size_t>(n)]);
    // Removing the bar has to bring back the marked background for a marked item, not the plain
    // one.
    back = is_marked ? w->colors.marked_back : w->colors.back;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    platform::VioCell& c = cells[i];
    if (mono_flag.load()) {
      if (c.ch == U' ' || c.ch == platform::WIDE_TAIL) {
        // Blanks and wide tails copy the cell before them, which is already swapped, so the bar
        // runs on without gaps.
        if (i > 0) c.attr = cells[i - 1].attr;
      } else {
        // Swaps foreground and background: 0x07 becomes 0x70.
        c.attr = static_cast<uint8_t>((c.attr >> 4) | (c.attr & 0x0F) << 4);
      }
    } else {
      // Only the background changes, so every field keeps its own text colour under the bar.
      c.attr = static_cast<uint8_t>((c.attr & 0x0F) | (back & 0x0F) << 4);
    }
  }
  DisableMousePtr();
  platform::VioWrtCellStr(cells, row, first);
}

void header(const std::string& path, int view_type) {
  TRACE_FUNC();
  if (full_screen_list(view_type)) {
    // The sums must be fresh before the counts below and header_mark show them. The window branch
    // does not recompute them.
    set_dir_marked_proc();
    const int back = header_back_color.load();
    // The attribute is changed only for clearing the three header rows and is put back, so later
    // output does not inherit the header colours.
    const uint8_t saved = current_attribute.load();
    set_screen_color(header_fore_color.load(), back);
    clear_area_screen(0, 0, 2, screen_width - 1);
    current_attribute = saved;
    header_main_line(path);
    const bool host = mode_on(mb::host_mode);
    put_in_row(1, 0, "Mode ", header_fore_color.load(), back);
    const std::string kind = host ? "MF (DOWNLOAD) " : "PC (UPLOAD) ";
    put_in_row(1, 5, kind, host ? mf_mode_files_color.load() : pc_mode_files_color.load(), back);
    // The position follows the mode text: 5 + 14 = 19 for host mode, 5 + 12 = 17 for PC mode.
    const int spec_at = 5 + platform::display_width(kind);
    put_in_row(1, spec_at, "Filespec ", host ? column_headers_color.load() : header_fore_color.load(), back);
    put_in_row(1, spec_at + 9, host ? host_filespec : pc_filespec, filespec_display_color.load(), back);
    // The counts end where three digits would; more digits grow to the left.
    put_count(1, 61, window_count(), n_files_color.load(), back);
    // Has to be written before the marked count, whose columns 70 to 72 fall into the blanks of
    // this text.
    put_in_row(1, 61, " Files       Marked", header_fore_color.load(), back);
    put_count(1, 73, current_window ? current_window->marked_count : 0, n_marked_color.load(), back);
    header_title_mainrow();
    header_mark(view_type);
  } else if (is_tree_type(view_type)) {
    tree_display_header();
  } else {
    header_mark(view_type);
  }
}

void header_main_line(const std::string& path) {
  const int back = header_back_color.load();
  put_in_row(0, 0, "PC directory ", header_fore_color.load(), back);
  put_in_row(0, 13, path, directory_color.load(), back);
  // Written after the path, so it stays readable when a path of more than 30 columns reaches
  // column 43.
  put_in_row(0, 43, "Ver: 1.00", column_headers_color.load(), back);
}

void header_title_mainrow() {
  const int back = header_back_color.load();
  const int fore = column_headers_color.load();
  // These titles are fixed texts laid out for the wide columns; a change in set_display_variables
  // has to be repeated here.
  if (mode_on(mb::host_mode)) {
    put_in_row(2, 0, "  MF Filename     Mode      PC Filename              ", fore, back);
    put_in_row(2, 54, "Size     Date      Time", fore, back);
  } else {
    put_in_row(2, 0, "  PC Filename         MF Filename    Mode  Attributes", fore, back);
    put_in_row(2, 54, " Size    Date      Time", fore, back);
  }
}

void header_mark(int view_type) {
  WindowRecord* w = current_window;
  if (!w) return;
  const bool host = mode_on(mb::host_mode);
  if (full_screen_list(view_type)) {
    const int back = header_back_color.load();
    if (w->marked_count > 0) {
      put_in_row(0, 53, header_size_text(w->marked_bytes, host), size_marked_color.load(), back);
      put_in_row(0, 67, " Marked Files", header_fore_color.load(), back);
    } else {
      // The marked size starts at column 53 and the total at 57. These four blanks remove the
      // start of an earlier marked size once the last mark is gone.
      put_in_row(0, 53, std::string(4, ' '), header_fore_color.load(), back);
      put_in_row(0, 57, header_size_text(w->total_bytes, host), size_marked_color.load(), back);
      put_in_row(0, 71, " Dir Size", header_fore_color.load(), back);
    }
  } else if (is_window_type(view_type)) {
    const int fore = w->colors.fore_t;
    const int back = w->colors.back;
    const int row = w->top + w->top_margin;
    const bool list_window = is_list_window_type(view_type);
    if (list_window || is_todo_popup_type(view_type)) {
      // With at least one mark the line shows the marked count and bytes, otherwise those of the
      // whole list. Both labels have 12 characters, so the number keeps its place.
      const bool some_marked = w->marked_count > 0;
      const char* label = some_marked ? "MARKED FILES" : "TOTAL FILES ";
      const int count = some_marked ? w->marked_count : w->item_count;
      char text[96];
      if (list_window) {
        char first[48];
        std::snprintf(first, sizeof first, "  %s %4d SIZE", label, count);
        const double bytes = some_marked ? w->marked_bytes : w->total_bytes;
        if (bytes < 10240) {
          std::snprintf(text, sizeof text, host ? "%s %4.0f BLOCKS " : "%s  %6.0f B ", first, bytes);
        } else if (bytes < 1048576) {
          std::snprintf(text, sizeof text, "%s %7.2f KB", first, bytes / 1024);
        } else {
          std::snprintf(text, sizeof text, "%s  %6.2f MB", first, bytes / 1048576);
        }
      } else {
        std::snprintf(text, sizeof text, "   %s %4d            ", label, count);
      }
      put_screen(0, row, w->first_text_column, platform::cut_to_width(text, window_text_width(w)), fore, back);
    }
    // A popup's header lines stay inside its frame, however long a profile
    // made them.
    const int inside = view_type == special_edit_mode ? std::max(0, w->right - w->left - 2) : screen_width;
    if (w->header && !list_window && !is_todo_popup_type(view_type)) {
      for (int k = 1; k <= 2 && k < w->header_lines + 1; ++k) {
        if (static_cast<size_t>(k) < w->header->texts.size())
          put_screen(0, w->top + 1 + k, w->left + 2,
                     platform::cut_to_width(w->header->texts[static_cast<size_t>(k)], inside), fore, back);
      }
    }
    if (w->header && !w->header->texts.empty())
      put_screen(0, w->top + 1, w->left + 2, platform::cut_to_width(w->header->texts[0], inside), fore, back);
  }
  // Reached for each view type once there is a window, so show_rows does not draw the same header
  // again.
  w->clear(win_redraw_header);
}

// Clears the redraw bit even when there is no trailer text to write. Window trailers go on the row
// above the window's bottom row.
void trailer(int view_type) {
  TRACE_FUNC();
  WindowRecord* w = current_window;
  if (w) w->clear(win_redraw_trailer);
  if (is_window_type(view_type)) {
    if (w && w->trailer && !w->trailer->empty())
      put_screen(0, w->bottom - 1, w->left + 2, *w->trailer, w->colors.fore_tr, w->colors.back);
  } else if (full_screen_list(view_type)) {
    full_screen_trailer();
  }
}

void set_dir_marked_proc() {
  WindowRecord* w = current_window;
  if (!w) return;
  w->marked_count = 0;
  w->marked_bytes = 0;
  w->total_bytes = 0;
  // A todo popup's rows count without bytes.
  if (is_todo_popup_type(mode.load()) && popup_items) {
    for (const PopupItem& it : *popup_items) w->marked_count += it.mark == 1 ? 1 : 0;
    return;
  }
  if (!is_any_file_list_type(mode.load())) return;
  for (const FileListEntry& e : file_list) {
    // Deleted and removed items add no bytes, though a marked one still raises the count. A
    // renamed item keeps its bytes in the sums.
    const bool counted = e.name != "*DELETED" && e.name != "*SDELETED" && e.name != "*REMOVED";
    // atof skips leading blanks and gives 0 for a text that does not start with a number, so such
    // an entry adds nothing.
    const double size = std::atof(e.size_text.c_str());
    if (e.mark == 1) {
      ++w->marked_count;
      if (counted) w->marked_bytes += size;
    }
    if (counted) w->total_bytes += size;
  }
}

void clear_vx_line_num() {
  const int row = message_row.load();
  if (mode_on(mb::screen_framed)) {
    // On a framed screen 78 blanks from column 1 leave the frame in columns 0 and 79 untouched.
    put_screen(0, row, 1, std::string(78, ' '), tree_fore_color.load(), tree_back_color.load());
  } else {
    put_screen(0, row, 0, std::string(80, ' '), tree_fore_color.load(), tree_back_color.load());
  }
}

void vx_clear_messages() {
  TRACE_FUNC();
  if (mode_on(mb::show_all_mode)) return;
  DisableMousePtr();
  // While a destination is being picked in the tree, clearing means showing that prompt again.
  if (mode.load() == tree_edit_mode) {
    std::unique_ptr<AreaBlock> none;
    MessageSetup(none, 0, 0, 2, 79, 1, 1, 0);
    put_screen(0, 1, 1, " MOVE CURSOR to desired DESTINATION PATH and hit <ENTER>  ", tree_fore_color.load(),
               tree_back_color.load());
  } else if (mode_on(mb::main_view_hidden)) {
    clear_vx_line_num();
  } else {
    // Redrawing the header replaces a message that was written over it.
    header(current_path.get(), mode.load());
  }
}

// Measures the whole name in display columns, without prefix and without the cut of name_text; an
// index outside the list gives 0.
int list_item_name_width(int n) {
  if (!valid(n)) return 0;
  return platform::display_width(entry_file_name(file_list[static_cast<size_t>(n)]));
}
