#pragma once
// Operator codes of the profile language. A code is also the kind of the
// operator node in the compiled profile. Operators have no precedence: they
// apply left to right, parentheses group.
#include <cstdint>

enum ProfileOperator : uint16_t {
  op_minus = 5,
  op_plus = 7,
  op_times = 8,
  op_divide = 9,
  op_concat = 10,  // text concatenation `|`
  op_not_equal = 14,
  op_less_equal = 15,
  op_less = 16,
  op_equal = 17,
  op_greater_equal = 18,
  op_greater = 19,
};

struct OperatorWord {
  const char* text;
  uint16_t code;
};

// A symbol that begins a longer one comes after it (`<=` before `<`).
inline constexpr OperatorWord operator_word_list[] = {
    {"-", op_minus},         {"+", op_plus},         {"*", op_times}, {"/", op_divide},
    {"|", op_concat},        {"!=", op_not_equal},   {"<=", op_less_equal},
    {"<", op_less},          {"==", op_equal},       {">=", op_greater_equal},
    {">", op_greater},
};

constexpr bool is_operator_code(unsigned code) {
  for (const OperatorWord& o : operator_word_list)
    if (o.code == code) return true;
  return false;
}

constexpr bool is_comparison_operator(unsigned code) { return code >= op_not_equal && code <= op_greater; }
