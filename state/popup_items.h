#pragma once
// The item records of the list popup being shown: the organiser's popup
// engine builds them, the marks and the list-window commands below it read
// and change their mark, tag and backup words.
#include <cstdint>
#include <string>
#include <vector>

struct PopupItem {
  std::string text;  // the row as shown
  std::string path;  // todo and program starter rows: the file name part
  int16_t mark = 0;
  int16_t tag = 0;
  int16_t backup = 0;
  int32_t value = 0;  // pulldowns: a command code; other lists: the source entry's index
};

// The items of the innermost list-built popup; null when none is shown.
extern std::vector<PopupItem>* popup_items;
