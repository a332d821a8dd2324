// The popup catalogue's tables. Everything here is constant but the two
// custom user records of command_menu_table.
#include "organiser/popup_catalogue.h"

#include <algorithm>
#include <string_view>

namespace {

namespace sid = setting_id;

// A fixed header or trailer text.
constexpr PopupText fixed(const char* text) { return {PopupTextKind::fixed, text, 0}; }
// A header or trailer that is the text setting id.
constexpr PopupText setting(int16_t id) { return {PopupTextKind::setting, nullptr, id}; }
// The trailer set_win_defaults gives.
constexpr PopupText window_default{PopupTextKind::window_default, nullptr, 0};

// Trailers several popups share.
constexpr const char* select_or_exit = "'ENTER' to Select  'ESC/F3' to Exit";
// Seven blanks on each side of the 18 characters of 'ESC/F3' to Return make the 32 the name gives.
// The blanks are part of the text and place the words, so a new wording needs its padding counted
// again. Codes 180, 181, 183, 184, 186 and 188 take this trailer.
constexpr const char* return_32 = "       'ESC/F3' to Return       ";
// Six blanks on each side, 6 + 18 + 6 = 30; the trailer of codes 182 and 187.
constexpr const char* return_30 = "      'ESC/F3' to Return      ";
// Four blanks on each side, 4 + 18 + 4 = 26; code 185 alone takes it.
constexpr const char* return_26 = "    'ESC/F3' to Return    ";

// A history popup: every code shares one bit, the queue title and trailer,
// and has no position memory.
constexpr PopupEntry history(int16_t code) {
  // Fields not named here keep the defaults of PopupEntry. That includes .command, which
  // pulldown() sets to the code, and .rect and .rows, so a history entry gives neither a rectangle
  // nor a row count of its own. Since the twelve history codes carry the same bit, that bit can't
  // tell which of them is meant; only the code can.
  return {.code = code,
          .placement = PopupPlacement::history,
          .bit = history_popup_bit,
          .header = {setting(sid::queue_list_title)},
          .header_lines = 1,
          .trailer = setting(sid::queue_list_trailer),
          .source = RowSource::prompt_history};
}

// A pulldown or the command list: its records come from command_menu_table.
constexpr PopupEntry pulldown(int16_t code, PopupRect rect, uint16_t mask, int8_t block, bool resets,
                              const char* header, const char* trailer) {
  // The mask sits beside a first member of 1. The nine masks are 0x0080 shifted left by code -
  // 180, so they run from 0x0080 to 0x8000 and stay clear of 0x0001 to 0x0020, which codes 192 to
  // 196 use with the same first member. A null header, as for 184, gives an empty PopupText and
  // zero header lines; the int8_t cast is needed because braces refuse to narrow a value that is
  // not constant. The row count is the size of the whole table, an upper bound:
  // command_menu_records picks the rows that belong to one code.
  return {.code = code,
          .command = code,
          .placement = PopupPlacement::pulldown,
          .rect = rect,
          .bit = {1, mask},
          .memory = PositionMemory::block,
          .memory_slot = block,
          .mode_change_resets = resets,
          .header = {header ? fixed(header) : PopupText{}},
          .header_lines = int8_t(header ? 1 : 0),
          .trailer = fixed(trailer),
          .source = RowSource::command_menu,
          .rows = command_menu_size,
          .list_built = true};
}

// One entry per popup code, in code order (popup_entry searches it).
// Memory slots: blocks 0..16 and words 0..8, each in code order.
constexpr PopupEntry catalogue[] = {
    history(81), history(82), history(83), history(84), history(85), history(86),
    history(87), history(88), history(89), history(90), history(145), history(149),
    {.code = 150, .command = cmd_timer_window, .rect = {5, 9, 55, 9}, .bit = {0, 0x0040},
     .memory = PositionMemory::cursor_word, .memory_slot = 0,
     .header = {fixed("      SET/VIEW TIMER VARIABLES:")}, .header_lines = 1, .trailer = fixed(select_or_exit),
     .source = RowSource::fixed, .rows = 4},
    {.code = 151, .command = cmd_color_window, .rect = {5, 3, 40, 3}, .bit = {0, 0x0010},
     .memory = PositionMemory::block, .memory_slot = 0, .mode_change_resets = true,
     .header = {fixed("   FOLDRIX COLOR FIELDS:")}, .header_lines = 1, .trailer = window_default,
     .source = RowSource::color_fields, .rows = 100, .window_flags = 0x0001},
    {.code = 152, .command = cmd_color_window_color, .placement = PopupPlacement::color_choice,
     .bit = {0, 0x0020}, .memory = PositionMemory::cursor_word, .memory_slot = 1,
     .header = {fixed("      SELECT COLOR:")}, .header_lines = 1, .trailer = window_default,
     .source = RowSource::color_names, .rows = 16, .window_flags = 0x0001},
    {.code = 171, .command = cmd_window, .rect = {29, 3, 78, 3}, .bit = {0, 0x0008},
     .memory = PositionMemory::block, .memory_slot = 1, .mode_change_resets = true,
     .header = {fixed("     SELECTION WINDOW:")}, .header_lines = 1, .trailer = fixed(select_or_exit),
     .source = RowSource::fixed, .rows = window_menu_title_count + 2},
    pulldown(180, {1, 2, 31, 2}, 0x0080, 2, false, "             FILE", return_32),
    pulldown(181, {9, 2, 39, 2}, 0x0100, 3, false, "             DISK", return_32),
    pulldown(182, {18, 2, 48, 2}, 0x0200, 4, false, "          DIRECTORY", return_30),
    pulldown(183, {32, 2, 62, 2}, 0x0400, 5, true, "             FILES", return_32),
    pulldown(184, {42, 2, 72, 2}, 0x0800, 6, false, nullptr, return_32),
    pulldown(185, {53, 2, 83, 2}, 0x1000, 7, false, "           OPTION", return_26),
    pulldown(186, {64, 2, 99, 2}, 0x2000, 8, true, "      FOLDRIX COMMAND LIST:", return_32),
    pulldown(187, {75, 2, 105, 2}, 0x4000, 9, false, "             HELP", return_30),
    pulldown(188, {20, 3, 60, 3}, 0x8000, 10, false, " \"ENTIRE SYSTEM\" COMMAND LIST: ", return_32),
    {.code = 189, .command = cmd_display_timers_list, .rect = {20, 3, 50, 3}, .bit = {0, 0x0080},
     .memory = PositionMemory::cursor_word, .memory_slot = 2,
     .header = {fixed("    POPUP TIMERS LIST:")}, .header_lines = 1, .trailer = window_default,
     .source = RowSource::fixed, .rows = 5},
    {.code = 190, .command = cmd_display_mode_list, .rect = {8, 6, 66, 6}, .bit = {0, 0x8000},
     .memory = PositionMemory::cursor_word, .memory_slot = 3,
     .header = {fixed("                 MONITOR MODE CHOICES:")}, .header_lines = 1,
     .trailer = fixed(" 'ENTER'=Select Mode    'E'=enter ##    'ESC/F3'=Exit "),
     .source = RowSource::fixed, .rows = 4},
    {.code = 191, .command = cmd_display_format_list, .rect = {8, 6, 52, 6}, .bit = {0, 0x4000},
     .memory = PositionMemory::block, .memory_slot = 11, .mode_change_resets = true,
     .header = {fixed(" DOCUMENT FORMATTER OPTIONS:")}, .header_lines = 1, .trailer = fixed(select_or_exit),
     .source = RowSource::fixed, .rows = 17},
    {.code = 192, .command = cmd_display_task_list, .rect = {5, 3, 60, 3}, .bit = {1, 0x0008},
     .header = {fixed("              OS/2 TASKS LIST: ")}, .header_lines = 1,
     .trailer = fixed("'ESC/F3'=Exit 'ENTER'=SELECT 'DEL/INS'=KILL/PRIORITY"),
     .source = RowSource::task_list, .list_built = true, .sortable = true, .empty_list_name = "TASK "},
    {.code = 193, .command = cmd_display_task_req_list, .rect = {7, 4, 71, 4}, .bit = {1, 0x0010},
     .header = {fixed("     PROGRAM STARTER LIST:")}, .header_lines = 1,
     .trailer = fixed("'ESC/F3'=Exit 'ENTER'=Select 'INS/DEL/R'=Insert/Delete/Rename"),
     .source = RowSource::text_settings, .rows = 10, .list_built = true, .skips_empty = true, .sortable = true,
     .first_setting = sid::task_req0, .setting_step = 1, .empty_list_name = "TASK EXECUTE "},
    {.code = 194, .command = cmd_display_todo_list, .rect = {3, 4, 50, 4}, .bit = {1, 0x0020},
     .memory = PositionMemory::block, .memory_slot = 12, .mode_change_resets = true,
     .header = {setting(sid::todo_list_title)}, .header_lines = 2, .trailer = setting(sid::todo_list_trailer),
     .source = RowSource::text_settings, .rows = 50, .list_built = true, .skips_empty = true, .sortable = true,
     .first_setting = sid::todo0, .setting_step = 1, .window_flags = 0x4000, .empty_list_name = "TODO "},
    {.code = 195, .command = cmd_display_options_list, .rect = {5, 4, 73, 4}, .bit = {1, 0x0001},
     .memory = PositionMemory::block, .memory_slot = 13, .mode_change_resets = true,
     .header = {fixed("                    OPTION WINDOW:")}, .header_lines = 1,
     .trailer = fixed("'ESC'=Exit 'Enter'=EDIT 'F4'=SAVE 'C_F4'=SAVE WITH DEFAULT KEYS"),
     .source = RowSource::option_lines, .rows = 406},
    {.code = 196, .command = cmd_display_printer_list, .rect = {7, 5, 51, 5}, .bit = {1, 0x0002},
     .memory = PositionMemory::cursor_word, .memory_slot = 4,
     .header = {fixed("    PRINTER OPTIONS LIST:")}, .header_lines = 1, .trailer = fixed(select_or_exit),
     .source = RowSource::text_settings, .rows = 10, .first_setting = sid::printer_string1, .setting_step = 2},
    {.code = 197, .command = cmd_display_copy_options_list, .rect = {9, 3, 70, 3}, .bit = {0, 0x0100},
     .memory = PositionMemory::cursor_word, .memory_slot = 5,
     .header = {fixed("       SPECIAL COPY OPTIONS:")}, .header_lines = 1,
     .trailer = fixed("'ENTER'=Toggle State  'E'=edit time  'ESC/F3'=Exit"),
     .source = RowSource::copy_options, .rows = 4},
    {.code = 198, .command = cmd_display_dates_list, .rect = {5, 3, 76, 3}, .bit = {0, 0x0200},
     .memory = PositionMemory::block, .memory_slot = 14, .mode_change_resets = true,
     .header = {setting(sid::dates_list_title1), setting(sid::dates_list_title2), setting(sid::dates_list_title3)},
     .header_lines = 3, .trailer = setting(sid::dates_list_trailer),
     .source = RowSource::dates_list, .rows = 200, .list_built = true, .skips_empty = true, .sortable = true,
     .window_flags = 0x0800, .empty_list_name = "DATES "},
    {.code = 199, .command = cmd_display_list_options_list, .rect = {3, 3, 42, 3}, .bit = {0, 0x2000},
     .memory = PositionMemory::cursor_word, .memory_slot = 6,
     .header = {fixed("     TREE LIST OPTIONS:")}, .header_lines = 1,
     .trailer = fixed(" 'ESC/F3'=Exit  'ENTER'=Toggle State"),
     .source = RowSource::list_options, .rows = 8},
    {.code = 200, .command = cmd_display_generic_list, .rect = {28, 4, 76, 4}, .bit = {0, 0x0800},
     .memory = PositionMemory::block, .memory_slot = 15, .mode_change_resets = true,
     .header = {setting(sid::generic_list_title)}, .header_lines = 2,
     .trailer = setting(sid::generic_list_trailer),
     .source = RowSource::text_settings, .rows = 50, .list_built = true, .skips_empty = true, .sortable = true,
     .first_setting = sid::generic0, .setting_step = 1, .window_flags = 0x4000, .empty_list_name = "GENERAL TODO "},
    {.code = 201, .command = cmd_display_help_list, .rect = {14, 3, 78, 3}, .bit = {0, 0x1000},
     .header = {fixed("             USER CUSTOM HELP POPUP WINDOW:")}, .header_lines = 1,
     .trailer = fixed("       'ESC/F3' to Exit  Use CURSOR KEYS to scroll"),
     .source = RowSource::text_settings, .rows = 50, .skips_empty = true,
     .first_setting = sid::help0, .setting_step = 1, .empty_list_name = "USER HELP "},
    {.code = 202, .command = cmd_help_popup, .placement = PopupPlacement::none},
    {.code = 245, .command = cmd_display_special_list, .rect = {0, 3, 79, 3}, .bit = {0, 0x0400},
     .memory = PositionMemory::block, .memory_slot = 16,
     .header = {setting(sid::special_list_title1), setting(sid::special_list_title2),
                setting(sid::special_list_title3)},
     .header_lines = 3, .trailer = setting(sid::special_list_trailer),
     .source = RowSource::special_list, .rows = 200, .list_built = true, .skips_empty = true, .sortable = true,
     .window_flags = 0x0800, .left_margin = 1, .empty_list_name = "USER SPECIAL "},
    {.code = priority_popup_code, .rect = {15, 5, 65, 5}, .bit = {0, 0x0004},
     .memory = PositionMemory::cursor_word, .memory_slot = 7,
     .header = {fixed("  CLASS PRIORITY CHOICES:")}, .header_lines = 1, .trailer = fixed(select_or_exit),
     .source = RowSource::priority, .rows = 6},
    {.code = transfer_program_popup_code, .rect = {15, 5, 55, 5}, .bit = {0, 0x0002},
     .memory = PositionMemory::cursor_word, .memory_slot = 8,
     .header = {fixed("  COMMUNICATION PROTOCOL CHOICES:")}, .header_lines = 1, .trailer = fixed(select_or_exit),
     .source = RowSource::fixed, .rows = 6},
};

// The binary search in popup_entry finds nothing reliable in an unsorted table, so an entry put in
// the wrong place, such as a 203 after 245, stops the build here. Equal neighbours still count as
// sorted: a repeated code would compile, and popup_entry would then return the first of the two.
// The check also holds the two named codes at the end to values not below 245.
static_assert(std::ranges::is_sorted(catalogue, {}, &PopupEntry::code));

// The rows set_main_window supplies, one table per code.
// 150, the timer window.
constexpr const char* timer_window_rows[] = {
    "START Timer NOW: ",
    "STOP  Timer NOW: ",
    "   ELAPSED TIME: ",
    " BUZZER at TIME:  ",  // the current timer's buzzer text follows
};
// 171, the window menu: its own titles, then the two host-session rows.
constexpr const char* window_menu_rows[] = {
    "OS/2 Custom TASK LIST",
    "FOLDRIX Document Formatter",
    "FOLDRIX TODO List Number ONE {Personal}",
    "FOLDRIX TODO LIST Number TWO {Work}",
    "FOLDRIX Program Starter List",
    "FOLDRIX Important Dates List",
    "FOLDRIX File List Options",
    "FOLDRIX Printer Options",
    "FOLDRIX Custom OPTIONS List",
    "FOLDRIX Generic Timer Popup/Reminder",
    "FOLDRIX Custom Help Popup",
    "FOLDRIX Special Copy Options",
    "FOLDRIX Monitor Mode Choices",
    "FOLDRIX CUSTOM Special Function List",
    "FOLDRIX TAG Files Popup List",
    "FOLDRIX DYNAMIC BACKUP Files Popup List",
    "FOLDRIX PERMANENT BACKUP Files Popup List",
    "FOLDRIX File \"SEARCH\" Function (SHOWALL)",
    "FOLDRIX File \"GREP\" Function (GREPALL)",
    "FOLDRIX File \"ENTIRE\" Function (ENTIREALL)",
    "VIEW  FOLDRIX PROFILE Documentation",
    "PRINT FOLDRIX PROFILE Documentation",
    "VIEW  FOLDRIX INSTALL Documentation",
    "PRINT FOLDRIX INSTALL Documentation",
    "MAKE TREE for ROOT DISKS Only",
    "MAKE TREE for ROOT DISKS [NO OPTIONS]",
    "MAKE TREE for CURRENT disk Only",
    "MAKE TREE for ALL Hard Disks Only",
    "MAKE TREE for ALL Hard disks & A Disk",
    "MAKE TREE for ALL Hard disks & B Disk",
    "MAKE TREE for ALL Hard disks [NO OPTIONS]",
    "INCREASE/DECREASE Cursor Speed",
    "MODIFY Current Session Colors",
    "SAVE Current Session Colors/Options",
    "CLEAR Prompt Queues",
    "View the Tree Structure",
    "PRINT Tree Structure",
    "UPDATE LAN Drive Sizes in Background",
    "SAVE Current TREE structure to Disk Storage",
    "REDRAW Current TREE structure to the Screen",
    "STORE/EXECUTE Batch Commands",
    "FOLDRIX Alarm Clock",
    "FOLDRIX Backup Clock",
    "CLEAR FOLDRIX Tag Files List",
    "CLEAR FOLDRIX Dynamic   Backup Files List",
    "CLEAR FOLDRIX Permanent Backup Files List",
    "Print Current File Directory List",
    "Access and View OS/2 System LEVEL INFO",
    "Maintain HOST Session",
    "KILL HOST Session Maintenance",
};
// Ties the table to the row count that the catalogue entry of 171 states with the same expression:
// 48 titles and the two host-session rows make 50. A title added or dropped without changing
// window_menu_title_count fails to build. The other fixed tables have their counts written as
// plain numbers in the catalogue (4, 5, 4, 17 and 6), so there the table and the number must be
// changed together by hand.
static_assert(std::size(window_menu_rows) == window_menu_title_count + 2);
// 189, the five timers.
constexpr const char* timer_list_rows[] = {
    "  GENERIC TIMER",
    "  MEETING TIMER",
    "  PARKING LOT TIMER",
    "  TELEPHONE CALL TIMER 1",
    "  TELEPHONE CALL TIMER 2",
};
// 190, the line modes, and the screen row count of each.
constexpr const char* line_mode_rows[] = {
    "                    25 LINE MODE",
    "                    43 LINE MODE",
    "                    50 LINE MODE",
    "                    60 LINE MODE",
};
// Runs parallel to line_mode_rows: the number at an index is the screen height that the title at
// the same index names, so index 2 is both 50 and the 50 LINE MODE row. line_mode_row turns a
// height into that index, hence a mode has to be added to both arrays at the same position, and to
// the row count of 190.
constexpr int line_mode_row_counts[] = {25, 43, 50, 60};
// 191, the formatter layouts.
constexpr const char* format_layout_rows[] = {
    "Portrait Only",
    "Portrait with Header/Trailer",
    "Portrait with Border",
    "Portrait with Header/Trailer & border",
    "Landscape Only",
    "Landscape with Header/Trailer",
    "Landscape with Border",
    "Landscape with Header/Trailer & border",
    "Dualpage Portrait Only",
    "Dualpage Portrait with Header/Trailer",
    "Dualpage Portrait with Border",
    "Dualpage Portrait with H/T & border",
    "Dualpage Landscape Only",
    "Dualpage Landscape with Header/Trailer",
    "Dualpage Landscape with Border",
    "Dualpage Landscape with H/T & border",
    "Custom Formatting Options",
};
// 501, the transfer programs.
constexpr const char* transfer_program_rows[] = {
    "           CP78",
    "           E78",
    "           MYTE",
    "           ALMCOPY",
    "           SUPER ALMCOPY",
    "           COMMUNICATION MANAGER",
};

// The command menu's records {title, category bits, command} in table order;
// the two custom user records get their commands at run time.
constexpr std::array<CommandMenuRecord, command_menu_size> command_menu_records_built{{
    {"ABOUT WINDOW", 0x0080, cmd_help_about_window},
    {"ALARM CLOCK SETTINGS", 0x0060, cmd_alarm_clock},
    {"BACKUP CLOCK SETTINGS", 0x0060, 247},  // no profile word
    {"BACKUP DYNAMIC", 0x0048, cmd_backup},
    {"BACKUP DYNAMIC FILES", 0x0148, cmd_backup_mark},
    {"BACKUP PERMANENT", 0x0048, cmd_backup_perm},
    {"BACKUP PERMANENT FILES", 0x0148, cmd_backup_perm_mark},
    {"BACKUP/UNBACKUP ALL DYNAMIC FILES", 0x0048, cmd_toggle_backup_all},
    {"BACKUP/UNBACKUP ALL PERM FILES", 0x0048, cmd_toggle_backup_perm_all},
    {"BATCH JOB CREATION", 0x0148, cmd_batch_mark},
    {"BUILD ALL DISKS[NO LAN DRIVES]", 0x0042, cmd_new_tree_harddisks_nolan},
    {"BUILD ALL DISKS with A DISK", 0x0042, cmd_new_tree_harddisks_a},
    {"BUILD ALL DISKS with B DISK", 0x0042, cmd_new_tree_harddisks_b},
    {"BUILD ALL DISKS and LAN DRIVES", 0x0042, cmd_new_tree_harddisks},
    {"BUILD ALL DISKS [NO OPTIONS]", 0x0042, cmd_new_tree_harddisks_noopts},
    {"BUILD CURRENT DISK ONLY", 0x0042, cmd_new_tree_current},
    {"BUILD ROOTS DISKS ONLY", 0x0042, cmd_new_tree_roots},
    {"BUILD ROOTS DISKS [NO OPTIONS]", 0x0042, cmd_new_tree_roots_noopts},
    {"CHANGE/NEW FILE SPEC", 0x0041, cmd_new_filespec},
    {"CHANGE MODE POPUP", 0x0041, cmd_display_mode_list},
    {"CHANGE SORT ORDER", 0x0041, cmd_sort_order},
    {"COLOR FIELDS LIST", 0x0060, cmd_color_window},
    {"COLLAPSE DIRECTORY STRUCTURE", 0x0044, cmd_delete_tree_dirs},
    {"COPY", 0x0048, cmd_copy},
    {"COPY FILES", 0x0148, cmd_copy_mark},
    {"CUSTOM USER FUNCTION A", 0x0048, 0},  // receives custom_user_a
    {"CUSTOM USER FUNCTION B", 0x0048, 0},  // receives custom_user_b
    {"DATES POPUP LIST", 0x0060, cmd_display_dates_list},
    {"DELETE", 0x0048, cmd_delete},
    {"DELETE CURRENT DIRECTORY", 0x0044, cmd_delete_dir},
    {"DELETE CURRENT DISK FROM TREE", 0x0042, cmd_delete_disk},
    {"DELETE FILES", 0x0148, cmd_delete_mark},
    {"DEMO", 0x0041, cmd_demo},
    {"DOCUMENT FORMATTING", 0x0020, cmd_display_format_list},
    {"DOWNLOAD", 0x0048, cmd_download},
    {"DOWNLOAD FILES", 0x0148, cmd_download_mark},
    {"EDIT", 0x0048, 93},  // no profile word
    {"EDIT DESTINATION PATH", 0x0040, cmd_edit_path},
    {"EDIT DESTINATION PATH & FILENAME", 0x0040, cmd_edit_copy},
    {"EDIT FILES", 0x0148, 94},  // no profile word
    {"EXECUTE", 0x0048, cmd_execute},
    {"EXECUTE ON FILES", 0x0148, 65},  // no profile word
    {"EXECUTE FILES", 0x0148, cmd_execute_mark},
    {"EXPAND DIRECTORY STRUCTURE", 0x0044, cmd_insert_tree_dirs},
    {"FILE GREP UTILITY", 0x0041, cmd_grep_all},
    {"FILE LIST OPTIONS", 0x0060, cmd_display_list_options_list},
    {"FILE SEARCH UTILITY", 0x0041, cmd_show_all},
    {"FILE ENTIRE SYSTEM UTILITY", 0x0041, 211},  // no profile word
    {"FIND", 0x0041, cmd_find},
    {"FIND NEXT OCCURANCE/REPEAT FIND", 0x0041, cmd_find_next},
    {"FORMAT", 0x0048, cmd_format},
    {"FORMAT FILES", 0x0148, cmd_format_mark},
    {"GLOBAL RENAME", 0x0148, cmd_rename_mark},
    {"GREP_ALL - GREP SEARCH UTILITY", 0x0040, cmd_grep_all},
    {"GREP", 0x0048, cmd_grep},
    {"GREP FILES", 0x0148, cmd_grep_mark},
    {"HELP DOC FOR FOLDRIX PROFILER", 0x00c0, cmd_help_doc},
    {"HELP \"GENERAL\" POPUP", 0x00c0, cmd_help_general},
    {"HELP \"USER CUSTOM HELP\" POPUP", 0x00c0, cmd_display_help_list},
    {"HELP \"USER DEFINABLE\" FILES", 0x00c0, cmd_help},
    {"IMPORTANT DATES", 0x0060, cmd_dates},
    {"INPUT FILES TO A PGM (OPERATE ON)", 0x0148, cmd_operate_on_mark},
    {"INPUT TO A PGM (OPERATE ON)", 0x0048, cmd_operate_on},
    {"INSERT DISK AFTER CURRENT DISK", 0x0042, cmd_insert_after_disk},
    {"INSERT DISK BEFORE CURRENT DISK", 0x0042, cmd_insert_before_disk},
    {"INSERT NEW SUBDIRECTORY", 0x0044, cmd_insert_dir},
    {"INVERT BACKUP ALL FILES", 0x0048, cmd_invert_backup_all},
    {"INVERT MARK ALL FILES", 0x0048, cmd_invert_mark_all},
    {"INVERT TAG ALL FILES", 0x0048, cmd_invert_tag_all},
    {"JOIN", 0x0048, cmd_join},
    {"JOIN FILES", 0x0148, cmd_join_mark},
    {"JUMP TO PREVIOUS DIRECTORY", 0x0044, cmd_before},
    {"LIST DYNAMIC BACKUP FILES", 0x0041, cmd_show_backup_all},
    {"LIST PERMANENT BACKUP FILES", 0x0041, cmd_show_perm_backup_all},
    {"LIST DIRECTORY FILES", 0x0041, cmd_tree_list},
    {"LIST MAINFRAME FILES", 0x0041, cmd_mf_popup},
    {"LIST TAG FILES", 0x0041, cmd_show_tag_all},
    {"MARK/UNMARK ALL FILES", 0x0048, cmd_toggle_mark_all},
    {"MAXIMUM CURSOR SPEED", 0x0060, cmd_cursor_maximum},
    {"MINIMUM CURSOR SPEED", 0x0060, cmd_cursor_minimum},
    {"MOVE", 0x0048, cmd_move},
    {"MOVE FILES", 0x0148, cmd_move_mark},
    {"MUSIC DEFAULT CHIME", 0x0060, cmd_music_default},
    {"OS/2 SESSION", 0x0041, cmd_os2_cmd},
    {"OS/2 COMMAND PROMPT", 0x0041, cmd_os2_call},
    {"FOLDRIX OPTIONS LIST", 0x0060, cmd_display_options_list},
    {"FOLDRIX WINDOW POPUP", 0x0040, cmd_window},
    {"PAGE DOWN", 0x0041, cmd_default_page_down},
    {"PAGE UP", 0x0041, cmd_default_page_up},
    {"PRINT", 0x0048, cmd_print},
    {"PRINT CURRENT FILE LISTING INFO", 0x0048, cmd_print_file_list},
    {"PRINT FILES", 0x0148, cmd_print_mark},
    {"PRINTER OPTIONS POPUP", 0x0060, cmd_display_printer_list},
    {"RENAME", 0x0048, cmd_rename},
    {"RENAME DIRECTORY", 0x0044, cmd_rename_dir},
    {"REMOVE DIRECTORY", 0x0044, cmd_prune_dir},
    {"REVERSE FIND [LIST-NO AUTO LIST]", 0x0040, cmd_alt_find},
    {"RUN AUTO BACKUP NOW!", 0x0060, cmd_auto_backup_now},
    {"RUN AUTO EXECUTE NOW!", 0x0060, cmd_auto_execute_now},
    {"SCREEN BLANKER MODE", 0x0060, cmd_blanker},
    {"SECURE/WIPE", 0x0048, 17},  // no profile word
    {"SECURE/WIPE FILES", 0x0148, 40},  // no profile word
    {"SEND", 0x0048, cmd_send},
    {"SEND FILES", 0x0148, cmd_send_mark},
    {"SET FILES FILE DATE/TIME", 0x0148, cmd_set_date_mark},
    {"SET FILE DATE/TIME", 0x0048, cmd_set_date},
    {"SHOW_ALL - FILE SEARCH UTILITY", 0x0040, cmd_show_all},
    {"SPECIAL FUNCTION POPUP", 0x0060, cmd_display_special_list},
    {"SPECIAL COPY", 0x0048, cmd_special_copy},
    {"SPECIAL COPY FILES", 0x0148, cmd_special_copy_mark},
    {"SPECIAL COPY OPTIONS", 0x0060, cmd_display_copy_options_list},
    {"SWITCH ARCHIVE ATTR.", 0x0048, cmd_attribute_archive},
    {"SWITCH ARCHIVE ATTR. FILES", 0x0148, cmd_attribute_archive_mark},
    {"SWITCH HIDDEN ATTR.", 0x0048, cmd_attribute_hidden},
    {"SWITCH HIDDEN ATTR. FILES", 0x0148, cmd_attribute_hidden_mark},
    {"SWITCH READONLY ATTR.", 0x0048, cmd_attribute_readonly},
    {"SWITCH READONLY ATTR. FILES", 0x0148, cmd_attribute_readonly_mark},
    {"SWITCH SYSTEM ATTR.", 0x0048, cmd_attribute_system},
    {"SWITCH SYSTEM ATTR. FILES", 0x0148, cmd_attribute_system_mark},
    {"TAG", 0x0048, cmd_tag},
    {"TAG/UNTAG ALL FILES", 0x0048, cmd_toggle_tag_all},
    {"TAG FILES", 0x0148, cmd_tag_mark},
    {"TASK REQUEST LIST POPUP", 0x0041, cmd_display_task_req_list},
    {"TASK LIST POPUP", 0x0041, cmd_display_task_list},
    {"TIMERS LIST POPUP", 0x0060, cmd_display_timers_list},
    {"TINY EDIT", 0x0048, 95},  // no profile word
    {"TINY EDIT FILES", 0x0148, 96},  // no profile word
    {"TODO LIST #1 {Personal}", 0x0041, cmd_display_todo_list},
    {"TODO LIST #2 (Work}", 0x0041, cmd_display_generic_list},
    {"TOGGLE MARK STATUS OF A FILE", 0x0148, cmd_toggle_mark},
    {"TOGGLE TAG  STATUS OF A FILE", 0x0048, cmd_toggle_tag},
    {"TOGGLE BACKUP STATUS OF A FILE", 0x0048, cmd_toggle_backup},
    {"TOUCH", 0x0048, cmd_touch},
    {"TOUCH FILES", 0x0148, cmd_touch_mark},
    {"UN BACKUP DYNAMIC", 0x0048, cmd_un_backup},
    {"UN BACKUP DYNAMIC FILES", 0x0148, cmd_un_backup_mark},
    {"UN BACKUP PERMANENT", 0x0048, cmd_un_backup_perm},
    {"UN BACKUP PERMANENT FILES", 0x0148, cmd_un_backup_perm_mark},
    {"UN TAG", 0x0048, cmd_un_tag},
    {"UN TAG FILES", 0x0148, cmd_un_tag_mark},
    {"UPLOAD", 0x0048, cmd_upload},
    {"UPLOAD FILES", 0x0148, cmd_upload_mark},
    {"VIEW", 0x0048, cmd_view},
    {"VIEW FILES", 0x0148, cmd_view_mark},
    {"VIEWBOX PAGE UP", 0x0040, cmd_viewbox_page_up},
    {"VIEWBOX PAGE DOWN", 0x0040, cmd_viewbox_page_down},
    {"ZIP FILES", 0x0048, cmd_zip_mark},
    {"EXIT {Close Window/Program}", 0x0041, cmd_quit},
}};
// set_custom_user_commands writes by index and never looks at the title. A record inserted or
// removed earlier in the table moves this one away from index 25, and the command would then land
// in a neighbouring record; the assertion turns that into a build error. Comparing through
// string_view checks the characters, where comparing two const char pointers would check
// addresses.
static_assert(std::string_view(command_menu_records_built[custom_user_a_record].title) == "CUSTOM USER FUNCTION A");
// The same guard for the second record, index 26, directly after the first. Swapping the two
// records breaks both assertions.
static_assert(std::string_view(command_menu_records_built[custom_user_b_record].title) == "CUSTOM USER FUNCTION B");

}  // namespace

