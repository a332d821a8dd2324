/*
 * Supplies the starting values of the settings and the texts of the built-in popups, all as
 * constant tables with no code of their own. Numeric and text settings are rows of a name and a
 * value, each table followed by its row count, so a reader can walk it and match by name. The
 * colours go by position instead, and the help and popup lists are plain arrays of strings with a
 * fixed size. Setting names are ordinary strings here, so the compiler does not notice a misspelt
 * one.
 */
#include "state/setting_defaults.h"

// Numeric settings that start at a value other than 0.
const NumericDefault initial_numeric_values[] = {
    {"readonly_enabled", 1}, {"secure_delete_enabled", 1}, {"last_directory", 1}, {"auto_directory_list", 1},
    {"auto_backup_edit_flag", 1}, {"auto_backup_clear_flag", 1}, {"chime_flag", 1}, {"auto_execute_flag", 1},
    {"auto_cursor_flag", 1}, {"lan_check_flag", 1}, {"refresh_dirsizes_flag", 1}, {"tree_box", 1},
    {"mouseasciimode", 1}, {"mouseenabled", 1}, {"display_tree_structure", 1}, {"upcase", 1},
    {"sort_special_list", 1}, {"return_directory_flag", 1}, {"get_stats_build_flag", 1},
    {"pulldown_mode2_flag", 1}, {"default_help_flag", 1}, {"confirm_error_msgs_flag", 1},
    {"first_time_in_flag", 1}, {"grep_case_sensitive_flag", 1}, {"spcopy_ts_enabled", 1},
    {"format_center_flag", 1},
    {"mouse_delay", 200}, {"num_files_sort_search_msg", 100}, {"n_queue", 10}, {"commun_protocol", 4},
    {"max_maketree_line_width", 514}, {"max_maketree_num_lines", 640}, {"num_secure_writes", 3},
    {"show_file_number_lines", 4}, {"dates_popup_warning_time", 30}, {"blanker_securewait_time", -1},
    {"blanker_interval", 300}, {"custom_user_a", 301}, {"custom_user_b", 290},
    {"thread_sleep", 15},
    // State the program sets as it runs; these are its values before it does.
    {"mode", 3}, {"num_rows", 25},
};
// Computed from the array, so a row added above is counted without another edit; it is 42 with the
// present rows. This works only where the whole array is visible, since a pointer to it would give
// the wrong size. The values run from -1 (blanker_securewait_time) to 640
// (max_maketree_num_lines), so they need a signed type and fit the int16_t that
// set_numeric_setting takes. The num_rows value of 25 agrees with the starting original_rows and
// with the default rows of VioModeInfo.
const int initial_numeric_value_count = sizeof initial_numeric_values / sizeof initial_numeric_values[0];

// Characters, mouse trailer keys and mouse buttons.
const NumericDefault builtin_numeric_defaults[] = {
    {"mark_character", 16}, {"hpfs_character", 43}, {"stat_separator", 16}, {"todo_separator", 44},
    {"thermom_character", 219}, {"format_dualpage_center_char", 179}, {"window_border_horizontal_t", 223},
    {"window_border_horizontal_b", 220}, {"window_border_vertical", 219}, {"window_border_top_left", 219},
    {"window_border_top_right", 219}, {"window_border_bot_left", 219}, {"window_border_bot_right", 219},
    {"mouse_key1_ch", 86}, {"mouse_key2_ch", 69}, {"mouse_key3_ch", 67}, {"mouse_key4_ch", 77},
    {"mouse_key5_ch", 68}, {"mouse_key6_ch", 76}, {"mouse_key7_ch", 318}, {"mouse_key8_ch", 317},
    {"mouse_list_button1", 360}, {"mouse_list_button2", 360}, {"mouse_list_buttond1", 360},
    {"mouse_list_buttond2", 360}, {"mouse_tree_button1", 32}, {"mouse_tree_button2", 402},
    {"mouse_tree_buttond1", 76}, {"mouse_tree_buttond2", 360},
};
// 29 rows at present, none of which repeats a name from the table of initial values. The key rows
// belong with the mouse_keyN_str labels in the text table: codes 86, 69, 67, 77, 68 and 76 are the
// letters V, E, C, M, D and L, which begin VIEW, EDIT, COPY, MOVE, DEL and LIST. Change a label
// and its code together. Keys 7 and 8 (318 and 317) and several button values, up to 402, are
// above 255, so no value here may be narrowed to a byte. In code page 437 the border codes 219,
// 223 and 220 are the full, upper half and lower half block.
const int builtin_numeric_default_count = sizeof builtin_numeric_defaults / sizeof builtin_numeric_defaults[0];

