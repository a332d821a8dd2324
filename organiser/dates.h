#pragma once
// The important dates and the special list: the two organiser lists kept in
// files of their own, their display lines, the hand-over of the special
// list to the cheque-writing program, the day arithmetic and the dates
// reminder (the boxes wait for its semaphore, dates_popup_sem in
// core/message_boxes.h).
//
// Both lists are slot arrays: a slot is free when its display line is
// empty; the count is the number of filled slots; a deletion leaves a hole
// that an insertion refills; every reader scans all the slots. Whoever
// changes a list or reads it off the main thread holds organiser_dates_mutex.
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/interpreter.h"

inline constexpr int dates_list_capacity = 200;
inline constexpr int special_list_capacity = 200;
// The display lines: the dates' 67 columns (date from column 0, time from
// 11, the first 45 columns of the text from 20), the special list's 74.
inline constexpr int dates_display_width = 67;
inline constexpr int dates_text_width = 45;
inline constexpr int special_display_width = 74;
// The time of an entry without one.
inline constexpr const char* no_date_time = "99:99:99";

struct ImportantDateRecord {
  std::string text;
  std::string date;  // MM/DD/YY: the reminder uses the month and the day
  std::string time;  // "HH:MM:SS" or no_date_time
  int16_t active = 0;
};
struct SpecialListRecord {
  std::string text;
  int16_t active = 0;
};

extern std::recursive_mutex organiser_dates_mutex;
extern std::array<ImportantDateRecord, dates_list_capacity> important_dates;
extern std::array<std::string, dates_list_capacity> dates_display_table;
extern std::atomic<int16_t> dates_count;
extern std::array<SpecialListRecord, special_list_capacity> special_list;
extern std::array<std::string, special_list_capacity> special_display_table;
extern std::atomic<int16_t> special_count;

// The filled slots in slot order: the popup's rows before any sorting.
std::vector<int> filled_dates_slots();
std::vector<int> filled_special_slots();

// The day of the year of a date MM/DD/YY, every date taken as recurring in
// the current year (leap when its two digits divide by 4).
int vx_date_converter(const std::string& date);
// 1 when date lies within days of today (both MM/DD/YY), both ends
// included; no wrap over the new year.
int vx_date_compare(const std::string& date, const std::string& today, int days);

// Builds record i's display line into that slot of the display table.
void set_dates_string(int record, int slot);
void set_special_string(int record, int slot);

// Load the dates list / the special list from their files (the built-in
// entries when a file cannot be read); 0.
int setup_dates_popup();
int setup_special_popup();
// Write the list files: the display line of each slot given, in that order
// (the popup's rows by their values), after a .BAC copy of the old file;
// 0, or -1 with the failure shown.
int store_dates_popup(const std::vector<int>& slots);
int store_special_popup(const std::vector<int>& slots);
// Writes "special.out" from the slots given and starts the cheque-writing
// program on it; 0, or non-zero when the file could not be made.
int execute_special_popup(const std::vector<int>& slots);

// The reminder box (command 243); always LOOP_CONTINUE.
int check_dates_popup(int command, StatementRef statement, int item, int window_type);
