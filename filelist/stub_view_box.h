#pragma once
// Stand-in for the view box and the viewer's line buffer until they exist.

// Draws the view box for item n.
void display_view_contents(int n, int key, int new_file, int keep, int window_type);
// Frees the viewer's line table (when there is one).
void free_showlines();
// Frees the screen area the view box saved.
void free_view_box_area();
