// Any file is searched for a pattern taken from the input's first line
// (cut short, with at most two closures, which the matcher tries longest
// first), case-sensitive and not, and replaced in. Never a crash, a hang or
// an access out of bounds.
#include <algorithm>
#include <cstdint>
#include <string>

#include "filelist/grep.h"
#include "platform/clock.h"
#include "state/settings.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    const std::string d = fuzz_program::scratch();
    // The timed messages sleep; a virtual clock lets them pass at once.
    static platform::VirtualClock clock;
    platform::set_clock(&clock);
    grep_file_directory.set("T:\\");
    return d;
  }();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t end = input.find('\n');
  std::string pattern = input.substr(0, std::min<size_t>(end == std::string::npos ? input.size() : end, 16));
  pattern.erase(std::remove(pattern.begin(), pattern.end(), '\0'), pattern.end());
  for (size_t star = 0, seen = 0; (star = pattern.find('*', star)) != std::string::npos;)
    if (++seen > 2) pattern.erase(star, 1); else ++star;
  const std::string text = end == std::string::npos ? std::string() : input.substr(end + 1);
  for (int replace = 0; replace < 2; ++replace) {
    for (int case_flag = 0; case_flag < 2; ++case_flag) {
      fuzz_program::write(dir + "/GREP.TXT", reinterpret_cast<const uint8_t*>(text.data()), text.size());
      grep_string = pattern.empty() ? "x" : pattern;
      grep_case_flag = static_cast<int16_t>(case_flag || replace);
      grep_replace_flag = static_cast<int16_t>(replace && VXGrepSpecialChars() == 0);
      grep_replacement = "R";
      if (VXGrepGetPattern(grep_string, grep_pattern, grep_case_flag) != 1) continue;
      if (grep_init_proc() != 0) continue;
      grep_files("T:\\GREP.TXT");
      grep_close_output();
      general_box_restore(1);
    }
  }
  return 0;
}