// 72 line characters (code page 437, 196)
#define LINE72 "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
// Every value is text, even the numeric-looking ones such as "60" for format_dpage_size. LINE72 is
// a string literal, so the compiler joins it to the blanks written before it in dates_list_title3.
// Its bytes are code page 437, not UTF-8, and need converting before they are handled as UTF-8. A
// hex escape takes in as many hex digits as follow it: "\x1b(10U" ends its escape at the bracket,
// but E is a hex digit, so the reset string has to be split as "\x1b" "E". Leading blanks in
// titles are part of the value and place the text on the row.
const TextDefault builtin_text_defaults[] = {
    {"password", ""}, {"temp_disk", "C:\\"}, {"setup_directory", "C:\\FOLDRIX"}, {"default_path", "C:\\OS2BIN"},
    {"todo_file_directory", "C:\\"}, {"generic_file_directory", "C:\\"}, {"grep_file_directory", ""},
    {"backup_destination", "C:\\BACKUP"}, {"todo_backup_dest", "A:\\"}, {"generic_backup_dest", "A:\\"},
    {"help_file_name", "FOLDRIX.HLP"}, {"tree_lst_file_name", "FOLDRIX.DAT"},
    {"tree_lst_file_oldname", "FOLDRIXO.DAT"}, {"lst_file_name", "FOLDRIX.LST"}, {"prm_file_name", "FOLDRIX.PRM"},
    {"def_file_name", "FOLDRIX.DEF"}, {"pro_file_name", "FOLDRIX.PRO"}, {"pro_exe_file_name", "FOLXPRO.EXE"},
    {"torvane_file_name", "TORVANE.$$$"}, {"special_file_name", "SPECIAL.LST"},
    {"auto_execute_file_name", "C:\\#AUTO.DAT"}, {"auto_execute_file_name_out", "C:\\#AUTO.ERR"},
    {"host_session_file_name_out", "C:\\#HOST.CMD"}, {"dates_popup_file_name", "C:\\#DATES"},
    {"special_popup_file_name", "C:\\#CHECKS"}, {"special_pgm_file_name", "C:\\DRAVELIN"},
    {"format_c_filename", "OSFORMAT.COV"},
    {"editor_file_name", "EPM.EXE"}, {"tiny_editor_file_name", "T2.EXE"}, {"pager_file_name", "FOLDRIX_VIEWER"},
    {"grep_editor_file_name", "FOLDRIX_VIEWER"}, {"zip_pgm_name", "PKZIP2"}, {"un_zip_pgm_name", "PKUNZIP2"},
    {"keyboard_lock_name", "LOCKITUP /B"}, {"auto_e_editor_name", "E"},
    {"mouse_key1_str", "VIEW"}, {"mouse_key2_str", "EDIT"}, {"mouse_key3_str", "COPY"},
    {"mouse_key4_str", "MOVE"}, {"mouse_key5_str", "DEL"}, {"mouse_key6_str", "LIST"},
    {"mouse_key7_str", "OS/2"}, {"mouse_key8_str", "ESC"},
    {"main_frame_name", "MF:"}, {"send_cmd_prog", "SENDF"}, {"host_session_delete", "erase"},
    {"host_session_rename", "rename"}, {"host_session_list", "listfile"}, {"host_session_name", "Ha"},
    {"legal_drives_list", "C:,D:,E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:"},
    {"system_drives_list", "C:,D:"},
    {"net_drives_list", "E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:"},
    {"floppy_drives_list", "A:,B:"}, {"grep_exclusion_list", "[OBJ],[EXE],[BIN],[ICO],[COM],[DLL]"},
    {"auto_e_exclusion_list", "[OBJ],[EXE],[BIN],[ICO],[COM],[DLL]"}, {"auto_task_exclusion_list", "[]"},
    {"showall_disk_exclusion_list", "[VM],[A:],[B:]"}, {"maketree_exclusion_list", "[]"},
    {"alarm_str", "OFF"}, {"backup_str", "00:00:00"}, {"chime_str", "HOURLY"}, {"auto_execute_str", "OFF"},
    {"chime_notes_str", "E5 E5 C5 C5 D5 D5 G4 G4 G4 G4 D5 D5 E5 E5 C5 C5"},
    {"special_msg_file_name", "C:\\IBMLAN.INI"}, {"special_msg_search_str", "TALBEX"},
    {"special_msg_str", "WELCOME TO THE NEW FOLDRIX!!"},
    {"mini_help_str", " F1=Help  ?=Commands  L=List  F3=Exit "},
    {"dates_list_title1", "                     IMPORTANT DATES LIST: "},
    {"dates_list_title2", "      DATE     TIME     MESSAGE"},
    {"dates_list_title3", "      " LINE72},
    {"dates_list_trailer", "'ESC/F3'=Exit 'DEL'=Delete Item 'INS'=Insert Item 'ENTER'=EDIT Item"},
    {"special_list_title1", "                             CHECK PRINT LIST: "},
    {"special_list_title2", "  DATE          SUBJECT                                           AMOUNT"},
    {"special_list_title3", LINE72},
    {"special_list_trailer", "  ESC/F3=Exit   DEL=Delete Item   INS=Insert Item   ENTER=EDIT Item"},
    {"files_list_trailer", "'ESC/F3'=Exit 'SPACEBAR'=Mark/UnMark"},
    {"todo_list_title", " PERSONAL TO-DO List Popup (+=backup ~=tag)"},
    {"todo_list_trailer", "'ESC/F3'=Exit 'B'=Bkup INS=Ins R/D=Rename/Del"},
    {"generic_list_trailer", "'ESC/F3'=Exit 'B'=Bkup INS=Ins R/D=Rename/Del"},
    {"generic_list_title", " WORK TO-DO List Popup (+=backup ~=tag)"},
    {"queue_list_title", "         BUFFER WINDOW LIST:"},
    {"queue_list_trailer", "'ENTER'=Select 'DEL'=Delete 'ESC/F3'=Return & Edit"},
    {"format_dheader1", "%DEFAULT%"}, {"format_dheader2", "%UNDERLINE%"}, {"format_dheader3", " "},
    {"format_dtrailer1", ""}, {"format_dtrailer2", ""}, {"format_dtrailer3", ""}, {"format_header1", ""},
    {"format_header2", "%DATE%             Filename: %FILENAME%                           Page %PAGE%"},
    {"format_header3", LINE72}, {"format_header4", ""}, {"format_header5", ""}, {"format_header6", ""},
    {"format_trailer1", ""}, {"format_trailer2", ""}, {"format_trailer3", ""}, {"format_trailer4", ""},
    {"format_trailer5", ""}, {"format_trailer6", ""}, {"format_page_number", "1"}, {"format_dpage_size", "60"},
    {"format_page_size1", "80"}, {"format_page_size2", "60"}, {"format_left_margin", "3"},
    {"format_special_char1", "\x1b&k2S\x1b(10U\x1b&l8D"}, {"format_special_char2", "\x0f"},
    {"format_special_land1", "\x1b&l1O\x1b(10U"}, {"format_special_land2", "\x0f"},
    {"format_special_clear1", "\x1b&l0O\x1b(s10H\x1b(10U\x1b&l6D"}, {"format_special_clear2", "\x12"},
    {"format_special_reset1", "\x1b" "E\x1b(10U"}, {"format_special_reset2", "\x12"},
    {"format_special_border1", "\x1b(10U"}, {"format_special_border2", ""},
    {"printer_port", "LPT1"},
    {"printer_string1", "HP LASER PC CHARACTER SET"}, {"printer_port1", "\x1b(10U"},
    {"printer_string2", "HP LASER COMPRESSED MODE"}, {"printer_port2", "\x1b&k2S"},
    {"printer_string3", "HP LASER LANDSCAPE MODE"}, {"printer_port3", "\x1b&l1O"},
    {"printer_string4", "HP LASER PORTRAIT MODE"}, {"printer_port4", "\x1b&l0O"},
    {"printer_string5", "HP LASER RESET PRINTER"}, {"printer_port5", "\x1b" "E"},
    {"printer_string6", "PROPRINTER COMPRESSED MODE"}, {"printer_port6", "\x0f"},
    {"printer_string7", "PROPRINTER RESET PRINTER"}, {"printer_port7", "\x12"},
    {"printer_string8", "DUMMY3"}, {"printer_port8", ""},
    {"printer_string9", "DUMMY4"}, {"printer_port9", ""},
    {"printer_string10", "DUMMY5"}, {"printer_port10", ""},
};
// Some rows above depend on each other. system_drives_list (C: and D:) and net_drives_list (E: to
// Z:) together make up legal_drives_list, while A: and B: stand only in the floppy list. Drive
// lists are bare items with commas; exclusion lists put each item in brackets, and "[]" names
// none. Each printer_stringN is the label for the control bytes in printer_portN. The
// format_special texts ending in 1 combine the HP sequences, so format_special_land1 is
// printer_port3 followed by printer_port1; those ending in 2 use the Proprinter bytes, \x0f for
// compressed and \x12 for reset.
const int builtin_text_default_count = sizeof builtin_text_defaults / sizeof builtin_text_defaults[0];

