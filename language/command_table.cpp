// The command table: the handler of every command number.
#include "language/command_table.h"

#include "include/loop_results.h"
#include "language/command_handlers.h"

namespace {

// A run of consecutive command numbers with one handler. Both ends belong to the run, so a single
// number has first equal to last, as in {97, 97, tree_function_stat}.
struct HandlerRange {
  int first;
  int last;
  CommandHandler handler;
};

// A handler may stand in several rows: tcase_functions_mark has 33 to 64 and also 248 to 251. To
// give one number inside a run its own handler, split the run around it, or the check below stops
// the build.
constexpr HandlerRange handler_ranges[] = {
    {0, 0, dummy_case},
    {1, 1, dummy_case},
    {2, 2, tcase_misc},
    {3, 24, tcase_functions},
    {25, 28, case_window_edit_editors},
    {29, 32, tcase_functions},
    {33, 64, tcase_functions_mark},
    {65, 69, case_window_edit_editors},
    {70, 72, tcase_misc},
    {73, 73, process_auto_execute_proc},
    {74, 74, tcase_misc},
    {75, 75, process_auto_backup_proc},
    {76, 80, case_mode},
    {81, 92, dummy_case},
    {93, 96, case_window_edit_editors},
    {97, 97, tree_function_stat},
    {98, 98, case_window_function_stat},
    {99, 99, case_prog_call},
    {100, 101, tcase_page_down},
    {102, 107, tcase_viewbox_page},
    {108, 108, tcase_move_down},
    {109, 109, tcase_move_right},
    {110, 110, tree_function_box},
    {111, 111, tcase_misc},
    {112, 112, tcase_redraw},
    {113, 115, tcase_mark},
    {116, 122, case_edit_tree},
    {123, 123, case_edit_name},
    {124, 124, tcase_get_mf_file},
    {125, 131, case_toggle},
    {132, 135, tcase_find},
    {136, 137, tcase_before_after},
    {138, 138, tcase_refresh},
    {139, 139, switch_mode},
    {140, 141, tcase_missing_dir},
    {142, 144, case_switch_session},
    {145, 145, tcase_os2_cmd},
    {146, 146, case_os2_call},
    {147, 148, tcase_sort_order},
    {149, 149, tcase_new_filespec},
    {150, 152, case_display_list},
    {153, 153, tcase_misc},
    {154, 154, case_trans_ext},
    {155, 156, tcase_misc},
    {157, 158, case_say},
    {159, 162, case_screen},
    {163, 163, case_speed_cursor},
    {164, 164, case_torvane},
    {165, 169, case_clock},
    {170, 170, case_searchpath},
    {171, 171, case_display_list},
    {172, 172, vxtree_display_proc},
    {173, 173, vx_display_proc},
    {174, 174, case_ask},
    {175, 175, case_prompt},
    {176, 176, case_convert_mf_to_pc_name},
    {177, 177, case_concat_strings},
    {178, 178, tcase_misc},
    {179, 179, case_mk_tree},
    {180, 202, case_display_list},
    {203, 204, tcase_misc},
    {205, 205, tcase_switch_percent},
    {206, 206, tcase_tree_list},
    {207, 211, tcase_show_all},
    {212, 219, tcase_new_tree},
    {220, 220, tcase_misc},
    {221, 221, tcase_mf_popup},
    {222, 225, case_toggle},
    {226, 226, tcase_special_file_name},
    {227, 227, tcase_batch},
    {228, 228, tcase_zip},
    {229, 229, tcase_exit},
    {230, 230, case_select_item},
    {231, 231, case_insert_item},
    {232, 232, case_delete_item},
    {233, 234, case_save_options},
    {235, 236, case_backup_item},
    {237, 238, case_rename_item},
    {239, 240, tcase_misc},
    {241, 241, vx_demo_current_proc},
    {242, 242, request_blank_with_clock},
    {243, 243, check_dates_popup},
    {244, 244, tcase_show_all},
    {245, 245, case_display_list},
    {246, 246, tcase_alarm_clock},
    {247, 247, tcase_backup_clock},
    {248, 251, tcase_functions_mark},
    {252, 252, tcase_print_file_list},
    {253, 253, tcase_misc},
};

// Spreads the ranges over an array indexed by command number. The entries start as null, so a gap
// would leave a null handler, and where ranges overlap the later row would win.
constexpr std::array<CommandHandler, command_table_size> make_command_table() {
  std::array<CommandHandler, command_table_size> t{};
  for (const HandlerRange& r : handler_ranges)
    for (int c = r.first; c <= r.last; ++c) t[static_cast<size_t>(c)] = r.handler;
  return t;
}

// Each command number lies in exactly one range.
constexpr bool every_number_has_one_handler() {
  // Counts how many ranges claim a number.
  std::array<int, command_table_size> count{};
  for (const HandlerRange& r : handler_ranges)
    for (int c = r.first; c <= r.last; ++c) {
      // Tested before the count is touched, because a constant expression can't index outside the
      // array; this way a wrong number simply makes the check false.
      if (c < 0 || c >= command_table_size) return false;
      ++count[static_cast<size_t>(c)];
    }
  // A count of 0 is a gap in the ranges, 2 or more is an overlap.
  for (int n : count)
    if (n != 1) return false;
  return true;
}
// Makes a wrong range a build error instead of a wrong or null call at run time.
static_assert(every_number_has_one_handler());

}  // namespace

// Must run before a command is looked up by number; SetMode, for one, calls through command_table
// directly.
void install_command_table() {
  // Built at compile time, so start-up has just the assignment to do.
  static constexpr std::array<CommandHandler, command_table_size> table = make_command_table();
  command_table = table;
}

// Commands that need nothing done (the numbers of no effect).
int dummy_case(int, StatementRef, int, int) { return LOOP_CONTINUE; }
