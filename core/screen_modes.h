#pragma once
// Switching the screen's row count.

// 0 done; otherwise the row count could not be set.
int reset_mode(int rows);
