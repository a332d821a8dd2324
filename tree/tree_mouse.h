#pragma once
// The mouse on the tree screen: the tree cursor to a clicked directory, the
// disk-column step at the screen's edge columns, and the key of button 2 on
// the cursor directory. The mapping of clicks is core/mouse_mapping.h.

// The tree position of a click. On a disk column: with move_flag 1 the
// cursor goes to the line under row of that disk (the roots line row 3 to
// its root), with 0 only the jump position (jump_cur_disk, jump_cur_dir)
// is set, for a list window over the tree that closes; answers 0. On the
// tree screen column 0 or 79 steps one disk column instead and answers 1;
// a column of no disk answers 1.
int VXSetTreePos(int row, int column, int move_flag);
// One disk column left (column 0) or right (any other column); the sizes
// follow and on the tree screen the directory becomes pending.
void tree_mouse_column_step(int column);
// The cursor bar to the line under row in disk's column; the sizes follow.
void tree_mouse_move_to_row(int disk, int row);
// Button 2 on the cursor directory: c_ins (expand) when it is shown
// collapsed or is the root of a disk with only its root, else c_del
// (compress), after a notice on a root.
int tree_mouse_expand_key();
