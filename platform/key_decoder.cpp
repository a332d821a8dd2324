#include "platform/key_decoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Modifier bits, as xterm numbers them (parameter = 1 + bits).
constexpr int mod_shift = 1;
constexpr int mod_alt = 2;
constexpr int mod_ctrl = 4;
constexpr int mod_meta = 8;  // taken as Alt

enum class Key : uint8_t {
  none, up, down, left, right, home, end, page_up, page_down, ins, del, pad_5,
  f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12,
  tab, enter, pad_enter, backspace,
  pad_minus, pad_plus, pad_star, pad_slash, pad_dot, pad_comma, pad_equal,
  pad_0, pad_1, pad_2, pad_3, pad_4, pad_6, pad_7, pad_8, pad_9,
};

// The codes a key gives alone and with Shift, Ctrl or Alt (0: that modifier
// gives nothing of its own and the next weaker one is tried).
struct KeyRow {
  Key key;
  int16_t plain, shift, ctrl, alt;
};

constexpr KeyRow key_rows[] = {
    {Key::up, 328, 328, 397, 408},
    {Key::down, 336, 336, 401, 416},
    {Key::left, 331, 331, 371, 411},
    {Key::right, 333, 333, 372, 413},
    {Key::home, 327, 327, 375, 407},
    {Key::end, 335, 335, 373, 415},
    {Key::page_up, 329, 329, 388, 409},
    {Key::page_down, 337, 337, 374, 417},
    {Key::ins, 338, 338, 402, 418},
    {Key::del, 339, 339, 403, 419},
    {Key::pad_5, 332, 332, 399, 0},
    {Key::f1, 315, 340, 350, 360},
    {Key::f2, 316, 341, 351, 361},
    {Key::f3, 317, 342, 352, 362},
    {Key::f4, 318, 343, 353, 363},
    {Key::f5, 319, 344, 354, 364},
    {Key::f6, 320, 345, 355, 365},
    {Key::f7, 321, 346, 356, 366},
    {Key::f8, 322, 347, 357, 367},
    {Key::f9, 323, 348, 358, 368},
    {Key::f10, 324, 349, 359, 369},
    {Key::f11, 389, 391, 393, 395},
    {Key::f12, 390, 392, 394, 396},
    {Key::tab, 9, 271, 404, 421},
    {Key::enter, 13, 13, 10, 284},
    {Key::pad_enter, 13, 13, 10, 422},
    {Key::backspace, 8, 8, 127, 270},
    {Key::pad_minus, '-', '-', 398, 330},
    {Key::pad_plus, '+', '+', 400, 334},
    {Key::pad_star, '*', '*', 406, 311},
    {Key::pad_slash, '/', '/', 405, 420},
    {Key::pad_dot, '.', '.', 0, 0},
    {Key::pad_comma, ',', ',', 0, 0},
    {Key::pad_equal, '=', '=', 0, 0},
    {Key::pad_0, '0', '0', 0, 0},
    {Key::pad_1, '1', '1', 0, 0},
    {Key::pad_2, '2', '2', 0, 0},
    {Key::pad_3, '3', '3', 0, 0},
    {Key::pad_4, '4', '4', 0, 0},
    {Key::pad_6, '6', '6', 0, 0},
    {Key::pad_7, '7', '7', 0, 0},
    {Key::pad_8, '8', '8', 0, 0},
    {Key::pad_9, '9', '9', 0, 0},
};

// CSI sequences ending in a letter: ESC [ <final>, or ESC [ 1 ; <mod> <final>.
struct FinalRow {
  char final;
  Key key;
  int mods;  // modifiers the sequence itself stands for
};
constexpr FinalRow csi_finals[] = {
    {'A', Key::up, 0},    {'B', Key::down, 0},  {'C', Key::right, 0},      {'D', Key::left, 0},
    {'H', Key::home, 0},  {'F', Key::end, 0},   {'E', Key::pad_5, 0},      {'G', Key::pad_5, 0},
    {'Z', Key::tab, mod_shift},
    {'P', Key::f1, 0},    {'Q', Key::f2, 0},    {'R', Key::f3, 0},         {'S', Key::f4, 0},
    // rxvt: Shift with the arrows
    {'a', Key::up, mod_shift}, {'b', Key::down, mod_shift}, {'c', Key::right, mod_shift},
    {'d', Key::left, mod_shift},
};

