#pragma once
// The installation dialogue and the file-name set-up: the first start asks
// a few questions, makes the installation directory, copies the product
// files into it and points every file-name setting at it; every later start
// completes the bare file names with the installation directory.
#include <cstdint>
#include <string>

#include "state/program_state.h"
#include "state/settings.h"

// Set when the dialogue starts, so that it runs at most once per run.
extern int16_t auto_setup_done;
// quick_install (state/program_state.h) holds the answer to the
// quick-install question: ask nothing more and time the messages.
// The installation directory followed by FOLDRIX.PRO, for the profile writer.
extern TextSetting new_pro_file_name;
// The profile documentation and the installation text are
// profile_doc_file_name and install_doc_file_name (state/settings_store.h).

// Where the product files are copied from; empty: beside this program (and
// its ../share/foldrix). Tests point it elsewhere.
extern std::string install_source_directory;

// 0 or 27 (the closing message's answer; 27 also when cancelled).
int auto_setup_proc();
// 0 all copied; 10 the target was the source; 27 cancelled; otherwise the
// answer of the closing message after a failed copy.
int copy_foldrix_files(const std::string& directory);
// Completes the bare file names with setup_directory. Answers 0.
int normal_setup_proc();
// Cuts the trailing blanks in place; answers the position after the leading ones.
size_t trim_blanks_begin_end(std::string& text);

// The start-up's -I switch: the dialogue, then the default profile it
// announces is written and compiled (store_vx_def with install 1).
int auto_setup_and_store();
