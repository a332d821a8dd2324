// The background tree workers: the starters' questions, waits and refusals
// against a worker held at a gate, the completion notice, one tree file
// writer at a time, the directory size landing on its own directory, the
// LAN sizes of each drive, faults and the close-down; the listing reader
// and the blanker command.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "core/input.h"
#include "core/timer_threads.h"
#include "include/loop_results.h"
#include "platform/paths.h"
#include "tests/support/stand_ins.h"
#include "tests/support/wait.h"
#include "tests/tree/screen_fixture.h"
#include "tree/build_requests.h"
#include "tree/disk_stats.h"
#include "tree/mktree.h"
#include "tree/tree_commands.h"
#include "tree/tree_builder.h"
#include "tree/tree_edit.h"
#include "tree/tree_workers.h"

namespace {

using namespace tree_test;
using Args = std::vector<std::string>;
using platform::FsOp;

bool shown(const std::string& line) {
  for (const std::string& m : shown_messages())
    if (m == line) return true;
  return false;
}
int times_shown(const std::string& line) {
  int n = 0;
  for (const std::string& m : shown_messages()) n += m == line;
  return n;
}

// A gate a worker stops at until the test opens it (or until `until`
// holds, looked at by the waiting thread).
class Gate {
 public:
  void wait(const std::function<bool()>& until = nullptr) {
    std::unique_lock<std::mutex> lock(m_);
    reached_ = true;
    cv_.notify_all();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!open_ && !(until && until()) && std::chrono::steady_clock::now() < give_up)
      cv_.wait_for(lock, std::chrono::milliseconds(2));
  }
  void open() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = true;
    cv_.notify_all();
  }
  bool reached() {
    std::lock_guard<std::mutex> lock(m_);
    return reached_;
  }
  void reset() {
    std::lock_guard<std::mutex> lock(m_);
    open_ = reached_ = false;
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool open_ = false, reached_ = false;
};

// The real file calls, with the first call of one kind on a path ending in
// (or holding) a given text held at a gate, and the free units of each
// drive root as the test says.
class HeldFs : public platform::FaultyFileSystem {
 public:
  void hold(FsOp op, std::string part, std::function<bool()> until = nullptr) {
    std::lock_guard<std::mutex> lock(m_);
    op_ = op;
    part_ = std::move(part);
    until_ = std::move(until);
    armed_ = true;
    gate.reset();
  }
  void free_units(const std::string& root, uint64_t units) {
    std::lock_guard<std::mutex> lock(m_);
    free_[root] = units;
  }
  int open_dir(const std::string& path, int& fd) override {
    pass(FsOp::open_dir, path);
    return FaultyFileSystem::open_dir(path, fd);
  }
  // Only an open for writing is held and logged.
  int open(const std::string& path, int flags, unsigned mode, int& fd) override {
    if ((flags & O_ACCMODE) != O_RDONLY) {
      log("open");
      pass(FsOp::open, path);
    }
    return FaultyFileSystem::open(path, flags, mode, fd);
  }
  int rename(const std::string& from, const std::string& to, bool replace) override {
    log("rename " + to.substr(to.rfind('/') + 1));
    return FaultyFileSystem::rename(from, to, replace);
  }
  std::vector<std::string> writes() {
    std::lock_guard<std::mutex> lock(m_);
    return writes_;
  }
  int statfs(const std::string& path, platform::FsSpace& out) override {
    int e = FaultyFileSystem::statfs(path, out);
    std::lock_guard<std::mutex> lock(m_);
    if (auto f = free_.find(path); f != free_.end()) {
      out.unit_bytes = 4096;
      out.units_free = f->second;
    }
    return e;
  }
  Gate gate;

