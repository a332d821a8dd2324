/*
 * Sorts drives into classes by letter, tests whether they can be opened, reads their size figures,
 * and makes directories and paths current. The class tests answer 0 for a match, so they are
 * compared with 0 and not used as truth values. Slow diskette reads run while a FloppyNotice
 * object is alive; it claims a mode bit, so a second notice inside the first stays inactive.
 * set_path tests the drive, selects it, changes the directory and then brings the tree screen's
 * figures into line; enter_pending_directory calls it for a change still outstanding.
 */
#include "tree/drives.h"

#include <algorithm>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/clock_thread.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/result_codes.h"
#include "state/current_path.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/tree_cursor.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

namespace {

int in_drive_list(const char* path, const TextSetting& list) {
  // A path without a drive letter counts as outside the list, so "\WORK" is no floppy path even
  // while a floppy is the current drive.
  if (!path || std::strlen(path) < 2 || path[1] != ':') return 1;
  return list.get().find(path[0]) != std::string::npos ? 0 : 1;
}

// The please-wait notice shown while a slow (floppy) drive is read, with the
// keys typed meanwhile going raw into the key slot.
class FloppyNotice {
 public:
  explicit FloppyNotice(const std::string& path) {
    // The raw-keys bit must be clear here and is set below, so a nested notice, such as
    // check_os2_disk_drive's under set_path, draws nothing and restores nothing.
    active_ = IsFloppy(path) == 0 && !mode_on(mb::file_function_running) && !mode_on(mb::disk_check_raw_keys);
    if (!active_) return;
    counter_on_ = counter_on.load();
    seconds_shown_ = clock_seconds_shown.load();
    counter_row_ = counter_row.load();
    counter_column_ = counter_column.load();
    raw_keys_ = mode_on(mb::disk_check_raw_keys);
    char text[64];
    std::snprintf(text, sizeof text, "Reading Disk %c:%21s", path[0], "");
    middle_box_offset = 1;
    say_middle(area_, text, 3, 0);
    middle_box_offset = 0;
    mode_set(mb::disk_check_raw_keys);
  }
  ~FloppyNotice() {
    if (!active_) return;
    // The counter is off and its clock cleared before the box goes; the saved state comes back
    // only afterwards.
    counter_on = 0;
    VXClearClock();
    say_middle(area_, std::string(), 4, 2);
    mode_put(mb::disk_check_raw_keys, raw_keys_);
    counter_on = counter_on_;
    clock_seconds_shown = seconds_shown_;
    counter_row = counter_row_;
    counter_column = counter_column_;
  }
  FloppyNotice(const FloppyNotice&) = delete;
  FloppyNotice& operator=(const FloppyNotice&) = delete;

 private:
  bool active_ = false;
  bool raw_keys_ = false;
  int16_t counter_on_ = 0, seconds_shown_ = 0, counter_row_ = 0, counter_column_ = 0;
  std::unique_ptr<AreaBlock> area_;
};

// The direct-access open of a drive name ("X:"), closed again at once.
int open_drive(const std::string& drive) {
  platform::HFile h = -1;
  uint16_t action = 0;
  // Opens the drive itself and not a file on it; FAIL_ON_ERROR has a media error come back as the
  // return code.
  int rc = platform::DosOpen(drive, h, action, 0, 0, platform::OPEN_ACTION_OPEN_IF_EXISTS,
                             platform::OPEN_FLAGS_DASD | platform::OPEN_FLAGS_FAIL_ON_ERROR |
                                 platform::OPEN_SHARE_DENYNONE | platform::OPEN_ACCESS_READONLY);
  if (rc == 0) platform::DosClose(h);
  return rc;
}

void flash_with_cursor(const std::string& text) {
  int m = mode.load();
  if (m == tree_mode || m == tree_edit_mode) tree_current(1, cur_disk, cur_dir, h_off, v_off);
  say_flash_popup(text, 2000);
}

// The drive test, the current path, the drive change and the directory
// change of set_path.
int change_path(std::string& path, int report) {
  int rc = check_os2_disk_drive(path, report);
  // 27 can arrive only with report 0, because with report set each failed drive test answers 1.
  if (rc != 0) return rc == 27 ? 27 : 3;
  std::string previous;
  if (get_path(previous) != 0 || path.size() < 2) return -2;
  if (path[1] == ':') {
    char letter = char(std::toupper(static_cast<unsigned char>(path[0])));
    if (platform::DosSelectDisk(uint16_t(letter - 'A' + 1)) != 0) {
      if (report) flash_with_cursor(std::string("Requested Disk is invalid or Unavailable: ") + path[0]);
      return 1;
    }
    if (path.size() == 2) {
      get_path(path);
      return 0;
    }
  }
  if (platform::DosChDir(path) != 0) {
    if (report) flash_with_cursor("Requested Directory is invalid: " + path);
    // The drive was already switched, so the earlier one is selected again. With C: current and
    // "A:\NONE" requested, previous[0] is 'C' and 'C' - 'A' + 1 selects drive 3.
    platform::DosSelectDisk(uint16_t(previous[0] - 'A' + 1));
    return 2;
  }
  return 0;
}

}  // namespace

