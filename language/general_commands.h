#pragma once
// The general profile commands (prompts, questions, messages, texts, the
// screen and clock commands, the view switches) and the operations that go
// with them without a command word. The handlers themselves are declared in
// language/command_handlers.h.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/interpreter.h"

// The expression offsets of a statement's arguments, in order; a statement
// without arguments (or no statement) has none.
std::vector<int> statement_arguments(StatementRef statement);
// The n-th argument evaluated as a number, 0 when there is none.
int16_t argument_number(const std::vector<int>& arguments, size_t n);
// The n-th argument evaluated as a text, "" when there is none.
std::string argument_text(const std::vector<int>& arguments, size_t n, int item);

// The mode change of the screen-mode choice: runs mode_xx and, unless it
// was refused, keeps the tree cursor visible and clears the screen.
int SetMode(StatementRef statement, int item, int window_type);
// Empties the input histories (all but the kept ones), the SHOW ALL list,
// the auto-backup queue and the two overflow queues.
int process_clear_queue_proc();
// Where a popup stood: the current item, and the window's cursor row and
// first and last shown items when rows is the screen's row count (else 0).
void reset_general_popup_fields(int16_t& item, int16_t& cursor_row, int rows, int16_t& first_shown,
                                int16_t& last_shown);

// window_stat toggles window_date_shown (state/list_state.h).

// The clock words (mode word, seconds switch, row, column, colours) and
// their save words, shared by save_clock/restore_clock and the editor
// launchers.
void save_clock_words();
void restore_clock_words();

// What prompt answered last (the field shows it again next time).
extern std::string prompt_buffer;
inline constexpr size_t prompt_buffer_size = 256;
// The join buffer of concat_strings: at most this many bytes are kept.
inline constexpr size_t concat_buffer_size = 260;
// The text argument slots: concat_strings joins at most this many texts.
inline constexpr size_t argument_text_slots = 10;
// searchpath keeps paths shorter than this.
inline constexpr size_t searchpath_buffer_size = 200;
