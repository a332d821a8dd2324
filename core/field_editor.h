#pragma once
// The one-line field editor and its two front ends.
#include <string>

#include "core/queue.h"

// Ctrl-W: asks a prompt with history for its history popup.
inline constexpr int history_popup_key = 23;

// A plain field. Returns 13 (Enter), the terminator character (which also
// replaces the first character of buffer), 256 + the scan byte of a
// terminator extended key, or 27. accepted == nullptr is the absent set
// (every character 27..126 that is no terminator); "" accepts nothing.
int get_screen_e(std::string& buffer, int width, int cursor, int fore, int back, const char* terminators,
                 const char* terminator_keys, const char* accepted, int row, int column);

// A field with a history of earlier entries. Returns 0 (Enter), 27 or
// history_popup_key.
int get_screen_queue(Queue& queue, int cap, std::string& buffer, const std::string& prompt, int width, int cursor,
                     int fore, int back, const char* accepted, int row, int column, int keep_on_escape, int kind);