 private:
  void pass(FsOp op, const std::string& path) {
    std::function<bool()> until;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!armed_ || op != op_ || path.find(part_) == std::string::npos) return;
      armed_ = false;
      until = until_;
    }
    gate.wait(until);
  }
  void log(const std::string& step) {
    std::lock_guard<std::mutex> lock(m_);
    writes_.push_back(step);
  }
  std::mutex m_;
  std::vector<std::string> writes_;
  bool armed_ = false;
  FsOp op_ = FsOp::open;
  std::string part_;
  std::function<bool()> until_;
  std::map<std::string, uint64_t> free_;
};

// The fake builder: held at its gate, it records its arguments.
Gate build_gate;
std::vector<Args> builds;
std::mutex builds_mutex;
int fake_builder(const Args& args) {
  {
    std::lock_guard<std::mutex> lock(builds_mutex);
    builds.push_back(args);
  }
  build_gate.wait();
  return 0;
}
size_t build_count() {
  std::lock_guard<std::mutex> lock(builds_mutex);
  return builds.size();
}

// A size text as the grid and the screen show it: the marker as its glyph,
// trailing blanks cut.
std::string shown_size(std::string size) {
  while (!size.empty() && size.back() == ' ') size.pop_back();
  return "\u25BA" + size.substr(1);
}

const std::string completed = "notify:  *** BACKGROUND TREE MAKE HAS COMPLETED! *** ";

class TreeWorkers : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    {
      std::lock_guard<std::mutex> lock(builds_mutex);
      builds.clear();
    }
    build_gate.reset();
    set_tree_builder(fake_builder);
    background_tree_make_flag = 0;
    mini_help_str.set(" F1=Help ");
    key_slot = -1;
  }
  void TearDown() override {
    build_gate.open();
    held_.gate.open();
    answer_notices();
    suspend_tree_workers();
    set_tree_builder(nullptr);
    set_tree_console(nullptr);
    mode_clear(mb::tree_build_running);
    key_slot = -1;
    TreeScreenTest::TearDown();
  }
  // Answers completion notices until no background build is left.
  static bool answer_notices() {
    return eventually([] {
      if (mode_on(mb::thread_popup_active)) key_slot.store(13);
      return !tree_make_sem.is_set();
    });
  }
  void use_held_fs() { platform::set_file_system(&held_); }

  HeldFs held_;
};

TEST_F(TreeWorkers, ASecondBuildAsksAndIsRefusedOrWaits) {
  EXPECT_EQ(tree_make_thread(), 0);
  EXPECT_TRUE(shown("middle: The TREE STRUCTURE is being rebuilt in the background!"));
  ASSERT_TRUE(eventually([] { return build_count() == 1; }));
  EXPECT_TRUE(tree_make_sem.is_set());
  EXPECT_EQ(background_tree_make_flag.load(), 1);
  EXPECT_EQ(builds[0], (Args{"MKTREE", "T:\\FOLDRIXO.DAT"}));

  // No: the refusal for 1.5 s, and the running build goes on alone.
  push_box_answer(0);
  EXPECT_EQ(tree_make_thread(), 1);
  EXPECT_TRUE(shown("ask: Do you want to wait for previous TREE BUILD PROCESS to Complete"));
  EXPECT_TRUE(shown("timed: A TREE BUILDING Process is currently running.  Request ABORTED!"));
  EXPECT_EQ(rc.load(), 0);
  EXPECT_EQ(build_count(), 1u);
  EXPECT_TRUE(tree_make_sem.is_set());

  // The build ends; the semaphore stays set until its notice is answered.
  build_gate.open();
  ASSERT_TRUE(eventually([] { return shown(completed); }));
  EXPECT_EQ(background_tree_make_flag.load(), 0);
  EXPECT_TRUE(tree_make_sem.is_set());
  ASSERT_TRUE(answer_notices());
  EXPECT_EQ(mini_string.get(), " F1=Help ");

  // Yes: the second request waits for the running build, then starts its own.
  build_gate.reset();
  clear_shown_messages();
  EXPECT_EQ(tree_make_thread(), 0);
  ASSERT_TRUE(eventually([] { return build_count() == 2; }));
  push_box_answer(1);
  int second = -1;
  std::thread waiter([&] { second = tree_make_thread(); });
  ASSERT_TRUE(eventually([] {
    return shown("middle: TREE BUILDING currently running.  Please Wait...                   ");
  }));
  EXPECT_EQ(build_count(), 2u);
  build_gate.open();
  ASSERT_TRUE(eventually([] {
    if (mode_on(mb::thread_popup_active)) key_slot.store(13);
    return build_count() == 3;
  }));
  waiter.join();
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(answer_notices());
  EXPECT_EQ(times_shown(completed), 2);
}