// 197's rows before the values are filled in.
const std::array<const char*, 4> copy_option_rows = {
    "COPY only if TIME/DATE is after: xx/xx/xx xx:xx:xx xxx",
    "COPY only if TIME/DATE is a NEWER DATE             xxx",
    "COPY only if SIZE has changed                      xxx",
    "COPY only if EXACT BYTE FOR BYTE differences       xxx",
};
// 199's labels, in the order of the attribute switches they show.
const std::array<const char*, 8> list_option_labels = {
    "READ-ONLY FILES",
    "HIDDEN FILES",
    "SYSTEM FILES",
    "DIRECTORY FILES",
    "ARCHIVE FILES",
    "EXCLUSIVE HIDDEN FILES",
    "EXCLUSIVE READ-ONLY FILES",
    "EXCLUSIVE DIRECTORIES",
};
// 500's rows.
const std::array<const char*, 2> priority_delta_rows_with_level = {
    "   CHANGE DELTA {+10} : %s: %d",
    "   CHANGE DELTA {-10} : %s: %d",
};
// The same two rows in the same order as above, +10 at index 0 and -10 at index 1, but without the
// %s and %d. These can be shown as they stand, while the other pair has to be formatted with a
// string and then an int.
const std::array<const char*, 2> priority_delta_rows = {"   CHANGE DELTA {+10}", "   CHANGE DELTA {-10}"};
// These four and the two delta rows make up the six rows that the catalogue entry of
// priority_popup_code states, so a row more or less changes that number too. The array size is
// part of the type: a fifth string does not compile, but a missing one leaves a null pointer at
// the end.
const std::array<const char*, 4> priority_class_rows = {"   IDLE-TIME", "   REGULAR", "   TIME-CRITICAL",
                                                        "   FIXED-HIGH"};

