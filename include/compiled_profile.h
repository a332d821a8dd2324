#pragma once
// The compiled profile: what the profile compiler writes and the program
// loads. Every multi-byte field is little-endian, with no gaps:
//
//   offset 0     2 bytes   format number 636
//   offset 2     1024      key table: 512 unsigned 16-bit code offsets, entry k
//                          for key code k; entry 0 is the startup program;
//                          0 = key not defined
//   offset 1026  2         code size N (it counts the empty byte at code offset 0)
//   offset 1028  N         the code area; every offset in the key table and in
//                          the nodes is relative to its start; its byte 0 is 0
//
// Statement node (10 bytes; the IF node 12), at any offset:
//   0  1  kind: 0 end of a statement list, 10 command, 11 assignment, 12 IF, 13 WHILE
//   1  1  filter byte (statement_filters.h)
//   2  2  command, assignment: first expression of the argument or value list;
//         IF, WHILE: the condition's top node
//   4  2  confirmation text (NUL-terminated), when the filter has filter_confirm
//   6  2  next statement of the same list
//   8  2  command number; assignment target id; IF: THEN list; WHILE: body list
//  10  2  IF only: ELSE list, 0 when there is none
// An end node has only bytes 0 and 1 written.
//
// Expression nodes (bytes 0-1 the kind, bytes 2-3 the next item of a list):
//   end of list   6 bytes  kind 0
//   constant      6        kind 1, bytes 4-5 the signed value
//   setting       6        kind 2, bytes 4-5 the setting id
//   user variable 6        kind 3, bytes 4-5 the id (setting_ids.h)
//   text          5 + length, at least 6: kind 13, the text from byte 4, NUL-terminated
//   operator      8        kind = the operator code (profile_operators.h),
//                          bytes 4-5 the left operand, 6-7 the right operand
// "Next" is meaningful only for the items of an argument or value list; the
// last item's next is the list's end node.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "profile_operators.h"

namespace pro {

inline constexpr uint16_t format_number = 636;
inline constexpr int key_count = 512;
inline constexpr size_t key_table_offset = 2;
inline constexpr size_t code_size_offset = 1026;
inline constexpr size_t code_offset = 1028;
// The compiler's code area; no compiled profile has more code.
inline constexpr size_t code_area_limit = 64000;

enum StatementKind : uint8_t {
  stmt_end = 0,
  stmt_command = 10,
  stmt_assign = 11,
  stmt_if = 12,
  stmt_while = 13,
};

inline constexpr size_t statement_node_size = 10;
inline constexpr size_t if_node_size = 12;
// Field offsets inside a statement node.
inline constexpr size_t st_kind = 0;
inline constexpr size_t st_filter = 1;
inline constexpr size_t st_first = 2;  // first expression, or the condition
inline constexpr size_t st_confirm = 4;
inline constexpr size_t st_next = 6;
inline constexpr size_t st_number = 8;  // command number, target id, THEN list, body list
inline constexpr size_t st_else = 10;

enum ExpressionKind : uint16_t {
  expr_end = 0,
  expr_constant = 1,
  expr_setting = 2,
  expr_user_variable = 3,
  expr_text = 13,
  // operator nodes: the operator codes 5 .. 19
};

inline constexpr size_t expression_node_size = 6;
inline constexpr size_t operator_node_size = 8;
// Field offsets inside an expression node.
inline constexpr size_t ex_kind = 0;
inline constexpr size_t ex_next = 2;
inline constexpr size_t ex_value = 4;  // constant, setting id, user variable id
inline constexpr size_t ex_text = 4;
inline constexpr size_t ex_left = 4;
inline constexpr size_t ex_right = 6;

inline uint16_t get_u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline void put_u16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v & 0xFF);
  p[1] = static_cast<uint8_t>(v >> 8);
}

struct CompiledProfile {
  std::array<uint16_t, key_count> key_table{};
  std::vector<uint8_t> code;  // the code area; its size is the code size
};

// Results of reading and checking.
enum ProfileStatus : int {
  profile_ok = 0,
  profile_cannot_open = 1,   // the file cannot be opened or read
  profile_short = 2,         // shorter than its header or its code size says
  profile_back_level = 3,    // another format number
  profile_inconsistent = 4,  // a field points outside the code or the nodes are malformed
};

// The file image of a profile.
std::vector<uint8_t> encode_compiled_profile(const CompiledProfile& p);

// Decodes a file image and checks it (check_compiled_profile). On anything
// but profile_ok, `out` is left empty and `why` (when given) says what is wrong.
int decode_compiled_profile(std::span<const uint8_t> bytes, CompiledProfile& out, std::string* why = nullptr);

// Reads and decodes a compiled profile file.
int read_compiled_profile(const std::string& path, CompiledProfile& out, std::string* why = nullptr);

// Checks every node reachable from the key table: each field a node's kind
// uses lies inside the code, texts end inside it, kinds, command numbers and
// user variable ids are known, and no list or operand leads back into itself.
int check_compiled_profile(const CompiledProfile& p, std::string* why = nullptr);

// Decoded nodes. The readers check the node's own bytes against the code
// size; a checked profile needs no further checks.
struct StatementNode {
  uint16_t offset = 0;
  uint8_t kind = stmt_end;
  uint8_t filter = 0;
  uint16_t first = 0;
  uint16_t confirm = 0;
  uint16_t next = 0;
  uint16_t number = 0;  // command number, target id, THEN list or body list
  uint16_t else_list = 0;
};

struct ExpressionNode {
  uint16_t offset = 0;
  uint16_t kind = expr_end;
  uint16_t next = 0;
  int16_t value = 0;  // constant, setting id, user variable id
  uint16_t left = 0;
  uint16_t right = 0;
  std::string_view text;  // a text node's text, inside the code
};

bool read_statement(const CompiledProfile& p, uint16_t offset, StatementNode& node);
bool read_expression(const CompiledProfile& p, uint16_t offset, ExpressionNode& node);

inline bool is_operator_node(uint16_t kind) { return is_operator_code(kind); }

// The profile as readable nodes, one per line, for tools and test messages.
std::string dump_compiled_profile(const CompiledProfile& p);

}  // namespace pro
