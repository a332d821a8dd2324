#pragma once
// Stand-in for the list header and trailer until they exist.
#include <string>

// Draws the header of the view for path / the trailer.
void header(const std::string& path, int window_type);
void trailer(int window_type);
