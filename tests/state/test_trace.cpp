/*
 * Checks the trace files by running traced calls and comparing the text written. The fixture maps
 * drive T: to a sandbox directory, points temp_disk there and installs a virtual clock, so that
 * the date in the header can be predicted. Each test that writes sets its flags first and then
 * calls trace_open. TearDown clears the flags, calls trace_open again and then takes the clock
 * away, since the clock object ends with the fixture.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/clock.h"
#include "platform/threads.h"
#include "state/trace.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

namespace fs = std::filesystem;

namespace {

using test_files::slurp;

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sandbox_.drives("T=" + dir_.string());
    temp_disk.set("T:\\");
    platform::set_clock(&clock_);
  }
  void TearDown() override {
    trace_flag = 0;
    trace_thread_flag = 0;
    trace_malloc_only_flag = 0;
    trace_open();
    platform::set_clock(nullptr);
  }
  std::string header(bool thread_file) {
    std::time_t t = clock_.wall_time();
    std::tm tm{};
    localtime_r(&t, &tm);
    char date[64];
    // asctime_r ends its text with a newline and each entry begins with one, so an empty line
    // follows the header.
    asctime_r(&tm, date);
    return std::string(thread_file ? "TRACE THREAD PROCESS LOG: \"" : "TRACE PROCESS LOG: \"") + "T:\\" +
           (thread_file ? "FOLDRIX.TRD" : "FOLDRIX.TRC") + "\"  OUTPUT DATE: " + date;
  }
  // Must stand before dir_, which is initialised from its base.
  Sandbox sandbox_{"trace"};
  fs::path dir_ = sandbox_.base;
  platform::VirtualClock clock_;
};

void callee() { TRACE_FUNC(); }
void caller() {
  TRACE_FUNC();
  callee();
  callee();
}

TEST_F(TraceTest, NestedCallsAndARepeat) {
  trace_flag = 1;
  ASSERT_EQ(trace_open(), 0);
  caller();
  caller();
  // The second callee in a row adds no line but marks the one before with a star. The extra blank
  // before callee is one level of depth.
  EXPECT_EQ(slurp(dir_ / "FOLDRIX.TRC"), header(false) + "\n1: caller\n1:  callee*\n1: caller\n1:  callee*");
  EXPECT_EQ(fs::status(dir_ / "FOLDRIX.TRC").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(TraceTest, TempDiskWithAndWithoutBackslash) {
  temp_disk.set("T:\\");
  EXPECT_EQ(trace_file_path(false), "T:\\FOLDRIX.TRC");
  temp_disk.set("T:\\SUB");
  EXPECT_EQ(trace_file_path(true), "T:\\SUB\\FOLDRIX.TRD");
}

TEST_F(TraceTest, RestartsAfter25000Lines) {
  trace_flag = 1;
  ASSERT_EQ(trace_open(), 0);
  // The names alternate because a repeated name would only be starred and would not add a line.
  for (int i = 0; i < 25001; ++i) trace_entry(i % 2 ? "a" : "b"), trace_exit();
  trace_entry("fresh");
  trace_exit();
  EXPECT_EQ(slurp(dir_ / "FOLDRIX.TRC"), header(false) + "\n1: fresh");
}

TEST_F(TraceTest, OtherThreadsWriteOnlyTheThreadFile) {
  trace_flag = 1;
  trace_thread_flag = 1;
  ASSERT_EQ(trace_open(), 0);
  platform::Thread t;
  int id = 0;
  t.start("worker", [&](const std::atomic<bool>&) {
    id = platform::current_thread_id();
    callee();
  });
  ASSERT_TRUE(t.join_for(5000));
  // The thread has been joined, so id can be read without a lock. The main thread has number 1.
  EXPECT_GE(id, 2);
  EXPECT_EQ(slurp(dir_ / "FOLDRIX.TRC"), header(false));
  EXPECT_EQ(slurp(dir_ / "FOLDRIX.TRD"), header(true) + "\n" + std::to_string(id) + ": callee");
}

TEST_F(TraceTest, ExtraExitsKeepDepthAtZero) {
  trace_flag = 1;
  ASSERT_EQ(trace_open(), 0);
  // These exits have no matching entry; x must still appear without an indent.
  trace_exit();
  trace_exit();
  trace_entry("x");
  EXPECT_EQ(slurp(dir_ / "FOLDRIX.TRC"), header(false) + "\n1: x");
}

TEST_F(TraceTest, MallocTracingKeepsARunningTotal) {
  trace_flag = 1;
  trace_malloc_only_flag = 1;
  ASSERT_EQ(trace_open(), 0);
  // The total need not start at 0, so the checks are relative to it.
  int64_t base = malloc_total();
  void* a = VXMalloc(50);
  void* b = VXMalloc(100);
  EXPECT_EQ(malloc_total(), base + 150);
  VXFree(b, 100);
  VXFree(a, 50);
  EXPECT_EQ(malloc_total(), base);
  std::string text = slurp(dir_ / "FOLDRIX.TRC");
  // The line gives the total before its own request: only the 50 bytes of a are counted when b
  // asks for 100.
  EXPECT_NE(text.find("\n1: VXMalloc  Total Size: " + std::to_string(base + 50) + "  Requested Size: 100"),
            std::string::npos)
      << text;
}

TEST_F(TraceTest, NeverWritesThroughASymbolicLink) {
  fs::path target = dir_ / "victim";
  { std::ofstream(target) << "keep"; }
  fs::create_symlink(target, dir_ / "FOLDRIX.TRC");
  trace_flag = 1;
  EXPECT_EQ(trace_open(), 1);
  EXPECT_EQ(slurp(target), "keep");
}

}  // namespace
