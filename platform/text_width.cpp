#include "platform/text_width.h"

#include <utf8proc.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/cp437.h"

namespace platform {

namespace {

// Every cluster met so far; a cluster's code is CLUSTER_FIRST + its index.
struct Clusters {
  std::mutex m;
  std::vector<std::u32string> parts;
  std::unordered_map<std::u32string, char32_t> codes;
};

Clusters& clusters() {
  static Clusters* c = new Clusters();  // never destroyed: other threads may still draw
  return *c;
}

constexpr size_t most_clusters = 1u << 20;
// More zero-width characters than a file name can hold on one letter are
// left out, so that a text of nothing but accents costs no more than that.
constexpr size_t most_parts = 256;

}  // namespace

char32_t join_zero_width(char32_t cell, char32_t mark) {
  std::u32string key = cell_parts(cell);
  if (key.size() >= most_parts) return cell;
  key += mark;
  Clusters& c = clusters();
  std::lock_guard<std::mutex> lock(c.m);
  auto it = c.codes.find(key);
  if (it != c.codes.end()) return it->second;
  if (c.parts.size() >= most_clusters) return cell;
  const char32_t code = CLUSTER_FIRST + static_cast<char32_t>(c.parts.size());
  c.parts.push_back(key);
  c.codes.emplace(std::move(key), code);
  return code;
}

std::u32string cell_parts(char32_t cell) {
  if (!is_cluster(cell)) return std::u32string(1, cell);
  Clusters& c = clusters();
  std::lock_guard<std::mutex> lock(c.m);
  const size_t i = cell - CLUSTER_FIRST;
  return i < c.parts.size() ? c.parts[i] : std::u32string(1, U' ');
}

char32_t cell_base(char32_t cell) { return is_cluster(cell) ? cell_parts(cell)[0] : cell; }

int char_display_width(char32_t c) {
  // Plain text and the frame glyphs, without the table look-up: every box
  // drawn asks this of each of its cells.
  if (c < 0x7F || (c >= 0x2500 && c < 0x25A0)) return 1;
  if (is_cluster(c)) c = cell_base(c);
  if (c < 0x20 || c == 0x7F) return 1;  // shown as their code-page 437 pictures
  if (c >= 0x80 && c < 0xA0) return 1;
  if (c > 0x10FFFF) return 1;
  int w = utf8proc_charwidth(static_cast<utf8proc_int32_t>(c));
  return w < 0 ? 1 : (w > 2 ? 2 : w);
}

DisplayChar next_display_char(std::string_view text, size_t pos) {
  DisplayChar d;
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) {
    d.code = (b < 0x20 || b == 0x7F) ? cp437_to_unicode(b) : char32_t(b);
    return d;
  }
  utf8proc_int32_t cp = 0;
  auto n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos),
                            static_cast<utf8proc_ssize_t>(text.size() - pos), &cp);
  // Invalid bytes, and the C1 controls a terminal would act on, show as the
  // code-page 437 glyph of their first byte.
  if (n <= 0 || cp < 0xA0) {
    d.code = cp437_to_unicode(b);
    return d;
  }
  d.code = static_cast<char32_t>(cp);
  d.bytes = static_cast<size_t>(n);
  d.width = char_display_width(d.code);
  return d;
}

int display_width(std::string_view text) {
  int w = 0;
  for (size_t pos = 0; pos < text.size();) {
    DisplayChar d = next_display_char(text, pos);
    w += d.width;
    pos += d.bytes;
  }
  return w;
}

size_t prefix_bytes_for_width(std::string_view text, int width) {
  int w = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    DisplayChar d = next_display_char(text, pos);
    if (w + d.width > width) break;
    w += d.width;
    pos += d.bytes;
  }
  return pos;
}

std::string cut_to_width(std::string_view text, int width) {
  return std::string(text.substr(0, prefix_bytes_for_width(text, width)));
}

std::string fit_to_width(std::string_view text, int width, std::string_view fill) {
  std::string out = cut_to_width(text, width);
  int w = display_width(out);
  int fw = display_width(fill);
  if (fw <= 0) {
    fill = " ";
    fw = 1;
  }
  while (w + fw <= width) {
    out += fill;
    w += fw;
  }
  while (w < width) {  // a wide fill that does not fit the last column
    out += ' ';
    ++w;
  }
  return out;
}

std::string utf8_encode(char32_t c) {
  if (is_cluster(c)) {
    std::string out;
    for (char32_t p : cell_parts(c)) out += utf8_encode(p);
    return out;
  }
  utf8proc_uint8_t buf[4];
  auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
  if (n <= 0) return "?";
  return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n));
}

size_t next_char_offset(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  pos += next_display_char(text, pos).bytes;
  while (pos < text.size()) {
    DisplayChar d = next_display_char(text, pos);
    if (d.width != 0) break;
    pos += d.bytes;
  }
  return pos;
}

size_t prev_char_offset(std::string_view text, size_t pos) {
  if (pos > text.size()) pos = text.size();
  size_t last = 0;
  for (size_t p = 0; p < pos;) {
    last = p;
    p = next_char_offset(text, p);
  }
  return last;
}

}  // namespace platform
