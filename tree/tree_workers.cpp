#include "tree/tree_workers.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/timer_threads.h"
#include "include/loop_results.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/name_case.h"
#include "platform/result_codes.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/build_requests.h"
#include "tree/dir_scans.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/mktree.h"
#include "tree/tree_cursor.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

platform::RamSem tree_make_sem;
platform::RamSem tree_stats_sem;

namespace {

constexpr int64_t busy_wait_ms = 500;
constexpr int64_t refusal_ms = 1500;
// A worker that cleared its semaphore has only its return left; the close-down
// gives each worker this long to end.
constexpr int64_t thread_end_wait_ms = 1000;

// One kind of worker: its semaphore, thread and texts.
struct Kind {
  Kind(platform::RamSem& s, const char* n, const char* q, std::string w, const char* r)
      : sem(s), name(n), question(q), wait_text(std::move(w)), refusal(r) {}
  platform::RamSem& sem;
  platform::Thread thread;
  std::mutex starting;  // one starter at a time touches the thread
  const char* name;     // as the texts name the process
  const char* question;
  std::string wait_text;
  const char* refusal;
};

std::string blanks(size_t n) { return std::string(n, ' '); }

Kind make_kind{tree_make_sem, "TREE BUILDING", "Do you want to wait for previous TREE BUILD PROCESS to Complete",
               "TREE BUILDING currently running.  Please Wait..." + blanks(19),
               "A TREE BUILDING Process is currently running.  Request ABORTED!"};
Kind lan_kind{check_lan_sem, "CHECK LAN SIZES", "Do you want to wait for previous CHECK LAN SIZES Process to Complete",
              "CHECK LAN SIZES currently running.  Please Wait..." + blanks(20),
              "A CHECK LAN SIZES Process is currently running.  Request ABORTED!"};
Kind stats_kind{tree_stats_sem, "DIR STATS UPDATE",
                "Do you want to wait for previous DIR STATS UPDATE Process to Complete",
                "DIR STATS UPDATE currently running.  Please Wait..." + blanks(20),
                "A DIR STATS UPDATE Process is currently running.  Request ABORTED!"};
Kind output_kind{tree_output_sem, "TREE OUTPUT", "", "", ""};

Kind* const kinds[] = {&make_kind, &lan_kind, &stats_kind, &output_kind};

// Claims the kind's semaphore; a worker still running: the question, then
// a wait without limit or the refusal. True when claimed.
bool claim(Kind& k) {
  if (platform::DosSemRequest(k.sem, busy_wait_ms) != rc_os::SEM_TIMEOUT) return true;
  if (ask(message_row, k.question, 1) == 1) {
    std::unique_ptr<AreaBlock> area;
    say_middle(area, k.wait_text, 3, 0);
    platform::DosSemRequest(k.sem, platform::SEM_INDEFINITE_WAIT);
    say_middle(area, "", 4, 2);
    return true;
  }
  say_time_cleanup(k.refusal, refusal_ms);
  return false;
}

// Starts the worker's thread, its semaphore claimed; a thread that cannot
// be had is told and the semaphore given back.
bool create(Kind& k, void (*body)()) {
  std::lock_guard<std::mutex> lock(k.starting);
  // The previous worker of the kind cleared its semaphore: it is ending.
  k.thread.join_for(thread_end_wait_ms);
  if (k.thread.start(k.name, [body](const std::atomic<bool>&) { body(); })) return true;
  {
    TRACE_NAMED("tree worker: no thread");
  }
  platform::DosSemClear(k.sem);
  say_time_cleanup(message_format("Unable to start the %s Process!  Request ABORTED!", {k.name}), 2000);
  return false;
}

// A worker's pause, cut short when the close-down asks it to stop.
void worker_pause(int64_t ms) {
  for (int64_t left = ms; left > 0 && !platform::current_thread_stop_requested(); left -= 100)
    VXSleep(std::min<int64_t>(left, 100));
}

bool walk_stopped() { return mode_on(mb::tree_build_running) || platform::current_thread_stop_requested(); }

// The entry of the path: at (disk, dir) when it is still there, else
// wherever it went. False when it is gone.
bool find_entry(const TreeModel& m, const std::string& path, int& disk, int& dir) {
  auto holds = [&](int d, int i) {
    return d >= 0 && d < m.tree_disk_count && i >= 0 && i < m.disks[static_cast<size_t>(d)].entry_count() &&
           m.disks[static_cast<size_t>(d)].entries[static_cast<size_t>(i)].path == path;
  };
  if (holds(disk, dir)) return true;
  for (int d = 0; d < m.tree_disk_count; ++d) {
    for (int i = 0; i < m.disks[static_cast<size_t>(d)].entry_count(); ++i) {
      if (holds(d, i)) {
        disk = d;
        dir = i;
        return true;
      }
    }
  }
  return false;
}

// What the statistics worker sizes: the cursor entry when it was asked for.
struct StatsRequest {
  int disk = 0;
  int dir = 0;
  std::string path;
};
StatsRequest stats_request;  // written by the starter while no statistics worker runs

}  // namespace

