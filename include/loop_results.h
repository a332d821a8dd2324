/*
 * Gives command handlers and window loops one set of result codes; all are negative, so they
 * cannot collide with 0 or with the positive destination results the window loop also tests.
 */
#pragma once
// Window-loop results: answered by command handlers and window loops, kept in `rc`.
#include <cstdint>

enum LoopResult : int16_t {
  LOOP_CONTINUE = -800,
  LOOP_QUIT = -801,
  LOOP_RELAYOUT = -802,
  LOOP_REFRESH = -803,
  LOOP_REDRAW = -804,
  LOOP_CLOSE = -805,
  LOOP_SELECTED = -806,
  LOOP_CLOSE_REDRAW = -807,
  LOOP_CLOSE_REFRESH = -808,
  LOOP_TREE_LIST_DONE = -809,
  LOOP_TO_HOST_LIST_2 = -900,
  LOOP_TO_HOST_LIST = -901,
  LOOP_HOST_TO_PC_LIST = -902,
  LOOP_TO_TREE = -903,
  LOOP_TO_PC_LIST = -904,
  LOOP_TOGGLE_VIEW = -905,
  LOOP_FIND_PASS = -906,
  LOOP_BACK = -907,
  LOOP_MISSING_DIR = -908,
  LOOP_DIR_GONE = -1005,
  LOOP_NO_TREE_FILE = -1006,
};