// The position of a row is its colour field number, and its setting id is 118 plus that, so
// WINDOW1_BORDER at 85 is setting 203. Inserting or moving a row therefore renumbers the fields
// after it. The last 24 rows are three window sets of eight in the same order: set n starts at 76
// + 8 * n, and list_round_counter modulo 3 picks the set. With these values the sets differ only
// in the border, 4, 1 and 3. The first number is 0 for RESET_ALL_TO_DEFAULT and the background
// rows and 15 elsewhere; the second stays within 0 to 15.
const ColorDefault builtin_color_table[100] = {
    {"RESET_ALL_TO_DEFAULT", 0, 0},  // 0
    {"ALL_BACKGROUND", 0, 0},  // 1
    {"ALL_TREE_BACKGROUND", 0, 0},  // 2
    {"BINARY", 15, 14},  // 3
    {"BINARY_MARKED", 15, 13},  // 4
    {"BLANKER_BACK", 0, 0},  // 5
    {"BLANKER_FORE", 15, 14},  // 6
    {"CLOCK_BACK", 0, 4},  // 7
    {"CLOCK_FORE", 15, 14},  // 8
    {"COLUMN_HEADERS", 15, 14},  // 9
    {"DIRECTORY", 15, 14},  // 10
    {"EDIT_FIELD_BACK", 0, 4},  // 11
    {"EDIT_FIELD_FORE", 15, 14},  // 12
    {"ENTRY_BACK", 0, 4},  // 13
    {"ENTRY_FORE", 15, 14},  // 14
    {"ERROR_BACK", 0, 0},  // 15
    {"ERROR_FORE", 15, 14},  // 16
    {"FILESPEC_DISPLAY", 15, 14},  // 17
    {"HEADER_BACK", 0, 4},  // 18
    {"HEADER_FORE", 15, 7},  // 19
    {"HILITE", 15, 1},  // 20
    {"LIST_SCREEN_BACK", 0, 0},  // 21
    {"LIST_SCREEN_FORE", 15, 15},  // 22
    {"MESSAGE_BACK", 0, 1},  // 23
    {"MESSAGE_BORDER", 15, 14},  // 24
    {"MESSAGE_FORE", 15, 14},  // 25
    {"MESSAGE_TITLE", 15, 15},  // 26
    {"MESSAGE_TRAILER", 15, 3},  // 27
    {"MF_FILES", 15, 3},  // 28
    {"MF_MARKED", 15, 10},  // 29
    {"MF_MODE_FILES", 15, 14},  // 30
    {"MSG_BACK", 0, 0},  // 31
    {"MSG_FORE", 15, 14},  // 32
    {"N_FILES", 15, 11},  // 33
    {"N_MARKED", 15, 11},  // 34
    {"PC_FILES", 15, 11},  // 35
    {"PC_MARKED", 15, 10},  // 36
    {"PC_MODE_FILES", 15, 10},  // 37
    {"PROMPT_BACK", 0, 6},  // 38
    {"PROMPT_FORE", 15, 15},  // 39
    {"SIZE_MARKED", 15, 14},  // 40
    {"TRAILER_BACK", 0, 4},  // 41
    {"TRAILER_FORE", 15, 7},  // 42
    {"TREE_AVAILDISKS", 15, 0},  // 43
    {"TREE_AVAILNO", 15, 4},  // 44
    {"TREE_AVAILYES", 15, 9},  // 45
    {"TREE_BACK", 0, 11},  // 46
    {"TREE_BOX_BACK", 0, 4},  // 47
    {"TREE_BOX_CMDS", 15, 14},  // 48
    {"TREE_BOX_FORE", 15, 15},  // 49
    {"TREE_BOX_HILITE", 15, 15},  // 50
    {"TREE_BOX_STATS", 15, 14},  // 51
    {"TREE_BOX_TEXT", 15, 11},  // 52
    {"TREE_CLOCK_BACK", 0, 4},  // 53
    {"TREE_CLOCK_FORE", 15, 11},  // 54
    {"TREE_EDIT_BORDER_FORE", 15, 1},  // 55
    {"TREE_FORE", 15, 12},  // 56
    {"TREE_HILITE", 15, 14},  // 57
    {"TREE_PULLDOWN_BACK", 0, 9},  // 58
    {"TREE_PULLDOWN_FORE", 15, 15},  // 59
    {"TREE_NAME_BACK", 0, 11},  // 60
    {"TREE_NAME_FORE", 15, 0},  // 61
    {"TREE_NETSIZE", 15, 14},  // 62
    {"TREE_STATS_BACK", 0, 11},  // 63
    {"TREE_STATS_FORE", 15, 12},  // 64
    {"TREE_STATS_KEYBACK", 0, 11},  // 65
    {"TREE_STATS_KEYDEF", 15, 1},  // 66
    {"TREE_STATS_KEYFORE", 15, 5},  // 67
    {"TREE_THERMOM_BACK", 0, 15},  // 68
    {"TREE_THERMOM_FORE", 15, 4},  // 69
    {"TREE_THERMOM_MERC", 15, 4},  // 70
    {"TREE_TITLE", 15, 4},  // 71
    {"TREE_TOTALSIZE", 15, 14},  // 72
    {"TREE_VIEWBOX_B_FORE", 15, 5},  // 73
    {"TREE_VIEWBOX_BACK", 0, 9},  // 74
    {"TREE_VIEWBOX_FORE", 15, 15},  // 75
    {"WINDOW_BACK", 0, 15},  // 76
    {"WINDOW_BORDER", 15, 4},  // 77
    {"WINDOW_FORE", 15, 9},  // 78
    {"WINDOW_FORE_T", 15, 8},  // 79
    {"WINDOW_FORE_TR", 15, 3},  // 80
    {"WINDOW_HILITE", 15, 10},  // 81
    {"WINDOW_MARKED_BACK", 0, 15},  // 82
    {"WINDOW_MARKED_FORE", 15, 12},  // 83
    {"WINDOW1_BACK", 0, 15},  // 84
    {"WINDOW1_BORDER", 15, 1},  // 85
    {"WINDOW1_FORE", 15, 9},  // 86
    {"WINDOW1_FORE_T", 15, 8},  // 87
    {"WINDOW1_FORE_TR", 15, 3},  // 88
    {"WINDOW1_HILITE", 15, 10},  // 89
    {"WINDOW1_MARKED_BACK", 0, 15},  // 90
    {"WINDOW1_MARKED_FORE", 15, 12},  // 91
    {"WINDOW2_BACK", 0, 15},  // 92
    {"WINDOW2_BORDER", 15, 3},  // 93
    {"WINDOW2_FORE", 15, 9},  // 94
    {"WINDOW2_FORE_T", 15, 8},  // 95
    {"WINDOW2_FORE_TR", 15, 3},  // 96
    {"WINDOW2_HILITE", 15, 10},  // 97
    {"WINDOW2_MARKED_BACK", 0, 15},  // 98
    {"WINDOW2_MARKED_FORE", 15, 12},  // 99
};

