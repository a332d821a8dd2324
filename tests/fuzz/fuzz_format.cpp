// Any text file is formatted in any layout (the first two bytes pick it),
// with a cover page and a table of contents, and is joined. Never a crash,
// a hang or an access out of bounds.
#include <cstdint>
#include <string>

#include "organiser/formatter.h"
#include "platform/clock.h"
#include "state/settings.h"
#include "tests/fuzz/fuzz_program.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = [] {
    const std::string d = fuzz_program::scratch();
    // The cover page's notices sleep on a clock that does not wait.
    static platform::VirtualClock clock;
    platform::set_clock(&clock);
    temp_disk.set("T:\\");
    format_cover_name.set("T:\\COVER.TXT");
    format_header_lines[0].set("%DEFAULT%");
    format_header_lines[1].set("%page# of %Filename% %date%");
    format_trailer_lines[0].set("%PAGE#% \x1b&l1O%PAGE%");
    return d;
  }();
  const uint8_t a = size > 0 ? data[0] : 0, b = size > 1 ? data[1] : 0;
  format_dual_page = a & 1;
  format_landscape_dual = (a >> 1) & 1;
  format_landscape = (a >> 2) & 1;
  format_special_mode = (a >> 3) & 1;
  format_border = (a >> 4) & 1;
  format_line_numbers = (a >> 5) & 1;
  format_truncate = (a >> 6) & 1;
  format_cover_header = (a >> 7) & 1;
  format_margin_text.set(std::to_string((b & 0x0F) * 9));
  format_page_length_text1.set(std::to_string((b >> 4) * 7));
  const size_t skip = size < 2 ? size : 2;
  fuzz_program::write(dir + "/IN.TXT", data + skip, size - skip);
  fuzz_program::write(dir + "/COVER.TXT", data + skip, (size - skip) / 3);

  format_output_open = 0;
  format_file_count = 0;
  format_page = 1;
  if (format_files("T:\\IN.TXT", "T:\\OUT.PRN", 1) != 27 && format_files("T:\\IN.TXT", "T:\\OUT.PRN", 1) != 27)
    format_files("", "T:\\OUT.PRN", 2);
  format_output_open = 0;
  if (join_files("T:\\IN.TXT", "T:\\JOIN.TXT", 1) != 27) join_files("", "T:\\JOIN.TXT", 2);
  return 0;
}
