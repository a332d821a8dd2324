/*
 * Reads directories through the DosFind calls and turns the records into build nodes, tree entries
 * or byte sums. find_dirs runs scan_dirs from the starting directory; a full scan hands
 * subdirectories to a ScanPool whose threads fill separate nodes, while the calling thread gathers
 * the sizes, shows progress and reports errors. VXGenGetFilesDirs covers single directories, and
 * with mode 2 it calls insert_into_tree, which calls back into it for the levels below. That path
 * depends on the global tree cursor, which an insertion moves down and then back up.
 */
#include "tree/dir_scans.h"

#include <strings.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/screen.h"
#include "platform/files.h"
#include "platform/result_codes.h"
#include "platform/threads.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/mktree.h"
#include "tree/tree_commands.h"
#include "tree/tree_cursor.h"
#include "tree/tree_edit.h"
#include "tree/tree_model.h"
#include "tree/tree_screen.h"

TextSetting build_progress_text{" TREE BUILDING:  0%        "};

namespace {
void no_entry_cleared(int, int) {}
int no_entry_filled(const platform::FileFindBuf&, int) { return -1; }
}  // namespace

void (*clear_memory_item_hook)(int n, int with_location) = no_entry_cleared;
int (*set_pc_structure_hook)(const platform::FileFindBuf& record, int n) = no_entry_filled;

namespace {

// Colour fields of color_table.
constexpr int message_back_field = 23;
constexpr int message_fore_field = 25;

// Records asked for per search call. The count variable is also the answer, so each loop sets it
// back to this value before DosFindNext; otherwise a short batch would shrink the next request.
constexpr uint16_t batch = 300;
constexpr int key_up = 328;
constexpr int key_down = 336;
constexpr char level_line = '\xC4';

// Drives (bit n for letter A + n) whose unreadable directory was reported
// during the current build.
std::atomic<uint32_t> reported_drives{0};

std::string child_path(const std::string& dir, const std::string& name) {
  std::string p = dir;
  if (p.empty() || p.back() != '\\') p += '\\';
  return p + name;
}

std::string search_filespec(const std::string& dir) {
  return child_path(dir, mode_on(mb::host_mode) ? "* * *" : "*.*");
}

// Matches every name with a leading dot, so besides "." and ".." an entry such as ".cache" is left
// out of counts, children and sizes too.
bool dotted(const platform::FileFindBuf& r) { return !r.name.empty() && r.name[0] == '.'; }
bool is_dir(const platform::FileFindBuf& r) { return (r.attrib & platform::ATTR_DIRECTORY) != 0; }

int clamp_percent(int64_t done, int64_t total) {
  int64_t p = total > 0 ? done * 100 / total : 100;
  if (p > 100) return 100;
  if (p < 0) return 99;
  return int(p);
}

std::string percent_text(int p) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d", p);
  return buf;
}

// Seven bytes long: the 0x10 marker and six padded characters. 1536 bytes round to 2KB and are
// followed by three blanks.
std::string size_field(double bytes) {
  std::string text;
  set_tree_size(bytes, text, '\x10', 1);
  return text;
}

void report_unreadable(const std::string& path, int rc) {
  char letter = path.empty() ? '?' : path[0];
  uint32_t bit = (letter >= 'A' && letter <= 'Z') ? 1u << (letter - 'A') : 0;
  // fetch_or sets the drive's bit and answers the previous bits in one step, so just the first
  // failure of a drive gives a pop-up. A path that does not begin with A to Z has bit 0 and is
  // only traced.
  if (bit && !(reported_drives.fetch_or(bit) & bit)) {
    std::string text = "DOSFINDFIRST Error Reading Drive:  ";
    text.back() = letter;
    say_flash_popup(text, 3000);
    return;
  }
  // Further unreadable directories of the drive go to the trace only.
  char name[96];
  std::snprintf(name, sizeof name, "find_dirs: rc=%d %.60s", rc, path.c_str());
  TRACE_NAMED(name);
}

// Kind 2: whether the directory holds a subdirectory; stops at the first.
int has_subdirectory(const std::string& path, int& count) {
  count = 0;
  std::vector<platform::FileFindBuf> buf;
  platform::HDir h = platform::HDIR_CREATE;
  uint16_t n = batch;
  int rc = platform::DosFindFirst2(search_filespec(path), h, platform::ATTR_DIRECTORY, buf, n, 1);
  while (rc == 0 && count == 0) {
    for (uint16_t i = 0; i < n; ++i)
      if (is_dir(buf[i]) && !dotted(buf[i])) {
        count = 1;
        break;
      }
    if (count) break;
    n = batch;
    rc = platform::DosFindNext(h, buf, n);
  }
  platform::DosFindClose(h);
  return rc == rc_os::NO_MORE_FILES ? 0 : rc;
}

