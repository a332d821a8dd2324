// Stand-in for the prompts with history until they exist: there is no
// history popup, so asking for it edits the field again.
#include "core/stub_prompts.h"

#include "core/field_editor.h"

int process_gen_popup_proc(int, std::string& buffer, Queue&, int& status) {
  if (status == 27 || (buffer.empty() && status != history_popup_key)) {
    buffer.clear();
    status = 27;
  } else if (status == history_popup_key) {
    status = 0;
  } else if (status == 0) {
    status = 1;
  }
  return status;
}
