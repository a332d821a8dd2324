#pragma once
// The popup catalogue: for every popup code what the list popup engine shows
// (display command, rectangle, bit in the open popup set, position memory,
// header and trailer, where the rows come from and how many), the fixed rows
// that set_main_window supplies, and command_menu_table, from which the
// pulldowns and the command list take their entries. Only data and lookups:
// what a code's set-up does with it belongs to the engine.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "include/command_numbers.h"
#include "include/setting_ids.h"

// Popup codes without a display command of their own.
inline constexpr int16_t priority_popup_code = 500;          // from the task list
inline constexpr int16_t transfer_program_popup_code = 501;  // from the option editor
// The pulldowns of the menu bar are 180 + k (k = 0..7); 188 is the
// "ENTIRE SYSTEM" command list.
inline constexpr int16_t first_pulldown_code = cmd_mouse_pulldown_1;
inline constexpr int16_t last_pulldown_code = cmd_mouse_pulldown_8;
inline constexpr int16_t command_list_code = cmd_commands_popup;
// The display command field of the codes that have none (histories, 500, 501).
inline constexpr int16_t no_display_command = -1;

// Left, top, right, bottom. The bottom equals the top: the engine sizes the
// window to its rows.
struct PopupRect {
  int16_t left;
  int16_t top;
  int16_t right;
  int16_t bottom;
  constexpr bool operator==(const PopupRect&) const = default;
};

// How a code's window is placed.
enum class PopupPlacement : uint8_t {
  rectangle,     // at rect; a display command's first four numbers replace it
  pulldown,      // at rect, whatever a display command gives (180..188)
  color_choice,  // at 151's rectangle plus the colour-choice offsets (152)
  history,       // on row 3, centred on the longer of the queue title and trailer
  none,          // opens nothing (202)
};

// 152 opens at 151's rectangle plus one of two offset sets, chosen by the row
// count; a display command of 152 replaces both sets with its numbers.
struct ColorChoiceOffsets {
  PopupRect at_25_rows;
  PopupRect other_rows;
};
inline constexpr ColorChoiceOffsets initial_color_choice_offsets{{25, 2, 25, 2}, {25, 6, 25, 6}};

// The colour choice's rectangle for the colour fields' rectangle and num_rows.
constexpr PopupRect color_choice_rectangle(const PopupRect& color_fields, int num_rows,
                                           const ColorChoiceOffsets& offsets = initial_color_choice_offsets) {
  const PopupRect& d = num_rows == 25 ? offsets.at_25_rows : offsets.other_rows;
  return {int16_t(color_fields.left + d.left), int16_t(color_fields.top + d.top),
          int16_t(color_fields.right + d.right), int16_t(color_fields.bottom + d.bottom)};
}

// The open popup set: 48 bits, three 16-bit words. A code's bit is its word
// and mask; mask 0 means the code has no bit (and is never refused as shown).
inline constexpr int open_popup_set_words = 3;
struct PopupBit {
  int8_t word;
  uint16_t mask;
  constexpr bool operator==(const PopupBit&) const = default;
};
// Every history popup shares this one bit.
inline constexpr PopupBit history_popup_bit{1, 0x0004};
// Not a popup code's: the tree list window's own.
inline constexpr PopupBit tree_list_window_bit{0, 0x0001};

// Position memory: a five-word block (saved item, list position 1, list
// position 2, cursor row, screen rows when saved), one cursor word, or none
// (the popup starts at the top). A code's memory_slot indexes the engine's
// array of blocks or of words.
enum class PositionMemory : uint8_t { none, block, cursor_word };
inline constexpr int position_block_count = 17;
inline constexpr int cursor_word_count = 9;

// A header line or trailer: a fixed text, a text setting (its id; the engine
// reads the setting at each showing), the window's default trailer (the one
// set_win_defaults gives), or nothing.
enum class PopupTextKind : uint8_t { none, fixed, setting, window_default };
struct PopupText {
  PopupTextKind kind = PopupTextKind::none;
  const char* text = nullptr;  // kind fixed
  int16_t setting = 0;         // kind setting
};

// Where a code's rows come from.
enum class RowSource : uint8_t {
  none,             // no rows (202)
  prompt_history,   // the entries of popup_queue in queue order, unchanged
  fixed,            // fixed_rows (code), supplied by set_main_window
  color_fields,     // the colour field names in color_table order, upper case
  color_names,      // the 16 colour names, "BLACK" .. "WHITE"
  command_menu,     // the command_menu_table records holding the code's category bit
  task_list,        // the tasks task_list reports
  text_settings,    // a run of text settings: first_setting, then every setting_step
  option_lines,     // the option line array built for the option editor
  copy_options,     // copy_option_rows with the special copy states filled in
  list_options,     // list_option_labels with the attribute states
  dates_list,       // the filled slots of the important dates list
  special_list,     // the filled slots of the special list
  priority,         // priority_delta_rows and priority_class_rows
};