TEST_F(TreeWorkers, ABuildThatCannotWriteKeepsTheOldTreeFileAndSaysSo) {
  set_tree_builder(nullptr);
  set_tree_console([](int, const std::string&) {});
  fs::create_directories(dir_ / "ALPHA");
  spit(file("FOLDRIXO.DAT"), "the old tree\n");
  spit(file("FOLDRIX.DAT"), "the tree shown\n");
  mode_set(mb::tree_modified);
  no_space_after(10);

  EXPECT_EQ(tree_make_thread(), 0);
  ASSERT_TRUE(eventually([] { return !background_tree_make_flag.load() && mode_on(mb::thread_popup_active); }));
  EXPECT_TRUE(shown("notify:  *** BACKGROUND TREE MAKE FAILED!  Unable to write T:\\FOLDRIXO.DAT *** "));
  ASSERT_TRUE(answer_notices());
  EXPECT_EQ(slurp(file("FOLDRIXO.DAT")), "the old tree\n");
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 2);  // no temporary left beside them
  // The tree shown keeps its changes for its own writer.
  EXPECT_TRUE(mode_on(mb::tree_modified));

  // Without the fault the new tree lands in the old tree file only.
  faults_.clear();
  clear_shown_messages();
  EXPECT_EQ(tree_make_thread(), 0);
  ASSERT_TRUE(eventually([] { return shown(completed); }));
  ASSERT_TRUE(answer_notices());
  EXPECT_NE(slurp(file("FOLDRIXO.DAT")).find("ALPHA"), std::string::npos);
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), "the tree shown\n");
}

TEST_F(TreeWorkers, TheCloseDownStopsABuildBeforeItWrites) {
  set_tree_builder(nullptr);
  set_tree_console([](int, const std::string&) {});
  fs::create_directories(dir_ / "ALPHA");
  spit(file("FOLDRIXO.DAT"), "the old tree\n");
  // The build's first directory read waits until it is asked to stop.
  held_.hold(FsOp::open_dir, dir_.string(), [] { return platform::current_thread_stop_requested(); });
  use_held_fs();
  EXPECT_EQ(tree_make_thread(), 0);
  ASSERT_TRUE(eventually([&] { return held_.gate.reached(); }));
  suspend_tree_workers();
  EXPECT_FALSE(tree_make_sem.is_set());
  EXPECT_EQ(background_tree_make_flag.load(), 0);
  EXPECT_EQ(slurp(file("FOLDRIXO.DAT")), "the old tree\n");
  for (const auto& e : fs::directory_iterator(dir_))
    EXPECT_TRUE(e.is_directory() || e.path().filename() == "FOLDRIXO.DAT") << e.path();
  for (const std::string& m : shown_messages()) EXPECT_EQ(m.rfind("notify:", 0), std::string::npos) << m;
}

