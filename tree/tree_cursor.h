#pragma once
// The tree cursor: every change of the cursor directory goes through
// tree_move, which also keeps the cursor inside the tree window and the
// current disk column on screen. Around it: placing the cursor on the
// current directory, saved positions, the shadow position that walkers move
// without touching the screen, the directory search over all disks, the
// search and filespec prompts, the remembered list item, and the target
// name of a list item for a typed destination.
#include <atomic>
#include <cstdint>
#include <string>

// The second position, moved by walkers (tree_move with shadow set).
extern std::atomic<int32_t> shadow_disk;
extern std::atomic<int32_t> shadow_dir;
extern std::atomic<int32_t> shadow_v_off;
extern std::atomic<int32_t> shadow_h_off;
extern std::atomic<int32_t> shadow_left_disk;

// The search text of the tree find (set to blanks by the loader).
extern std::string tree_find_text;

// Moves the cursor (direction key 328 up, 336 down, 331 left, 333 right) by
// count lines or disk columns; 32000 moves as far as the tree allows. draw
// updates the screen, highlight removes and repaints the bar, shadow moves
// the shadow position instead with no screen work. 0, or -1 when an Up or
// Down move leaves the line unchanged.
int tree_move(int draw, int highlight, int direction, int count, int shadow);
// On the tree screen: host_mode follows whether the cursor is on the host disk.
void tree_mark_mf_entry();
// Puts the cursor on the entry of the current directory, without drawing.
void set_tree_directory();
// The path of the cursor's entry ("" when there is none).
std::string tree_current_entry_path();

void save_tree_position(int32_t& disk, int32_t& dir, int32_t& v, int32_t& h, int32_t& left);
// The view into the shadow position.
void save_tree_shadow_position();
// Puts the view back and makes the cursor directory current.
void restore_tree_position(int32_t disk, int32_t dir, int32_t v, int32_t h, int32_t left);

// Searches the directories of all disks, exact names first, then parts of
// names; resume 1 goes on from the previous hit. 0 found (the cursor moved),
// -1 not found.
int find_tree_dir(const std::string& name, const std::string& path, int resume, int unused, int draw);
void find_tree_move(int draw, int disk, int line);
// 1 when entry line of disk matches in pass (1 exact, 0 part of a name).
int find_tree_dir_check(int disk, int line, int pass, const std::string& name, const std::string& path);
// The disk whose root the name or path names, or -1.
int find_tree_dir_root(const std::string& name, const std::string& path);

// Asks in the tree prompts' box (framed across the screen in the middle
// rows) with the history of parameter-file key history_key, until the field
// editor answers: 1 accepted, 27 cancelled. The text cursor starts at cursor.
int ask_with_history(const std::string& prompt, std::string& text, char history_key, int code,
                     const std::string& accepted, int cursor = 0);
// The search prompt: 1 on Enter with the text in out.
int get_find_tree_dir(std::string& out);
// The filespec prompt of the current list kind: 1 on Enter with the new
// filespec stored; otherwise the previous one is put back.
int new_filespec_tree_test();

// The remembered list item, found again by name after a re-read: the name
// goes into the window loop's saved_element_name (core/window.h).
extern int32_t saved_list_index;
void save_list_position();
void reset_list_position();

// The full target name of list item `item` for a typed destination: 0, or
// 27 when the destination cannot be used. pattern_allowed lets the
// destination end in a name pattern; check tests its directory first.
int check_build_tree_dest_path(int item, const std::string& destination, std::string& full_name, int check,
                               int pattern_allowed);
// What that reaches of the file functions, set by the frame at start-up:
// the destination check of the copy (check_path) and the name fitting of
// the rename (parse_name). Until then every destination passes and a
// pattern is taken as it stands.
extern int (*check_path_hook)(const std::string& destination);
extern void (*parse_name_hook)(std::string& result, const std::string& old_name, const std::string& pattern);
