#pragma once
// Process priorities as classes and levels: class 1 idle time (SCHED_IDLE),
// 2 regular (SCHED_OTHER, the level is the negated nice value), 3 time
// critical (SCHED_RR) and 4 fixed high (SCHED_FIFO), whose levels are the
// real-time priorities. Levels stay within -31..31.

namespace platform {

inline constexpr int priority_level_limit = 31;
// The code of a process that is gone (or was never there) when read, and
// of one we may not change when set.
inline constexpr int priority_refused = 309;

// 0 with the class and level of process pid, else a result code
// (priority_refused when there is no such process).
int get_process_priority(int pid, int& cls, int& level);
// Sets process pid to class cls (0 keeps the class) and its level moved by
// level_change: 0, or a result code (priority_refused when not allowed).
int set_process_priority(int pid, int cls, int level_change);
// A level moved by change, kept within -31..31.
int moved_priority_level(int level, int change);

}  // namespace platform