// Text for display only: the keys themselves are bound through key_table, which belongs to the
// loaded profile, so editing a line here changes no binding and a changed binding does not update
// the line. The strings fill all 48 places and no null pointer ends them, so a reader must stop by
// count. Adding a line means raising the size here and in any declaration that repeats it; a
// removed line would leave a null pointer at the end.
const char* const builtin_help_lines[48] = {
    "****** DEFAULT KEY DEFINITIONS HELP POPUP ********",
    " ",
    "    USE \"CURSOR KEYS\" to MOVE UP/DOWN/LEFT/RIGHT",
    "      ? = POPUP LIST OF ALL AVAILABLE COMMANDS ",
    "     F4 = OS/2 COMMAND PROMPT ",
    "  ------------------------------------------------",
    "      F = CHANGE FILESPEC  A_S = CHANGE SORT ORDER",
    "      / = FIND             C_F = REPEAT FIND",
    "    TAB = TAG a file     C_TAB = BACKUP a file",
    "  ------------------------------------------------",
    "      L = LIST FILES FOR CURRENT DIRECTORY",
    "      E = EDIT CURRENT FILE WITH PRIMARY EDITOR (EPM)",
    "      T = EDIT CURRENT FILE WITH QUICK EDITOR (IBM TINY)",
    "      D = DELETE CURRENT FILE  P = PRINT CURRENT FILE",
    "      C = COPY CURRENT FILE    R = RENAME CURRENT FILE",
    "      M = MOVE CURRENT FILE",
    "  ------------------------------------------------",
    "    A_E = EDIT MARKED FILES WITH PRIMARY EDITOR (EPM)",
    "    A_T = EDIT MARKED FILES WITH QUICK EDITOR (IBM TINY)",
    "    A_D = DELETE MARKED FILES  A_A = MARK/UNMARK ALL FILES",
    "    A_G = GREP MARKED FILES",
    "    A_P = PRINT MARKED FILES   A_Q = TAG/UNTAG ALL FILES",
    "    A_R = RENAME MARKED FILES",
    "  ------------------------------",
    "    C_G = GENERIC LIST POPUP  C_T = TODO LIST POPUP",
    "    C_T = TASK MANAGER POPUP  C_W = SPECIAL WINDOW OPTIONS",
    "    C_I = GET INFORMATION FOR FILES OR TREES",
    "  ------------------------------",
    "    A_S = SORT if no marked files, ELSE SEND_MRK",
    "      S = SEND file (MF MODE) SECURE file (PC MODE)",
    "    A_G = Scan Dirs for STRING specification {GREP}",
    "    A_X = Scan Dirs for FILE Specification",
    "    A_Y = CHANGE DATE ON ALL MARKED FILES",
    "    A_H = SWITCH TO HOST SESSION",
    "   A_F4 = SWITCH TO DOS SESSION  C_F4 = NEW SESSION OS/2",
    "    A_Y = CHANGE DATE ON ALL MARKED FILES",
    "  ------------------------------",
    "    INS = CREATE and INSERT a NEW DIRECTORY.",
    "  C_INS = INSERT ROOT DIRECTORIES IN TO THE TREE.",
    "    DEL = DELETE and REMOVE a DIRECTORY.",
    "  C_DEL = REMOVE ROOT DIRECTORIES FROM TREE.",
    "      P = REMOVE TREE STRUCTURE SUBDIRECTORY {PURGE}",
    "  ------------------------------",
    "    F10 = REFRESH FROM SAVED OLD TREE",
    "    F11 = REFRESH TREE (HARDDISKS only)",
    "    F12 = REFRESH TREE (HARDDISKS only & A)",
    "  C_F12 = REFRESH TREE (CURRENT DISK only)",
    "  A_F12 = REFRESH TREE (HARDDISKS but NO LAN DISKS)",
};

const char* const builtin_work_todo[4] = {
    "BUSINESS EXPENSES,    #GEN.EXP", "BUSINESS SCHEDULE,    #GEN.SCH", "BUSINESS TELEPHONE,   #GEN.TEL",
    "PERSONAL TELEPHONE,   #TODO.TEL"};
// Same row form as the work list, but the titles are longer and the file names start at column 27.
// The names carry no directory, so the code that opens them has to supply one.
const char* const builtin_personal_todo[6] = {
    "PERSONAL TODO LIST,        #TODO.LST", "PERSONAL SCHEDULE,         #TODO.SCH",
    "PERSONAL TELEPHONE BOOK,   #TODO.TEL", "PERSONAL MATTERS,          #TODO.PER",
    "AUTOMOBILE RECORDS,        #TODO.AUT", "PERSONAL FINANCES,         #TODO.FIN"};
// Same row form again, with a program to start in place of a data file and the names lined up at
// column 15. Three rows name command scripts and the last an executable, so whatever starts them
// must handle both kinds.
const char* const builtin_program_starter[4] = {"LOTUS 123,     123.cmd", "WORD PERFECT,  WP.cmd",
                                                "DBASE IV,      dbase.cmd", "FREEMEM,       freemem.exe"};
