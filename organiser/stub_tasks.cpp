// Stand-in for the host-session maintenance start: nothing is started.
#include "organiser/stub_tasks.h"

void torvane() {}
