#pragma once
// I/O ports. Only the keyboard controller's data port is used (the repeat
// rate); a Linux program has no access to it, so the port records what is
// written and answers reads with a set value (the controller's acknowledge
// 0xFA unless told otherwise).
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr uint16_t keyboard_data_port = 0x60;
inline constexpr uint8_t keyboard_ack = 0xFA;

void port_write(uint16_t port, uint8_t value);
uint8_t port_read(uint16_t port);

// Every byte written to the port so far, and the reset of that record.
std::vector<uint8_t> port_written(uint16_t port);
void port_clear(uint16_t port);
// What reads of the port answer from now on.
void port_set_read_value(uint16_t port, uint8_t value);

}  // namespace platform
