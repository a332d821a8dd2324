#pragma once
// Grep and replace over the files of a list or a tree.

// Draws the box over the tree statistics panel: 1 the grep box, 0 the
// ERROR LOG box. The caller keeps the area under it.
void general_box_prep(int which);
