/*
 * Checks the mouse event queue from both ends: terminal reports or ready-made events are posted
 * with a time, and the queue is then read as a program would read it. In between lie the turning
 * of presses, drags and releases into button states, the event mask, and the holding back of a
 * release for one empty read. The mouse state is shared by the tests, so the fixture opens the
 * mouse before each one and closes it afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/mouse.h"

namespace {

using namespace platform;

class Mouse : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("FOLDRIX_HEADLESS", "1", 1);
    ASSERT_EQ(MouOpen(), 0);
    MouSetEventMask(0xFFFF);
  }
  void TearDown() override { MouClose(); }

  // Reads until the queue has answered empty twice in a row.
  static std::vector<MouEventInfo> read_all() {
    std::vector<MouEventInfo> out;
    int empty = 0;
    // One empty answer does not prove the queue empty, because a release right behind a press is
    // announced by one. Any event found in between starts the count again.
    while (empty < 2) {
      MouEventInfo e;
      MouReadEventQue(e, MOU_NOWAIT);
      if (e.time == 0) {
        ++empty;
      } else {
        empty = 0;
        out.push_back(e);
      }
    }
    return out;
  }

  static MouseReport report(int button, bool press, bool motion, int row, int column) {
    MouseReport r;
    r.button = button;
    r.press = press;
    r.motion = motion;
    r.row = row;
    r.column = column;
    return r;
  }
};

TEST_F(Mouse, TerminalReportsBecomeButtonStates) {
  mouse_post_report(report(0, true, false, 3, 4), 100);   // left down
  mouse_post_report(report(0, true, true, 3, 6), 110);    // dragged
  mouse_post_report(report(2, true, false, 3, 6), 120);   // right down too
  mouse_post_report(report(2, false, false, 3, 6), 130);  // right up
  mouse_post_report(report(0, false, false, 3, 6), 140);  // left up
  auto events = read_all();
  std::vector<uint16_t> states;
  for (auto& e : events) states.push_back(e.fs);
  // An event carries the buttons still held, not the change. With left held, right down gives both
  // bits and right up leaves button1_down. A drag reports button1_moved in place of button1_down.
  EXPECT_EQ(states, (std::vector<uint16_t>{mou::button1_down, mou::button1_moved,
                                           mou::button1_down | mou::button2_down, mou::button1_down, 0}));
  EXPECT_EQ(events[1].col, 6);
  EXPECT_EQ(events[4].time, 140u);
}

TEST_F(Mouse, AReleaseWaitsOneEmptyRead) {
  mouse_post_event(mou::button1_down, 1, 1, 50);
  mouse_post_event(0, 1, 1, 51);
  MouEventInfo e;
  MouReadEventQue(e, MOU_NOWAIT);
  EXPECT_EQ(e.fs, mou::button1_down);
  MouReadEventQue(e, MOU_NOWAIT);
  EXPECT_EQ(e.time, 0u);  // the reader sees the button held once
  MouReadEventQue(e, MOU_NOWAIT);
  EXPECT_EQ(e.time, 51u);
  EXPECT_EQ(e.fs, 0);
}

TEST_F(Mouse, MaskFiltersAllButReleases) {
  MouSetEventMask(mou::button1_moved | mou::button1_down | mou::button2_down);
  mouse_post_report(report(1, true, false, 0, 0), 10);  // middle button
  mouse_post_report(report(1, false, false, 0, 0), 20);
  // The mask has no bit for the middle button, so its press at 10 is dropped. The release at 20
  // has a state of 0 and passes, which leaves one event.
  auto events = read_all();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].fs, 0);
  // Wheel steps are no buttons at all.
  mouse_post_report([] {
    MouseReport r;
    r.wheel = true;
    return r;
  }(), 30);
  EXPECT_EQ(mouse_events_pending(), 0);
}

TEST_F(Mouse, ClosedMouseQueuesNothingButThePointerFollows) {
  MouClose();
  mouse_post_event(mou::button1_down, 7, 8, 5);
  EXPECT_EQ(mouse_events_pending(), 0);
  PtrLoc p;
  MouGetPtrPos(p);
  EXPECT_EQ(p.row, 7);
  EXPECT_EQ(p.col, 8);
  // Opened again so that TearDown finds the mouse as the other tests leave it.
  ASSERT_EQ(MouOpen(), 0);
}

TEST_F(Mouse, VirtualPointer) {
  MouSetPtrPos({12, 40});
  MouDrawPtr();
  EXPECT_TRUE(mouse_pointer_drawn());
  MouRemovePtr({0, 0, 11, 79});  // the pointer is below this area
  EXPECT_TRUE(mouse_pointer_drawn());
  // Row 12, column 40 lies inside this area, so the pointer is hidden, but its position stays
  // readable.
  MouRemovePtr({0, 0, 24, 79});
  EXPECT_FALSE(mouse_pointer_drawn());
  PtrLoc p;
  MouGetPtrPos(p);
  EXPECT_EQ(p.row, 12);
  EXPECT_EQ(p.col, 40);
}

}  // namespace
