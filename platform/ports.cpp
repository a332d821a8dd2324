/*
 * Keeps for each port the bytes written and the value its reads answer, in two maps under one
 * mutex. Writing does not change what a read answers.
 */
#include "platform/ports.h"

#include <map>
#include <mutex>

namespace platform {
namespace {
std::mutex port_mutex;
std::map<uint16_t, std::vector<uint8_t>> written;
std::map<uint16_t, uint8_t> read_values;
}  // namespace

void port_write(uint16_t port, uint8_t value) {
  std::lock_guard<std::mutex> lock(port_mutex);
  written[port].push_back(value);
}

uint8_t port_read(uint16_t port) {
  std::lock_guard<std::mutex> lock(port_mutex);
  auto it = read_values.find(port);
  return it != read_values.end() ? it->second : keyboard_ack;
}

std::vector<uint8_t> port_written(uint16_t port) {
  std::lock_guard<std::mutex> lock(port_mutex);
  auto it = written.find(port);
  // The list is copied under the lock, so later writes do not change what the caller holds.
  return it != written.end() ? it->second : std::vector<uint8_t>{};
}

void port_clear(uint16_t port) {
  std::lock_guard<std::mutex> lock(port_mutex);
  written.erase(port);
}

void port_set_read_value(uint16_t port, uint8_t value) {
  std::lock_guard<std::mutex> lock(port_mutex);
  read_values[port] = value;
}

}  // namespace platform
