#pragma once
// The file-list model and loader. The entries themselves, the list
// filespecs and the columns of a row are in state/list_state.h, where the
// layers below the lists read them.
//
// The list kind is no argument: the loader reads it from the mode bits
// (host_mode, the four multi-directory list kinds, show_all_mode).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "state/list_state.h"

// True while the list is one over many directories: the TAG, a BACKUP or
// the SHOW ALL list.
bool multi_directory_list();

// The loader's working counters: the entries the list has room for, and
// the entries a multi-directory load added (during a SHOW ALL collection
// the files found so far; it keeps its value afterwards).
extern int32_t file_list_allocated;
extern int32_t list_added_count;

// Loads the list of the current directory (or the list kind's queue, or
// the host list file): 0 loaded (and sorted with sort), -2 empty or
// unreadable, -3 cancelled. interactive shows the messages; reset starts
// a new list (else it appends); forget_position forgets the remembered
// list item; view_type sets the columns of the rows; walk_position takes
// the item directory from the SHOW ALL walk position (the tree's shadow
// position) instead of the tree cursor.
int get_files_list(int sort, int interactive, int reset, int forget_position, int view_type, int walk_position);
// The load itself: the number of entries; -1 the directory search failed;
// -2 no memory (after the message); -3 cancelled; -5 the list is full (its
// entries stay).
int pc_load(int reset, int interactive, int walk_position);
// Frees every entry and the list; the window's count is not touched.
void clear_memory();
// Frees the texts of entry n (its location only with the flag).
void clear_memory_item(int n, int with_location);
// Fills entry n from one search record; 0, or -1 when no entry is made
// ("." makes none).
int set_pc_structure(const platform::FileFindBuf& record, int n);
// Reads one normal file into entry n again: 0, or the search's error.
int set_edit_item(const std::string& path, int n);
// The size of one file (0 when it cannot be found).
double get_special_edit_file_size(const std::string& path);

// The filespec grammar: the name patterns in order, the exclusions ({...})
// and the date filters ([...]) of one filespec text. Host list patterns are
// "name type mode" with blanks inside.
struct FilespecParts {
  std::vector<std::string> patterns;
  std::vector<std::string> exclusions;
  std::vector<std::string> date_filters;
};
FilespecParts parse_filespec(const std::string& text, bool host);

// The date filter: 0 when the subject (a file name; in the host list a
// line of the host list file) was written after the filter's moment
// ("mm/dd/yy [hh:mm:ss]", two-digit years 00-79 meaning 2000-2079), 1 when
// not, when the file cannot be found or the filter is malformed.
int test_file_timestamp(const std::string& subject, const std::string& filter);
// n when the pattern matches subject (entry n's name with a null subject),
// else -1: exact mode or substring mode; split_at_dot splits the pattern
// into name and extension at its first '.'. In the host list subject and
// pattern are "name type mode".
int find_name_pos(const std::string& pattern, int n, int split_at_dot, int exact, const std::string* subject);
// 0 when subject matches the wildcard pattern (or, without exact, a part of
// it does), else -1; case is ignored.
int find_match(const std::string& subject, const std::string& pattern, int exact);

// The list-too-large message (null head or tail: the standard text); waits
// for a key. 27 when left with Escape, else result.
int array_size_error_proc(const char* head, const char* tail, int result);
// Removes the duplicates of a sorted list: entries whose names,
// extensions and directories are equal byte for byte.
void do_eliminate_dups();
// The start directory and the list filespecs enter their histories.
void store_current_dir_filespec();
// The PC list filespec and the four others that start as it; the host list
// filespec from the command line's host name parts.
void set_list_filespecs(const std::string& filespec);
