#pragma once
// Stand-in for the installation and file-name set-up until they exist.
#include <atomic>
#include <cstdint>

// Set after a quick installation; the first window loop turn shows the help popup.
extern std::atomic<int16_t> quick_install;
// The automatic set-up: 0 or 27.
int auto_setup_proc();
// Completes the file-name settings; 0.
int normal_setup_proc();
