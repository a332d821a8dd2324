/*
 * Turns the settings into the numbered option lines, in one form for the popup and another for the
 * profile. Three tables in a fixed order (flags, single options, entry lists) decide which setting
 * a line shows, and option_pointer_table gives the way back from line to setting. Numeric settings
 * have a separate option text beside their value; set_options_special refreshes these texts and
 * has to run before lines are built from them. set_up_option_popup_rows does this in the right
 * order and publishes the lines through option_popup_lines until free_option_popup_rows withdraws
 * them.
 */
#include "language/option_list.h"

#include <crypt.h>

#include <cstdio>
#include <cstring>

#include "core/clock_thread.h"
#include "include/key_codes.h"
#include "include/setting_ids.h"
#include "platform/name_case.h"
#include "platform/text_width.h"
#include "state/setting_access.h"
#include "state/setting_defaults.h"
#include "state/trace.h"

namespace {

namespace sid = setting_id;

// How a line of 59..245 shows its value.
enum class Value : uint8_t {
  text,       // a string setting, in double quotes
  number,     // a numeric setting as its decimal text
  character,  // a character setting in single quotes
  protocol,   // the transfer program's vocabulary name
  clock,      // the list-screen clock command
  tree_clock, // the tree-screen clock command
  key_word,   // a key setting as the word of its built-in value
};

// One line of the range. Its place in text_options is its line number, so an entry put in the
// middle moves the later ones, and the literals in language/option_editor.cpp must move with them.
struct TextOption {
  const char* name;
  // For the two clock lines this is clock_option_text or tree_clock_option_text, which name a text
  // kept in this file and not a setting.
  int16_t id;
  Value value;
  // The name is filled with blanks to this width before "= "; a longer name would be kept whole
  // and push the value right.
  int width;  // the name field
};

// The word n serves both as the shown name and as the setting id, so the two cannot differ.
// Entries whose name and id are spelled differently, or whose kind has no macro, are written out.
#define TX(n, w) {#n, sid::n, Value::text, w}
#define NU(n, w) {#n, sid::n, Value::number, w}
#define CH(n, w) {#n, sid::n, Value::character, w}
#define KW(n, w) {#n, sid::n, Value::key_word, w}

// Lines 59..245, in order.
constexpr TextOption text_options[] = {
    TX(auto_e_editor_name, 23), TX(dates_popup_file_name, 23), TX(special_pgm_file_name, 23),
    TX(special_popup_file_name, 23), TX(auto_execute_file_name, 23), TX(auto_execute_file_name_out, 27),
    TX(host_session_file_name_out, 27),
    // 66
    TX(dates_list_title1, 23), TX(dates_list_title2, 23), TX(dates_list_title3, 23), TX(dates_list_trailer, 23),
    TX(special_list_title1, 23), TX(special_list_title2, 23), TX(special_list_title3, 23),
    TX(special_list_trailer, 23), TX(files_list_trailer, 23), TX(todo_list_title, 23), TX(todo_list_trailer, 23),
    TX(todo_file_directory, 23), TX(generic_list_title, 23), TX(generic_list_trailer, 23),
    TX(generic_file_directory, 23), TX(grep_file_directory, 23), TX(queue_list_title, 23),
    TX(queue_list_trailer, 23),
    // 84
    TX(format_page_size1, 19), TX(format_page_size2, 19), TX(format_page_number, 19), TX(format_left_margin, 19),
    TX(format_dpage_size, 19), CH(format_dualpage_center_char, 28),
    // 90
    TX(format_dheader1, 19), TX(format_dheader2, 19), TX(format_dheader3, 19), TX(format_dtrailer1, 19),
    TX(format_dtrailer2, 19), TX(format_dtrailer3, 19),
    // 96
    TX(format_header1, 16), TX(format_header2, 16), TX(format_header3, 16), TX(format_header4, 16),
    TX(format_header5, 16), TX(format_header6, 16), TX(format_trailer1, 16), TX(format_trailer2, 16),
    TX(format_trailer3, 16), TX(format_trailer4, 16), TX(format_trailer5, 16), TX(format_trailer6, 16),
    // 108
    TX(format_special_char1, 23), TX(format_special_char2, 23), TX(format_special_land1, 23),
    TX(format_special_land2, 23), TX(format_special_clear1, 23), TX(format_special_clear2, 23),
    TX(format_special_reset1, 23), TX(format_special_reset2, 23), TX(format_special_border1, 23),
    TX(format_special_border2, 23),
    // 118
    TX(printer_port, 16), TX(printer_string1, 16), TX(printer_code1, 16), TX(printer_string2, 16),
    TX(printer_code2, 16), TX(printer_string3, 16), TX(printer_code3, 16), TX(printer_string4, 16),
    TX(printer_code4, 16), TX(printer_string5, 16), TX(printer_code5, 16), TX(printer_string6, 16),
    TX(printer_code6, 16), TX(printer_string7, 16), TX(printer_code7, 16), TX(printer_string8, 16),
    TX(printer_code8, 16), TX(printer_string9, 16), TX(printer_code9, 16), TX(printer_string10, 16),
    TX(printer_code10, 16),
    // 139
    TX(legal_drives_list, 22), TX(system_drives_list, 22), TX(net_drives_list, 22), TX(grep_exclusion_list, 22),
    TX(auto_e_exclusion_list, 22), TX(setup_directory, 22), TX(tree_lst_file_name, 22),
    TX(tree_lst_file_oldname, 22), TX(lst_file_name, 22), TX(prm_file_name, 22), TX(def_file_name, 22),
    TX(pro_file_name, 22), TX(pager_file_name, 22), TX(grep_editor_file_name, 22), TX(zip_pgm_name, 22),
    TX(un_zip_pgm_name, 22), TX(torvane_file_name, 22), TX(pro_exe_file_name, 22), TX(special_file_name, 22),
    TX(help_file_name, 22), TX(editor_file_name, 22), TX(tiny_editor_file_name, 22), TX(temp_disk, 22),
    TX(commun_cmd_prog, 22), TX(commun_cmd_clear, 22), TX(commun_cmd_enter, 22),
    // 165
    {"commun_protocol", sid::commun_protocol, Value::protocol, 22},
    // 166
    NU(n_queue, 28), NU(num_files_sort_search_msg, 28), CH(stat_separator, 28), CH(todo_separator, 28),
    CH(thermom_character, 28), CH(mark_character, 28), CH(hpfs_character, 28), NU(num_secure_writes, 28),
    NU(show_file_number_lines, 28), NU(dates_popup_warning_time, 28), NU(blanker_securewait_time, 28),
    NU(blanker_interval, 28),
    // 178
    {"clock", clock_option_text, Value::clock, 0}, {"tree_clock", tree_clock_option_text, Value::tree_clock, 0},
    // 180
    TX(main_frame_name, 20), TX(format_c_filename, 20), TX(backup_destination, 20), TX(todo_backup_dest, 20),
    TX(generic_backup_dest, 20),
    // 185
    TX(auto_task_exclusion_list, 28), TX(showall_disk_exclusion_list, 28), TX(maketree_exclusion_list, 28),
    NU(max_maketree_line_width, 28), NU(max_maketree_num_lines, 28),
    // 190
    TX(mini_help_str, 20), TX(alarm_str, 20), TX(backup_str, 20), TX(chime_str, 20), TX(auto_execute_str, 20),
    TX(chime_notes_str, 20),
    // 196
    CH(window_border_horizontal_t, 27), CH(window_border_horizontal_b, 27), CH(window_border_vertical, 27),
    CH(window_border_top_left, 27), CH(window_border_top_right, 27), CH(window_border_bot_left, 27),
    CH(window_border_bot_right, 27),
    // 203
    TX(trailer0, 13), TX(trailer1, 13), TX(trailer2, 13), TX(pulldown0, 13), TX(pulldown1, 13), TX(pulldown2, 13),
    TX(pulldown3, 13), TX(pulldown4, 13), TX(password, 13), NU(mouse_delay, 13), NU(thread_sleep, 13),
    // 214
    TX(send_cmd_prog, 20), TX(host_session_name, 20), TX(host_session_delete, 20), TX(host_session_rename, 20),
    TX(host_session_list, 20), TX(floppy_drives_list, 20),
    // 220
    KW(custom_user_a, 15), KW(custom_user_b, 15), KW(mouse_key1_ch, 15), TX(mouse_key1_str, 15),
    KW(mouse_key2_ch, 15), TX(mouse_key2_str, 15), KW(mouse_key3_ch, 15), TX(mouse_key3_str, 15),
    KW(mouse_key4_ch, 15), TX(mouse_key4_str, 15), KW(mouse_key5_ch, 15), TX(mouse_key5_str, 15),
    KW(mouse_key6_ch, 15), TX(mouse_key6_str, 15), KW(mouse_key7_ch, 15), TX(mouse_key7_str, 15),
    KW(mouse_key8_ch, 15), TX(mouse_key8_str, 15),
    // 238: the double-click settings are written with an upper-case D.
    KW(mouse_tree_button1, 20), {"mouse_tree_buttonD1", sid::mouse_tree_buttond1, Value::key_word, 20},
    KW(mouse_tree_button2, 20), {"mouse_tree_buttonD2", sid::mouse_tree_buttond2, Value::key_word, 20},
    KW(mouse_list_button1, 20), {"mouse_list_buttonD1", sid::mouse_list_buttond1, Value::key_word, 20},
    KW(mouse_list_button2, 20), {"mouse_list_buttonD2", sid::mouse_list_buttond2, Value::key_word, 20},
};
#undef TX
#undef NU
#undef CH
#undef KW

// The first line after text_options: 59 plus 187 entries.
constexpr int first_list_line = 246;
// Stops the build when an entry is added or lost without the line numbers being adjusted. It does
// not notice two entries that changed places.
static_assert(first_text_option_line + sizeof text_options / sizeof text_options[0] == first_list_line);

// Lines 246..405: the program starter list, the personal and the work todo
// lists and the help lines.
struct EntryList {
  const char* word;
  // Entry n has the id first_id + n, so the ids of a list must follow one another without a gap.
  int16_t first_id;
  int count;
  // The title part of an entry is filled to this width. The value 37 also tells entry_line to
  // leave out the blank before one-digit numbers.
  int rewrite_width;  // 0: the entries are shown as they are
};
constexpr EntryList entry_lists[] = {
    {"task_req", sid::task_req0, 10, 37},
    {"todo", sid::todo0, 50, 40},
    {"generic", sid::generic0, 50, 40},
    {"help", sid::help0, 50, 0},
};

// The settings whose missing text is shown without a value.
bool shown_without_value(int16_t id) {
  // For these four, a text that was not set shows as a bare "name = ", which keeps it apart from a
  // text set to empty, shown as two quotes.
  return id == sid::todo_file_directory || id == sid::generic_file_directory || id == sid::grep_file_directory ||
         id == sid::setup_directory;
}

// Indexed by the value of commun_protocol, 0 to 5: 3 gives MYTE. The names have underscores for
// blanks, so each is a single word.
const char* const protocol_names[] = {"CP78", "COMMUNICATION_MANAGER", "E78", "MYTE", "ALMCOPY", "SUPER_ALMCOPY"};

// The option texts of the numeric settings by id, and the two clock texts.
std::array<std::string, numeric_setting_table_size> numeric_texts;
// Holds the whole command, such as clock 0 1 37 YES, not just its values.
std::string clock_option_string;
std::string tree_clock_option_string;

// The two clock ids are tested before the range of the numeric table. An id that fits nowhere
// gives nullptr, which option_text answers with an empty text and set_option_text ignores.
std::string* option_text_slot(int16_t id) {
  if (id == clock_option_text) return &clock_option_string;
  if (id == tree_clock_option_text) return &tree_clock_option_string;
  if (id >= 0 && id < numeric_setting_table_size) return &numeric_texts[id];
  return nullptr;
}

// Measures with display_width and not by bytes, so the columns line up on the screen. printer_port
// has 12 characters and gets 4 blanks at width 16; a text already as wide or wider comes back
// unchanged, never cut.
std::string padded(const std::string& text, int width) {
  std::string out = text;
  int w = platform::display_width(text);
  if (w < width) out.append(static_cast<size_t>(width - w), ' ');
  return out;
}

// Printable ASCII except the single quote and the backslash, which cannot stand as they are
// between single quotes. Their callers write those two as numbers, 39 and 92.
bool plain_character(int code) { return code >= 32 && code <= 126 && code != '\'' && code != '\\'; }

// A key setting as a vocabulary word: the key's name, the character in
// single quotes, or the number.
std::string key_word(int code) {
  // The name list is searched first, so a key that has a name gets it even when its code is a
  // printable character. Without a name, code 65 gives 'A' and code 200 gives 200.
  for (const KeyName& k : key_name_list)
    if (k.code == code) return platform::upper(k.name);
  if (plain_character(code)) return std::string("'") + static_cast<char>(code) + "'";
  return std::to_string(code);
}

// A character setting as the profile writes it.
std::string character_word(int code) {
  // A code such as 186 is written as the number 186, so no byte outside ASCII enters the profile
  // through a character setting.
  if (plain_character(code)) return std::string("'") + static_cast<char>(code) + "'";
  return std::to_string(code);
}

// The popup form shows texts as they are and hides the password. The profile form escapes and
// splits long texts, writes the password as password_for_profile returns it, and takes numbers
// from the settings instead of the option texts.
enum class Form { popup, profile };

std::string text_of(int16_t id, bool& has_text) {
  std::string value;
  has_text = get_text_setting(id, value);
  return value;
}

std::string text_value(int16_t id, Form form) {
  bool has_text = false;
  std::string value = text_of(id, has_text);
  if (id == sid::password) {
    // A fixed row of eight asterisks, so the length of the password does not show; an empty one
    // shows as two quotes.
    if (form == Form::popup) return value.empty() ? "\"\"" : "\"********\"";
    return profile_quoted_text(password_for_profile(value));
  }
  return form == Form::popup ? "\"" + value + "\"" : profile_quoted_text(value);
}

std::string text_option_line(const TextOption& o, const std::string& prefix, Form form) {
  // The clock lines are commands, so they get neither a name field nor "= ".
  if (o.value == Value::clock) return prefix + clock_option_string;
  if (o.value == Value::tree_clock) return prefix + tree_clock_option_string;
  std::string head = prefix + padded(o.name, o.width) + "= ";
  // A text option's id belongs to a string setting, so no number is asked for it.
  const int value = o.value == Value::text ? 0 : get_numeric_setting(o.id);
  switch (o.value) {
    case Value::text: {
      bool has_text = false;
      text_of(o.id, has_text);
      if (!has_text && shown_without_value(o.id)) return head;
      return head + text_value(o.id, form);
    }
    case Value::number:
      // The popup shows the option text, which is the answer as it was typed, while the profile
      // gets the number really in force.
      return head + (form == Form::popup ? option_text(o.id) : std::to_string(value));
    case Value::character: {
      if (form == Form::profile) return head + character_word(value);
      std::string t = option_text(o.id);
      // Takes the first byte alone; an empty option text shows as two single quotes with nothing
      // between.
      return head + "'" + t.substr(0, t.empty() ? 0 : 1) + "'";
    }
    case Value::protocol:
      // Outside 0 to 5 there is no name to write, so the profile gets the bare number.
      if (form == Form::profile && (value < 0 || value > 5)) return head + std::to_string(value);
      return head + option_text(o.id);
    case Value::key_word:
      return head + key_word(value);
    default:
      return head;
  }
}

// A program starter or todo entry as title, separator, blanks to `width`,
// a blank and the program.
std::string rewritten_entry(const std::string& entry, int width) {
  // The separator is itself a setting, so entries are split by the character in force at the time
  // of the call.
  const char separator = static_cast<char>(get_numeric_setting(sid::todo_separator) & 0xFF);
  std::string title = entry;
  std::string program;
  // Splits at the last separator, so the title may contain the character too. With '|' as
  // separator and width 40, "Mail| prog" becomes "Mail|" filled to 40 columns, a blank and "prog".
  // A second pass skips the filling blanks and gives the same text, so lines can be rebuilt any
  // number of times. An entry without a separator gets one, with an empty program.
  size_t at = entry.rfind(separator);
  if (at != std::string::npos) {
    title = entry.substr(0, at);
    size_t p = at + 1;
    while (p < entry.size() && entry[p] == ' ') ++p;
    program = entry.substr(p);
  }
  return padded(title + separator, width) + " " + program;
}

std::string entry_line(const EntryList& list, int n, const std::string& prefix, Form form) {
  const int16_t id = static_cast<int16_t>(list.first_id + n);
  std::string value;
  // Empty slots are left empty: rewriting would put a separator in them, and count_filled in
  // language/option_editor.cpp would then count them as used.
  if (get_text_setting(id, value) && !value.empty() && list.rewrite_width > 0) {
    value = rewritten_entry(value, list.rewrite_width);
    // Building the line also changes the setting itself, so the stored entry and the shown one
    // agree.
    set_text_setting(id, value);
  }
  std::string name = std::string(list.word) + std::to_string(n);
  // Entries 0 to 9 get a leading blank to line up with 10 to 49. The task_req list ends at 9 and
  // needs none.
  if (list.rewrite_width != 37 && n < 10) name = " " + name;
  return prefix + name + " = " + (form == Form::popup ? "\"" + value + "\"" : profile_quoted_text(value));
}

// Fills the lines from 59 to the end, in the order that make_pointer_table repeats; change one and
// the other must follow. The flag lines before them belong to set_up_options_array_onoff.
void build_text_lines(OptionLines& lines, const std::string& prefix, int reset_clock, Form form) {
  // The default commands replace both clock texts before the loop copies them into their lines.
  // The row, column and seconds variables are not touched here.
  if (reset_clock) {
    clock_option_string = prefix + "clock 0 1 37 YES";
    tree_clock_option_string = prefix + "tree_clock 0 0 61 YES";
  }
  int line = first_text_option_line;
  for (const TextOption& o : text_options) lines[line++] = text_option_line(o, prefix, form);
  for (const EntryList& list : entry_lists)
    for (int n = 0; n < list.count; ++n) lines[line++] = entry_line(list, n, prefix, form);
}

// Walks the three tables in line order and notes for each line where its text lives. Flags become
// flag_word, string options and list entries text_setting, and the remaining kinds option_text,
// whose new text stays in this file until the option editor carries it into the number.
std::array<OptionPointer, option_line_count> make_pointer_table() {
  std::array<OptionPointer, option_line_count> t{};
  int line = 0;
  for (const OptionFlag& f : option_flag_table) t[line++] = {OptionTarget::flag_word, f.id};
  for (const TextOption& o : text_options)
    t[line++] = {o.value == Value::text ? OptionTarget::text_setting : OptionTarget::option_text, o.id};
  for (const EntryList& list : entry_lists)
    for (int n = 0; n < list.count; ++n)
      t[line++] = {OptionTarget::text_setting, static_cast<int16_t>(list.first_id + n)};
  return t;
}

// Texts longer than this are written in pieces joined by `|`, so that no
// profile line reaches the compiler's line limit.
constexpr size_t profile_text_piece = 800;

}  // namespace

