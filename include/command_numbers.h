#pragma once
// Command numbers: the index into the command table, as the compiled profile
// carries them in command statements.
#include <cstdint>

enum Command : int16_t {
#define FOLDRIX_COMMAND(word, number) cmd_##word = number,
#include "command_names.def"
};

// Numbers 0 .. command_count - 1 each have a handler.
inline constexpr int command_count = 254;

struct CommandWord {
  const char* word;
  int16_t number;
};

// Every command word in list order (the second word of 138 included).
inline constexpr CommandWord command_word_list[] = {
#define FOLDRIX_COMMAND(word, number) {#word, number},
#define FOLDRIX_COMMAND_SPELLED(name, text, number) {text, number},
#include "command_names.def"
};

// The numbers that no profile word reaches.
inline constexpr int16_t commands_without_word[] = {
#define FOLDRIX_COMMAND_UNNAMED(number) number,
#include "command_names.def"
};
