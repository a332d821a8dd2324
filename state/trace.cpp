/*
 * Writes a log of function entries, indented by call depth, with thread 1 going to one file and
 * the other threads to a second. TraceScope calls trace_entry and trace_exit around a function;
 * entry writes the line and raises the thread's depth, exit only lowers it. One mutex guards the
 * streams, their counts and the last name written. A failure to open a file is noted under that
 * mutex and shown after its release. The allocation wrappers use the same log and keep a running
 * byte total while their flag is on.
 */
#include "state/trace.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "platform/threads.h"

namespace {

struct TraceStream {
  FILE* file = nullptr;
  uint32_t lines = 0;
};

std::mutex trace_mutex;  // the streams, line counts and the last entry
TraceStream main_stream;
TraceStream thread_stream;
std::string last_name;
int last_thread = 0;
std::array<std::atomic<int16_t>, platform::max_thread_id + 1> trace_depth{};
std::atomic<int64_t> malloc_total_bytes{0};
constexpr uint32_t max_trace_lines = 25000;

// A failure text to show after the trace lock is released.
thread_local std::string pending_message;

// Must be called without trace_mutex held: the box is traced itself, and its trace_entry would
// wait for ever on a mutex its own thread owns. The text is swapped out before the call, so a
// nested call doesn't show the same message again.
void show_pending_message() {
  if (pending_message.empty()) return;
  std::string msg;
  msg.swap(pending_message);
  Say_time_confirm_cleanup_hook(msg, 3, 1);
}

void close_stream(TraceStream& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

int open_stream(TraceStream& s, bool thread_file) {
  std::string path = trace_file_path(thread_file);
  s.file = platform::create_private_file(platform::host_path(path));
  if (!s.file) {
    char msg[600];
    std::snprintf(msg, sizeof msg, "Couldn't open Trace File: %s!  Trace feature disabled!", path.c_str());
    // Shown once the trace lock is released: the box itself is traced.
    pending_message = msg;
    return 1;
  }
  std::time_t now = platform::clock().wall_time();
  std::tm tm{};
  localtime_r(&now, &tm);
  char date[64];
  asctime_r(&tm, date);
  // asctime_r ends its text with a newline, so the format has none. Entries start with their own
  // newline instead, which lets repeat stars be added to the end of the current line.
  std::fprintf(s.file, thread_file ? "TRACE THREAD PROCESS LOG: \"%s\"  OUTPUT DATE: %s"
                                   : "TRACE PROCESS LOG: \"%s\"  OUTPUT DATE: %s",
               path.c_str(), date);
  std::fflush(s.file);
  s.lines = 0;
  return 0;
}

int trace_open_locked() {
  int result = 0;
  close_stream(main_stream);
  if (trace_flag.load()) result |= open_stream(main_stream, false);
  close_stream(thread_stream);
  if (trace_thread_flag.load()) result |= open_stream(thread_stream, true);
  if (!trace_flag.load() && !trace_thread_flag.load()) return result;
  if (trace_thread_flag.load()) {
    // Index 1 belongs to the main thread, whose depth is reset below under its own flag.
    for (size_t i = 0; i < trace_depth.size(); ++i)
      if (i != 1) trace_depth[i].store(0);
  }
  if (trace_flag.load()) trace_depth[1].store(0);
  return result;
}

// The stream of the calling thread when it is traced, else none.
TraceStream* stream_for(int tid) {
  if (tid == 1) return (trace_flag.load() && main_stream.file) ? &main_stream : nullptr;
  return (trace_thread_flag.load() && thread_stream.file) ? &thread_stream : nullptr;
}

// Gives the hook a valid target from the start, so callers need no null test.
int no_box(const std::string&, int, int) { return 0; }

}  // namespace

int (*Say_time_confirm_cleanup_hook)(const std::string& text, int seconds, int how) = no_box;

std::string trace_file_path(bool thread_file) {
  std::string dir = temp_disk.get();
  // Adds the separator only when it is missing: "D:" and "D:\" both give "D:\FOLDRIX.TRC".
  if (dir.empty() || dir.back() != '\\') dir += '\\';
  return dir + (thread_file ? "FOLDRIX.TRD" : "FOLDRIX.TRC");
}

int trace_open() {
  int result = 0;
  {
    std::lock_guard<std::mutex> lock(trace_mutex);
    result = trace_open_locked();
  }
  show_pending_message();
  return result;
}

void trace_entry(const char* name) {
  // Tested again here, although TraceScope has done so, because the allocation wrappers call this
  // directly. It also keeps the mutex out of the way while tracing is off.
  if (!trace_flag.load(std::memory_order_relaxed) && !trace_thread_flag.load(std::memory_order_relaxed)) return;
  int tid = platform::current_thread_id();
  std::unique_lock<std::mutex> lock(trace_mutex);
  // The count is of entries, not of lines in the file, since a star adds one too. A full stream
  // causes both to be reopened, which also resets the depths of the traced threads.
  if (main_stream.lines > max_trace_lines || thread_stream.lines > max_trace_lines) {
    if (trace_open_locked() == 1) {
      lock.unlock();
      show_pending_message();
      return;
    }
  }
  TraceStream* s = stream_for(tid);
  if (!s) return;
  int16_t depth = static_cast<int16_t>(trace_depth[tid].load() + 1);
  trace_depth[tid].store(depth);
  // The same thread entering the same name again adds a star instead of a line. An entry from
  // another thread in between ends the run, even when it went to the other file.
  if (tid == last_thread && last_name == name) {
    std::fputc('*', s->file);
  } else {
    int blanks = depth < 0 ? 0 : (depth > 256 ? 256 : depth);
    // The depth is already raised, so an outermost call gets one blank: thread 1 at depth 3 writes
    // "1:   name". The indent is capped at 256 blanks.
    std::fprintf(s->file, "\n%d:%*s%s", tid, blanks, "", name);
  }
  last_name = name;
  last_thread = tid;
  std::fflush(s->file);
  ++s->lines;
}

void trace_exit() {
  if (!trace_flag.load(std::memory_order_relaxed) && !trace_thread_flag.load(std::memory_order_relaxed)) return;
  int tid = platform::current_thread_id();
  std::lock_guard<std::mutex> lock(trace_mutex);
  if (!stream_for(tid)) return;
  int16_t depth = static_cast<int16_t>(trace_depth[tid].load() - 1);
  // Exits can outnumber counted entries, when tracing starts or the files are reopened inside a
  // call, so the depth is held at 0.
  trace_depth[tid].store(depth < 0 ? 0 : depth);
}

void VXSleep(int64_t ms) {
  TRACE_FUNC();
  platform::DosSleep(ms);
}

void* VXMalloc(size_t size) {
  if (!trace_malloc_only_flag.load()) return std::malloc(size);
  char text[256];
  if (trace_thread_flag.load())
    std::snprintf(text, sizeof text, "VXMalloc");
  else
    std::snprintf(text, sizeof text, "VXMalloc  Total Size: %lld  Requested Size: %zu",
                  static_cast<long long>(malloc_total_bytes.load()), size);
  trace_entry(text);
  malloc_total_bytes += static_cast<int64_t>(size);
  void* block = std::malloc(size);
  trace_exit();
  return block;
}

// The size is taken on the caller's word and must equal the one given to VXMalloc, or the total
// drifts.
void VXFree(void* block, size_t size) {
  if (!trace_malloc_only_flag.load()) {
    std::free(block);
    return;
  }
  char text[256];
  if (trace_thread_flag.load())
    std::snprintf(text, sizeof text, "VXFree");
  else
    std::snprintf(text, sizeof text, "VXFree  Total Size: %lld  Requested Size: %zu",
                  static_cast<long long>(malloc_total_bytes.load()), size);
  trace_entry(text);
  std::free(block);
  malloc_total_bytes -= static_cast<int64_t>(size);
  trace_exit();
}

int64_t malloc_total() { return malloc_total_bytes.load(); }
