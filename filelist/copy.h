#pragma once
// Copy, special copy and secure overwrite: the one file copier of the
// program and the per-item COPY, MOVE and SPECIAL COPY of the file
// functions.
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/files.h"

// Set while copy_files runs.
extern std::atomic<int16_t> copy_running;
// 1 after SPECIAL COPY copied a file; cleared at the first item of a run.
extern int16_t special_copy_done;

// Copies source to destination (drive paths): the data goes to a temporary
// file beside the destination, which gets the source's times, mode and
// attributes and replaces the destination only when complete. An empty
// destination overwrites the source in place num_secure_writes times.
// 0 done; -1 failed; 27 stopped; -10 the destination floppy is full; an
// error class of test_os2_open_error; with interactive 0 nothing is shown.
int copy_files(const std::string& source, const std::string& destination, int interactive);
// copy_files with the full-floppy retry and the read-only retry.
int copy_proc(int function_number, const std::string& source, const std::string& destination);
// The read-only retry of a failed operation: the question, the attributes
// cleared, the operation again. Answers the new result.
int check_if_readonly_prob(int result, int function_number, int item, const std::string& function_name,
                           const std::string& source, const std::string& destination);
// Explains a failed open of name: -1, 0 (logged), 27, or the error class.
int test_os2_open_error(int code, const std::string& name);
// 1 when SPECIAL COPY skips source (the destination is as new), 0 copy.
int VXCompareFiles(const std::string& source, const std::string& destination);
// The special-copy test and confirmation: nonzero skips the item.
int vx_compare_copy_proc(int function_number, int item, const std::string& confirm_verb, const std::string& source,
                         const std::string& destination);
// The MOVE-by-rename and secure-delete questions: 0, or 27.
int test_move_rename(int function_number, const std::string& destination, int16_t& move_by_rename,
                     int16_t& secure_answer);
// One item of COPY, MOVE or SPECIAL COPY: 0 done, 1 skipped, 27 stop, or a
// failure.
int tdo_copy(int item, const std::string& destination, const std::string& confirm_verb, int first_item_flag,
             int move, int16_t move_by_rename, int function_number, int window_type);
// 0 when name exists (st filled when given); -1 or 27 after the message.
int check_stat_source(const std::string& name, platform::FileStatus* st);
// 0 when name can be read (with search_flag it is looked up along DPATH
// first and replaced by the full path), 1 not.
int check_file_exist(std::string& name, int search_flag);
// 0 when the destination's directory exists; otherwise the message and 27
// (0 when the message went to the error log).
int check_path(const std::string& destination);
// True when source and destination are one file (the same device and
// inode: another spelling, a second drive letter, a hard link).
bool same_file_paths(const std::string& source, const std::string& destination);
// A typed path with each component that is missing as typed but matches
// exactly one name without regard to case replaced by that name (while
// upcase turns what the user types to upper case).
std::string typed_path_case(const std::string& path);
// The refusal of one file as source and destination.
inline constexpr const char* same_paths_text = "SEVERE ERROR: SOURCE and DESTINATION PATHS are the SAME!!";
