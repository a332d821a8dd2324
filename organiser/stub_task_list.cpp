// Stand-in for the task list and the host-session maintenance until they
// exist: the maintenance start is only reported; the free memory is the
// system's estimate.
#include "core/stand_in.h"
#include "organiser/task_list.h"
#include "platform/system_info.h"

void torvane() { stand_in("torvane"); }

int get_avail_memory(int64_t& size) { return platform::available_memory(size); }
int switch_session(const std::string& name) { return stand_in("switch_session " + name, 0); }
