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
  bool scripted = false;   // the key is the script's: no flush may drop it
};

inline constexpr int IO_WAIT = 0;
inline constexpr int IO_NOWAIT = 1;

// Reads one key; with IO_NOWAIT returns at once with available false when
// none is waiting. Mouse reports met on the way go to the mouse queue.
// Answers 0.
int KbdCharIn(KeyInfo& key, int wait_flag);
// Drops what was typed and not yet taken by a reader: the terminal's bytes
// and the typed records in the input pipe. Scripted keys are never dropped.
int KbdFlushBuffer();

// Scripted input. It is used when FOLDRIX_INPUT names a file, and always
// headless (an empty script without it). Its keys go through the same
// decoder as terminal bytes, one key each time the program wants one (see
// set_input_wanted_hook), so that no key arrives before the program waits
// for it. After the script the terminal is read, except headless: there the
// program ends (set_script_end_hook) once the script is used up and the
// program has gone on waiting for input for a while (script_end_grace_ms).
// Used up means used by readers: nothing is left in the script, no key of
// it is on its way (given out, and its taker not yet back for the next) and
// no scripted record waits in the input pipe.

// Whether the program may be given a key now; the key readers install it.
// Without it a key is always wanted.
using InputWantedHook = bool (*)();
void set_input_wanted_hook(InputWantedHook hook);
// Whether the program can go no further without a key (a reader blocks on
// an empty pipe); the keyboard polls judge the script's end by it. Without
// it only the readers' own checks do.
void set_input_waiting_hook(InputWantedHook hook);

using ScriptHook = void (*)();
// What happens when a headless script is used up and the program waits.
// The default appends the screen to the dump file, restores the terminal and
// ends the process with exit code 2. nullptr puts the default back; answers
// the hook it replaces.
ScriptHook set_script_end_hook(ScriptHook hook);
// What {dump} does (default: screen_dump_append). nullptr puts it back.
ScriptHook set_script_dump_hook(ScriptHook hook);

// The terminal is gone: its input ended, reading it failed, or a hang-up
// signal came (note_terminal_hangup). The key reads then stop reading it,
// and the hook (none by default) is called once, from the key read that
// found it, outside the locks of this layer. Answers the hook it replaces.
ScriptHook set_terminal_lost_hook(ScriptHook hook);
// For a signal handler: a hang-up came. Async-signal-safe.
void note_terminal_hangup();

// One look at the program: waiting true when it waits for input. Readers
// call it while they wait, the keyboard polls with the waiting hook's
// answer. Ends the program when a headless script is used up and every
// look for script_end_grace_ms has found the program waiting.
void script_idle_check(bool waiting);
bool script_active();
// Every item of the script is done and nothing of it is still pending.
bool script_used_up();
// Replaces the script by text and makes scripted input active (tests).
void script_load(std::string_view text);

// Milliseconds the program must go on waiting with the script used up
// before it ends.
inline constexpr int script_end_grace_ms = 500;
// Time line of scripted mouse events: each {mouse} takes 2 ms, {sleep N}
// N ms, so two {mouse} in a row are a double click whatever the load.
inline constexpr uint32_t script_time_start = 1000000;

}  // namespace platform