struct ScanContext;
int64_t scan_dirs(ScanContext& ctx, BuildNode& node, const std::string& path, int* done, int* total,
                  int count_progress, int quick, int depth);

// One subdirectory's scan, run by whichever thread takes it.
struct ScanTask {
  BuildNode* node = nullptr;
  std::string path;
  int64_t result = 0;
  bool done = false;  // under the pool's lock
};

// The threads of a full scan in the foreground: the subdirectories of every
// directory are scanned side by side, each into its own node, and a thread
// that waits for a result scans queued directories meanwhile. Sums and the
// order of the children do not depend on who scanned what.
class ScanPool {
 public:
  ScanPool(ScanContext& ctx, int threads) : ctx_(ctx) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
  }
  // Workers leave only when stop_ is set and the queue is empty, so anything still queued is
  // scanned before the joins return.
  ~ScanPool() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    cv_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  // The pool keeps bare pointers: the tasks belong to the scan_dirs call that queued them, which
  // must wait for each one before they go.
  void submit(std::vector<ScanTask*>& tasks) {
    {
      std::lock_guard<std::mutex> lock(m_);
      for (ScanTask* t : tasks) queue_.push_back(t);
    }
    cv_.notify_all();
  }
  // Waits for t, scanning the most recently queued directories meanwhile.
  void wait(ScanTask* t) {
    std::unique_lock<std::mutex> lock(m_);
    while (!t->done) {
      // Helping instead of sleeping prevents a deadlock: in nested scans every thread may be
      // waiting for children that are still queued. Taking the newest task tends to finish the
      // waiter's own children first.
      if (!queue_.empty()) {
        ScanTask* next = queue_.back();
        queue_.pop_back();
        // run takes the same mutex to mark the task done, and m_ is not recursive, so it must be
        // free here.
        lock.unlock();
        run(next);
        lock.lock();
      } else {
        cv_.wait(lock);
      }
    }
  }

 private:
  void work() {
    std::unique_lock<std::mutex> lock(m_);
    for (;;) {
      cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
      if (queue_.empty()) return;
      ScanTask* next = queue_.front();
      queue_.pop_front();
      lock.unlock();
      run(next);
      lock.lock();
    }
  }
  void run(ScanTask* t);

  ScanContext& ctx_;
  std::mutex m_;
  // Shared by idle workers and waiting threads, so every signal is notify_all: notify_one could
  // wake a thread whose condition has not changed and leave the right one asleep.
  std::condition_variable cv_;
  std::deque<ScanTask*> queue_;
  bool stop_ = false;
  std::vector<std::thread> threads_;
};

struct ScanContext {
  ScanPool* pool = nullptr;
  // The stop flag of the worker thread that runs the scan (none on the main thread).
  const std::atomic<bool>* stop = platform::current_thread_stop_flag();
  // The flag is fetched by the thread that calls find_dirs, so pool threads obey that thread's
  // stop request and not one of their own.
  bool stopped() const { return stop && stop->load(); }
  std::mutex errors_mutex;
  std::vector<std::pair<std::string, int>> errors;  // unreadable directories, reported by the caller's thread
  std::atomic<bool> out_of_memory{false};
};

void ScanPool::run(ScanTask* t) {
  try {
    t->result = scan_dirs(ctx_, *t->node, t->path, nullptr, nullptr, 0, 0, 1);
  } catch (const std::bad_alloc&) {
    // An exception leaving a thread function would end the program. find_dirs acts on the flag
    // after the join; done is set below even so, or the waiter would never return.
    ctx_.out_of_memory = true;
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    t->done = true;
  }
  cv_.notify_all();
}

void report_errors(ScanContext& ctx) {
  std::vector<std::pair<std::string, int>> errors;
  {
    std::lock_guard<std::mutex> lock(ctx.errors_mutex);
    // Swapped out so that the lock is not held while a pop-up is shown and scanning threads can go
    // on adding errors.
    errors.swap(ctx.errors);
  }
  for (const auto& e : errors) report_unreadable(e.first, e.second);
}

