#pragma once
// Stand-in for writing a text at a screen position (make_string and
// display_string of the screen primitives) until the screen exists: the
// texts are recorded so tests can read them.
#include <string>
#include <vector>

void show_text_at(int row, int column, const std::string& text, int fore, int back);

struct ShownText {
  int row;
  int column;
  std::string text;
};
std::vector<ShownText> stub_shown_texts();
void stub_clear_shown_texts();
