/*
 * Turns terminal reports and scripted events into one queue of timed button states.
 * mouse_post_report works out the state from the buttons held, mouse_post_event brings it
 * ready-made, and both go through post_locked, which moves the pointer and queues the event if the
 * mouse is open and the mask lets it pass. MouReadEventQue takes events out in order. One mutex
 * guards the queue, pointer, mask and button state.
 */
#include "platform/mouse.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/clock.h"
#include "platform/result_codes.h"
#include "platform/terminal.h"

namespace platform {
namespace {

struct Queued {
  MouEventInfo event;
  int hold = 0;  // empty reads to answer before this event is given out
};

std::mutex mouse_mutex;
bool opened = false;
uint16_t event_mask = 0xFFFF;
std::deque<Queued> queue;
PtrLoc pointer;
bool pointer_drawn = false;
bool down[3] = {false, false, false};  // buttons 1, 2, 3 as the terminal reported them

// Keeps a position within 0..255: -1 becomes 0 and 300 becomes 255.
int16_t cell(int v) { return static_cast<int16_t>(std::clamp(v, 0, 255)); }

uint32_t event_time(uint32_t time) {
  if (time != 0) return time;
  // The clock cut to 32 bits can come out as 0, which readers take as no event, so 1 stands in for
  // it.
  auto t = static_cast<uint32_t>(now_ms());
  return t == 0 ? 1 : t;
}

void post_locked(uint16_t fs, int row, int col, uint32_t time) {
  // The pointer follows the position even when the event is then dropped.
  pointer = {cell(row), cell(col)};
  if (!opened) return;
  if (fs != 0 && (fs & event_mask) == 0) return;
  Queued q;
  q.event = {fs, event_time(time), cell(row), cell(col)};
  // A release waits one empty read, so that the reader sees the buttons held
  // for at least one turn even when press and release come together.
  q.hold = fs == 0 ? 1 : 0;
  queue.push_back(q);
}

}  // namespace

int MouOpen() {
  bool use_terminal = !headless();
  if (use_terminal && terminal_input_fd() < 0) return rc_os::NO_MOUSE;
  {
    std::lock_guard<std::mutex> lock(mouse_mutex);
    opened = true;
    // A new opening starts with no old events and with all buttons up.
    queue.clear();
    std::fill(std::begin(down), std::end(down), false);
  }
  if (use_terminal) terminal_mouse_reporting(true);
  return 0;
}

int MouClose() {
  {
    std::lock_guard<std::mutex> lock(mouse_mutex);
    opened = false;
    queue.clear();
  }
  if (!headless()) terminal_mouse_reporting(false);
  return 0;
}

int MouSetEventMask(uint16_t mask) {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  // The mask is applied when events are posted, so those already queued stay.
  event_mask = mask;
  return 0;
}

// With a press and its release queued, the first read gives the press, the second answers empty
// and takes hold from 1 to 0, and the third gives the release. A waiting call spends the empty
// turn in its own loop.
int MouReadEventQue(MouEventInfo& event, int wait_flag) {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mouse_mutex);
      event = {};
      if (!queue.empty()) {
        if (queue.front().hold > 0) {
          --queue.front().hold;
        } else {
          event = queue.front().event;
          queue.pop_front();
          return 0;
        }
      }
    }
    if (wait_flag != MOU_WAIT) return 0;
    DosSleep(10);
  }
}

int MouGetPtrPos(PtrLoc& pos) {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  pos = pointer;
  return 0;
}

int MouSetPtrPos(const PtrLoc& pos) {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  pointer = {cell(pos.row), cell(pos.col)};
  return 0;
}

int MouDrawPtr() {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  pointer_drawn = true;
  return 0;
}

int MouRemovePtr(const NoPtrRect& area) {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  // The end row and column belong to the area. A pointer outside it stays as it was.
  if (pointer.row >= area.row && pointer.row <= area.end_row && pointer.col >= area.col &&
      pointer.col <= area.end_col)
    pointer_drawn = false;
  return 0;
}

// A right press (button 2) sets down[1] and posts button2_down; moving with it held posts
// button2_moved. Its release posts 0, or button1_down if the left button is still held.
void mouse_post_report(const MouseReport& report, uint32_t time) {
  if (report.wheel) return;  // the design has no wheel
  std::lock_guard<std::mutex> lock(mouse_mutex);
  // Terminal buttons 0 left, 1 middle, 2 right are buttons 1, 3 and 2.
  static constexpr int index_of_button[3] = {0, 2, 1};
  if (report.button == 3) {
    // This release does not say which button went up, so all are taken as up.
    std::fill(std::begin(down), std::end(down), false);
  } else {
    // A motion report names the button held, also one pressed before the
    // mouse was opened.
    down[index_of_button[report.button]] = report.motion || report.press;
  }
  bool moved = report.motion;
  uint16_t fs = 0;
  if (down[0]) fs |= moved ? mou::button1_moved : mou::button1_down;
  if (down[1]) fs |= moved ? mou::button2_moved : mou::button2_down;
  if (down[2]) fs |= moved ? mou::button3_moved : mou::button3_down;
  if (fs == 0 && moved) fs = mou::moved_no_buttons;
  post_locked(fs, report.row, report.column, time);
}

void mouse_post_event(uint16_t fs, int row, int col, uint32_t time) {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  post_locked(fs, row, col, time);
}

int mouse_events_pending() {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  // A release still on hold counts too, so the script goes on only after it has been read.
  return static_cast<int>(queue.size());
}

bool mouse_open() {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  return opened;
}

bool mouse_pointer_drawn() {
  std::lock_guard<std::mutex> lock(mouse_mutex);
  return pointer_drawn;
}

}  // namespace platform