int IsFloppy(const char* path) {
  TRACE_FUNC();
  return in_drive_list(path, floppy_drives_list);
}

int IsSystem(const char* path) {
  TRACE_FUNC();
  return in_drive_list(path, system_drives_list);
}

int IsNet(const char* path) {
  TRACE_FUNC();
  return in_drive_list(path, net_drives_list);
}

int check_os2_disk_drive(std::string& path, int report) {
  TRACE_FUNC();
  if (path.empty()) return 0;
  // Changes the caller's string, so list tests made on it afterwards, such as the notice in
  // IsDirectory, see the capital letter.
  path[0] = char(std::toupper(static_cast<unsigned char>(path[0])));
  if (legal_drives_list.get().find(path[0]) != std::string::npos) return 0;
  if (path.size() < 2 || path[1] != ':') return 0;
  int rc;
  {
    // The block takes the notice down before the popup below can appear.
    FloppyNotice notice(path);
    rc = open_drive(path.substr(0, 2));
  }
  if (rc == 0) return 0;
  if (!report) return rc;
  middle_box_offset = 1;
  say_flash_popup("There is NO DISK in the diskette drive", 2000);
  middle_box_offset = 0;
  return 1;
}

void get_disk_info(int drive, int64_t* capacity, int64_t* free, int64_t* used, int64_t* total) {
  TRACE_FUNC();
  if (drive < 0 || drive > 25) return;
  std::string name{char('A' + drive), ':'};
  bool floppy = IsFloppy(name) == 0;
  // A floppy is not asked during a tree build, so its figures keep the caller's presets.
  // run_mktree therefore cannot read a floppy's total of 0 as a missing drive.
  if (floppy && (mode_on(mb::main_view_hidden) || mode_on(mb::tree_build_running) || background_tree_make_flag))
    return;
  platform::FsAllocate fs;
  int rc;
  {
    FloppyNotice notice(name);  // shows nothing for other drives
    rc = open_drive(name);
    if (rc == 0) rc = platform::DosQFSInfo(uint16_t(drive + 1), 1, fs);
  }
  if (rc != 0) return;
  // Widened to 64 bits before multiplying. With 4096-byte units, 1000 in all, 400 unused and 350
  // free to the user, used is 600 units (2457600 bytes) and free 1433600; the other 50 units are
  // in neither. The minimum keeps used from going below 0.
  int64_t unit = int64_t(fs.bytes_per_sector) * int64_t(fs.sectors_per_unit);
  *capacity = unit * int64_t(fs.units);
  // As df tells them: used is what is in use, free what the user may
  // still write (the blocks kept for the system are neither).
  *free = unit * int64_t(fs.units_free);
  *used = unit * int64_t(fs.units - std::min(fs.units_unused, fs.units));
  *total = *capacity;
}