// Takes the id and the shown name from the same word, so they cannot drift apart.
#define FLAG(n) {sid::n, #n}
// The index is the line number, 0 to 58, and switch_flag tests some of these numbers as literals.
// An entry too many fails to compile, but a missing one would leave the last entry zeroed without
// an error.
const OptionFlag option_flag_table[option_flag_count] = {
    FLAG(main_frame_tree_enabled), FLAG(readonly_enabled), FLAG(hidden_enabled), FLAG(system_enabled),
    FLAG(directories_enabled), FLAG(archive_enabled), FLAG(spcopy_after_ts_enabled), FLAG(spcopy_ts_enabled),
    FLAG(spcopy_size_enabled), FLAG(spcopy_exact_enabled), FLAG(secure_delete_enabled), FLAG(command_line_rtn),
    FLAG(move_verification), FLAG(auto_update_tree), FLAG(auto_a_tree), FLAG(last_directory),
    FLAG(auto_directory_list), FLAG(auto_backup_edit_flag), FLAG(auto_backup_clear_flag),
    FLAG(refresh_delete_flag), FLAG(auto_e_flag), FLAG(auto_cursor_flag), FLAG(tree_box), FLAG(tree_stat),
    FLAG(tree_percent), FLAG(mouseasciimode), FLAG(mouseenabled), FLAG(display_tree_structure),
    FLAG(display_tree_roots_only), FLAG(upcase), FLAG(sort_special_list), FLAG(memory_conservative_mode),
    FLAG(free_oper_system_memory), FLAG(return_directory_flag), FLAG(check_floppy_disks_flag),
    FLAG(first_time_in_flag), FLAG(mono_flag), FLAG(grep_case_sensitive_flag), FLAG(custom_group_function_flag),
    FLAG(display_dates_reminder_flag), FLAG(default_mono_colors_flag), FLAG(trace_flag), FLAG(trace_thread_flag),
    FLAG(trace_malloc_only_flag), FLAG(lan_check_flag), FLAG(refresh_dirsizes_flag),
    FLAG(show_file_contents_flag), FLAG(blanker_clock_flag), FLAG(chime_flag), FLAG(auto_execute_flag),
    FLAG(override_readonly_ask_flag), FLAG(confirm_error_msgs_flag), FLAG(tree_compress_flag),
    FLAG(ask_tree_speed_function_flag), FLAG(get_stats_build_flag), FLAG(pulldown_mode1_flag),
    FLAG(pulldown_mode2_flag), FLAG(pulldown_mode3_flag), FLAG(default_help_flag),
};
#undef FLAG

