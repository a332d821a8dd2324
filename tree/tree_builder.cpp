/*
 * Draws directory nodes into a grid of character cells that grows as lines are used, and holds the
 * tree code's fatal exits and its output channel. The caller picks the line and column of each
 * node, and outline reads the line above to carry the connecting bars down, so a disk's nodes must
 * be drawn from top to bottom. The grid belongs to one build, while the console is shared by the
 * whole program behind a mutex.
 */
#include "tree/tree_builder.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/screen.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"

TreeBuildGrid::TreeBuildGrid(int lines_hint) : initial_width(max_maketree_line_width - 2) {
  // Only memory is reserved here; the lines themselves are made by line(), and a hint of zero or
  // less reserves nothing.
  lines.reserve(static_cast<size_t>(lines_hint > 0 ? lines_hint : 0));
}

TreeLine& TreeBuildGrid::line(int i) {
  if (i < 0) i = 0;
  while (static_cast<int>(lines.size()) <= i) lines.emplace_back(initial_width);
  return lines[static_cast<size_t>(i)];
}

void outline(TreeBuildGrid& grid, int indent, int line, int column, bool more, const std::vector<TreeCell>& text,
             int name_part, TreeCell mark) {
  TRACE_FUNC();
  TreeLine& cur = grid.line(line);
  if (indent >= 0) {
    cur.put(column + indent, more ? tree_cell::tee : tree_cell::last);
    cur.put(column + indent + 1, mark);
  }
  if (line > 0) {
    const TreeLine& prev = grid.line(line - 1);
    // Ancestor connectors stand two cells apart. A tee or bar above means that the ancestor has
    // more children to come, so the bar goes on; below a last-child connector the cell is left
    // alone.
    for (int k = 0; k < indent; k += 2) {
      TreeCell above = prev.at(column + k);
      if (above == tree_cell::down_tee || above == tree_cell::tee || above == tree_cell::bar)
        grid.line(line).put(column + k, tree_cell::bar);
    }
  }
  TreeLine& dst = grid.line(line);
  int at = column + indent + 2;
  for (size_t k = 0; k < text.size(); ++k) {
    TreeCell c = text[k];
    if (c == tree_cell::blank && static_cast<int>(k) < name_part) c = tree_cell::name_blank;
    dst.put(at + static_cast<int>(k), c);
  }
  // An indent of 2 with a text of 10 cells uses 15 columns. Only the widest node so far is kept.
  int used = indent + static_cast<int>(text.size()) + 3;
  if (used > grid.build_column_used) grid.build_column_used = used;
}

namespace {
[[noreturn]] void fatal_tree_error(const std::string& text) {
  // The message comes first because it needs the screen and keyboard that the next calls close.
  message_popup(0, 0, 0, 0, text, 0, 0, 0, MSG_BUTTON_BAR, 0, 1, nullptr, 0);
  VXCloseMouseKeyBoard();
  vx_main_close_hook();
  std::exit(1);
}
}  // namespace

void maketree_malloc_error() {
  TRACE_FUNC();
  fatal_tree_error(
      "Unable to get enough memory to build the FOLDRIX TREE STRUCTURE!!\n\n"
      "It is possible to continue processing by changing the variable:\n"
      "   max_maketree_line_width to a LARGER NUMBER!!.               \n"
      "        This variable represents the max width in the TREE!.\n"
      "        If your TREE is very WIDE this could resolve your problem.\n");
}

void maketree_calloc_error() {
  TRACE_FUNC();
  fatal_tree_error(
      "Unable to get enough memory to build the FOLDRIX TREE STRUCTURE!!\n\n"
      "  You must stop some of your other tasks and/or free up DISK SPACE\n"
      "  on your SWAPPER DISK in order to run FOLDRIX!\n");
}

void maketree_max_error() {
  TRACE_FUNC();
  fatal_tree_error("Maximum TREE WIDTH REACHED [1024 = 12 pages approximately]!!\n\n");
}

namespace {
std::mutex console_mutex;
TreeConsole console;
}  // namespace

void set_tree_console(TreeConsole c) {
  std::lock_guard<std::mutex> lock(console_mutex);
  console = std::move(c);
}

void tree_console_write(int stream, const std::string& text) {
  std::lock_guard<std::mutex> lock(console_mutex);
  // The console runs with console_mutex held, so it must not call tree_console_write or
  // set_tree_console itself. An empty function tests false and falls through to the trace.
  if (console) {
    console(stream, text);
    return;
  }
  std::string line = (stream == 2 ? "MKTREE stderr: " : "MKTREE stdout: ") + text;
  trace_entry(line.c_str());
  trace_exit();
}
