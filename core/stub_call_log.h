#pragma once
// The call record the stand-ins keep for tests: one text per call, in order.
#include <mutex>
#include <string>
#include <vector>

class StubCallLog {
 public:
  void record(const std::string& call) {
    std::lock_guard<std::mutex> lock(m_);
    calls_.push_back(call);
  }
  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> lock(m_);
    return calls_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(m_);
    calls_.clear();
  }

 private:
  mutable std::mutex m_;
  std::vector<std::string> calls_;
};