TEST_F(TreeWorkers, ASecondTreeFileWriteWaitsForTheFirst) {
  make_tree({{"T:\\", {{1, "ALPHA"}}}});
  spit(file("FOLDRIX.DAT"), "old\n");
  mode_set(mb::tree_modified);
  held_.hold(FsOp::open, dir_.string());
  use_held_fs();

  tree_output_thread();
  const std::string box = "middle: Updating current tree structure...                    ";
  EXPECT_TRUE(shown(box));
  ASSERT_TRUE(eventually([&] { return held_.gate.reached(); }));
  EXPECT_TRUE(tree_output_sem.is_set());

  std::thread second([] { tree_output_thread(); });
  ASSERT_TRUE(eventually([&] { return times_shown(box) == 2; }));
  held_.gate.open();
  second.join();
  ASSERT_TRUE(eventually([] { return !tree_output_sem.is_set(); }));

  // The second writer opened its file only after the first was in place.
  EXPECT_EQ(held_.writes(), (std::vector<std::string>{"open", "rename FOLDRIX.DAT", "open", "rename FOLDRIX.DAT"}));
  EXPECT_NE(slurp(file("FOLDRIX.DAT")).find("ALPHA"), std::string::npos);
  EXPECT_FALSE(mode_on(mb::tree_modified));

  // While a background build runs the tree file is not written.
  background_tree_make_flag = 1;
  spit(file("FOLDRIX.DAT"), "old\n");
  tree_output_thread();
  EXPECT_TRUE(shown("timed: **  Unable to Update the TREE STRUCTURE!  Background Tree Rebuild in Progress!"));
  EXPECT_FALSE(tree_output_sem.is_set());
  EXPECT_EQ(slurp(file("FOLDRIX.DAT")), "old\n");
  background_tree_make_flag = 0;
}

TEST_F(TreeWorkers, TheDirectorySizeLandsOnTheDirectoryOfItsStart) {
  fs::create_directories(dir_ / "A");
  fs::create_directories(dir_ / "B");
  spit(dir_ / "C" / "one", std::string(1000, 'x'));
  spit(dir_ / "C" / "sub" / "two", std::string(536, 'y'));
  make_tree({{"T:\\", {{1, "A"}, {1, "B"}, {1, "C"}}}});
  tree_stat = 1;
  tree_cmd_stats();
  draw_all();
  cur_dir = 3;
  std::string size;
  set_tree_size(1536, size, size_marker_char, 1);

  held_.hold(FsOp::open_dir, "/C");
  use_held_fs();
  EXPECT_EQ(tree_stats_thread(), 0);
  ASSERT_TRUE(eventually([&] { return held_.gate.reached(); }));
  // Meanwhile the cursor moves up and a directory comes in above C.
  tree_move(1, 1, key::up, 2, 0);
  {
    // As the directory commands insert: the entry, then the grid anew.
    TreeLock lock = lock_tree();
    VXTreeInsertDir("AA", 0, 0, 0, 0, 0, 0);
    rebuild_tree("", rebuild_all_disks, 0);
  }
  ASSERT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\AA", "T:\\B", "T:\\C"}));
  held_.gate.open();
  ASSERT_TRUE(eventually([] { return !tree_stats_sem.is_set(); }));
  {
    TreeLock lock = lock_tree();
    EXPECT_EQ(tree_model().entry(0, 4).size(), size);
    EXPECT_NE(tree_model().entry(0, 3).size(), size);
  }
  EXPECT_EQ(grid_line(4), "\u2514\u2500C" + shown_size(size));
  EXPECT_EQ(rc.load(), 0);

  // A size whose directory has gone from the tree is dropped.
  cur_dir = 4;
  held_.hold(FsOp::open_dir, "/C");
  EXPECT_EQ(tree_stats_thread(), 0);
  ASSERT_TRUE(eventually([&] { return held_.gate.reached(); }));
  make_tree({{"T:\\", {{1, "A"}, {1, "B"}}}});
  held_.gate.open();
  ASSERT_TRUE(eventually([] { return !tree_stats_sem.is_set(); }));
  EXPECT_EQ(paths_of(0), (std::vector<std::string>{"T:\\", "T:\\A", "T:\\B"}));
  TreeLock lock = lock_tree();
  for (const TreeDirEntry& e : tree_model().disk(0).entries) EXPECT_NE(e.size(), size) << e.path;
}

