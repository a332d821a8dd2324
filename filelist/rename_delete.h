#pragma once
// Delete, rename, touch and attributes: the per-item routines of DELETE,
// SECURE, RENAME and GLOBAL RENAME, SET DATE AND TIME and TOUCH, and the
// attribute switches.
#include <string>

// One item of DELETE (delete_flag 1) or SECURE (secure 1, delete_flag 0):
// 0 done; 2 the file was already gone; 1 or -1 failed; 27 stop.
int delete_proc(int function_number, int item, const std::string& confirm_verb, int secure, int delete_flag,
                int window_type, int single_question);
// Deletes path: 0, or a result code with the message in message.
int do_delete(const std::string& path, std::string& message);
// Marks the entry gone ("*DELETED", "*SDELETED", "*REMOVED").
void delete_update(int function_number, int item, int secure);
// Renames item (pattern_flag 1: GLOBAL RENAME with pattern): 0, 27, or -1
// after the failure message.
int re_name(int item, int pattern_flag, const std::string& confirm_verb, const std::string& pattern);
// Performs the rename of item from old_name to new_name: 0, -1 (text in
// error_text), -5 the same name, or the missing-program answer.
int re_name_proc(int zero, int item, const std::string& old_name, const std::string& new_name,
                 std::string& error_text);
// The rename error text of error number.
void re_name_error(int error_number, std::string& text);
// Appends old_name fitted to pattern ('*' the rest, '?' the character at
// the same place) to result.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern);

// One item of SET DATE AND TIME or TOUCH.
int do_touch(int function_number, int item, const std::string& confirm_verb, int window_type);
// Sets path's last write from entry_text (now for an empty text): 0 or a
// failure.
int touch_files(const std::string& path, int item);
// Parses a date text into its fields (999 keeps the file's value): 0, or 1
// for a bad text. year is two digits (00-79: 2000-2079).
int convert_date(const std::string& text, int& month, int& day, int& year, int& hour, int& minute, int& second);
// One item of an attribute switch.
int do_attributes(int item, const std::string& confirm_verb, int function_number, int zero);
// Toggles the attribute of function_number on path (asked for with ask 1):
// 0, an OS/2 code or -1.
int get_pc_file_proc(int function_number, int ask, const std::string& path);
// The item's name at the status place of the progress box.
void display_filename(int item);
// SET DATE AND TIME's answer (empty for TOUCH); the attribute prompt's too.
extern std::string entry_text;
