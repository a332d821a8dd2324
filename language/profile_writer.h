#pragma once
// The text profile (def_file_name): the startup definition that restores
// every setting, colour and option, then the user's key part from its
// "#KEYS#" line on. Storing rewrites the settings part from the current
// settings, keeps the key part byte for byte, swaps the files through
// FOLXNEW.DEF, FOLXNAME.DEF and FOLXOLD.DEF (the profile exists at every
// moment, with the old text or the new) and runs the profile compiler.
#include <string>
#include <vector>

// Results of store_vx_def.
inline constexpr int store_done = 0;
inline constexpr int store_closed_with_escape = 27;
inline constexpr int store_no_old_profile = -1;     // missing or unreadable
inline constexpr int store_cannot_create = -2;      // the new file cannot be written
inline constexpr int store_rename_old_failed = -6;  // profile -> FOLXNAME.DEF (a second name)
inline constexpr int store_rename_new_failed = -4;  // FOLXNEW.DEF over the profile
inline constexpr int store_rename_keep_failed = -5; // FOLXNAME.DEF -> FOLXOLD.DEF
inline constexpr int store_no_keys_line = -8;
inline constexpr int store_cancelled = -10;         // dialogue cancelled or bad profile name

// install 1: the installation dialogue runs and a new profile with the
// default keys is written; 0: the existing profile is updated. keys 1 appends
// the default key definitions after the kept key part.
int store_vx_def(int install, int keys);
// Appends the default key text to a profile's text.
void write_vxdef_keys(std::string& profile_text, int keys_only);
// Runs the profile compiler on the current file names and shows its
// messages and the outcome: the answer of the closing message (0 or 27).
int vx_run_vxpro_proc();
void profile_written_hook();

// The settings part (colour lines, option lines, help-file statements)
// that follows the startup header line.
std::string profile_settings_part(int reset_clock);
// The keys of the default key text as written ("A_F1", "'?'", ...), in order.
std::vector<std::string> default_key_names();
