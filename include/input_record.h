#pragma once
// The 4-byte record that carries a key or a mouse event from the input
// threads to the key readers.
#include <cstdint>

struct InputRecord {
  uint16_t code = 0;  // a key code, or mouse_flag | event
  uint8_t row = 0;
  uint8_t column = 0;
};
static_assert(sizeof(InputRecord) == 4);

namespace mouse_event {
inline constexpr uint16_t mouse_flag = 0x8000;
inline constexpr uint16_t button1_press = 0x0001;
inline constexpr uint16_t button2_press = 0x0002;
inline constexpr uint16_t both_press = 0x0003;
inline constexpr uint16_t button1_release = 0x0004;
inline constexpr uint16_t button2_release = 0x0008;
inline constexpr uint16_t double_click = 0x0010;
inline constexpr uint16_t button1_drag = 0x0021;
}  // namespace mouse_event

inline bool is_mouse_record(const InputRecord& r) { return (r.code & mouse_event::mouse_flag) != 0; }