int IsDirectory(const std::string& path) {
  TRACE_FUNC();
  std::string p = path;
  // Works on a copy, so the caller's path keeps its case; the report flag means a missing diskette
  // is announced here.
  if (check_os2_disk_drive(p, 1) != 0) return 2;
  FloppyNotice notice(p);
  // The file's type decides, so that roots and names beginning with "."
  // are directories too.
  uint16_t attr = 0;
  return platform::DosQFileMode(p, attr) == 0 && (attr & platform::ATTR_DIRECTORY) ? 0 : 1;
}

int MakeDirectory(const std::string& path) {
  TRACE_FUNC();
  std::string p = path;
  if (p.size() < 2 || p[1] != ':') {
    // Without a drive letter the path is taken from the current drive and
    // directory, so that it is really made.
    if (platform::full_drive_path(path, p) != 0) return 2;
  }
  // The closing backslash lets the loop treat the last level like the others: "C:\A\B" gives the
  // prefixes "C:" (skipped), "C:\A" and "C:\A\B".
  if (p.back() != '\\') p += '\\';
  int result = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] != '\\') continue;
    std::string prefix = p.substr(0, i);
    if (prefix.size() <= 2 || prefix[1] != ':') continue;
    int rc = platform::DosMkDir(prefix);
    // A level that exists already is expected to answer this code, and IsDirectory then tells a
    // directory, which is fine, from a file, which ends the loop with 1.
    if (rc == rc_os::ACCESS_DENIED) {
      result = IsDirectory(prefix) == 0 ? 0 : 1;
      if (result) break;
    } else if (rc != 0) {
      result = 2;
      break;
    } else {
      result = 0;
    }
  }
  return result;
}

int get_path(std::string& buffer) {
  TRACE_FUNC();
  uint16_t drive = 0;
  uint32_t map = 0;
  // On failure the buffer stays as it was; run_mktree relies on this to recognise an unreadable
  // current path by an empty string.
  if (platform::DosQCurDisk(drive, map) != 0 || drive < 1 || drive > 26) return -2;
  std::string dir;
  if (platform::DosQCurDir(drive, dir) != 0) return -3;
  buffer = std::string(1, char('A' + drive - 1)) + ":\\" + dir;
  return 0;
}

int set_path(std::string& path, int report) {
  TRACE_FUNC();
  int result;
  std::string host_disk = main_frame_name.get();
  // An empty host disk name names no host disk.
  if (!host_disk.empty() && path.size() >= host_disk.size() &&
      strncasecmp(path.c_str(), host_disk.c_str(), host_disk.size()) == 0) {
    result = 0;
  } else {
    // Covers the drive test and the directory change with one notice, gone again before the
    // redrawing below.
    FloppyNotice notice(path);
    result = change_path(path, report);
  }
  if (!mode_on(mb::main_view_hidden) && !mode_on(mb::starting_up) && !mode_on(mb::saving_profile_at_exit) &&
      !mode_on(mb::closing_down)) {
    // After a failed change the sizes are cleared first, so that the usage text, the roots line
    // and the panel are then remade from the cleared record.
    if (result != 0 && mode.load() == tree_mode) {
      tree_disk_clear_sizes(cur_disk);
      stats_percent_proc(cur_disk);
      redraw_tree_top_line(1);
      disk_stats_box_fillonly();
    } else if (result == 0 && display_mode.load() == display_tree && IsFloppy(path) == 0) {
      get_disk_info_proc(cur_disk);
      refresh_disk_space_stats(1);
    }
  }
  return result;
}

void join_dir_path(std::string& dest, const std::string& dir, const std::string& name) {
  TRACE_FUNC();
  // Built in a local string, so dest may be the same object as dir or name.
  std::string joined = dir;
  if (joined.empty() || joined.back() != '\\') joined += '\\';
  joined += name;
  dest = std::move(joined);
}

bool enter_pending_directory() {
  std::string dir = display_mode.load() == display_tree ? tree_entry_path(cur_disk, cur_dir) : current_path.get();
  // Answers true without entering the directory, and tree_dir_change_pending stays set, so the
  // change is still outstanding. A failed set_path below leaves it set too.
  if (check_floppy_disks_flag.load() == 0 && IsFloppy(dir) == 0) return true;
  if (set_path(dir, 1) != 0) return false;
  current_path.set(dir);
  tree_dir_change_pending = 0;
  return true;
}
