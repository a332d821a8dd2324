// Any bytes load as the important dates and as the special list, and what
// was loaded is stored again, one line for each entry. Never a crash, a
// hang, an access out of bounds or more than 200 entries.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "organiser/dates.h"
#include "platform/clock.h"
#include "platform/file_ops.h"
#include "state/settings.h"
#include "tests/fuzz/fuzz_program.h"

namespace {

std::string file(const std::string& host) {
  std::string text;
  platform::read_whole_file(host, text);
  return text;
}

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz_program::scratch();
  // The full-list notice waits its time in virtual time.
  static platform::VirtualClock clock;
  platform::set_clock(&clock);
  dates_popup_file_name.set("T:\\DATES.TXT");
  special_popup_file_name.set("T:\\CHECKS");
  fuzz_program::write(dir + "/DATES.TXT", data, size);
  fuzz_program::write(dir + "/CHECKS", data, size);

  setup_dates_popup();
  setup_special_popup();
  check(dates_count.load() <= dates_list_capacity && special_count.load() <= special_list_capacity, "too many");
  check(store_dates_popup(filled_dates_slots()) == 0 && store_special_popup(filled_special_slots()) == 0,
        "a store failed");
  auto lines = [](const std::string& text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); };
  check(lines(file(dir + "/DATES.TXT")) == dates_count.load(), "the dates file lost or gained an entry");
  check(lines(file(dir + "/CHECKS")) == special_count.load(), "the special file lost or gained an entry");
  platform::set_clock(nullptr);
  return 0;
}