// Stands after option_flag_table, text_options and entry_lists because it is built from them.
const std::array<OptionPointer, option_line_count> option_pointer_table = make_pointer_table();

// Used for the popup's flag lines; the profile lines are built with an indent of 0.
int16_t option_flag_indent = 10;
// Points at the static lines of set_up_option_popup_rows and does not own them. It is null while
// no popup is open, so users must test it first, as setup_help_def does.
OptionLines* option_popup_lines = nullptr;

std::string option_text(int16_t id) {
  std::string* slot = option_text_slot(id);
  return slot ? *slot : std::string();
}

// Changes the shown text alone; the numeric setting keeps its value until someone sets it.
void set_option_text(int16_t id, const std::string& text) {
  if (std::string* slot = option_text_slot(id)) *slot = text;
}

// Takes the option texts afresh from the settings and so overwrites what was typed into them.
// Without this call the popup would show empty or outdated numbers.
void set_options_special() {
  TRACE_FUNC();
  const int protocol = get_numeric_setting(sid::commun_protocol);
  // A value outside 0 to 5 leaves the earlier text in place.
  if (protocol >= 0 && protocol <= 5) numeric_texts[sid::commun_protocol] = protocol_names[protocol];
  // Every option of the number kind has to be in this list, or its popup value stays empty.
  for (int16_t id : {sid::num_secure_writes, sid::show_file_number_lines, sid::blanker_securewait_time,
                     sid::dates_popup_warning_time, sid::blanker_interval, sid::n_queue, sid::num_files_sort_search_msg,
                     sid::max_maketree_line_width, sid::max_maketree_num_lines, sid::mouse_delay, sid::thread_sleep})
    numeric_texts[id] = std::to_string(get_numeric_setting(id));
  // These texts hold the single byte of the code, masked to 0 to 255. Code 0 therefore gives a
  // text of one zero byte, not an empty one.
  for (int16_t id :
       {sid::stat_separator, sid::todo_separator, sid::mark_character, sid::hpfs_character, sid::mouse_list_button1,
        sid::mouse_list_button2, sid::mouse_list_buttond1, sid::mouse_list_buttond2, sid::mouse_tree_button1,
        sid::mouse_tree_button2, sid::mouse_tree_buttond1, sid::mouse_tree_buttond2, sid::custom_user_a,
        sid::custom_user_b, sid::mouse_key1_ch, sid::mouse_key2_ch, sid::mouse_key3_ch, sid::mouse_key4_ch,
        sid::mouse_key5_ch, sid::mouse_key6_ch, sid::mouse_key7_ch, sid::mouse_key8_ch, sid::thermom_character,
        sid::format_dualpage_center_char, sid::window_border_horizontal_t, sid::window_border_horizontal_b,
        sid::window_border_vertical, sid::window_border_top_left, sid::window_border_top_right,
        sid::window_border_bot_left, sid::window_border_bot_right})
    numeric_texts[id] = std::string(1, static_cast<char>(get_numeric_setting(id) & 0xFF));
  // Large enough for either command even with two integers of full length.
  char text[64];
  // " NO" has a leading blank so that both answers take three columns. clock_line_parse splits at
  // blanks and reads it as NO all the same.
  std::snprintf(text, sizeof text, "clock 0 %d %d %s", list_clock_row.load(), list_clock_column.load(),
                list_clock_seconds_shown.load() ? "YES" : " NO");
  clock_option_string = text;
  std::snprintf(text, sizeof text, "tree_clock 0 %d %d %s", tree_clock_row.load(), tree_clock_column.load(),
                tree_clock_seconds_shown.load() ? "YES" : " NO");
  tree_clock_option_string = text;
}