// Fills node with the sorted subdirectories and answers the bytes of the files found below path.
// Depth 0 runs on the thread that called find_dirs and alone counts progress and reports errors;
// deeper calls get count_progress 0, so done and total are not read there and may be null.
int64_t scan_dirs(ScanContext& ctx, BuildNode& node, const std::string& path, int* done, int* total,
                  int count_progress, int quick, int depth) {
  if (depth > 0) TRACE_NAMED("find_dirs");
  if (ctx.stopped()) return 0;
  std::vector<platform::FileFindBuf> buf;
  buf.reserve(batch);
  node.child_count = 0;
  node.children.clear();
  node.level_mark = level_line;
  int64_t sum = 0;
  platform::HDir h = platform::HDIR_CREATE;
  uint16_t n = batch;
  int rc = platform::DosFindFirst2(search_filespec(path), h, platform::ATTR_DIRECTORY, buf, n, 1);
  while (rc == 0) {
    // The whole batch is counted first and each dotted entry or file taken off again: 10 records
    // with two dot entries and five files leave 3, the number of children pushed.
    node.child_count += n;
    node.children.reserve(size_t(node.child_count));
    for (uint16_t i = 0; i < n; ++i) {
      const platform::FileFindBuf& r = buf[i];
      if (dotted(r)) {
        --node.child_count;
      } else if (is_dir(r)) {
        BuildNode child;
        child.name.reserve(r.name.size() + 9);
        child.name = r.name;
        child.name_length = r.name_length;
        child.sealed = r.sealed;
        node.children.push_back(std::move(child));
      } else {
        sum += r.size;
        --node.child_count;
      }
    }
    n = batch;
    rc = platform::DosFindNext(h, buf, n);
  }
  platform::DosFindClose(h);
  if (rc != rc_os::NO_MORE_FILES && mode_on(mb::tree_build_running)) {
    std::lock_guard<std::mutex> lock(ctx.errors_mutex);
    ctx.errors.push_back({path, rc});
  }
  // Sorted while the names are still bare, because the size field goes into the name later. Tasks
  // take the addresses of these elements, so the vector must not be reordered or resized after
  // this.
  std::sort(node.children.begin(), node.children.end(),
            [](const BuildNode& a, const BuildNode& b) { return dir_comp(a, b) < 0; });
  std::vector<std::unique_ptr<ScanTask>> tasks;
  if (ctx.pool && !quick) {
    std::vector<ScanTask*> queued;
    tasks.resize(node.children.size());
    for (size_t i = 0; i < node.children.size(); ++i) {
      // Sealed children keep an empty task slot; the quick-or-sealed branch below handles them
      // before wait could touch it.
      if (node.children[i].sealed) continue;
      tasks[i] = std::make_unique<ScanTask>();
      tasks[i]->node = &node.children[i];
      tasks[i]->path = child_path(path, node.children[i].name);
      queued.push_back(tasks[i].get());
    }
    ctx.pool->submit(queued);
  }
  for (size_t i = 0; i < node.children.size(); ++i) {
    BuildNode& child = node.children[i];
    int64_t size = 0;
    if (quick || child.sealed) {
      child.child_count = 0;
      child.children.clear();
      int count = 0;
      // A quick scan reads only far enough to choose the mark and leaves the size 0; a sealed
      // child is not read at all.
      if (quick && !child.sealed) has_subdirectory(child_path(path, child.name), count);
      child.level_mark = count ? '+' : level_line;
    } else if (!tasks.empty()) {
      ctx.pool->wait(tasks[i].get());
      size = tasks[i]->result;
    } else {
      size = scan_dirs(ctx, child, child_path(path, child.name), done, total, 0, 0, depth + 1);
    }
    if (size < 0) size = 0;
    sum += size;
    child.name += size_field(double(size));
    if (depth == 0) report_errors(ctx);
    if (count_progress) {
      ++*done;
      std::string pct = percent_text(clamp_percent(*done, *total));
      if (background_tree_make_flag) {
        // The background build's progress shows in the panel's INFO field,
        // which holds it meanwhile, drawn when the figure changes.
        std::string text = " TREE BUILDING:" + pct + "%[" + std::string(1, path.empty() ? ' ' : path[0]) + "]";
        // 15 characters of caption, 3 digits, "%[", the drive letter and "]" make exactly the 22
        // columns of the field.
        text.resize(std::min<size_t>(text.size(), 22));
        if (text != build_progress_text.get()) {
          build_progress_text.set(text);
          mini_string.set(text);
          if (display_box_interior_mode(mode)) refresh_mini_string();
        }
      } else if (mode_on(mb::tree_build_running) && (display_tree_roots_only == 0 || roots_first_level_flag)) {
        make_update_msg_proc(pct, path);
      }
    }
  }
  // Catches what the loop did not: an error of the starting directory itself when it has no
  // children.
  if (depth == 0) report_errors(ctx);
  return sum;
}

