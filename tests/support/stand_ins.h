#pragma once
// The tests' side of the probe (core/probe.h): what the stand-ins of
// later work were asked and what they answer, what the message boxes
// showed, and the answers typed for them. The support's main puts the
// probe in and clears it before each test.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/queue.h"

namespace stand_ins {

// The stand-ins by the work they stand for, for calls().

// The calls in order ("get_files_list 1 1 1 1 3 0"), of the given names
// only when there are any.
std::vector<std::string> calls(std::initializer_list<std::string> names = {});
// How often a stand-in of that name was called.
int count(const std::string& name);
// The arguments of each call of one name ("foldrix_viewer X" -> "X").
std::vector<std::string> arguments_of(const std::string& name);

// The popup codes the display commands were asked for, in order.
std::vector<int> popups_shown();

// The calls of `name` answer `answer` from now on.
void answer(const std::string& name, int answer);
// The next call of `name` answers `answer` and, where it hands a text,
// leaves `text` in it. Queued answers come before a lasting one.
void answer_next(const std::string& name, int answer, const std::string& text = {});

// A history popup as it opened: its code, the queue it shows, the buffer's
// text and the screen (as text).
struct PopupCall {
  int code;
  Queue* queue;
  std::string buffer;
  std::string screen;
};
std::vector<PopupCall> popup_calls();

// While one lives, the popups of the prompts (general_popup_proc_hook)
// answer as a stand-in does: what a test scripts for "general_popup_proc",
// else Escape, recorded in popup_calls(); for the tests of their callers.
class ScriptedPopups {
 public:
  ScriptedPopups();
  ~ScriptedPopups();
  ScriptedPopups(const ScriptedPopups&) = delete;
  ScriptedPopups& operator=(const ScriptedPopups&) = delete;

 private:
  int (*saved_)(int, int, int, int, int, std::string&);
};

// Forgets every call and answer, and the popup queue.
void clear();
// Puts the probe in (the support's main does it).
void install();

}  // namespace stand_ins

// Every text the message boxes showed, in order ("say: ...", "ask: ...",
// "timed: ..." and so on), and its clearing (also of the typed answers).
std::vector<std::string> shown_messages();
void clear_shown_messages();
// The next wait of a box for the user takes this answer instead of a key:
// ask and ask_popup (1, 0 or 27), the key waits of message_popup and the
// any-key prompts (the key code), and notify. Without one every wait reads
// keys.
void push_box_answer(int answer);
