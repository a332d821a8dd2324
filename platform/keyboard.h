#pragma once
// Keyboard stand-in: terminal bytes (or the FOLDRIX_INPUT script) decoded
// into key codes. Bytes are read only inside KbdCharIn, so that a thread
// holding the keyboard semaphore really lends the terminal to a child.
#include <cstdint>
#include <string_view>

namespace platform {

struct KeyInfo {
  bool available = false;  // false: no key was waiting (no-wait read)
  int16_t code = 0;        // key code: a character 1..255, or 256 + scan code
};

inline constexpr int IO_WAIT = 0;
inline constexpr int IO_NOWAIT = 1;

// Reads one key; with IO_NOWAIT returns at once with available false when
// none is waiting. Mouse reports met on the way go to the mouse queue.
// Answers 0.
int KbdCharIn(KeyInfo& key, int wait_flag);
// Drops what was typed and not yet taken.
int KbdFlushBuffer();

// Scripted input. It is used when FOLDRIX_INPUT names a file, and always
// headless (an empty script without it). Its keys go through the same
// decoder as terminal bytes, one key each time the program wants one (see
// set_input_wanted_hook), so that no key arrives before the program waits
// for it. After the script the terminal is read, except headless: there the
// program ends (set_script_end_hook) once the script is used up and the
// program waits for input.

// Whether the program now waits for a key; the key readers install it.
// Without it a key is always wanted.
using InputWantedHook = bool (*)();
void set_input_wanted_hook(InputWantedHook hook);

using ScriptHook = void (*)();
// What happens when a headless script is used up and the program waits.
// The default appends the screen to the dump file, restores the terminal and
// ends the process with exit code 2. nullptr puts the default back; answers
// the hook it replaces.
ScriptHook set_script_end_hook(ScriptHook hook);
// What {dump} does (default: screen_dump_append). nullptr puts it back.
ScriptHook set_script_dump_hook(ScriptHook hook);

// Called by a reader that waits for input (waiting true) and by every
// keyboard poll: ends the program when a headless script is used up and
// the program has been waiting for a short while.
void script_idle_check(bool waiting);
bool script_active();
// Every item of the script is done and nothing of it is still pending.
bool script_used_up();
// Replaces the script by text and makes scripted input active (tests).
void script_load(std::string_view text);

// Milliseconds the program must go on waiting with the script used up
// before it ends.
inline constexpr int script_end_grace_ms = 100;
// Time line of scripted mouse events: each {mouse} takes 2 ms, {sleep N}
// N ms, so two {mouse} in a row are a double click whatever the load.
inline constexpr uint32_t script_time_start = 1000000;

}  // namespace platform
