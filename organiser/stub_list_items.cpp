// Stand-in for the list item operations until they exist: the commands
// beep and no todo item names a file; the probe answers for an item's mark.
#include <string>

#include "core/stand_in.h"
#include "organiser/list_items.h"

int case_select_item(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_insert_item(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_delete_item(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_save_options(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_backup_item(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
int case_rename_item(int c, StatementRef s, int i, int w) { return refused_command(c, s, i, w); }
std::string popup_item_file_name(int) { return {}; }
int popup_item_mark(int item) { return stand_in("popup_item_mark " + std::to_string(item), 0); }