// SS3 sequences: ESC O <final>, also with a modifier (ESC O 5 P, ESC O 1;5 P).
constexpr FinalRow ss3_finals[] = {
    {'A', Key::up, 0},         {'B', Key::down, 0},      {'C', Key::right, 0},     {'D', Key::left, 0},
    {'H', Key::home, 0},       {'F', Key::end, 0},       {'E', Key::pad_5, 0},     {'u', Key::pad_5, 0},
    {'P', Key::f1, 0},         {'Q', Key::f2, 0},        {'R', Key::f3, 0},        {'S', Key::f4, 0},
    {'M', Key::pad_enter, 0},  {'j', Key::pad_star, 0},  {'k', Key::pad_plus, 0},  {'l', Key::pad_comma, 0},
    {'m', Key::pad_minus, 0},  {'n', Key::pad_dot, 0},   {'o', Key::pad_slash, 0}, {'X', Key::pad_equal, 0},
    {'p', Key::pad_0, 0},      {'q', Key::pad_1, 0},     {'r', Key::pad_2, 0},     {'s', Key::pad_3, 0},
    {'t', Key::pad_4, 0},      {'v', Key::pad_6, 0},     {'w', Key::pad_7, 0},     {'x', Key::pad_8, 0},
    {'y', Key::pad_9, 0},
    // rxvt: Ctrl with the arrows
    {'a', Key::up, mod_ctrl},  {'b', Key::down, mod_ctrl}, {'c', Key::right, mod_ctrl}, {'d', Key::left, mod_ctrl},
};

// CSI <number> ~ (VT220 editing and function keys). rxvt ends the same
// numbers with $ (Shift), ^ (Ctrl) or @ (Ctrl and Shift); its Shift-F3 ..
// Shift-F10 (and the Linux console's) are the numbers past F12.
struct TildeRow {
  int number;
  Key key;
  int mods;
};
constexpr TildeRow csi_tilde_numbers[] = {
    {1, Key::home, 0},  {2, Key::ins, 0},   {3, Key::del, 0},  {4, Key::end, 0},  {5, Key::page_up, 0},
    {6, Key::page_down, 0}, {7, Key::home, 0}, {8, Key::end, 0},
    {11, Key::f1, 0},  {12, Key::f2, 0},  {13, Key::f3, 0},  {14, Key::f4, 0},  {15, Key::f5, 0},
    {17, Key::f6, 0},  {18, Key::f7, 0},  {19, Key::f8, 0},  {20, Key::f9, 0},  {21, Key::f10, 0},
    {23, Key::f11, 0}, {24, Key::f12, 0},
    {25, Key::f3, mod_shift}, {26, Key::f4, mod_shift}, {28, Key::f5, mod_shift}, {29, Key::f6, mod_shift},
    {31, Key::f7, mod_shift}, {32, Key::f8, mod_shift}, {33, Key::f9, mod_shift}, {34, Key::f10, mod_shift},
};

// The Linux console's F1 .. F5: ESC [ [ A .. ESC [ [ E.
constexpr Key linux_function_keys[] = {Key::f1, Key::f2, Key::f3, Key::f4, Key::f5};

// Alt with a character: the scan code of its key on the PC keyboard, + 256.
struct AltRow {
  char c;
  int16_t code;
};
constexpr AltRow alt_rows[] = {
    {'q', 272}, {'w', 273}, {'e', 274}, {'r', 275}, {'t', 276}, {'y', 277}, {'u', 278}, {'i', 279},
    {'o', 280}, {'p', 281}, {'[', 282}, {']', 283}, {'a', 286}, {'s', 287}, {'d', 288}, {'f', 289},
    {'g', 290}, {'h', 291}, {'j', 292}, {'k', 293}, {'l', 294}, {';', 295}, {'\'', 296}, {'`', 297},
    {'\\', 299}, {'z', 300}, {'x', 301}, {'c', 302}, {'v', 303}, {'b', 304}, {'n', 305}, {'m', 306},
    {',', 307}, {'.', 308}, {'/', 309}, {'1', 376}, {'2', 377}, {'3', 378}, {'4', 379}, {'5', 380},
    {'6', 381}, {'7', 382}, {'8', 383}, {'9', 384}, {'0', 385}, {'-', 386}, {'=', 387},
};
// A shifted character is the same key as its unshifted one (US layout).
constexpr char shifted_chars[] = "!@#$%^&*()_+{}:\"~|<>?";
constexpr char unshifted_chars[] = "1234567890-=[];'`\\,./";