// Moves the tree cursor down until it stands on `path` or on the disk's last
// entry; answers the lines moved.
int move_cursor_to(const std::string& path) {
  int moved = 0;
  // Names that differ only in case are different directories.
  while (tree_entry_path(cur_disk, cur_dir) != path) {
    if (tree_move(0, 0, key_down, 1, 0) != 0) break;
    ++moved;
  }
  return moved;
}

// Kind 1 with mode 2: one subdirectory into the tree under the cursor.
void insert_into_tree(const platform::FileFindBuf& r, const std::string& cpath, int progress, double& sum) {
  const std::string& name = r.name;
  // sum arrives as the running total of the siblings. With get_stats_build_flag it is set aside,
  // so that this directory's size text shows its own bytes alone, and added back at the end: 100
  // aside and 50 here leave 150.
  double put_aside = 0;
  if (get_stats_build_flag) put_aside = sum;
  sum = 0;
  bool bulk = mode_on(mb::tree_bulk_insert);
  bool subtree = mode_on(mb::subtree_function_running);
  mode_set(mb::tree_bulk_insert);
  mode_set(mb::subtree_function_running);
  int moved = 0;
  if (r.sealed) {
    // A mount shown as a leaf: nothing below it is read.
    VXTreeInsertDir(name, cur_disk, cur_dir, 0, 0, 1, 1);
    moved = move_cursor_to(cpath);
    sum = 0;
  } else if (insert_depth_choice == 2) {
    VXTreeInsertDir(name, cur_disk, cur_dir, 0, 0, 1, 1);
    moved = move_cursor_to(cpath);
    tree_entry_set_level_mark(cur_disk, cur_dir, level_line);
    // The cursor must already stand on the new entry, since the nested calls insert under the
    // cursor. VXTreeGetDirs starts sum at 0 and gathers the subdirectories; VXTreeGetFiles then
    // adds the directory's own files.
    int count = 0;
    VXTreeGetDirs(count, cpath, 2, progress, sum);
    if (get_stats_build_flag)
      VXTreeGetFiles(sum, cpath);
    else
      sum = 0;
  } else {
    int count = 0;
    VXTreeGetDirs(count, cpath, 1, 0, sum);
    VXTreeInsertDir(name, cur_disk, cur_dir, 0, count > 0 ? 1 : 0, 1, 1);
    moved = move_cursor_to(cpath);
    sum = 0;
  }
  if (sum < 0) sum = 0;
  // Written while the cursor still stands on the new entry; the move back up follows, so that the
  // next sibling is inserted under the parent again.
  tree_entry_set_size_text(cur_disk, cur_dir, size_field(sum));
  if (moved) tree_move(0, 0, key_up, moved, 0);
  mode_put(mb::tree_bulk_insert, bulk);
  mode_put(mb::subtree_function_running, subtree);
  if (get_stats_build_flag) sum += put_aside;
}

}  // namespace

int64_t find_dirs(BuildNode& node, const std::string& path, int* done, int* total, int count_progress, int quick) {
  TRACE_FUNC();
  try {
    if (!platform::scan_may_enter(path)) {
      node.child_count = 0;
      node.children.clear();
      node.level_mark = level_line;
      return 0;
    }
    ScanContext ctx;
    // A full scan reads directories side by side, in the background too:
    // the threads wait on the disk most of the time, and the main thread
    // keeps its share of the processors.
    int threads = int(std::min(8u, std::thread::hardware_concurrency())) - 1;
    std::unique_ptr<ScanPool> pool;
    // A hardware_concurrency of 1 leaves 0 extra threads and an unknown 0 leaves -1, both meaning
    // no pool; 8 or more give 7 beside the caller.
    if (!quick && threads > 0) {
      pool = std::make_unique<ScanPool>(ctx, threads);
      ctx.pool = pool.get();
    }
    int64_t sum = scan_dirs(ctx, node, path, done, total, count_progress, quick, 0);
    // Joins the threads before out_of_memory is read and before ctx goes away.
    pool.reset();
    if (ctx.out_of_memory) maketree_malloc_error();
    return sum;
  } catch (const std::bad_alloc&) {
    maketree_malloc_error();
  }
}

void find_dirs_new_build() {
  TRACE_FUNC();
  reported_drives = 0;
}

