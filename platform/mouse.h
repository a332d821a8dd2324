#pragma once
// Mouse stand-in: terminal mouse reports (decoded by the keyboard reader)
// and scripted clicks become events in one queue. The pointer is virtual:
// its place and visibility are kept, the terminal shows its own.
#include <cstdint>

#include "platform/key_decoder.h"

namespace platform {

// Button state of an event (fs).
namespace mou {
inline constexpr uint16_t moved_no_buttons = 0x0001;
inline constexpr uint16_t button1_moved = 0x0002;
inline constexpr uint16_t button1_down = 0x0004;
inline constexpr uint16_t button2_moved = 0x0008;
inline constexpr uint16_t button2_down = 0x0010;
inline constexpr uint16_t button3_moved = 0x0020;
inline constexpr uint16_t button3_down = 0x0040;
}  // namespace mou

struct MouEventInfo {
  uint16_t fs = 0;    // button state; 0 with a non-zero time: all buttons released
  uint32_t time = 0;  // milliseconds; 0 means no event
  int16_t row = 0;
  int16_t col = 0;
};

struct PtrLoc {
  int16_t row = 0;
  int16_t col = 0;
};

struct NoPtrRect {
  int16_t row = 0;
  int16_t col = 0;
  int16_t end_row = 0;
  int16_t end_col = 0;
};

inline constexpr int MOU_NOWAIT = 0;
inline constexpr int MOU_WAIT = 1;

// 0, or 385 when there is no mouse (no terminal and not headless). Headless,
// the mouse is the script's.
int MouOpen();
int MouClose();
// Events whose state has none of the mask's bits are not queued (a release
// always is).
int MouSetEventMask(uint16_t mask);
// Takes the oldest event; without one (no wait) the event's time is 0.
int MouReadEventQue(MouEventInfo& event, int wait_flag);
int MouGetPtrPos(PtrLoc& pos);
int MouSetPtrPos(const PtrLoc& pos);
int MouDrawPtr();
int MouRemovePtr(const NoPtrRect& area);

// Feeding the queue: a terminal report (the button state is kept across
// reports), or an event with a given state. time 0 takes the clock's time.
void mouse_post_report(const MouseReport& report, uint32_t time);
void mouse_post_event(uint16_t fs, int row, int col, uint32_t time);
// Events still waiting in the queue.
int mouse_events_pending();
bool mouse_open();
bool mouse_pointer_drawn();

}  // namespace platform
