#pragma once
// The build line grid with its drawing of one node (outline), shared by the
// tree builder and the re-renderer, and the fatal errors of the tree code.
#include <functional>
#include <string>
#include <vector>

#include "tree/tree_model.h"

// One build's grid and drawing state; every build and every re-render has
// its own. Lines are made as they are first used.
struct TreeBuildGrid {
  std::vector<TreeLine> lines;
  int build_next_line = 1;   // the line the next node is drawn on
  int build_column_used = 0; // width used so far by the disk column being drawn
  int initial_width = 0;     // blank length of a new line

  explicit TreeBuildGrid(int lines_hint = 0);
  TreeLine& line(int i);
};

// Draws one node at line `line` of the grid, the disk column starting at
// `column`: the connector and level mark at the indent (indent >= 0), bars
// below the ancestors that have later siblings, then the text two columns
// after the indent, blanks within its first name_part cells drawn as the
// name blank. Raises build_column_used to indent + text length + 3.
void outline(TreeBuildGrid& grid, int indent, int line, int column, bool more, const std::vector<TreeCell>& text,
             int name_part, TreeCell mark);

// Fatal errors: each shows its text, closes down and ends the program with
// exit code 1.
[[noreturn]] void maketree_malloc_error();
[[noreturn]] void maketree_calloc_error();
[[noreturn]] void maketree_max_error();

// Standard output (stream 1) and error (stream 2) of the builder and the
// re-renderer. While FOLDRIX owns the terminal they go to the trace (the
// default); a console of its own can be set (nullptr puts the trace back).
using TreeConsole = std::function<void(int stream, const std::string& text)>;
void set_tree_console(TreeConsole console);
void tree_console_write(int stream, const std::string& text);
