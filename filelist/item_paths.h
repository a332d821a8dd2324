#pragma once
// Item paths and host names: the texts a file function needs about the
// item it works on, the translation between PC extensions and host file
// types, the common checks before a per-file operation, and the fetch of
// the host file list.
#include <atomic>
#include <cstdint>
#include <string>

struct ExtTranslation;

// While set, item paths are empty (the file functions set it).
extern std::atomic<int16_t> item_path_suppressed;
// The next host list fetch first asks whether the list is to be fetched
// again; the answer to that question (1, 0, 27) or of the session prompt.
extern std::atomic<int16_t> host_refresh_pending;
extern std::atomic<int16_t> host_refresh_answer;

// The directory of item n (negative: none) without a trailing '\': 0, or
// -1 for a gone item of a multi-directory list, which has no directory
// (buffer empty, after the message).
int setup_path(int n, std::string& buffer);
// The full name of item n (its directory first when with_path), in the case
// the file system gives it: every file access uses it; display and prompts
// upper-case a copy. 0, or -1 with an empty buffer when the item has no
// directory (setup_path).
int setup_filename(int n, std::string& buffer, int with_path);
// The item text a prompt offers for command, upper case.
void set_buffer_edit(int command, std::string& buffer, int n, int view_type);
// The same text in the case the file system gives it: what an outside
// program is handed.
void item_edit_name(int command, std::string& buffer, int n, int view_type);
// The PC full name and the host name of item n for a transfer.
void seup_path_proc(int n, std::string& pc_text, std::string& host_text);
// The host name text of item n: "FN FT FM".
void format_mf_item_name(int n, std::string& buffer);
// The checks before a per-file operation on item n: the gone-item check,
// the drive test of path, the prompt text and the confirmation (question
// non-zero asks). 0 go on, else the refusal or the answer; buffer ends
// holding the item's full name.
int general_setup_proc(int command, int n, int32_t question, std::string& buffer, std::string& path, int view_type);
// jump_path and jump_name (state/list_state.h) for entering the directory
// item n of the directory path.
void vx_test_list_dir_proc(int n, const std::string& path);
// The row of the extension translation table for a PC extension (any
// case), or null.
const ExtTranslation* translation_of_extension(const std::string& ext);
// Gives PC entry n its host name parts.
void set_MF_name(int n);
// The binary flag of a host type; its PC extension (at most 3 characters)
// in ext_out.
int set_type(const std::string& type, std::string& ext_out, int n);
// Sets rs to the PC name of a host name and type, rc to the binary flag,
// which it answers.
int convert_mf_to_pc_name(const std::string& text);
// Asks for the host session ("Hx"): 1 done, 27 cancelled.
int get_mainframe_session();
// Fetches and reads the host file list: the loader's result, -3 cancelled.
int list_mf_files(int interactive);
// Appends the filespec comment line to the host list file.
void mf_store_filespec(const std::string& file);
// Copies at most n characters of src into dest, stopping at a blank;
// answers n minus the characters copied minus 1.
int nstrncpy(std::string& dest, const std::string& src, int n);
// The host disk's display text (the tree's host root).
std::string host_disk_display_name();