const KeyRow* row_of(Key k) {
  for (const KeyRow& r : key_rows)
    if (r.key == k) return &r;
  return nullptr;
}

int16_t resolve(const KeyRow& r, int mods) {
  if ((mods & (mod_alt | mod_meta)) && r.alt) return r.alt;
  if ((mods & mod_ctrl) && r.ctrl) return r.ctrl;
  if ((mods & mod_shift) && r.shift) return r.shift;
  return r.plain;
}

unsigned char base_char(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c == 0) return 0;
  const char* p = std::strchr(shifted_chars, c);
  return p ? static_cast<unsigned char>(unshifted_chars[p - shifted_chars]) : c;
}

// Ctrl with a character, as the PC keyboard gives it (0: nothing of its own).
int16_t ctrl_char_code(unsigned char c) {
  unsigned char b = base_char(c);
  if (b >= 'a' && b <= 'z') return static_cast<int16_t>(b - 'a' + 1);
  switch (b) {
    case '2': case ' ': return 259;
    case '6': return 30;
    case '\\': return 28;
    case ']': return 29;
    case '-': return 31;
    case '[': return 27;
    default: return 0;
  }
}

// A character key with modifiers, as the keyboard protocols that report
// them send it (CSI 27 ; mod ; char ~ and CSI char ; mod u).
int16_t char_key_code(int c, int mods) {
  switch (c) {
    case 9: return resolve(*row_of(Key::tab), mods);
    case 13: return resolve(*row_of(Key::enter), mods);
    case 8: case 127: return resolve(*row_of(Key::backspace), mods);
    default: break;
  }
  if (c <= 0 || c > 255) return 0;
  auto uc = static_cast<unsigned char>(c);
  if (mods & (mod_alt | mod_meta)) {
    if (int16_t a = alt_char_code(uc)) return a;
  }
  if (mods & mod_ctrl) {
    if (int16_t k = ctrl_char_code(uc)) return k;
  }
  if ((mods & mod_shift) && uc >= 'a' && uc <= 'z') return static_cast<int16_t>(uc - 32);
  return static_cast<int16_t>(uc);
}

int mods_of_param(int param) { return param > 1 ? param - 1 : 0; }

// What one escape sequence at the start of the buffer is.
struct Parsed {
  enum Result { done, need_more, drop, not_a_sequence } result = not_a_sequence;
  size_t length = 0;
  bool is_mouse = false;
  MouseReport report;
  const KeyRow* row = nullptr;  // a key from the tables
  int char_code = 0;            // or a character key (row null)
  int mods = 0;
};

bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

// The numbers of a parameter text "1;5" or "27;5;9" (missing ones are -1;
// a sub-parameter after ':' is ignored).
std::vector<int> numbers_of(std::string_view text) {
  std::vector<int> out;
  int value = -1;
  bool in_sub = false;
  for (char c : text) {
    if (c == ';') {
      out.push_back(value);
      value = -1;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (!in_sub && c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 100000) value = 100000;
    }
  }
  out.push_back(value);
  return out;
}

int param(const std::vector<int>& p, size_t i, int fallback) {
  return i < p.size() && p[i] >= 0 ? p[i] : fallback;
}

constexpr size_t max_sequence_length = 40;

