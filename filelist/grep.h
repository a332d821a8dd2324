#pragma once
// Grep and replace: the grep request, the pattern compiler and matcher, the
// search of one file with its output FOLDRIX.GRP, the replace of a string
// in the searched files, and the box at the bottom of the screen that shows
// the hits (drawn the same way for the subtree functions' error log).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/screen.h"

// The run's grep string, its compiled form (the byte 0xFF, the elements, a
// NUL byte; it grows as the pattern needs), the case flag (1 case matters),
// the replace flag and the replacement.
extern std::string grep_string;
extern std::string grep_pattern;
extern int16_t grep_case_flag;
extern int16_t grep_replace_flag;
extern std::string grep_replacement;
// The output file's path, and the run's counters.
extern std::string grep_output_path;
extern int32_t grep_files_with_hits;
extern int32_t grep_files_searched;
extern int32_t grep_hit_count;
// A second count shown beside the files searched during GREP ALL (0: none).
extern int32_t grep_display_count;

// The characters that make a grep string a pattern.
inline constexpr const char* grep_special_chars = "[*]\\.^$";
// The output file's name.
inline constexpr const char* grep_output_name = "FOLDRIX.GRP";

// Asks for the grep string, replace mode, the replacement or the case
// question, and compiles the string: 1 ready, 27 cancelled.
int vx_request_grep_proc(int function_number);
// Compiles source into compiled (upper-cased first when case_flag is 0):
// 1, or 27 after the error message.
int VXGrepGetPattern(const std::string& source, std::string& compiled, int case_flag);
// 1 when grep_string holds a special character (also left in rc).
int VXGrepSpecialChars();
// Non-null (where the match begins in line) when line, without its line
// end, matches: grep_string as a substring when it has no special
// character, else the compiled pattern.
const char* VXGrep(const std::string& pattern, std::string_view line, int case_flag);
// The length of the match of the elements at the start of text, or -1.
int RegMatch(std::string_view text, const char* elements);
// The length in bytes of one element.
int SizePat(const char* element);
// 1 when character (-1: the end of the line) matches the element, else 0.
int CharMatch(int character, const char* element);
// Compiles the class that begins at source[at] (just after "[" or "[^")
// into compiled: its count byte and characters. at ends on the closing
// "]". 0, or 1 for a malformed class.
int GetCharClass(const std::string& source, size_t& at, std::string& compiled);

// Opens the output and draws the box: 0, or 27.
int grep_init_proc();
// One item of a GREP file function (state 2: the closing call): 0, 27
// (Escape), 244 (another key), other failures.
int tdo_grep(int item, const char* confirm_verb, int unused1, int unused2, int state, int function_number,
             int window_type);
// Searches one file (and replaces in it in replace mode): 0, 27 or 244.
int grep_files(const std::string& full_path);
// Shows the output (or that nothing matched) and puts the screen back: 0,
// or the message's answer.
int grep_close_proc();
// Closes the output file (a run stopped with Escape, or the end of a run).
void grep_close_output();

// The box at the bottom of the screen: 1 the grep box, 0 the error log's.
void general_box_prep(int grep_box);
// Puts back the screen under that box.
void general_box_restore(int grep_box);
// The box's top row.
int general_box_top();

// What grep reaches above the file lists, set by the frame at start-up: the
// editor run (edit). Until then the output is not opened.
extern int (*edit_hook)(const std::string& file, const std::string& program);
