/*
 * Splits a script in one left-to-right pass into typed bytes and directives. parse_script finds
 * the braces and hands the text between them to directive_of, which changes the item only when it
 * accepts. Malformed directives raise no error; they stay in the result as typed text.
 */
#include "platform/input_script.h"

#include <sstream>

namespace platform {
namespace {

// Counted from the opening brace up to, not including, the closing one, so at most 63 characters
// fit between them.
constexpr size_t max_directive_length = 64;

// The limit of nine digits keeps std::stoi within int: 999999999 at most.
bool all_digits(const std::string& s) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Reads the words inside the braces as one directive; false when they are
// not one.
bool directive_of(const std::string& inside, ScriptItem& item) {
  std::istringstream in(inside);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) return false;
  if (words[0] == "wait" && words.size() > 1) {
    item.kind = ScriptItem::wait;
    // Skips "wait" and one separator; further spaces stay, so "wait  A" gives " A".
    item.text = inside.substr(inside.find("wait") + 5);
    item.ms = wait_bound_ms;
    return true;
  }
  if (words[0] == "dump" && words.size() == 1) {
    item.kind = ScriptItem::dump;
    return true;
  }
  if (words[0] == "sleep" && words.size() == 2 && all_digits(words[1])) {
    item.kind = ScriptItem::sleep;
    item.ms = std::stoi(words[1]);
    return true;
  }
  if (words[0] == "mouse" && words.size() == 4 && all_digits(words[1]) && all_digits(words[2]) &&
      all_digits(words[3])) {
    int b = std::stoi(words[1]), r = std::stoi(words[2]), c = std::stoi(words[3]);
    if (b < 1 || b > 3 || r > 255 || c > 255) return false;
    item.kind = ScriptItem::mouse;
    item.button = b;
    item.row = r;
    item.column = c;
    return true;
  }
  return false;
}

}  // namespace

std::vector<ScriptItem> parse_script(std::string_view text) {
  std::vector<ScriptItem> items;
  auto add_byte = [&](char c) {
    if (items.empty() || items.back().kind != ScriptItem::bytes) items.push_back({});
    items.back().text.push_back(c);
  };
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c != '{') {
      add_byte(c);
      ++i;
      continue;
    }
    // Tested before any directive, so "{{dump}" types "{dump}".
    if (i + 1 < text.size() && text[i + 1] == '{') {
      add_byte('{');
      i += 2;
      continue;
    }
    size_t close = text.find('}', i + 1);
    ScriptItem item;
    if (close != std::string_view::npos && close - i <= max_directive_length &&
        directive_of(std::string(text.substr(i + 1, close - i - 1)), item)) {
      items.push_back(item);
      i = close + 1;
      continue;
    }
    // Only the brace is consumed and the rest is scanned again: "{a{dump}" types "{a", then dumps.
    add_byte('{');
    ++i;
  }
  return items;
}

}  // namespace platform
