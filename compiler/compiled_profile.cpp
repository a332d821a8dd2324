// Reading and checking the compiled profile. Nothing here trusts the file:
// every offset is checked against the code size before it is followed.
#include "compiled_profile.h"

#include <cstdio>
#include <cstring>

#include "command_numbers.h"
#include "setting_ids.h"

namespace pro {

// The buffer starts zeroed and is sized for the header plus the code. The size field has 16 bits,
// so the code must not exceed 65,535 bytes, the limit check_compiled_profile also keeps.
std::vector<uint8_t> encode_compiled_profile(const CompiledProfile& p) {
  std::vector<uint8_t> out(code_offset + p.code.size());
  put_u16(out.data(), format_number);
  for (int k = 0; k < key_count; ++k) put_u16(out.data() + key_table_offset + 2 * k, p.key_table[k]);
  put_u16(out.data() + code_size_offset, static_cast<uint16_t>(p.code.size()));
  if (!p.code.empty()) std::memcpy(out.data() + code_offset, p.code.data(), p.code.size());
  return out;
}

namespace {

int fail(std::string* why, int status, const std::string& text) {
  if (why) *why = text;
  return status;
}

// Must hold before a text is read as a zero-terminated string. The range test comes first, as the
// subtraction would wrap for an offset past the end.
bool text_ends_inside(const CompiledProfile& p, size_t at) {
  return at < p.code.size() && std::memchr(p.code.data() + at, 0, p.code.size() - at) != nullptr;
}

}  // namespace

// Decodes one node without following its links; expand and check_compiled_profile test those. The
// fields of n count only when the answer is true.
bool read_statement(const CompiledProfile& p, uint16_t offset, StatementNode& n) {
  const size_t size = p.code.size();
  if (offset >= size) return false;
  const uint8_t* b = p.code.data() + offset;
  n = StatementNode{};
  n.offset = offset;
  n.kind = b[st_kind];
  if (n.kind == stmt_end) {
    // An end node may be the very last byte of the code; its filter then reads as 0.
    n.filter = offset + 1u < size ? b[st_filter] : 0;
    return true;
  }
  if (n.kind != stmt_command && n.kind != stmt_assign && n.kind != stmt_if && n.kind != stmt_while) return false;
  // An if node needs more room, for its else link. The subtraction cannot wrap, since the offset
  // was found to be below the size.
  const size_t need = n.kind == stmt_if ? if_node_size : statement_node_size;
  if (size - offset < need) return false;
  n.filter = b[st_filter];
  n.first = get_u16(b + st_first);
  // Taken over unchecked; expand tests the text it points to only when filter bit 128 is set.
  n.confirm = get_u16(b + st_confirm);
  n.next = get_u16(b + st_next);
  n.number = get_u16(b + st_number);
  if (n.kind == stmt_if) n.else_list = get_u16(b + st_else);
  return true;
}

// The expression counterpart of read_statement, with a kind of two bytes instead of one. Each kind
// has its own length, so the room is tested again once the kind is known.
bool read_expression(const CompiledProfile& p, uint16_t offset, ExpressionNode& n) {
  const size_t size = p.code.size();
  if (offset >= size || size - offset < 2) return false;
  const uint8_t* b = p.code.data() + offset;
  n = ExpressionNode{};
  n.offset = offset;
  n.kind = get_u16(b + ex_kind);
  if (n.kind == expr_end) return true;
  if (n.kind == expr_text) {
    if (size - offset < 4 || !text_ends_inside(p, offset + ex_text)) return false;
    n.next = get_u16(b + ex_next);
    // A view into p.code, valid only while that vector lives unchanged. Its length comes from the
    // terminating zero found just above.
    n.text = std::string_view(reinterpret_cast<const char*>(b + ex_text));
    return true;
  }
  if (n.kind == expr_constant || n.kind == expr_setting || n.kind == expr_user_variable) {
    if (size - offset < expression_node_size) return false;
    n.next = get_u16(b + ex_next);
    // The stored 16 bits are read as signed: 0xFFFF becomes -1.
    n.value = static_cast<int16_t>(get_u16(b + ex_value));
    return true;
  }
  if (is_operator_node(n.kind)) {
    if (size - offset < operator_node_size) return false;
    n.next = get_u16(b + ex_next);
    n.left = get_u16(b + ex_left);
    n.right = get_u16(b + ex_right);
    return true;
  }
  return false;
}

namespace {

// Roles a node can be reached in: the same bytes mean different things.
enum Role : uint8_t { role_statement = 0, role_item = 1, role_operand = 2 };

// One node on the path being walked: count links were listed, and done of them have been taken. An
// if statement fills all four places (condition, body, else list, next statement), and add does
// not test for a fifth.
struct Frame {
  uint16_t offset;
  Role role;
  uint8_t count = 0;
  uint8_t done = 0;
  std::array<uint16_t, 4> child_offset{};
  std::array<Role, 4> child_role{};
  void add(uint16_t off, Role r) {
    child_offset[count] = off;
    child_role[count] = r;
    ++count;
  }
};

bool bad(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

std::string at(const char* what, uint16_t offset) { return std::string(what) + " at offset " + std::to_string(offset); }

// Decodes one node in its role and lists where it leads.
bool expand(const CompiledProfile& p, Frame& f, std::string* why) {
  if (f.role == role_statement) {
    StatementNode s;
    if (!read_statement(p, f.offset, s)) return bad(why, at("bad statement node", f.offset));
    if (s.kind == stmt_end) return true;
    if ((s.filter & 128) && !text_ends_inside(p, s.confirm))
      return bad(why, at("bad confirmation text of the statement", f.offset));
    switch (s.kind) {
      case stmt_command:
        if (s.number >= command_count) return bad(why, at("unknown command number in the statement", f.offset));
        // Arguments form a list, so they are items, whose next links are followed.
        f.add(s.first, role_item);
        break;
      case stmt_assign:
        if (setting_kind(s.number) == SettingKind::none)
          return bad(why, at("unknown assignment target in the statement", f.offset));
        f.add(s.first, role_item);
        break;
      case stmt_if:
        f.add(s.first, role_operand);
        // For if and while, number is the offset of the body; for a command or an assignment it is
        // the command or target number.
        f.add(s.number, role_statement);
        f.add(s.else_list, role_statement);
        break;
      case stmt_while:
        f.add(s.first, role_operand);
        f.add(s.number, role_statement);
        break;
    }
    f.add(s.next, role_statement);
    return true;
  }
  ExpressionNode e;
  if (!read_expression(p, f.offset, e)) return bad(why, at("bad expression node", f.offset));
  if (e.kind == expr_end) return true;
  if (e.kind == expr_user_variable && setting_kind(static_cast<uint16_t>(e.value)) != SettingKind::user_variable)
    return bad(why, at("unknown user variable in the expression", f.offset));
  if (is_operator_node(e.kind)) {
    f.add(e.left, role_operand);
    f.add(e.right, role_operand);
  }
  // Only an item goes on to its next node. An operand's next link is neither followed nor checked,
  // so code that evaluates operands must not rely on it.
  if (f.role == role_item) f.add(e.next, role_item);
  return true;
}

}  // namespace

// Walks depth first from each key's statement list and stops at the first fault. The stack is a
// vector, so deep nesting in a file cannot exhaust the call stack.
int check_compiled_profile(const CompiledProfile& p, std::string* why) {
  const size_t size = p.code.size();
  if (size == 0 || size > 0xFFFF) return fail(why, profile_inconsistent, "bad code size");
  if (p.code[0] != 0) return fail(why, profile_inconsistent, "code byte 0 is not 0");
  // 0 unvisited, 1 on the current path, 2 checked; one state per role.
  std::vector<uint8_t> state(3 * size, 0);
  std::vector<Frame> stack;
  for (int k = 0; k < key_count; ++k) {
    const uint16_t root = p.key_table[k];
    // A zero entry means the key has no program.
    if (root == 0) continue;
    if (root >= size) return fail(why, profile_inconsistent, "key " + std::to_string(k) + " points outside the code");
    // Keys may share a list. The state here is 0 or 2, never 1, because the stack is empty between
    // keys.
    if (state[root * 3 + role_statement] == 2) continue;
    stack.push_back(Frame{root, role_statement});
    state[root * 3 + role_statement] = 1;
    if (!expand(p, stack.back(), why)) return profile_inconsistent;
    while (!stack.empty()) {
      Frame& f = stack.back();
      if (f.done == f.count) {
        // Marked only after its links all passed, so a node reached again in this role is skipped,
        // and each offset is expanded at most once per role.
        state[f.offset * 3 + f.role] = 2;
        stack.pop_back();
        continue;
      }
      const uint16_t off = f.child_offset[f.done];
      const Role role = f.child_role[f.done];
      // Advanced before the push, so that the walk resumes with the next link when this frame is
      // on top again.
      ++f.done;
      if (off >= size) return fail(why, profile_inconsistent, at("link outside the code from the node", f.offset));
      uint8_t& st = state[off * 3 + role];
      // State 1 means the node is still on the path: a while whose body links back to the same
      // while ends here. Reaching a finished node twice is allowed. Offset 10 has the states 30,
      // 31 and 32, so another role does not count as a loop.
      if (st == 1) return fail(why, profile_inconsistent, at("a node leads back into itself", off));
      if (st == 2) continue;
      st = 1;
      stack.push_back(Frame{off, role});  // f may move; not used after this
      if (!expand(p, stack.back(), why)) return profile_inconsistent;
    }
  }
  return profile_ok;
}

// Leaves out empty unless every test passes. The format is judged before the header's length, so a
// short file of another format is reported as back level, not as cut short.
int decode_compiled_profile(std::span<const uint8_t> bytes, CompiledProfile& out, std::string* why) {
  out = CompiledProfile{};
  if (bytes.size() < 2) return fail(why, profile_short, "no format number");
  const uint16_t format = get_u16(bytes.data());
  if (format != format_number) return fail(why, profile_back_level, "format number " + std::to_string(format));
  if (bytes.size() < code_offset) return fail(why, profile_short, "the header is cut short");
  const size_t n = get_u16(bytes.data() + code_size_offset);
  if (bytes.size() < code_offset + n) return fail(why, profile_short, "the code area is cut short");
  if (bytes.size() > code_offset + n) return fail(why, profile_inconsistent, "bytes after the code area");
  CompiledProfile p;
  for (int k = 0; k < key_count; ++k) p.key_table[k] = get_u16(bytes.data() + key_table_offset + 2 * k);
  // The two length tests leave exactly n bytes after the header.
  p.code.assign(bytes.begin() + code_offset, bytes.end());
  const int rc = check_compiled_profile(p, why);
  // The checked copy is moved out only now, so a caller never receives a profile that failed.
  if (rc == profile_ok) out = std::move(p);
  return rc;
}

int read_compiled_profile(const std::string& path, CompiledProfile& out, std::string* why) {
  out = CompiledProfile{};
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(why, profile_cannot_open, "cannot open " + path);
  // One byte more than the largest valid file shows a file that is too long.
  std::vector<uint8_t> bytes(code_offset + 0xFFFF + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool error = std::ferror(f) != 0;
  std::fclose(f);
  if (error) return fail(why, profile_cannot_open, "cannot read " + path);
  // Cut to what was read, so that the decoder's length tests see the file's real size.
  bytes.resize(got);
  return decode_compiled_profile(bytes, out, why);
}

}  // namespace pro
