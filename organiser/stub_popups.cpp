// Stand-in for the list popup engine until it exists: every popup answers
// from a queue that tests fill (Escape, or LOOP_CONTINUE for the display
// commands, once it is empty) and records what was asked for.
#include "organiser/stub_popups.h"

#include <deque>
#include <mutex>
#include <utility>

#include "core/trace.h"
#include "include/loop_results.h"
#include "platform/terminal.h"

Queue* popup_queue = nullptr;

namespace {
std::mutex popup_mutex;
std::deque<std::pair<int, std::string>> history_answers;
std::vector<StubPopupCall> calls;
std::vector<int> shown;
std::deque<int> display_answers;
}  // namespace

int general_popup_proc(int code, int, int, int, int, std::string& buffer) {
  TRACE_FUNC();
  std::lock_guard<std::mutex> lock(popup_mutex);
  calls.push_back({code, popup_queue, buffer, platform::screen_dump_text()});
  if (history_answers.empty()) return 27;
  auto [result, text] = history_answers.front();
  history_answers.pop_front();
  buffer = text;
  return result;
}

int case_display_list(int popup_code, StatementRef, int, int) {
  std::lock_guard<std::mutex> lock(popup_mutex);
  shown.push_back(popup_code);
  if (display_answers.empty()) return LOOP_CONTINUE;
  int a = display_answers.front();
  display_answers.pop_front();
  return a;
}

void stub_push_popup_answer(int result, const std::string& text) {
  std::lock_guard<std::mutex> lock(popup_mutex);
  history_answers.emplace_back(result, text);
}
void stub_push_popup_answer(int answer) {
  std::lock_guard<std::mutex> lock(popup_mutex);
  display_answers.push_back(answer);
}
const std::vector<StubPopupCall>& stub_popup_calls() { return calls; }
std::vector<int> stub_popups_shown() {
  std::lock_guard<std::mutex> lock(popup_mutex);
  return shown;
}
void stub_clear_popups() {
  std::lock_guard<std::mutex> lock(popup_mutex);
  history_answers.clear();
  display_answers.clear();
  calls.clear();
  shown.clear();
  popup_queue = nullptr;
}
