// Stand-ins for the command handlers of later work: each beeps, as for a
// command that means nothing here, and lets the window loop go on. Each is
// removed from this file when its real handler is built.
#include "include/loop_results.h"
#include "language/command_handlers.h"
#include "platform/beep.h"

namespace {
int refuse() {
  platform::DosBeep(1000, 100);
  return LOOP_CONTINUE;
}
}  // namespace

#define FOLDRIX_STUB_HANDLER(name) \
  int name(int, StatementRef, int, int) { return refuse(); }

FOLDRIX_STUB_HANDLER(tcase_functions)
FOLDRIX_STUB_HANDLER(case_window_edit_editors)
FOLDRIX_STUB_HANDLER(tcase_functions_mark)
FOLDRIX_STUB_HANDLER(process_auto_execute_proc)
FOLDRIX_STUB_HANDLER(process_auto_backup_proc)
FOLDRIX_STUB_HANDLER(case_prog_call)
FOLDRIX_STUB_HANDLER(tcase_mark)
FOLDRIX_STUB_HANDLER(case_edit_tree)
FOLDRIX_STUB_HANDLER(case_edit_name)
FOLDRIX_STUB_HANDLER(case_toggle)
FOLDRIX_STUB_HANDLER(tcase_find)
FOLDRIX_STUB_HANDLER(tcase_refresh)
FOLDRIX_STUB_HANDLER(tcase_missing_dir)
FOLDRIX_STUB_HANDLER(case_switch_session)
FOLDRIX_STUB_HANDLER(case_os2_call)
FOLDRIX_STUB_HANDLER(tcase_new_filespec)
FOLDRIX_STUB_HANDLER(case_mk_tree)
FOLDRIX_STUB_HANDLER(tcase_tree_list)
FOLDRIX_STUB_HANDLER(tcase_show_all)
FOLDRIX_STUB_HANDLER(tcase_new_tree)
FOLDRIX_STUB_HANDLER(tcase_batch)
FOLDRIX_STUB_HANDLER(case_select_item)
FOLDRIX_STUB_HANDLER(case_insert_item)
FOLDRIX_STUB_HANDLER(case_delete_item)
FOLDRIX_STUB_HANDLER(case_save_options)
FOLDRIX_STUB_HANDLER(case_backup_item)
FOLDRIX_STUB_HANDLER(case_rename_item)
FOLDRIX_STUB_HANDLER(vx_demo_current_proc)
FOLDRIX_STUB_HANDLER(request_blank_with_clock)
FOLDRIX_STUB_HANDLER(check_dates_popup)
FOLDRIX_STUB_HANDLER(tcase_print_file_list)
