// Stand-in for the message boxes until they exist: nothing is drawn; every
// text is recorded, and questions answer from a queue tests can fill.
#include <cstdio>
#include <deque>
#include <mutex>

#include "core/message_boxes.h"
#include "core/stub_message_boxes.h"

namespace {
// Turns message calls into "kind: text" lines in a shared log and answers questions from a queue
// filled beforehand. A question first logs its text, then takes one answer. One mutex guards both
// log and queue and is not recursive, so record and next_answer must not be called while it is
// held.
std::mutex log_mutex;
std::vector<std::string> log_lines;
std::deque<int> answers;

void record(const std::string& kind, const std::string& text) {
  std::lock_guard<std::mutex> lock(log_mutex);
  log_lines.push_back(kind + ": " + text);
}

int next_answer() {
  std::lock_guard<std::mutex> lock(log_mutex);
  // With nothing queued the answer is 27, the Escape code, so an unprepared question reads as
  // cancelled instead of blocking.
  if (answers.empty()) return 27;
  int a = answers.front();
  answers.pop_front();
  return a;
}
}  // namespace

std::atomic<int16_t> middle_box_offset{0};

void stub_push_answer(int answer) {
  std::lock_guard<std::mutex> lock(log_mutex);
  answers.push_back(answer);
}

int message_popup(int, int, int, int, const std::string& text, int, int, int, int, int, int, AreaBlock**, int) {
  record("popup", text);
  return 0;
}
void say(const std::string& text) { record("say", text); }
void say_position(const std::string& text, int, int) { record("say_position", text); }
void say_box(const std::string& text) { record("say_box", text); }
void say_flash_popup(const std::string& text, int) { record("flash", text); }
void say_time_cleanup(const std::string& text, int) { record("timed", text); }
int Say_time_confirm_cleanup(const std::string& text, int, int) {
  record("confirm", text);
  return 0;
}
void say_middle(AreaBlock*&, const std::string& text, int action, int) {
  // Only action 3 leaves a line in the log; the area pointer stays untouched for every action.
  if (action == 3) record("middle", text);
}
void say_special(int show, const std::string& text) {
  if (show) record("special", text);
}
int special_sprintf(std::string& buffer, const char* format, int show, int, const std::string& a1,
                    const std::string& a2, const std::string& a3, const std::string& a4, const std::string& a5) {
  char out[1024];
  // The text is cut at 1023 bytes plus the terminator. The buffer is filled whether or not show is
  // set.
  std::snprintf(out, sizeof out, format, a1.c_str(), a2.c_str(), a3.c_str(), a4.c_str(), a5.c_str());
  buffer = out;
  if (show) say(buffer);
  return 0;
}
int ask(int, const std::string& text, int) {
  record("ask", text);
  return next_answer();
}
int ask_popup(int, const std::string& text, int, int) {
  record("ask", text);
  return next_answer();
}
int message_128(const std::string& kind, const std::string& program) {
  record("missing", "The " + kind + " Program: " + program +
                        " is missing!  Please check your PATH statement in your config.sys file.");
  return 0;
}
int notify(const std::string& text) {
  record("notify", text);
  return 13;
}

std::vector<std::string> shown_messages() {
  // The caller gets a copy made under the lock, so it can read the lines while other threads go on
  // recording.
  std::lock_guard<std::mutex> lock(log_mutex);
  return log_lines;
}
void clear_shown_messages() {
  std::lock_guard<std::mutex> lock(log_mutex);
  log_lines.clear();
  // Unused answers go too, otherwise they would reply to the questions of the next run.
  answers.clear();
}
