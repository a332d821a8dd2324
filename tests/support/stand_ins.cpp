/*
 * Records the calls that reach the probe and answers them from what a test has prepared. A single
 * static Recorder is the probe: it logs the call, then looks for a queued answer, then for a
 * lasting one, and otherwise reports that it has none. Tests prepare it with answer, answer_next
 * and push_box_answer and read copies of the record afterwards. The recorder's lists are reached
 * under its mutex.
 */
#include "tests/support/stand_ins.h"

#include <deque>
#include <map>
#include <mutex>

#include "core/prompts.h"
#include "core/probe.h"
#include "platform/terminal.h"

namespace {

// A call is a name, a blank and its arguments. Without a blank, find gives npos and the whole text
// is the name.
std::string name_of(const std::string& call) { return call.substr(0, call.find(' ')); }

struct Answer {
  int value;
  std::string text;
};

class Recorder : public Probe {
 public:
  bool stand_in(const std::string& call, int& answer, std::string* text) override {
    const std::string name = name_of(call);
    // Comes before the lock because record_popup takes the same mutex, which is not recursive. It
    // also has to see the buffer before an answer overwrites it.
    if (name == "general_popup_proc") record_popup(call, text);
    std::lock_guard<std::mutex> lock(m_);
    calls_.push_back(call);
    // A queued answer serves one call and goes before the lasting one. With a lasting 1 and a
    // queued 5, the calls get 5, then 1, 1 and so on.
    if (auto q = next_.find(name); q != next_.end() && !q->second.empty()) {
      answer = q->second.front().value;
      if (text) *text = q->second.front().text;
      q->second.pop_front();
      return true;
    }
    // A lasting answer is only a number, so the text stays as the caller passed it.
    if (auto a = lasting_.find(name); a != lasting_.end()) {
      answer = a->second;
      return true;
    }
    return false;
  }
  void shown(const std::string& line) override {
    std::lock_guard<std::mutex> lock(m_);
    shown_.push_back(line);
  }
  bool box_answer(int& answer) override {
    std::lock_guard<std::mutex> lock(m_);
    if (box_answers_.empty()) return false;
    answer = box_answers_.front();
    box_answers_.pop_front();
    return true;
  }
  bool has_box_answer() override {
    std::lock_guard<std::mutex> lock(m_);
    return !box_answers_.empty();
  }

  std::mutex m_;
  std::vector<std::string> calls_;
  std::map<std::string, std::deque<Answer>> next_;
  std::map<std::string, int> lasting_;
  std::vector<stand_ins::PopupCall> popups_;
  std::vector<std::string> shown_;
  std::deque<int> box_answers_;

 private:
  void record_popup(const std::string& call, const std::string* buffer) {
    // "general_popup_proc 12" gives code 12; std::stoi throws if no number follows. The screen is
    // copied now, as later output would change it.
    stand_ins::PopupCall c{std::stoi(call.substr(call.find(' ') + 1)), popup_queue, buffer ? *buffer : "",
                           platform::screen_dump_text()};
    std::lock_guard<std::mutex> lock(m_);
    popups_.push_back(std::move(c));
  }
};

Recorder& recorder() {
  static Recorder r;
  return r;
}

}  // namespace

namespace stand_ins {

std::vector<std::string> calls(std::initializer_list<std::string> names) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  std::vector<std::string> out;
  for (const std::string& c : r.calls_) {
    // An empty list of names selects every call.
    bool wanted = names.size() == 0;
    for (const std::string& n : names) wanted = wanted || name_of(c) == n;
    if (wanted) out.push_back(c);
  }
  return out;
}

int count(const std::string& name) { return static_cast<int>(calls({name}).size()); }

std::vector<std::string> arguments_of(const std::string& name) {
  std::vector<std::string> out;
  // Skips the name and the blank after it; a call without arguments gives an empty text.
  for (const std::string& c : calls({name})) out.push_back(c.size() > name.size() ? c.substr(name.size() + 1) : "");
  return out;
}

std::vector<int> popups_shown() {
  std::vector<int> out;
  for (const std::string& a : arguments_of("case_display_list")) out.push_back(std::stoi(a));
  return out;
}

void answer(const std::string& name, int value) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  r.lasting_[name] = value;
}

void answer_next(const std::string& name, int value, const std::string& text) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  r.next_[name].push_back({value, text});
}

namespace {
int scripted_popup(int code, int, int, int, int, std::string& buffer) {
  // The buffer goes along so that a queued answer can put its text into it.
  return ::stand_in("general_popup_proc " + std::to_string(code), 27, &buffer);
}
}  // namespace

// The earlier hook comes back when the object ends, so nested objects must end in reverse order.
ScriptedPopups::ScriptedPopups() : saved_(general_popup_proc_hook) { general_popup_proc_hook = scripted_popup; }
ScriptedPopups::~ScriptedPopups() { general_popup_proc_hook = saved_; }

std::vector<PopupCall> popup_calls() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  return r.popups_;
}

void clear() {
  Recorder& r = recorder();
  {
    std::lock_guard<std::mutex> lock(r.m_);
    r.calls_.clear();
    r.next_.clear();
    r.lasting_.clear();
    r.popups_.clear();
  }
  popup_queue = nullptr;
  // Takes the lock itself, so the block above must have released it.
  clear_shown_messages();
}

void install() { probe.store(&recorder()); }

}  // namespace stand_ins

std::vector<std::string> shown_messages() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  return r.shown_;
}

void clear_shown_messages() {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  r.shown_.clear();
  // Prepared box answers go too, so a test must push them after this call.
  r.box_answers_.clear();
}

void push_box_answer(int answer) {
  Recorder& r = recorder();
  std::lock_guard<std::mutex> lock(r.m_);
  r.box_answers_.push_back(answer);
}
