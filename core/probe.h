#pragma once
// The probe: the one seam through which the unit tests watch the message
// boxes and the calls their fakes report, and answer for the user
// (tests/support sets it). The program never sets it: every call then goes
// on as if nobody asked.
#include <atomic>
#include <string>

class Probe {
 public:
  virtual ~Probe() = default;
  // A fake was called; call is its name and arguments as one text
  // ("get_files_list 1 1 1 1 3 0"). True when the test answers the call:
  // answer is set, and text too where the call hands one.
  virtual bool stand_in(const std::string& call, int& answer, std::string* text) = 0;
  // A box showed a text ("say: ...", "ask: ...").
  virtual void shown(const std::string& line) = 0;
  // A box waits for the user: true with the test's answer.
  virtual bool box_answer(int& answer) = 0;
  // Whether the next box wait takes a test answer.
  virtual bool has_box_answer() = 0;
};
extern std::atomic<Probe*> probe;

// What a test's fake does with every call: reports it and answers the
// test's answer, or fallback.
int stand_in(const std::string& call, int fallback = 0, std::string* text = nullptr);
