#pragma once
// Stand-in for the important dates and the special list until they exist.

// Load the dates list / the special list; 0.
int setup_dates_popup();
int setup_special_popup();