// The live table: the built records, with the custom user commands written in.
constinit std::array<CommandMenuRecord, command_menu_size> command_menu_table = command_menu_records_built;

// Binary search on the code, which works because the catalogue is kept in code order. The pointer
// leads into the constant table itself, so it stays valid for the whole run and must not be freed.
// A code without an entry gives nullptr, which callers have to expect.
const PopupEntry* popup_entry(int code) {
  auto it = std::ranges::lower_bound(catalogue, code, {}, &PopupEntry::code);
  // lower_bound gives the first entry whose code is not less than the one asked for, which need
  // not be a match: 203 lands on the entry of 245, and the comparison turns that into nullptr. A
  // code above the last entry gives the end of the table, so the end test must come first, before
  // the iterator is dereferenced.
  return it != std::end(catalogue) && it->code == code ? &*it : nullptr;
}

// A view of all 42 entries in code order, with nothing copied. The table has static storage, so
// the span may be kept.
std::span<const PopupEntry> popup_catalogue() { return catalogue; }

// Gives the rows for the six entries whose source is RowSource::fixed: 150, 171, 189, 190, 191 and
// 501. The span takes its length from the array, so its size is the true number of rows, and it
// refers to constant static data that the caller may keep but does not own. A new entry with that
// source needs a table and a case here.
std::span<const char* const> fixed_rows(int code) {
  // The switch is on the popup code, yet five of the labels are command constants. This relies on
  // those popups having the same number as code and as command; if one of the two changed alone,
  // its rows would no longer be found.
  switch (code) {
    case cmd_timer_window: return timer_window_rows;
    case cmd_window: return window_menu_rows;
    case cmd_display_timers_list: return timer_list_rows;
    case cmd_display_mode_list: return line_mode_rows;
    // The first sixteen rows are four groups of four in a fixed pattern: index / 4 selects
    // portrait, landscape, dualpage portrait or dualpage landscape, and index % 4 selects plain,
    // header/trailer, border or both. Index 6 is group 1, variant 2: "Landscape with Border".
    // Index 16, the custom options, stands outside the pattern, so a new layout can't simply be
    // put in the middle.
    case cmd_display_format_list: return format_layout_rows;
    // The catalogue gives this popup no command, so its own popup code serves as the label.
    case transfer_program_popup_code: return transfer_program_rows;
    // Popups that get their rows from elsewhere end here as well as unknown codes: 194 takes its
    // rows from text settings and so yields an empty span. Test for empty before taking a row by
    // index.
    default: return {};
  }
}

