#pragma once
// Editor and program launching from lists.
#include "core/interpreter.h"

// Commands 25 .. 28, 65 .. 69, 93 .. 96 (the editors and viewers) and
// 116 .. 122 (the destination commands of the tree editor).
int case_window_edit_editors(int command, StatementRef statement, int item, int window_type);
int case_edit_tree(int command, StatementRef statement, int item, int window_type);
