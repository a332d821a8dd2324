#pragma once
// The settings store: the built-in values and the colour table.
#include <atomic>
#include <cstdint>

// Gives every setting its built-in value.
void set_builtin_defaults();
// Copies the mono (non-zero) or normal column of the built-in colours into color_table.
void set_mono_normal_colors(int mono);
// The built-in help lines (reload non-zero: replacing what is there).
void setup_help(int reload);
// The built-in todo and program-starter entries, where a list is empty.
void setup_todo();