// Turns a screen height into the index of its row in the line mode popup: 43 gives 1 and 60 gives
// 3. Only an exact match counts, so 30 gives -1 and is not rounded to a neighbouring mode. Check
// for -1 before using the result as an index.
int line_mode_row(int num_rows) {
  const auto* it = std::ranges::find(line_mode_row_counts, num_rows);
  // Without the end test, a height that is not listed would come out as 4, one past the last row,
  // and would look like an index.
  return it == std::end(line_mode_row_counts) ? -1 : int(it - std::begin(line_mode_row_counts));
}

// Writes to the live table only; the built records stay as they are. Both commands are 0 until the
// first call, and a later call replaces the earlier values. The numbers are stored without a
// check. Titles and categories are left alone, so the two records keep 0x0048 and stay in the
// lists of 183 and 186 whatever commands they hold.
void set_custom_user_commands(int16_t custom_user_a, int16_t custom_user_b) {
  command_menu_table[custom_user_a_record].command = custom_user_a;
  command_menu_table[custom_user_b_record].command = custom_user_b;
}

// Gives the bit that a record of command_menu_table must carry to appear under this code. It is
// not the mask of the popup's catalogue entry: 183 has 0x0400 there, but its category is 0x0008. A
// code that is neither a pulldown nor the command list gives 0, which command_menu_records takes
// to mean no list.
uint16_t command_menu_category(int code) {
  // The bit number is the distance from the first pulldown. Counted from 180, code 185 gives 1 <<
  // 5 = 0x0020, one of the two bits in the 0x0060 of "ALARM CLOCK SETTINGS"; the other, 0x0040,
  // belongs to 186. The range test before the shift keeps the distance from going negative, which
  // would make the shift undefined. Renumbering the pulldowns or changing their order therefore
  // means changing the category words of the records as well.
  if (code >= first_pulldown_code && code <= last_pulldown_code) return uint16_t(1u << (code - first_pulldown_code));
  // The command list has a named bit of its own instead of one worked out from its code, so it
  // needs a separate test after the range.
  return code == command_list_code ? menu_entire_system : 0;
}

