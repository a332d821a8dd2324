// Stand-in for the list popup engine until it exists: every popup answers
// what a test scripts (Escape, or LOOP_CONTINUE for the display commands,
// without one) and shows nothing; no popup remembers a place.
#include <string>

#include "core/stand_in.h"
#include "include/loop_results.h"
#include "organiser/popups.h"

int general_popup_proc(int code, int, int, int, int, std::string& buffer) {
  return stand_in("general_popup_proc " + std::to_string(code), 27, &buffer);
}

int case_display_list(int popup_code, StatementRef, int, int) {
  return stand_in("case_display_list " + std::to_string(popup_code), LOOP_CONTINUE);
}

void reset_remembered_popup_positions() {}
