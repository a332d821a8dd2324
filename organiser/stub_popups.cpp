// Stand-in for the list popup engine: every popup answers from a queue that
// tests fill, Escape once it is empty.
#include "organiser/stub_popups.h"

#include <deque>
#include <utility>

#include "core/trace.h"
#include "platform/terminal.h"

Queue* popup_queue = nullptr;

namespace {
std::deque<std::pair<int, std::string>> answers;
std::vector<StubPopupCall> calls;
}  // namespace

int general_popup_proc(int code, int, int, int, int, std::string& buffer) {
  TRACE_FUNC();
  calls.push_back({code, popup_queue, buffer, platform::screen_dump_text()});
  if (answers.empty()) return 27;
  auto [result, text] = answers.front();
  answers.pop_front();
  buffer = text;
  return result;
}

void stub_push_popup_answer(int result, const std::string& text) { answers.emplace_back(result, text); }
const std::vector<StubPopupCall>& stub_popup_calls() { return calls; }
void stub_clear_popups() {
  answers.clear();
  calls.clear();
  popup_queue = nullptr;
}
