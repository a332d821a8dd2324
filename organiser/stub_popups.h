#pragma once
// Stand-in for the list popup engine and the list item operations until
// they exist: the history popups answer Escape unless a test scripts them.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/queue.h"

// Shows popup code in the rectangle (left = right: default columns); a
// window-loop result. A history popup finds buffer's text and copies the
// chosen row into it on LOOP_CLOSE or LOOP_SELECTED.
int general_popup_proc(int code, int left, int top, int right, int bottom, std::string& buffer);
// The prompt history that a history popup shows.
extern Queue* popup_queue;
// The screen rows that the line-mode command takes.
#include "organiser/popup_positions.h"  // wanted_rows

// Test control: the next popup answers result and leaves text in the
// buffer. Without a scripted answer a popup answers 27.
void stub_push_popup_answer(int result, const std::string& text);
// The popups opened, in order: the code, the queue shown, the buffer's text
// and the screen (as text) when each opened.
struct StubPopupCall {
  int code;
  Queue* queue;
  std::string buffer;
  std::string screen;
};
const std::vector<StubPopupCall>& stub_popup_calls();
// Stand-in for the list popup engine until it exists.
#include <vector>

#include "language/interpreter.h"

// The handler of the display commands: shows the popup of the code.
int case_display_list(int popup_code, StatementRef statement, int item, int window_type);

// Test control: the codes shown so far, and the answers of the next popups
// (LOOP_CONTINUE when none is queued).
std::vector<int> stub_popups_shown();
void stub_push_popup_answer(int answer);
void stub_clear_popups();
