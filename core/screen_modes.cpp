// Switching the screen to 25, 43, 50 or 60 rows, and the mode commands.
#include "core/screen_modes.h"

#include "core/clock_thread.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "core/window_colors.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/beep.h"
#include "platform/video.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"

// Changes the screen's row count and recomputes what depends on it: cell height, page size, cursor
// and clock rows. case_mode turns a command number into a row count and drops requests that need
// no switch; reset_mode asks the video layer for the mode and updates the shared state only when
// that succeeds. Meanwhile the clock is off and mode is external_mode; both are put back on either
// outcome.
std::atomic<int16_t> wanted_rows{25};

namespace {

void no_positions() {}

void set_resolution(platform::VioModeInfo& info, int rows) {
  switch (rows) {
    case 25: info.hres = 720; info.vres = 400; break;
    case 43: info.hres = 640; info.vres = 350; break;
    case 50: info.hres = 640; info.vres = 400; break;
    default: info.hres = 720; info.vres = 480; break;
  }
}

// List rows per page, as the start-up computes them.
int list_page_size() {
  const int m = mode.load();
  WindowPaint w;
  if ((m == window_pc_mode || m == window_mf_mode || m == special_edit_mode) && current_window_paint(w))
    return w.rows_shown;
  // Reads num_rows, so the new count must be stored first. With 25 rows and 2 trailer lines: 25 -
  // 2 - 1 - 3 + 1 = 20.
  return num_rows.load() - trailer_line_count.load() - 1 - 3 + 1;
}

// A clock row of 3 or more moves with the bottom of the screen, while rows 0 to 2 stay put. Going
// from 25 to 43 rows turns row 21 into 39.
void move_clock_row(std::atomic<int16_t>& row, int change) {
  if (row.load() >= 3) row = static_cast<int16_t>(row.load() + change);
}

}  // namespace

void (*reset_remembered_popup_positions_hook)() = no_positions;

int reset_mode(int rows) {
  TRACE_FUNC();
  const int16_t saved_mode = mode.load();
  const int old_rows = num_rows.load();
  const int16_t saved_clock = clock_display.load();
  mode = external_mode;

  platform::VioModeInfo info;
  info.length = 34;
  platform::VioGetMode(info);
  // Must be compared before the request overwrites info; afterwards the two would always match.
  const bool same = info.rows == rows && info.columns == platform::SCREEN_COLUMNS;
  info.rows = rows;
  info.columns = platform::SCREEN_COLUMNS;
  set_resolution(info, rows);

  if (clock_display.load() != 0) {
    clock_display = 0;
    VXClearClock();
  }

  // No row count at all is refused before the cell height is worked out
  // from it; the mode already in use is not set again (that would blank
  // the screen).
  int rc = rows <= 0 ? platform::VIO_INVALID_PARMS : same ? 0 : platform::VioSetMode(info);
  if (rc != 0) {
    platform::refusal_beep();
    say_time_cleanup(message_format(message_table[MSG_MONITOR_ROWS_FAILED], {rows}), 2000);
  } else {
    // Whole scan lines only: 400 / 25 gives 16, 350 / 43 gives 8.
    cell_height = static_cast<int16_t>(info.vres / rows);
    if (rows != old_rows) reset_remembered_popup_positions_hook();
    num_rows = static_cast<int16_t>(rows);
    screen_columns = platform::SCREEN_COLUMNS;
    page_size = static_cast<int16_t>(display_mode.load() == display_tree
                                         ? num_rows.load() - tree_panel_rows.load() - 4
                                         : list_page_size());
    platform::VioCursorInfo cursor;
    platform::VioGetCurType(cursor);
    cursor.attr = static_cast<int16_t>(0xFC0E);
    platform::VioSetCurType(cursor);
    platform::VioIntensity intensity;
    intensity.state = 1;
    platform::VioSetState(intensity);
    move_clock_row(tree_clock_row, rows - old_rows);
    move_clock_row(list_clock_row, rows - old_rows);
    if (mode_on(mb::starting_up)) {
      // The start-up screens carry the frame, with the clock in its bottom line.
      clock_row = static_cast<int16_t>(num_rows.load() - 1);
    } else {
      // Taken after both rows were moved, otherwise the clock would keep its old line.
      clock_row = display_mode.load() == display_tree ? tree_clock_row.load() : list_clock_row.load();
    }
  }

  clock_display = saved_clock;
  mode = saved_mode;
  return rc;
}

int case_mode(int command, StatementRef statement, int, int) {
  TRACE_FUNC();
  int rows = 0;
  switch (command) {
    case 78: rows = 25; break;
    case 79: rows = 43; break;
    case 80: rows = 50; break;
    case 77: rows = wanted_rows.load(); break;
    default:
      set_parm(1, statement);
      rows = parm[0];
      break;
  }
  // A row count already applied from the command line wins, so the command does nothing.
  if (rows_switch_given.load()) return LOOP_CONTINUE;
  // Elsewhere an unchanged count still reaches reset_mode, which sets no mode but returns 0, so
  // the caller redraws.
  if ((mode_on(mb::main_view_hidden) || mode_on(mb::starting_up)) && rows == num_rows.load()) return LOOP_CONTINUE;
  return reset_mode(rows) == 0 ? LOOP_REDRAW : LOOP_CONTINUE;
}
