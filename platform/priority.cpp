/*
 * Translates between the kernel's scheduling settings of a process and a class with a level, in
 * both directions. Setting begins with a read, because the level change is relative and the class
 * may be kept. The policy is written first and, for class 2, the nice value after it, so a failure
 * at the second step leaves the new class in place.
 */
#include "platform/priority.h"

#include <algorithm>
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>

#include "platform/result_codes.h"

namespace platform {

namespace {

int class_of_policy(int policy) {
  // The kernel may report the policy with the reset-on-fork flag mixed in, which would match no
  // case.
  switch (policy & ~SCHED_RESET_ON_FORK) {
    case SCHED_IDLE: return 1;
    case SCHED_RR: return 3;
    case SCHED_FIFO: return 4;
    default: return 2;
  }
}

int policy_of_class(int cls) {
  switch (cls) {
    case 1: return SCHED_IDLE;
    case 3: return SCHED_RR;
    case 4: return SCHED_FIFO;
    default: return SCHED_OTHER;
  }
}

// The caller names the errno that means "refused": ESRCH when reading, EPERM when setting.
int failure(int refused_errno) {
  const int e = errno;
  return e == refused_errno ? priority_refused : os2_error(e);
}

}  // namespace

int moved_priority_level(int level, int change) {
  return std::clamp(level + change, -priority_level_limit, priority_level_limit);
}

int get_process_priority(int pid, int& cls, int& level) {
  const int policy = sched_getscheduler(pid);
  if (policy < 0) return failure(ESRCH);
  cls = class_of_policy(policy);
  if (cls == 3 || cls == 4) {
    sched_param p{};
    if (sched_getparam(pid, &p) != 0) return failure(ESRCH);
    level = std::min(p.sched_priority, priority_level_limit);
    return 0;
  }
  // A nice value of -1 is a valid answer, so only a cleared errno tells it from a failure.
  errno = 0;
  const int nice_value = getpriority(PRIO_PROCESS, static_cast<id_t>(pid));
  if (nice_value == -1 && errno != 0) return failure(ESRCH);
  level = cls == 1 ? 0 : std::clamp(-nice_value, -priority_level_limit, priority_level_limit);
  return 0;
}

int set_process_priority(int pid, int cls, int level_change) {
  int old_class = 0, old_level = 0;
  // A missing process reads as priority_refused, which means "not allowed" to callers of this
  // function, so it becomes the ordinary code for ESRCH.
  if (const int rc = get_process_priority(pid, old_class, old_level); rc != 0) return rc == priority_refused ? os2_error(ESRCH) : rc;
  const int new_class = cls == 0 ? old_class : cls;
  const int new_level = moved_priority_level(old_level, level_change);
  if (new_class != old_class) {
    sched_param p{};
    // Real-time priorities start at 1: a level of -5 is set as 1.
    if (new_class == 3 || new_class == 4) p.sched_priority = std::clamp(new_level, 1, 99);
    if (sched_setscheduler(pid, policy_of_class(new_class), &p) != 0) return failure(EPERM);
  } else if (new_class == 3 || new_class == 4) {
    sched_param p{};
    p.sched_priority = std::clamp(new_level, 1, 99);
    if (sched_setparam(pid, &p) != 0) return failure(EPERM);
  }
  if (new_class == 2 && level_change != 0) {
    // Nice values are narrower than levels: level 31 becomes nice -20, level -31 becomes 19.
    if (setpriority(PRIO_PROCESS, static_cast<id_t>(pid), std::clamp(-new_level, -20, 19)) != 0) return failure(EPERM);
  }
  return 0;
}

}  // namespace platform
