// Stand-in for the field editor until it exists: reads keys with KbdIn until
// Enter, Escape, a terminator character or a terminator extended key; typed
// accepted characters replace the field.
#include <cstring>

#include "core/field_editor.h"
#include "core/input.h"

namespace {
int scan_byte_for(char c) {
  switch (c) {
    case '=': return 61;   // F3
    case 'j': return 106;  // Alt-F3
    case 'H': return 72;   // Up
    case 'P': return 80;   // Down
    default: return static_cast<unsigned char>(c);
  }
}
}  // namespace

int get_screen_e(std::string& buffer, int width, int, int, int, const char* terminators, const char* terminator_keys,
                 const char* accepted, int, int) {
  std::string typed;
  for (;;) {
    int k = KbdIn();
    if (k == 13) break;
    if (k == 27) return 27;
    if (k < 256 && terminators && k > 0 && std::strchr(terminators, k)) {
      if (buffer.empty()) buffer.assign(1, ' ');
      buffer[0] = static_cast<char>(k);
      return k;
    }
    if (k >= 256 && terminator_keys) {
      for (const char* t = terminator_keys; *t; ++t)
        if (scan_byte_for(*t) == k - 256) return k;
    }
    bool ok = k >= 27 && k <= 126 && (accepted ? std::strchr(accepted, k) != nullptr : true);
    if (ok && static_cast<int>(typed.size()) < width) typed.push_back(static_cast<char>(k));
  }
  if (!typed.empty()) buffer = typed;
  while (!buffer.empty() && buffer.back() == ' ') buffer.pop_back();
  return 13;
}

int get_screen_queue(Queue& queue, int cap, std::string& buffer, const std::string&, int width, int cursor, int fore,
                     int back, const char* accepted, int row, int column, int keep_on_escape, int) {
  int r = get_screen_e(buffer, width, cursor, fore, back, "", "=j", accepted, row, column);
  if (r == 13 || (r == 27 && keep_on_escape)) add_q_unique(queue, cap, buffer);
  return r == 13 ? 0 : 27;
}