TEST_F(TreeWorkers, TheSizeOfTheCursorDirectoryIsRedrawnWhereItStands) {
  spit(dir_ / "A" / "one", std::string(2048, 'x'));
  make_tree({{"T:\\", {{1, "A"}}}});
  tree_stat = 1;
  tree_cmd_stats();
  draw_all();
  cur_dir = 1;
  EXPECT_EQ(tree_stats_thread(), 0);
  ASSERT_TRUE(eventually([] { return !tree_stats_sem.is_set(); }));
  std::string size;
  set_tree_size(2048, size, size_marker_char, 1);
  EXPECT_EQ(screen_at(4, 0, 10), "\u2514\u2500A\u25BA" + size.substr(1));
  EXPECT_EQ(attr_at(4, 2), attr_at(3, 0));  // with the bar, as on the root before
}

// In a child whose address space is full: the thread cannot be made; the
// starter says so and gives the semaphore back, so that the next request is
// not asked to wait for a worker that never ran.
int start_without_room() {
  // Every stack the process keeps for reuse goes to a thread that waits.
  std::vector<std::thread*> holders;
  holders.reserve(4096);
  std::ifstream statm("/proc/self/statm");
  uint64_t pages = 0;
  statm >> pages;
  const uint64_t room = pages * static_cast<uint64_t>(sysconf(_SC_PAGESIZE)) + (2u << 20);
  const struct rlimit limit = {room, room};
  if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
  try {
    while (holders.size() < holders.capacity())
      holders.push_back(new std::thread([] { std::this_thread::sleep_for(std::chrono::hours(1)); }));
  } catch (const std::system_error&) {
  }
  if (holders.size() == holders.capacity()) return 3;
  const int started = tree_stats_thread();
  const bool told = shown("timed: Unable to start the DIR STATS UPDATE Process!  Request ABORTED!");
  return started == 1 && told && !tree_stats_sem.is_set() ? 0 : 1;
}

TEST_F(TreeWorkers, AWorkerThatCannotStartIsToldAndItsKindIsFree) {
  make_tree({{"T:\\", {{1, "A"}}}});
  cur_dir = 1;
  EXPECT_EXIT(std::_Exit(start_without_room()), ::testing::ExitedWithCode(0), "");
}

TEST_F(TreeWorkers, EachLanDriveGetsItsOwnUsedAndFreeBytes) {
  const fs::path e = sandbox_.dir("e"), f = sandbox_.dir("f");
  sandbox_.drives("T=" + dir_.string() + ";E=" + e.string() + ":net;F=" + f.string() + ":net");
  net_drives_list.set("E:,F:");
  spit(e / "a", std::string(1000, 'a'));
  spit(e / "deep" / "er" / "b", std::string(2000, 'b'));
  spit(f / "c", std::string(700, 'c'));
  held_.free_units(e.string(), 10);
  held_.free_units(f.string(), 20);
  use_held_fs();
  make_tree({{"E:\\", {{1, "deep"}, {2, "er"}}}, {"F:\\", {}}, {"T:\\", {}}});
  EXPECT_TRUE(tree_has_lan_disk());
  // Without LAN drives the tree screen starts no LAN worker.
  net_drives_list.set("");
  EXPECT_FALSE(tree_has_lan_disk());
  net_drives_list.set("E:,F:");

  EXPECT_EQ(tree_checklan_thread(), 0);
  EXPECT_TRUE(shown("middle: Updating LAN Drive Sizes in a background thread...                      "));
  ASSERT_TRUE(eventually([] { return !check_lan_sem.is_set(); }));
  {
    TreeLock lock = lock_tree();
    const TreeModel& m = tree_model();
    EXPECT_EQ(m.disks[0].used, 3000);
    EXPECT_EQ(m.disks[0].free, 40960);
    EXPECT_EQ(m.disks[0].total, 43960);
    EXPECT_EQ(m.disks[1].used, 700);
    EXPECT_EQ(m.disks[1].free, 81920);
    EXPECT_EQ(m.disks[1].total, 82620);
    EXPECT_EQ(m.disks[2].used, 0);  // a local drive
  }
  // No listing file, no command processor.
  for (const auto& entry : fs::recursive_directory_iterator(sandbox_.base))
    EXPECT_EQ(entry.path().filename().string().rfind("FOLDRIX.DR", 0), std::string::npos) << entry.path();

  // A foreground build stops the walk: no drive gets a figure from it.
  for (int d = 0; d < 2; ++d) tree_disk_clear_sizes(d);
  held_.hold(FsOp::open_dir, (e / "deep").string());
  EXPECT_EQ(tree_checklan_thread(), 0);
  ASSERT_TRUE(eventually([&] { return held_.gate.reached(); }));
  mode_set(mb::tree_build_running);
  held_.gate.open();
  ASSERT_TRUE(eventually([] { return !check_lan_sem.is_set(); }));
  TreeLock lock = lock_tree();
  for (int d = 0; d < 2; ++d) {
    EXPECT_EQ(tree_model().disks[static_cast<size_t>(d)].used, 0) << d;
    EXPECT_EQ(tree_model().disks[static_cast<size_t>(d)].free, 0) << d;
  }
}

