// The first-time screens with their two questions, and the command-line
// help screen.
#include "frame/first_time.h"

#include <array>

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "platform/cp437.h"
#include "platform/text_width.h"
#include "platform/video.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {

constexpr int yellow = 14;
constexpr int white = 15;
constexpr int blue = 1;

// Entry i goes to screen row b + 4 + i, so the 18 entries fill rows 4 to 21 of a 25-row screen and
// more of them would run into its last rows.
const std::array<const char*, 18> first_time_lines = {
    "- ?           - Pops up a command help list",
    "- CURSOR KEYS - Move you around the tree",
    "- L           - Generates a list of files",
    "- E or T      - Edit a file with user defined editor during install",
    "- V           - Views a file         F -  change FileSpec ",
    "- P/R         - Prints/Renames a file",
    "- C/M/D       - Copies/Moves/Deletes a file",
    "- SPACE_BAR   - marks a file",
    "- /           - Find a Directory in TREE or a file in a list! ",
    "- ALT_(E or T,V,P/R,C/M/D) - Same as above, but for MARKED FILES",
    "- F3 or ESC   - EXITS",
    "- F1, ALT_F1  - Help screens, Quciky Help Popup",
    "- C_INS, C_DEL- Expand or Compress Directories",
    "- INS, DEL    - Insert or Delete a Directorie",
    "- C_T         - TASK LIST POPUP",
    "- C_X, C_G    - TO_DO LIST POPUPS - two to_do lists",
    "- F11, F12    - Builds new TREE; Builds new Tree with FLOPPY DRIVE",
    "- C_F12       - Builds new TREE for CURRENT DRIVE ONLY!!",
};

