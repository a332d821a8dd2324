#pragma once
// Call tracing into FOLDRIX.TRC (main thread) and FOLDRIX.TRD (other
// threads), and the sleep and allocation wrappers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "state/settings.h"

// (Re)opens both trace files as far as their flags ask: 0, or 1 when a file
// that was asked for could not be opened. With both flags clear it closes them.
int trace_open();
void trace_entry(const char* name);
void trace_exit();

void VXSleep(int64_t ms);
void* VXMalloc(size_t size);
void VXFree(void* block, size_t size);

// Bytes allocated minus bytes freed while trace_malloc_only_flag is on.
int64_t malloc_total();
// Full path (in the program's drive form) of the main and the thread trace file.
std::string trace_file_path(bool thread_file);
// The box that tells a trace file could not be opened (the message box
// Say_time_confirm_cleanup, set by the frame at start-up; until then the
// failure is only answered).
extern int (*Say_time_confirm_cleanup_hook)(const std::string& text, int seconds, int how);

// Traces entry on construction and exit on destruction; while tracing is
// off each costs two flag tests.
class TraceScope {
 public:
  explicit TraceScope(const char* name) {
    if (trace_flag.load(std::memory_order_relaxed) || trace_thread_flag.load(std::memory_order_relaxed)) {
      trace_entry(name);
    }
  }
  ~TraceScope() {
    if (trace_flag.load(std::memory_order_relaxed) || trace_thread_flag.load(std::memory_order_relaxed)) {
      trace_exit();
    }
  }
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;
};

#define TRACE_FUNC() TraceScope foldrix_trace_scope_(__func__)
#define TRACE_NAMED(name) TraceScope foldrix_trace_scope_(name)
