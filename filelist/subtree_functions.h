#pragma once
// The subtree file functions: COPY, MOVE, SPECIAL COPY and DELETE over a
// directory and every directory below it.

// LOOP_REFRESH when the run ended normally; 27 when cancelled or stopped.
int tree_function_tree_all(int code, int window_type);
