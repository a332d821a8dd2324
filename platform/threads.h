#pragma once
// Threads with small ids (the main thread is 1), RAM semaphores and the
// input pipe: the synchronisation the program relies on.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "include/input_record.h"

namespace platform {

// Largest thread id handed out; ids of ended threads are reused.
inline constexpr int max_thread_id = 255;

// The small id of the calling thread (1 for the main thread). A thread not
// started through Thread gets an id on its first call.
int current_thread_id();

// A thread with a stop flag. Suspending becomes a stop request and a join
// with a time-out.
class Thread {
 public:
  Thread() = default;
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Starts body(stop flag). Answers false when a thread already runs.
  bool start(std::string name, std::function<void(const std::atomic<bool>&)> body);
  void request_stop() { stop_.store(true); }
  bool stop_requested() const { return stop_.load(); }
  bool running() const { return running_.load(); }
  // Waits up to ms milliseconds (-1: no limit) for the thread to end;
  // answers true when it has ended (or never ran).
  bool join_for(int64_t ms);
  // Stop request plus join_for; a thread that does not end is detached.
  bool stop(int64_t ms);
  int id() const { return id_.load(); }
  const std::string& name() const { return name_; }

 private:
  std::thread thread_;
  std::string name_;
  std::atomic<bool> stop_{false};
  std::shared_ptr<std::atomic<bool>> done_;
  std::atomic<bool> running_{false};
  std::atomic<int> id_{0};
};

// RAM semaphore: set means busy/owned, clear means free.
class RamSem {
 public:
  void set();
  void clear();
  bool is_set() const;
  // Waits until clear: 0, or 121 after ms (-1 waits without limit).
  int wait(int64_t ms);
  // Sets it, then waits until somebody clears it: 0 or 121.
  int set_wait(int64_t ms);
  // Waits until clear, then sets it (claims it): 0 or 121.
  int request(int64_t ms);

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  bool set_ = false;
  uint64_t generation_ = 0;  // counts clears, so set_wait sees a clear even if set again
};

// The OS/2-style calls over RamSem, answering 0 or 121.
inline constexpr int64_t SEM_INDEFINITE_WAIT = -1;
inline constexpr int64_t SEM_IMMEDIATE_RETURN = 0;
int DosSemSet(RamSem& s);
int DosSemClear(RamSem& s);
int DosSemWait(RamSem& s, int64_t ms);
int DosSemSetWait(RamSem& s, int64_t ms);
int DosSemRequest(RamSem& s, int64_t ms);

// The input pipe: a queue of 4-byte input records. A record of the
// scripted input is marked, so that no flush of typed input drops it.
class InputPipe {
 public:
  void write(const InputRecord& r, bool scripted = false);
  // Takes the oldest record; waits up to ms (-1 without limit). False on time-out.
  bool read(InputRecord& r, int64_t ms);
  // Takes the oldest record only if one is there.
  bool try_read(InputRecord& r);
  // Drops every record waiting in the pipe.
  void discard();
  // Drops the typed records; scripted ones stay, in their order.
  void discard_typed();
  size_t size() const;
  // Scripted records not yet taken by a reader.
  size_t scripted_waiting() const;
  // True while a reader waits and nothing is in the pipe: the program wants
  // input. Seen under the pipe's lock, so a record being taken never counts
  // as waiting.
  bool reader_waiting_on_empty() const;
  // Waits up to ms until a reader begins a wait after the one counted in
  // seen (which is brought up to date): whoever polls for input can then
  // serve it at once.
  void wait_reader_start(int64_t ms, uint64_t& seen);

 private:
  mutable std::mutex m_;
  std::condition_variable cv_;
  std::condition_variable reader_cv_;
  uint64_t reader_starts_ = 0;
  struct Entry {
    InputRecord record;
    bool scripted;
  };
  std::deque<Entry> q_;
  int waiting_ = 0;
};

InputPipe& input_pipe();

}  // namespace platform
