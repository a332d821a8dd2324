// Stand-in for the file-list window operations (see the header).
#include "filelist/stub_list_window.h"

#include "organiser/stub_file_list.h"

#include <algorithm>
#include <atomic>

#include "core/window.h"
#include "language/settings.h"

#include "core/stub_call_log.h"

Queue show_all_queue = nullptr;
StubListAnswers stub_list_answers;

namespace {
StubCallLog call_log;
void record(const std::string& call) { call_log.record(call); }
std::string n(int v) { return " " + std::to_string(v); }
}  // namespace

int get_files_list(int sort, int interactive, int reset, int forget_position, int view_type, int walk_position) {
  record("get_files_list" + n(sort) + n(interactive) + n(reset) + n(forget_position) + n(view_type) +
         n(walk_position));
  return stub_list_answers.get_files_list;
}
void clear_memory() {
  record("clear_memory");
  file_list.clear();
}
void show_rows(int first_row, int first_item, int last_row, int last_item, int view_type) {
  record("show_rows" + n(first_row) + n(first_item) + n(last_row) + n(last_item) + n(view_type));
}
void header(const std::string& path, int view_type) { record("header " + path + n(view_type)); }
void trailer(int view_type) { record("trailer" + n(view_type)); }
void function_down(int delta, int view_type) { record("function_down" + n(delta) + n(view_type)); }
namespace {
std::atomic<int> show_count{0};
}
void show_files() {
  ++show_count;
  record("show_files");
}
int stub_show_files_count() { return show_count.load(); }

void vx_find_move_proc(WindowRecord* w, int item) {
  if (!w) return;
  file_no.store(static_cast<int16_t>(item));
  int rows = std::max<int>(w->rows_shown, 1);
  if (item < w->first_shown || item >= w->first_shown + rows) w->first_shown = item;
  w->cursor_row = static_cast<int16_t>(item - w->first_shown);
  w->last_shown = w->first_shown + rows - 1;
}
int new_sort() {
  record("new_sort");
  return stub_list_answers.new_sort;
}
int tcase_find_proc(int split, int command, int report, std::string& name, std::string& path, int resume, int draw,
                    int window_type) {
  record("tcase_find_proc" + n(split) + n(command) + n(report) + " " + name + " " + path + n(resume) + n(draw) +
         n(window_type));
  return stub_list_answers.tcase_find_proc;
}

std::vector<std::string> stub_list_calls() { return call_log.calls(); }
void stub_clear_list_calls() {
  call_log.clear();
  stub_list_answers = StubListAnswers{};
}
