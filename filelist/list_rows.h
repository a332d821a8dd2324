#pragma once
// List rows, header and trailer. The columns of the names in a row are
// pc_name_col and host_name_col (state/list_state.h).
#include <string>

// Draws rows first_row..last_row from first_item.
void show_rows(int first_row, int first_item, int last_row, int last_item, int view_type);
// The header of the view for path, and the trailer.
void header(const std::string& path, int view_type);
void trailer(int view_type);
// Restores what messages covered on the message line.
void vx_clear_messages();
// Display columns of item n's name with its "." and extension.
int list_item_name_width(int n);