// Rebuilds one flag line, or all of them for all_option_flags. Any other number outside the flag
// lines matches nothing and changes nothing.
void set_up_options_array_onoff(OptionLines& lines, int indent, int line) {
  TRACE_FUNC();
  for (int i = 0; i < option_flag_count; ++i) {
    if (line != all_option_flags && line != i) continue;
    const OptionFlag& f = option_flag_table[i];
    // A negative indent counts as 0, since converted to size_t it would become a huge length. With
    // an indent of 10, the value follows 43 columns: 10 blanks, 30 for the name and 3 for " = ".
    lines[i] = std::string(static_cast<size_t>(indent > 0 ? indent : 0), ' ') + padded(f.name, 30) + " = " +
               (get_numeric_setting(f.id) != 0 ? "YES" : "NO ");
  }
}

// The option texts must be current, see set_options_special. With reset_clock at 0 the two clock
// texts stay as they are.
void set_up_options_array(OptionLines& lines, const std::string& prefix, int reset_clock) {
  TRACE_FUNC();
  build_text_lines(lines, prefix, reset_clock, Form::popup);
}

void setup_help_def(const std::string& prefix) {
  TRACE_FUNC();
  // Without an open popup there are no lines to refresh, and the next one builds its own.
  if (!option_popup_lines) return;
  const EntryList& help = entry_lists[3];
  for (int n = 0; n < help.count; ++n)
    (*option_popup_lines)[first_help_option_line + n] = entry_line(help, n, prefix, Form::popup);
}