// ---------------------------------------------------------------- starters

int tree_make_thread() {
  TRACE_FUNC();
  if (!claim(make_kind)) return 1;
  std::unique_ptr<AreaBlock> area;
  say_middle(area, "The TREE STRUCTURE is being rebuilt in the background!", 3, 1);
  const bool started = create(make_kind, VXTreeMakeProc);
  if (started) VXSleep(500);
  say_middle(area, "", 4, 1);
  return started ? 0 : 1;
}

bool tree_has_lan_disk() {
  TreeLock lock = lock_tree();
  const TreeModel& m = tree_model();
  for (int d = 0; d < m.tree_disk_count; ++d) {
    const TreeDisk& disk = m.disks[static_cast<size_t>(d)];
    if (disk.entry_count() > 0 && disk.entries[0].path.size() >= 2 && IsNet(disk.entries[0].path.substr(0, 2)) == 0)
      return true;
  }
  return false;
}

int tree_checklan_thread() {
  TRACE_FUNC();
  if (!claim(lan_kind)) return 1;
  // The elapsed counter of an operation in progress goes on after the notice.
  const int16_t was_on = counter_on, seconds_shown = clock_seconds_shown, row = counter_row,
                column = counter_column;
  std::unique_ptr<AreaBlock> area;
  say_middle(area, "Updating LAN Drive Sizes in a background thread..." + blanks(22), 3, 0);
  const bool started = create(lan_kind, VXTreeCheckLanThread);
  if (started) VXSleep(250);
  if (seconds_shown) {
    counter_row = row;
    counter_column = column;
    counter_on = was_on;
    VXClearClock();
    say_middle(area, "", 4, 1);
  } else {
    say_middle(area, "", 4, 2);
  }
  return started ? 0 : 1;
}

int tree_stats_thread() {
  TRACE_FUNC();
  save_tree_shadow_position();
  StatsRequest request;
  request.disk = shadow_disk;
  request.dir = shadow_dir;
  request.path = tree_entry_path(request.disk, request.dir);
  if (!claim(stats_kind)) return 1;
  stats_request = request;
  return create(stats_kind, VXTreeStatsProc) ? 0 : 1;
}

void tree_output_thread() {
  TRACE_FUNC();
  if (background_tree_make_flag) {
    say_time_cleanup("**  Unable to Update the TREE STRUCTURE!  Background Tree Rebuild in Progress!", 2000);
    return;
  }
  std::unique_ptr<AreaBlock> area;
  say_middle(area, "Updating current tree structure..." + blanks(20), 3, 0);
  platform::DosSemRequest(tree_output_sem, platform::SEM_INDEFINITE_WAIT);
  if (create(output_kind, tree_output_worker)) VXSleep(500);
  say_middle(area, "", 4, 2);
}

// ---------------------------------------------------------------- workers

void VXTreeMakeProc() {
  TRACE_FUNC();
  platform::DosSemSet(tree_make_sem);
  background_tree_make_flag = 1;
  mini_string.set(build_progress_text.get());
  const int result = make_tree_background();
  background_tree_make_flag = 0;
  // A build stopped by the close-down says nothing; one that could not write
  // says so rather than that it completed.
  if (!platform::current_thread_stop_requested()) {
    if (result == 0) {
      notify(" *** BACKGROUND TREE MAKE HAS COMPLETED! *** ");
    } else if (result == -1) {
      notify(message_format(" *** BACKGROUND TREE MAKE FAILED!  Unable to write %s *** ",
                            {tree_lst_file_oldname.get()}));
    }
  }
  mini_string.set(mini_help_str.get());
  platform::DosSemClear(tree_make_sem);
}

