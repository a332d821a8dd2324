#pragma once
// Tree build requests: the build commands with their questions, the choice
// between a foreground build and the background worker, the foreground
// build with its safety copy of the old tree file, the mk_tree profile
// command, and the build at start-up.
#include <string>
#include <vector>

// The drive option of the next build: "-C", "-A", "-B" or empty.
extern std::string mktree_drive_option;
// 1 when LAN drives are part of the next build (else "-L" is passed).
extern int tree_build_include_lan;

// Build kinds (the tree commands and the window menu's rows).
inline constexpr int build_roots = 24;            // new_tree_roots
inline constexpr int build_roots_noopts = 25;     // new_tree_roots_noopts
inline constexpr int build_current = 26;          // new_tree_current
inline constexpr int build_full_menu = 27;        // window menu only
inline constexpr int build_with_a = 28;           // new_tree_harddisks_a
inline constexpr int build_with_b = 29;           // new_tree_harddisks_b
inline constexpr int build_full_noopts = 30;      // new_tree_harddisks_noopts
inline constexpr int build_full_nolan = 31;       // new_tree_harddisks_nolan
inline constexpr int build_full = 32;             // new_tree_harddisks

// Asks what the kind asks and builds: LOOP_CONTINUE when cancelled or
// built in the background, LOOP_CLOSE_REFRESH after a foreground build.
int case_make_proc(int kind);
// A build in the background (when it can run there) or in the foreground; 0.
int make_tree(int background);
int make_tree_foreground();
// The build of the background worker into the old tree file: the build's
// result (0, or -1 when the file could not be written), 1 when refused.
int make_tree_background();
// The argument vector of the next build.
std::vector<std::string> build_arguments(int background);
// The mk_tree command with its evaluated argument values: the result of mktree.
int mk_tree_proc(const std::vector<std::string>& values);
// The build at start-up and on the automatic-update request; 0.
int update_tree(int background);

// What runs a build's argument vector: mktree, unless a test puts its own
// in (nullptr puts mktree back).
using TreeBuilder = int (*)(const std::vector<std::string>& args);
void set_tree_builder(TreeBuilder builder);