// There is nothing to release: the option texts are strings that live as long as the program.
void free_options_special() { TRACE_FUNC(); }
void free_options_special_temp() { TRACE_FUNC(); }

// The clock lines and a transfer program within 0 to 5 still come from the option texts, so
// set_options_special has to run first if these are to match the settings. A nonzero reset_clock
// replaces the clock texts with the defaults.
void set_up_options_profile_lines(OptionLines& lines, int reset_clock) {
  set_up_options_array_onoff(lines, 0, all_option_flags);
  build_text_lines(lines, std::string(), reset_clock, Form::profile);
}

std::string profile_quoted_text(const std::string& text) {
  std::string out;
  // The test for start == 0 lets an empty text through once, so it gives a pair of quotes. 1700
  // bytes make pieces of 800, 800 and 100, while exactly 800 make one.
  for (size_t start = 0; start == 0 || start < text.size(); start += profile_text_piece) {
    // The line break goes into the returned string, so one option line may cover several lines of
    // the profile.
    if (start > 0) out += " |\n                    ";
    out += '"';
    // The text is cut before it is escaped, so a backslash is never parted from the character it
    // protects. A piece full of such characters can grow to 1600 bytes between its quotes.
    for (char c : text.substr(start, profile_text_piece)) {
      if (c == '\\' || c == '"') out += '\\';
      out += c;
    }
    out += '"';
  }
  return out;
}

