// Stand-in for the list popup engine until it exists: records the popups
// asked for and answers from a queue.
#include "organiser/stub_popups.h"

#include <deque>
#include <mutex>

#include "include/loop_results.h"

namespace {
std::mutex popup_mutex;
std::vector<int> shown;
std::deque<int> answers;
}  // namespace

int case_display_list(int popup_code, StatementRef, int, int) {
  std::lock_guard<std::mutex> lock(popup_mutex);
  shown.push_back(popup_code);
  if (answers.empty()) return LOOP_CONTINUE;
  int a = answers.front();
  answers.pop_front();
  return a;
}

std::vector<int> stub_popups_shown() {
  std::lock_guard<std::mutex> lock(popup_mutex);
  return shown;
}
void stub_push_popup_answer(int answer) {
  std::lock_guard<std::mutex> lock(popup_mutex);
  answers.push_back(answer);
}
void stub_clear_popups() {
  std::lock_guard<std::mutex> lock(popup_mutex);
  shown.clear();
  answers.clear();
}