// The banner's block letters: nine rows of eight cells per letter.
constexpr int glyph_rows = 9;
// Each string has to be 8 cells long: banner_row copies it up to its end, so a shorter one would
// pull the letters after it to the left. A "#" is drawn as character 219, and other characters
// show as blanks.
struct Glyph {
  std::array<const char*, glyph_rows> rows;
};
const std::array<Glyph, 7> banner_letters = {{
    {{"########", "##      ", "##      ", "######  ", "##      ", "##      ", "##      ", "##      ", "##      "}},
    {{" ###### ", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", " ###### "}},
    {{"##      ", "##      ", "##      ", "##      ", "##      ", "##      ", "##      ", "##      ", "########"}},
    {{"######  ", "##   ## ", "##    ##", "##    ##", "##    ##", "##    ##", "##    ##", "##   ## ", "######  "}},
    {{"####### ", "##    ##", "##    ##", "##    ##", "####### ", "##  ##  ", "##   ## ", "##    ##", "##    ##"}},
    {{"########", "   ##   ", "   ##   ", "   ##   ", "   ##   ", "   ##   ", "   ##   ", "   ##   ", "########"}},
    {{"##    ##", "##    ##", " ##  ## ", "  ####  ", "   ##   ", "  ####  ", " ##  ## ", "##    ##", "##    ##"}},
}};
// One leading blank, 7 letters of 8 cells and 6 gaps make 1 + 56 + 6 = 63; fit_to_width pads the
// last cell.
constexpr int banner_width = 64;
const std::array<const char*, 3> banner_info = {
    "FOLDRIX  -  the directory tree and file manager   Ver: 1.00",
    "Trees of all disks, file lists, file functions and an organiser",
    "F1 shows the help screens, ? the list of every command",
};

// One row of the block letters, 64 cells wide.
std::string banner_row(int r) {
  std::string row = " ";
  for (size_t i = 0; i < banner_letters.size(); ++i) {
    if (i) row += ' ';
    for (const char* c = banner_letters[i].rows[static_cast<size_t>(r)]; *c; ++c)
      row += *c == '#' ? platform::cp437_char_text(219) : std::string(1, ' ');
  }
  // The block character may take several bytes, so the row is measured in columns and not by its
  // length.
  return platform::fit_to_width(row, banner_width);
}

std::string centred(const std::string& text, int width) {
  // A text of 59 columns in 64 leaves pad 5 and gets 2 blanks in front. A text wider than width
  // gives a negative pad, which must not reach the size_t cast; fit_to_width then cuts the text.
  const int pad = width - platform::display_width(text);
  return platform::fit_to_width(std::string(static_cast<size_t>(pad > 0 ? pad / 2 : 0), ' ') + text, width);
}

// The screens count their text rows from here. With 10 the help's last line lands on row 10 + 22 =
// 32, which fits a screen of 43 rows.
int base_row() { return num_rows.load() == 25 ? 0 : 10; }

}  // namespace

// Shows the key list, the banner and the questions, each on a freshly bordered screen, the first
// two held until a key. The value returned is the answer to the first question, not to the demo
// one, and 0 when quick_install skips both.
int vx_first_time_msg_proc() {
  TRACE_FUNC();
  vx_build_border_proc();
  const int b = base_row();
  put_screen(0, b + 1, 7, "*** Important Commands for FIRST TIME USERS!!!!!!! ***", yellow, blue);
  put_screen(0, b + 3, 7, "----KEYS-------------MEANING--------------------------", yellow, blue);
  for (size_t i = 0; i < first_time_lines.size(); ++i)
    put_screen(0, b + 4 + static_cast<int>(i), 7, first_time_lines[i], white, blue);
  wait_key_entry(message_back);

  vx_build_border_proc();
  const int column = (79 - banner_width) / 2;
  for (int r = 0; r < glyph_rows; ++r) put_screen(0, b + 5 + r, column, banner_row(r), yellow, blue);
  for (size_t i = 0; i < banner_info.size(); ++i)
    put_screen(0, b + 16 + 2 * static_cast<int>(i), column, centred(banner_info[i], banner_width), white, blue);
  wait_key_entry_stop_exact_line(message_back, num_rows.load() - 3);

  vx_build_border_proc();
  message_row = 4;
  // A quick install asks nothing: demo mode is switched off and first_time_in_flag stays as it is.
  if (quick_install.load()) {
    mode_clear(mb::demo_mode);
    return 0;
  }
  // The questions go to rows 4 and 6, because message_row moves on by 2 after the first.
  const int first = ask_popup(message_row.load(), message_table[MSG_DISABLE_FIRST_TIME], 1, 1);
  // Only answer 1 clears the flag and requests the profile store; other answers leave both alone.
  if (first == 1) {
    first_time_in_flag = 0;
    profile_store_request = 1;
  }
  message_row = static_cast<int16_t>(message_row.load() + 2);
  // After 27 the demo question is left out and demo_mode keeps its value; otherwise mode_put sets
  // or clears it by the answer.
  if (first != 27) {
    const int demo = ask_popup(message_row.load(), message_table[MSG_DEMO_WANTED], 1, 1);
    mode_put(mb::demo_mode, demo == 1);
    message_row = static_cast<int16_t>(message_row.load() + 2);
    vx_build_border_proc();
  }
  return first;
}

// Draws the help, waits for a key, then turns the clock off and resets cursor and colours. It
// answers the key, which command_line_second_pass ignores.
int help_parms() {
  TRACE_FUNC();
  DisableMousePtr();
  vx_build_border_proc();
  const bool rows25 = num_rows.load() == 25;
  const int b = base_row();
  struct Line {
    int row;
    const char* text;
    int fore;
  };
  // The row is relative to b, and the last entries depend on the screen: with 25 rows two switches
  // share row 20 so that the positional names fit on row 21; otherwise these texts take rows 20,
  // 21 and 22.
  const Line lines[] = {
      {2, "COMMAND LINE HELP FOR FOLDRIX:", yellow},
      {3, "------------------------------", yellow},
      {4, "-xx  number of rows {ex. 43 = 43 line mode}  -w  number of columns", white},
      {5, "-+ Turn Trace Flag ON. -= Turn Trace Flag and Thread Trace Flag ON", white},
      {6, "-~ sets first_time_in and vx_lan_check flags OFF", white},
      {7, "-(r) build new tree with ROOTS ONLY!!        -R  ROOTS with FIRST LEVEL DIRS", white},
      {8, "-(v or V) force to BIG LIST MODE (MAINFRAME MODE)", white},
      {9, "-(t or T) force to TREE STRUCTURE MODE", white},
      {10, "-(d or D) force to BIG LIST MODE    -(p or P) Set Session Priority \"MAX\"", white},
      {11, "-(l or L) use last directory FOLDRIX was in", white},
      {12, "-(u or U) set update_keys_def flag=YES", white},
      {13, "-(a or A) update FOLDRIX TREE (HARDDISKS & 'A' Drive)", white},
      {14, "-(b or B) update FOLDRIX TREE (HARDDISKS & 'B' Drive)", white},
      {15, "-(c or C) update FOLDRIX TREE (CURRENT DRIVE ONLY)", white},
      {16, "-(z or Z) update FOLDRIX TREE (HARDDISKS INCLUDING LAN DISKS)", white},
      {17, "-(# or *) update FOLDRIX TREE (MACHINE HARDDISKS ONLY - NO LAN DISKS)", white},
      {18, "-(i or I) set auto_setup flag=YES  -(m or M) set auto_torvane flag=YES", white},
      {19, "-(n or N) set new_pc_list, mf_refresh_flag & ask_new_mf_list flags to YES", white},
      {20, rows25 ? "-(q or Q) set query flag=YES   -(s or S) Suppresses Dates Reminder" : "-(q or Q) set query flag=YES",
       white},
      {21, rows25 ? "PATH, FNAME, FTYPE, FMODE" : "-(s or S) Suppresses Dates Reminder", white},
  };
  for (const Line& l : lines) put_screen(0, b + l.row, 4, l.text, l.fore, blue);
  if (!rows25) put_screen(0, b + 22, 4, "PATH, FNAME, FTYPE, FMODE", white, blue);

  message_row = 3;
  const int key = wait_key_entry(message_back);
  clock_display = 0;
  VXClearClock();
  platform::VioCursorInfo cursor;
  platform::VioGetCurType(cursor);
  cursor.start = 0;
  cursor.end = 0;
  cursor.width = 0;
  // 0xFC0E is 64526, above the int16_t range, so the cast stores -1010.
  cursor.attr = static_cast<int16_t>(0xFC0E);
  platform::VioSetCurType(cursor);
  reset_screen_color_default(1);
  return key;
}
