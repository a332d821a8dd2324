/*
 * Hands out small thread ids from a bit table, runs thread bodies that end co-operatively, and
 * builds timed semaphore and queue waits on condition variables. A body gets a reference to its
 * stop flag and has to poll it, as nothing here ends a thread by force. The semaphore and the pipe
 * share one wait helper, in which a negative time means no limit.
 */
#include "platform/threads.h"

#include <algorithm>
#include <bitset>
#include <chrono>

namespace platform {
namespace {

std::mutex id_mutex;
std::bitset<max_thread_id + 1> ids_in_use;
thread_local int this_thread_id = 0;

// Takes the lowest free id from 2 up, so ids stay small and are soon reused.
int allocate_id() {
  std::lock_guard<std::mutex> lock(id_mutex);
  for (int i = 2; i <= max_thread_id; ++i) {
    if (!ids_in_use[i]) {
      ids_in_use[i] = true;
      return i;
    }
  }
  return max_thread_id;  // all in use: share the last id rather than fail
}

void release_id(int id) {
  if (id < 2 || id > max_thread_id) return;
  std::lock_guard<std::mutex> lock(id_mutex);
  ids_in_use[id] = false;
}

// Static initialisation runs on the main thread: it becomes thread 1.
struct MainThreadRegistration {
  MainThreadRegistration() {
    this_thread_id = 1;
    ids_in_use[1] = true;
  }
} main_thread_registration;

}  // namespace

int current_thread_id() {
  if (this_thread_id == 0) this_thread_id = allocate_id();
  return this_thread_id;
}

// Destroying a joinable std::thread ends the program, so it is joined within two seconds or else
// detached.
Thread::~Thread() {
  if (thread_.joinable()) {
    request_stop();
    if (!join_for(2000)) thread_.detach();
  }
}

bool Thread::start(std::string name, std::function<void(const std::atomic<bool>&)> body) {
  if (running_.load()) return false;
  // A body that has ended leaves its std::thread joinable, and assigning over that would terminate
  // the program.
  if (thread_.joinable()) thread_.join();
  name_ = std::move(name);
  stop_.store(false);
  // A new flag for each run: a detached earlier thread holds its own copy and cannot mark this run
  // as ended.
  done_ = std::make_shared<std::atomic<bool>>(false);
  running_.store(true);
  int id = allocate_id();
  id_.store(id);
  auto done = done_;
  thread_ = std::thread([this, id, done, body = std::move(body)]() {
    this_thread_id = id;
    body(stop_);
    running_.store(false);
    release_id(id);
    // Set last, so that a join_for that sees it has only the thread's own exit left to wait for.
    done->store(true);
  });
  return true;
}

// std::thread has no timed join, so the flag is polled every 2 ms; with ms 0 a running thread
// gives false at once.
bool Thread::join_for(int64_t ms) {
  if (!thread_.joinable()) return true;
  auto start = std::chrono::steady_clock::now();
  while (!done_->load()) {
    if (ms >= 0 && std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(ms)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  thread_.join();
  return true;
}

bool Thread::stop(int64_t ms) {
  request_stop();
  if (join_for(ms)) return true;
  thread_.detach();
  return false;
}

void RamSem::set() {
  std::lock_guard<std::mutex> lock(m_);
  set_ = true;
}

void RamSem::clear() {
  {
    std::lock_guard<std::mutex> lock(m_);
    set_ = false;
    ++generation_;
  }
  cv_.notify_all();
}

bool RamSem::is_set() const {
  std::lock_guard<std::mutex> lock(m_);
  return set_;
}

namespace {
// Call with the lock held. With ms 0 the condition is tested without sleeping.
template <class Pred>
bool wait_on(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int64_t ms, Pred pred) {
  if (ms < 0) {
    cv.wait(lock, pred);
    return true;
  }
  return cv.wait_for(lock, std::chrono::milliseconds(ms), pred);
}
}  // namespace

int RamSem::wait(int64_t ms) {
  std::unique_lock<std::mutex> lock(m_);
  return wait_on(cv_, lock, ms, [&] { return !set_; }) ? 0 : 121;
}

// Waits for the count to move, not for set_ to drop: if gen is 4, a clear makes it 5, and the
// waiter returns 0 even when another thread has set the semaphore again before it wakes.
int RamSem::set_wait(int64_t ms) {
  std::unique_lock<std::mutex> lock(m_);
  set_ = true;
  uint64_t gen = generation_;
  return wait_on(cv_, lock, ms, [&] { return generation_ != gen; }) ? 0 : 121;
}

int RamSem::request(int64_t ms) {
  std::unique_lock<std::mutex> lock(m_);
  // The wait ends with the lock held, so of several woken claimants one sets it and the others go
  // on waiting.
  if (!wait_on(cv_, lock, ms, [&] { return !set_; })) return 121;
  set_ = true;
  return 0;
}

int DosSemSet(RamSem& s) {
  s.set();
  return 0;
}
int DosSemClear(RamSem& s) {
  s.clear();
  return 0;
}
int DosSemWait(RamSem& s, int64_t ms) { return s.wait(ms); }
int DosSemSetWait(RamSem& s, int64_t ms) { return s.set_wait(ms); }
int DosSemRequest(RamSem& s, int64_t ms) { return s.request(ms); }

void InputPipe::write(const InputRecord& r, bool scripted) {
  {
    std::lock_guard<std::mutex> lock(m_);
    q_.push_back({r, scripted});
  }
  cv_.notify_one();
}

bool InputPipe::read(InputRecord& r, int64_t ms) {
  std::unique_lock<std::mutex> lock(m_);
  ++waiting_;
  if (q_.empty()) {
    // Counted only when the pipe is empty, so a read served at once does not wake
    // wait_reader_start.
    ++reader_starts_;
    reader_cv_.notify_all();
  }
  bool got = wait_on(cv_, lock, ms, [&] { return !q_.empty(); });
  --waiting_;
  if (!got) return false;
  r = q_.front().record;
  q_.pop_front();
  return true;
}

bool InputPipe::try_read(InputRecord& r) {
  std::lock_guard<std::mutex> lock(m_);
  if (q_.empty()) return false;
  r = q_.front().record;
  q_.pop_front();
  return true;
}

void InputPipe::discard() {
  std::lock_guard<std::mutex> lock(m_);
  q_.clear();
}

void InputPipe::discard_typed() {
  std::lock_guard<std::mutex> lock(m_);
  std::erase_if(q_, [](const Entry& e) { return !e.scripted; });
}

size_t InputPipe::scripted_waiting() const {
  std::lock_guard<std::mutex> lock(m_);
  return static_cast<size_t>(std::count_if(q_.begin(), q_.end(), [](const Entry& e) { return e.scripted; }));
}

void InputPipe::wait_reader_start(int64_t ms, uint64_t& seen) {
  std::unique_lock<std::mutex> lock(m_);
  wait_on(reader_cv_, lock, ms, [&] { return reader_starts_ != seen; });
  // Brought up to date after a time-out too.
  seen = reader_starts_;
}

bool InputPipe::reader_waiting_on_empty() const {
  std::lock_guard<std::mutex> lock(m_);
  return waiting_ > 0 && q_.empty();
}

size_t InputPipe::size() const {
  std::lock_guard<std::mutex> lock(m_);
  return q_.size();
}

InputPipe& input_pipe() {
  static InputPipe pipe;
  return pipe;
}

}  // namespace platform
