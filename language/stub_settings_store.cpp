// Stand-in for the settings store until it exists: the settings keep their
// initial values.
#include "language/settings_store.h"

void set_builtin_defaults() {}
void set_mono_normal_colors(int) {}
void setup_help(int) {}
void setup_todo() {}