// The catalogue record of one popup code.
struct PopupEntry {
  int16_t code = 0;
  int16_t command = no_display_command;  // display command (equal to the code for 150..245)
  PopupPlacement placement = PopupPlacement::rectangle;
  PopupRect rect{};                      // the initial rectangle (placement rectangle, pulldown)
  PopupBit bit{};                        // mask 0: no bit
  PositionMemory memory = PositionMemory::none;
  int8_t memory_slot = -1;               // index among the blocks or words; -1 with none
  bool mode_change_resets = false;       // a screen-mode change resets this block
  std::array<PopupText, 3> header{};     // header texts in line order
  int8_t header_lines = 0;               // header lines the window shows
  PopupText trailer{};
  RowSource source = RowSource::none;
  int16_t rows = 0;                      // fixed rows: their count; a source list: its limit;
                                         // 0 where the source tells (history entries, tasks)
  bool list_built = false;               // rows are item records built from a source list
  bool skips_empty = false;              // empty entries of the source give no row
  bool sortable = false;                 // sorted by text when sort_special_list is on
  int16_t first_setting = 0;             // text_settings: the first setting's id
  int8_t setting_step = 0;               // text_settings: ids between two entries
  uint16_t window_flags = 0;             // window record flags set besides the defaults
                                         // (0x0001 per-item colours, 0x0800, 0x4000)
  int8_t left_margin = -1;               // -1: the window's default
  const char* empty_list_name = "";      // the list's name in the empty-popup notice
};

// The entry of a popup code; nullptr for a code that is no popup.
const PopupEntry* popup_entry(int code);
// Every entry, in code order.
std::span<const PopupEntry> popup_catalogue();

// The fixed rows set_main_window supplies for 150, 171, 189, 190, 191 and 501;
// empty for any other code. 150's fourth row is the prefix of a row that gets
// the current timer's buzzer text behind it at each showing.
std::span<const char* const> fixed_rows(int code);
// The window menu's own titles; the two host-session rows follow them.
inline constexpr int window_menu_title_count = 48;
// The line-mode row (0..3) of a screen row count, -1 for a count without one.
int line_mode_row(int num_rows);

// The special copy options' rows: the timestamp goes at timestamp_column
// (17 characters) of row 0, "YES" or " NO" at state_column of every row.
extern const std::array<const char*, 4> copy_option_rows;
inline constexpr int copy_option_timestamp_column = 33;
inline constexpr int copy_option_timestamp_length = 17;
inline constexpr int copy_option_state_column = 51;
// The tree list options' labels: each row is list_option_row_length blanks
// with the label from column 0 and "YES" or " NO" at list_option_state_column.
extern const std::array<const char*, 8> list_option_labels;
inline constexpr int list_option_row_length = 32;
inline constexpr int list_option_state_column = 29;
inline constexpr const char* option_state_yes = "YES";
inline constexpr const char* option_state_no = " NO";
// The priority popup's two first rows: with the class name (without its
// three leading blanks) and level when the priority could be read, plain
// when not; then the four class rows (classes 1..4).
extern const std::array<const char*, 2> priority_delta_rows_with_level;  // printf formats: %s, %d
extern const std::array<const char*, 2> priority_delta_rows;
extern const std::array<const char*, 4> priority_class_rows;
// A task title beginning with this prefix (compared case-insensitively over
// its length) is shown as task_switch_title.
inline constexpr const char* task_switch_prefix = "Switch to";
inline constexpr const char* task_switch_title = "Task List";

// Category bits of command_menu_table: pulldown 180 + k lists the records
// holding 1 << k, the command list those holding menu_entire_system.
enum CommandMenuCategory : uint16_t {
  menu_file = 0x0001,
  menu_disk = 0x0002,
  menu_directory = 0x0004,
  menu_files = 0x0008,
  menu_fifth = 0x0010,  // no record carries it
  menu_option = 0x0020,
  menu_command = 0x0040,
  menu_help = 0x0080,
  menu_entire_system = 0x0100,
};
struct CommandMenuRecord {
  const char* title;
  uint16_t categories;
  int16_t command;
};
inline constexpr int command_menu_size = 148;
// The two records whose command code is 0 in the table and becomes
// custom_user_a and custom_user_b whenever a popup opens.
inline constexpr int custom_user_a_record = 25;
inline constexpr int custom_user_b_record = 26;
// The records in table order (written only through set_custom_user_commands).
extern std::array<CommandMenuRecord, command_menu_size> command_menu_table;
// Writes the two custom user commands into their records.
void set_custom_user_commands(int16_t custom_user_a, int16_t custom_user_b);
// The category bit that a pulldown or the command list lists; 0 for any other code.
uint16_t command_menu_category(int code);
// The indices of the records that a pulldown or the command list lists, in table order.
std::vector<int16_t> command_menu_records(int code);