std::string password_for_profile(const std::string& stored) {
  // A text that already starts with the SHA-512 crypt mark is passed on, so storing the profile
  // again does not hash the hash. An empty password stays empty.
  if (stored.empty() || stored.rfind("$6$", 0) == 0) return stored;
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  // With no random bytes given, the library draws its own, so equal passwords get different salts.
  // On failure the answer is empty, and the plain text is not handed to the profile.
  if (!crypt_gensalt_rn("$6$", 0, nullptr, 0, salt, sizeof salt)) return std::string();
  struct crypt_data data;
  // crypt_r expects its work area cleared before the first use.
  std::memset(&data, 0, sizeof data);
  const char* hash = crypt_r(stored.c_str(), salt, &data);
  // The library may report failure with a text starting with '*' instead of a null pointer, so the
  // first character is tested as well.
  if (!hash || hash[0] != '$') return std::string();
  // The hash lies inside the local data, and the conversion to std::string copies it out before
  // data goes away.
  return hash;
}

// The option texts are refreshed first because set_up_options_array reads them. rows receives
// copies, so a later change made through option_popup_lines does not reach it by itself.
void set_up_option_popup_rows(std::vector<std::string>& rows) {
  // Static, because option_popup_lines goes on pointing at it after the return. There is one such
  // set, so a second call overwrites the lines of the first.
  static OptionLines lines;
  set_options_special();
  set_up_options_array_onoff(lines, option_flag_indent, all_option_flags);
  set_up_options_array(lines, std::string(), 0);
  option_popup_lines = &lines;
  rows.assign(lines.begin(), lines.end());
}

void free_option_popup_rows() {
  free_options_special();
  // From here on the option editor falls back on its own lines. The static lines keep their last
  // content until the next popup rebuilds them.
  option_popup_lines = nullptr;
}