TEST_F(TreeWorkers, ASecondLanSizeUpdateIsRefusedWhileOneRuns) {
  const fs::path e = sandbox_.dir("e");
  sandbox_.drives("T=" + dir_.string() + ";E=" + e.string() + ":net");
  net_drives_list.set("E:");
  fs::create_directories(e / "sub");
  make_tree({{"E:\\", {{1, "sub"}}}});
  held_.hold(FsOp::open_dir, (e / "sub").string());
  use_held_fs();
  EXPECT_EQ(tree_checklan_thread(), 0);
  ASSERT_TRUE(eventually([&] { return held_.gate.reached(); }));
  push_box_answer(0);
  EXPECT_EQ(tree_checklan_thread(), 1);
  EXPECT_TRUE(shown("ask: Do you want to wait for previous CHECK LAN SIZES Process to Complete"));
  EXPECT_TRUE(shown("timed: A CHECK LAN SIZES Process is currently running.  Request ABORTED!"));
  EXPECT_TRUE(check_lan_sem.is_set());
  held_.gate.open();
  ASSERT_TRUE(eventually([] { return !check_lan_sem.is_set(); }));
}

TEST(TreeWorkerTexts, TheBytesFreeLineOfAListing) {
  struct Case {
    std::string listing;
    bool found;
    int64_t free;
  };
  const Case cases[] = {
      {" Volume in drive E is NAS\r\n  12 File(s)      4096 bytes\r\n            1234567890 bytes free\r\n", true,
       1234567890},
      {"       2 Dir(s)         53248 BYTES FREE\n", true, 53248},  // a field of 14 before the words
      {"5 bytes free\n", true, 5},                // the words within the first 15 columns
      {"Directory of E:\\\n 3 File(s)\n", false, 0},
      {"x                 12x4 bytes free\n", true, 12},
  };
  for (const Case& c : cases) {
    int64_t free = -1;
    EXPECT_EQ(listing_bytes_free(c.listing, free), c.found) << c.listing;
    if (c.found) {
      EXPECT_EQ(free, c.free) << c.listing;
    }
  }
}

TEST(TreeWorkerTexts, TheBlankerCommandAsksForABlankScreenWithTheClock) {
  blanker_clock_flag = 0;
  blank_now_request = 0;
  EXPECT_EQ(request_blank_with_clock(242, no_statement, 0, 3), LOOP_CONTINUE);
  EXPECT_EQ(blanker_clock_flag.load(), 1);
  EXPECT_EQ(blank_now_request.load(), 1);
  blank_now_request = 0;
}

}  // namespace
