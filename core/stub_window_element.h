#pragma once
// Stand-in for what the field editor and the list-field editors need of the
// window records until they exist: putting the current window's cursor on
// a named element, redrawing its rows after a find, and the row texts of a
// list popup.
#include <string>
#include <vector>

// Puts the current window's cursor on the element called name; its index,
// or -1 (with fallback_flag the cursor goes to fallback_item, returned).
#include "core/window.h"  // set_win_element_proc
// Marks the current window so that the current entry is highlighted and
// redraws its rows from the first shown entry to its last text row.
void redraw_found_entry_rows();
// The text of row n of the current window (a list popup), or none.
std::string* window_row_text(int n);

// Test control: the names the stand-in finds (by a leading match), the rows
// of the current popup, and how often the rows were redrawn.
void stub_set_window_elements(const std::vector<std::string>& names);
void stub_set_window_rows(const std::vector<std::string>& rows);
std::vector<std::string> stub_window_rows();
int stub_found_rows_redrawn();