// Collects the indices of the records that belong under a code, in table order. For 187 the bit is
// 0x0080 and the result is 0, 56, 57, 58, 59: "ABOUT WINDOW" and the four HELP records. Because
// these are indices and not copies, a caller that looks up the command in command_menu_table gets
// the custom user commands as they are at that moment. The position in the result is the row in
// the popup, not the record number, so a chosen row must go through this vector to reach its
// record.
std::vector<int16_t> command_menu_records(int code) {
  std::vector<int16_t> kept;
  const uint16_t bit = command_menu_category(code);
  // A zero mask would match no record in the loop either; leaving here just spares the scan. The
  // caller gets an empty vector, not an error.
  if (bit == 0) return kept;
  // Going upward keeps the rows in the order of the table; nothing is sorted afterwards, so a
  // record's place in the table decides its place in the popup. The test asks for one bit among
  // several, so a record can be kept for more than one code: "COPY" with 0x0048 appears under 183
  // and 186, while "DOCUMENT FORMATTING" with 0x0020 appears under 185 but not 186.
  for (int i = 0; i < command_menu_size; ++i)
    if (command_menu_table[i].categories & bit) kept.push_back(int16_t(i));
  // The vector belongs to the caller and is built anew on each call. It can be empty for a valid
  // code too, when no record carries the bit: 0x0010, the category of 184, occurs in none of them.
  return kept;
}