// A mouse report from its button byte (both forms share its bits) and cell.
// A cell before the first (a malformed report's 0) is the first.
Parsed mouse_report(int b, bool press, int row, int column, size_t length) {
  Parsed out;
  out.result = Parsed::done;
  out.length = length;
  out.is_mouse = true;
  out.report.button = b & 3;
  out.report.motion = (b & 32) != 0;
  out.report.wheel = (b & 64) != 0;
  out.report.press = press;
  out.report.row = std::max(row, 0);
  out.report.column = std::max(column, 0);
  return out;
}

Parsed parse_csi(std::string_view s) {
  Parsed out;
  if (s.size() < 3) {
    out.result = Parsed::need_more;
    return out;
  }
  // Linux console function keys.
  if (s[2] == '[') {
    if (s.size() < 4) {
      out.result = Parsed::need_more;
      return out;
    }
    out.length = 4;
    char c = s[3];
    if (c >= 'A' && c <= 'E') {
      out.result = Parsed::done;
      out.row = row_of(linux_function_keys[c - 'A']);
    } else {
      out.result = is_final(static_cast<unsigned char>(c)) ? Parsed::drop : Parsed::not_a_sequence;
    }
    return out;
  }
  // The older mouse report: ESC [ M and three bytes (value + 32).
  if (s[2] == 'M') {
    if (s.size() < 6) {
      out.result = Parsed::need_more;
      return out;
    }
    int b = static_cast<unsigned char>(s[3]) - 32;
    return mouse_report(b, (b & 3) != 3, static_cast<unsigned char>(s[5]) - 33, static_cast<unsigned char>(s[4]) - 33,
                        6);
  }
  size_t i = 2;
  char prefix = 0;
  if (s[i] == '<' || s[i] == '=' || s[i] == '>' || s[i] == '?') prefix = s[i++];
  size_t params_start = i;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if ((c >= '0' && c <= '9') || c == ';' || c == ':') {
      ++i;
      continue;
    }
    break;
  }
  std::string_view params = s.substr(params_start, i - params_start);
  // Intermediate bytes, except rxvt's '$' that ends a modified key.
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c <= 0x2F && !(c == '$' && prefix == 0 && !params.empty())) {
      ++i;
      continue;
    }
    break;
  }
  if (i >= s.size()) {
    out.result = i >= max_sequence_length ? Parsed::not_a_sequence : Parsed::need_more;
    return out;
  }
  auto final = static_cast<unsigned char>(s[i]);
  if (!is_final(final) && final != '$') {
    out.result = Parsed::not_a_sequence;
    return out;
  }
  out.length = i + 1;
  std::vector<int> p = numbers_of(params);
  if (prefix == '<' && (final == 'M' || final == 'm'))
    return mouse_report(param(p, 0, 0), final == 'M', param(p, 2, 1) - 1, param(p, 1, 1) - 1, out.length);
  out.result = Parsed::drop;
  if (prefix != 0) return out;
  if (final == '~' || final == '$' || final == '^' || final == '@') {
    int n = param(p, 0, -1);
    int mods = final == '$' ? mod_shift : final == '^' ? mod_ctrl : final == '@' ? mod_ctrl | mod_shift : 0;
    if (final == '~') mods |= mods_of_param(param(p, 1, 1));
    if (n == 27 && final == '~') {
      out.char_code = param(p, 2, 0);
      out.mods = mods;
      out.result = out.char_code > 0 ? Parsed::done : Parsed::drop;
      return out;
    }
    for (const TildeRow& t : csi_tilde_numbers) {
      if (t.number == n) {
        out.result = Parsed::done;
        out.row = row_of(t.key);
        out.mods = mods | t.mods;
        return out;
      }
    }
    return out;
  }
  if (final == 'u') {
    out.char_code = param(p, 0, 0);
    out.mods = mods_of_param(param(p, 1, 1));
    if (out.char_code > 0) out.result = Parsed::done;
    return out;
  }
  for (const FinalRow& f : csi_finals) {
    if (f.final == static_cast<char>(final)) {
      out.result = Parsed::done;
      out.row = row_of(f.key);
      out.mods = f.mods | mods_of_param(param(p, 1, 1));
      return out;
    }
  }
  return out;
}