void VXTreeCheckLanThread() {
  TRACE_FUNC();
  platform::DosSemSet(check_lan_sem);
  if (chime_flag) worker_pause(2000);
  struct Root {
    int disk;
    std::string path;
  };
  std::vector<Root> roots;
  {
    TreeLock lock = lock_tree();
    const TreeModel& m = tree_model();
    for (int d = 0; d < m.tree_disk_count; ++d)
      if (m.disks[static_cast<size_t>(d)].entry_count() > 0)
        roots.push_back({d, m.disks[static_cast<size_t>(d)].entries[0].path});
  }
  for (const Root& r : roots) {
    if (walk_stopped()) break;
    if (r.path.size() < 2 || IsNet(r.path.substr(0, 2)) != 0) continue;
    double used = 0;
    VXLanSpaceCalc(r.path, used);
    // A walk cut short by a foreground build holds no used figure.
    if (walk_stopped()) break;
    // Free is what the file system tells for the drive's mapped root.
    int64_t free = 0;
    bool have_free = false;
    platform::FsAllocate fs;
    const int drive = platform::upper(r.path.substr(0, 1))[0] - 'A';
    if (drive >= 0 && drive < 26 && platform::DosQFSInfo(static_cast<uint16_t>(drive + 1), 1, fs) == 0) {
      free = static_cast<int64_t>(fs.bytes_per_sector * fs.sectors_per_unit * fs.units_free);
      have_free = true;
    }
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    int disk = r.disk, dir = 0;
    if (!find_entry(m, r.path, disk, dir)) continue;
    TreeDisk& record = m.disk(disk);
    if (have_free) record.free = free;
    record.used = static_cast<int64_t>(used);
    if (free != 0) record.total = record.used + free;
  }
  platform::DosSemClear(check_lan_sem);
}

void VXTreeStatsProc() {
  TRACE_FUNC();
  platform::DosSemSet(tree_stats_sem);
  const StatsRequest request = stats_request;
  double sum = 0;
  const int result = VXLanSpaceCalc(request.path, sum);
  rc = static_cast<int16_t>(result);
  // A walk cut short by a foreground build holds no size.
  if (result == 0 && !walk_stopped() && !request.path.empty()) {
    std::string text;
    set_tree_size(sum, text, size_marker_char, 1);
    TreeLock lock = lock_tree();
    TreeModel& m = tree_model();
    int disk = request.disk, dir = request.dir;
    if (find_entry(m, request.path, disk, dir)) {
      TreeDirEntry& e = m.entry(disk, dir);
      e.set_size_text(text);
      if (tree_stat && dir < static_cast<int>(m.lines.size())) {
        const int at = m.disk(disk).start_column + e.name_column + e.name_length;
        TreeLine& line = m.lines[static_cast<size_t>(dir)];
        for (int k = 0; k < 7 && e.size_text[static_cast<size_t>(k)]; ++k)
          line.put(at + k, cell_from_size_char(e.size_text[static_cast<size_t>(k)]));
        // The lock keeps the cursor where it is while its line is drawn.
        if (disk == cur_disk && dir == cur_dir && mode == tree_mode) {
          DisableMousePtr();
          vxtree_line(0, dir, screen_columns, 0, 0);
          tree_current(1, cur_disk, cur_dir, h_off, v_off);
          EnableMousePtr();
        }
      }
    }
  }
  platform::DosSemClear(tree_stats_sem);
}

// ---------------------------------------------------------------- close-down

void suspend_tree_workers() {
  TRACE_FUNC();
  for (Kind* k : kinds) k->thread.request_stop();
  // A completion notice still waiting for its key is answered.
  if (make_kind.thread.running() && mode_on(mb::thread_popup_active)) key_slot.store(27);
  for (Kind* k : kinds) {
    std::lock_guard<std::mutex> lock(k->starting);
    k->thread.stop(thread_end_wait_ms);
  }
}

// ---------------------------------------------------------------- listing

bool listing_bytes_free(std::string_view listing, int64_t& free) {
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string_view::npos) end = listing.size();
    const std::string line = platform::upper(std::string(listing.substr(start, end - start)));
    start = end + 1;
    const size_t at = line.find("BYTES FREE");
    if (at == std::string::npos) continue;
    size_t p = at >= 15 ? at - 15 : 0;
    while (p < line.size() && line[p] == ' ') ++p;
    int64_t n = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') n = n * 10 + (line[p++] - '0');
    free = n;
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- blanker

int request_blank_with_clock(int, StatementRef, int, int) {
  TRACE_FUNC();
  blanker_clock_flag = 1;
  blank_now_request = 1;
  return LOOP_CONTINUE;
}
