// Stand-in for the auto workers until they exist: none ever runs.
#include "organiser/stub_auto_workers.h"

std::atomic<int16_t> auto_execute_running{0};
std::atomic<int16_t> auto_backup_running{0};