Parsed parse_ss3(std::string_view s) {
  Parsed out;
  size_t i = 2;
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
  if (i >= s.size()) {
    out.result = i >= max_sequence_length ? Parsed::not_a_sequence : Parsed::need_more;
    return out;
  }
  auto final = static_cast<unsigned char>(s[i]);
  if (!is_final(final)) {
    out.result = Parsed::not_a_sequence;
    return out;
  }
  out.length = i + 1;
  out.result = Parsed::drop;
  std::vector<int> p = numbers_of(s.substr(2, i - 2));
  int mods = mods_of_param(p.empty() ? 1 : param(p, p.size() - 1, 1));
  for (const FinalRow& f : ss3_finals) {
    if (f.final == static_cast<char>(final)) {
      out.result = Parsed::done;
      out.row = row_of(f.key);
      out.mods = f.mods | mods;
      return out;
    }
  }
  return out;
}

// s[0] is Escape.
Parsed parse_escape(std::string_view s) {
  Parsed out;
  if (s.size() < 2) {
    out.result = Parsed::need_more;
    return out;
  }
  if (s[1] == '[') return parse_csi(s);
  if (s[1] == 'O') return parse_ss3(s);
  return out;
}

int16_t key_code_of(const Parsed& p, int extra_mods) {
  int mods = p.mods | extra_mods;
  if (p.row) return resolve(*p.row, mods);
  return char_key_code(p.char_code, mods);
}

}  // namespace

int16_t plain_byte_code(unsigned char byte, bool ctrl_h_is_backspace) {
  switch (byte) {
    case 0: return 259;  // Ctrl-2 (Ctrl-@, Ctrl-Space)
    case 8: return ctrl_h_is_backspace ? 8 : 127;
    case 127: return 8;  // Backspace
    default: return byte;
  }
}

int16_t alt_char_code(unsigned char c) {
  switch (c) {
    case 8: case 127: return 270;  // Alt-Backspace
    case 9: return 421;            // Alt-Tab
    case 13: return 284;           // Alt-Enter
    default: break;
  }
  unsigned char b = base_char(c);
  for (const AltRow& a : alt_rows)
    if (static_cast<unsigned char>(a.c) == b) return a.code;
  return 0;
}

bool KeyDecoder::next(DecodedInput& out, bool complete) {
  while (!buffer_.empty()) {
    auto b = static_cast<unsigned char>(buffer_[0]);
    if (b != 27) {
      out = {};
      out.code = plain_byte_code(b, ctrl_h_is_backspace_);
      buffer_.erase(0, 1);
      return true;
    }
    Parsed p = parse_escape(buffer_);
    if (p.result == Parsed::need_more && !complete) return false;
    if (p.result == Parsed::drop) {
      buffer_.erase(0, p.length);
      continue;
    }
    if (p.result == Parsed::done) {
      out = {};
      if (p.is_mouse) {
        out.kind = DecodedInput::mouse;
        out.report = p.report;
      } else {
        out.code = key_code_of(p, 0);
      }
      buffer_.erase(0, p.length);
      if (out.kind == DecodedInput::key && out.code == 0) continue;
      return true;
    }
    // Not a sequence (or one cut short by the quiet time): Escape alone, or
    // Alt with what follows.
    out = {};
    if (buffer_.size() == 1) {
      if (!complete) return false;
      out.code = 27;
      buffer_.erase(0, 1);
      return true;
    }
    auto c = static_cast<unsigned char>(buffer_[1]);
    if (c == 27) {
      Parsed q = parse_escape(std::string_view(buffer_).substr(1));
      if (q.result == Parsed::need_more && !complete) return false;
      if (q.result == Parsed::done && !q.is_mouse) {
        int16_t code = key_code_of(q, mod_alt);
        buffer_.erase(0, 1 + q.length);
        if (code == 0) continue;
        out.code = code;
        return true;
      }
      out.code = 27;
      buffer_.erase(0, 1);
      return true;
    }
    if (int16_t a = alt_char_code(c)) {
      out.code = a;
      buffer_.erase(0, 2);
      return true;
    }
    out.code = 27;
    buffer_.erase(0, 1);
    return true;
  }
  return false;
}

}  // namespace platform
