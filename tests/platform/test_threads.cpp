/*
 * Exercises the semaphores, the input pipe, worker threads and the replaceable clock, partly in
 * real time. Waits return 0 on success and 121 on timeout. Where a second thread takes part,
 * atomics carry its result back, with a starting value that means it has not reported yet.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/clock.h"
#include "platform/threads.h"

namespace {

using namespace platform;

TEST(RamSem, WaitTimesOutWhileSet) {
  RamSem s;
  DosSemSet(s);
  auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(DosSemWait(s, 50), 121);
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(45));
  DosSemClear(s);
  // A timeout of 0 only polls, and succeeds because the semaphore is clear.
  EXPECT_EQ(DosSemWait(s, 0), 0);
}

TEST(RamSem, ClearWakesAWaiter) {
  RamSem s;
  DosSemSet(s);
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = DosSemWait(s, 5000); });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Still -1, so the waiter has not returned before the clear.
  EXPECT_EQ(result.load(), -1);
  DosSemClear(s);
  waiter.join();
  EXPECT_EQ(result.load(), 0);
}

TEST(RamSem, SetWaitSeesAClearEvenIfSetAgain) {
  RamSem s;
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = DosSemSetWait(s, 5000); });
  while (!s.is_set()) std::this_thread::yield();
  // The semaphore may be set again before the waiter runs. A wait that looked only at the current
  // state would sleep on until its timeout, so the clear itself has to be remembered.
  DosSemClear(s);
  DosSemSet(s);
  waiter.join();
  EXPECT_EQ(result.load(), 0);
}

TEST(RamSem, RequestClaimsAFreeSemaphore) {
  RamSem s;
  EXPECT_EQ(DosSemRequest(s, 0), 0);
  EXPECT_TRUE(s.is_set());
  EXPECT_EQ(DosSemRequest(s, 20), 121);
}

TEST(InputPipe, KeepsOrderAndDiscards) {
  InputPipe p;
  p.write({315, 0, 0});
  p.write({0x8001, 5, 7});
  InputRecord r;
  ASSERT_TRUE(p.read(r, 0));
  EXPECT_EQ(r.code, 315);
  p.discard();
  EXPECT_FALSE(p.read(r, 10));
  EXPECT_EQ(p.size(), 0u);
}

TEST(Threads, MainIsOneAndWorkersGetSmallReusedIds) {
  EXPECT_EQ(current_thread_id(), 1);
  Thread t;
  std::atomic<int> id{0};
  ASSERT_TRUE(t.start("w", [&](const std::atomic<bool>& stop) {
    id = current_thread_id();
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }));
  while (id == 0) std::this_thread::yield();
  EXPECT_GE(id.load(), 2);
  // The worker loops until told to stop, so a join without a stop request must time out.
  EXPECT_FALSE(t.join_for(20));
  EXPECT_TRUE(t.stop(2000));
  int first = id;
  id = 0;
  ASSERT_TRUE(t.start("w2", [&](const std::atomic<bool>&) { id = current_thread_id(); }));
  ASSERT_TRUE(t.join_for(2000));
  // The first worker has ended, so its id is free and the second one gets it.
  EXPECT_EQ(id.load(), first);
}

TEST(VirtualClock, SleepAdvancesAtOnce) {
  VirtualClock vc;
  set_clock(&vc);
  int64_t t0 = now_ms();
  auto real0 = std::chrono::steady_clock::now();
  DosSleep(10000);
  EXPECT_EQ(now_ms() - t0, 10000);
  EXPECT_LT(std::chrono::steady_clock::now() - real0, std::chrono::seconds(2));
  // The clock is a local object, so the global pointer to it must be dropped before the test
  // returns.
  set_clock(nullptr);
}

}  // namespace