// Kinds 0 and 1 share the batch loop, the others return early. Kind 0 adds to sum, whereas kind 1
// clears it and adds to count without resetting it, so callers start count at 0.
int VXGenGetFilesDirs(int kind, const std::string& path, int& count, double& sum, int mode_or_entry, int progress) {
  TRACE_FUNC();
  if (kind == SCAN_HAS_DIRS) {
    count = 0;
    return platform::scan_may_enter(path) ? has_subdirectory(path, count) : 0;
  }
  std::vector<platform::FileFindBuf> buf;
  platform::HDir h = platform::HDIR_CREATE;
  if (kind == SCAN_FILE_SIZE || kind == SCAN_REFRESH_ENTRY) {
    uint16_t n = 1;
    int rc = platform::DosFindFirst2(path, h, platform::ATTR_NORMAL, buf, n, 1);
    if (rc == 0 && n > 0) {
      if (kind == SCAN_FILE_SIZE) {
        sum = double(buf[0].size);
      } else {
        clear_memory_item_hook(mode_or_entry, 0);
        set_pc_structure_hook(buf[0], mode_or_entry);
      }
    }
    platform::DosFindClose(h);
    return rc;
  }
  if (kind != SCAN_SUM_FILES && kind != SCAN_COUNT_DIRS) return rc_os::INVALID_PARAMETER;
  if (kind == SCAN_COUNT_DIRS) sum = 0;
  if (!platform::scan_may_enter(path)) return 0;
  uint16_t attr = kind == SCAN_SUM_FILES ? uint16_t(0x37) : platform::ATTR_DIRECTORY;
  uint16_t n = batch;
  int rc = platform::DosFindFirst2(search_filespec(path), h, attr, buf, n, 1);
  while (rc == 0) {
    for (size_t i = 0; i < n; ++i) {
      const platform::FileFindBuf& r = buf[i];
      if (!dotted(r)) {
        if (kind == SCAN_SUM_FILES) {
          sum += double(r.size);
        } else if (is_dir(r)) {
          ++count;
          if (mode_or_entry == 2) insert_into_tree(r, child_path(path, r.name), progress, sum);
        }
      }
      // The figure covers the current batch only, so it starts again with each one: entry 3 of 12
      // shows 25%.
      if (kind == SCAN_COUNT_DIRS && mode_on(mb::inserting_dirs) && progress && !mode_on(mb::tree_build_running)) {
        std::string text = percent_text(clamp_percent(int64_t(i) + 1, int64_t(n))) + "%";
        put_screen(0, num_rows / 2 + middle_box_offset - 2, 38, text, color_table[message_fore_field],
                     color_table[message_back_field]);
      }
    }
    n = batch;
    rc = platform::DosFindNext(h, buf, n);
  }
  platform::DosFindClose(h);
  return rc == rc_os::NO_MORE_FILES ? 0 : rc;
}

int VXTreeGetFiles(double& sum, const std::string& path) {
  TRACE_FUNC();
  int count = 0;
  return VXGenGetFilesDirs(SCAN_SUM_FILES, path, count, sum, 0, 0);
}

int VXTreeGetDirs(int& count, const std::string& path, int mode_arg, int progress, double& sum) {
  TRACE_FUNC();
  return VXGenGetFilesDirs(SCAN_COUNT_DIRS, path, count, sum, mode_arg, progress);
}

int VXLanSpaceCalc(const std::string& path, double& sum) {
  TRACE_FUNC();
  // A foreground build, or the close-down asking the worker to stop, ends the walk.
  auto stop = [] { return mode_on(mb::tree_build_running) || platform::current_thread_stop_requested(); };
  if (stop() || !platform::scan_may_enter(path)) return 0;
  std::vector<platform::FileFindBuf> buf;
  platform::HDir h = platform::HDIR_CREATE;
  uint16_t n = batch;
  int rc = platform::DosFindFirst2(search_filespec(path), h, 0x37, buf, n, 1);
  while (rc == 0) {
    // Stopping ends the walk with 0, not an error, so sum may then hold only part of the subtree.
    if (stop()) break;
    for (uint16_t i = 0; i < n; ++i) {
      const platform::FileFindBuf& r = buf[i];
      if (dotted(r)) continue;
      if (is_dir(r)) {
        if (r.sealed) continue;
        VXSleep(10);
        int sub = VXLanSpaceCalc(child_path(path, r.name), sum);
        if (sub != 0) {
          platform::DosFindClose(h);
          return sub;
        }
      } else {
        sum += double(r.size);
      }
    }
    n = batch;
    rc = platform::DosFindNext(h, buf, n);
  }
  platform::DosFindClose(h);
  return rc == rc_os::NO_MORE_FILES ? 0 : rc;
}

int dir_comp(const BuildNode& a, const BuildNode& b) {
  TRACE_FUNC();
  // "Bin" and "bin" tie here and the byte comparison puts "Bin" first, so the result does not
  // depend on the order in which the directory was read.
  int c = strcasecmp(a.name.c_str(), b.name.c_str());
  if (c != 0) return c;
  return a.name.compare(b.name);  // names that differ only in case keep one order
}
