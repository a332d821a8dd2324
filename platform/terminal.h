#pragma once
// The terminal or the headless stand-in: what the screen and the input layers
// share. The screen layer implements it.
#include <cstdint>
#include <string>

namespace platform {

// True when FOLDRIX_HEADLESS=1: no terminal is touched.
bool headless();
// Whether the standard output is a terminal (FOLXPRO's status row), and the
// standard error (its pause after a message).
bool stdout_is_terminal();
bool stderr_is_terminal();
// Puts the terminal into the program's mode (raw, no echo, alternate screen,
// mouse reporting) or, headless, sets up the buffer. Idempotent.
void terminal_open();
// Restores the terminal as it was found; safe to call more than once and from
// every exit path.
void terminal_close();
// Hands the terminal to a child program (curses suspended, mouse reporting
// off) and takes it back, repainting from the buffer.
void terminal_suspend();
void terminal_resume();
// Switches the terminal's mouse reporting on or off.
void terminal_mouse_reporting(bool on);
// The descriptor the keyboard reads terminal bytes from (-1 headless).
int terminal_input_fd();
// Appends the current screen to the FOLDRIX_SCREEN_DUMP file.
void screen_dump_append();
// The current screen as UTF-8 text, one line per row, right blanks kept.
std::string screen_dump_text();
// Cells the terminal back end has sent to the terminal since start (a
// repaint counts every cell, otherwise only the cells that changed).
uint64_t terminal_cells_pushed();
// Waits until the terminal shows the screen as it is now; false after the
// time-out. At once without a terminal.
bool terminal_wait_shown(int timeout_ms);

}  // namespace platform
