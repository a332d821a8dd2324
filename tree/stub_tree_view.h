#pragma once
// Stand-in for the tree screen's drawing and its panel until they exist.

// Rows below the tree: the statistics panel, or the plain trailer.
extern int tree_panel_rows;
int tree_stats_panel_rows();
int tree_trailer_rows();
// Redraws the tree window.
void tree_display(int highlight, int with_header, int with_panel, int window_type);
// The screen column just after the current directory's name on its line.
int tree_name_end_column();
