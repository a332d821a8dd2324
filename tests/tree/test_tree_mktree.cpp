// The tree builder on a fixture drive table: golden tree files for each
// kind of build, the round trip through the loader and the re-renderer,
// the switches and a build that fails while writing.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/input.h"
#include "core/screen.h"
#include "include/loop_results.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "tests/tree/tree_fixture.h"
#include "tree/disk_stats.h"
#include "tree/mktree.h"

namespace {

using namespace tree_test;

void make_file(const fs::path& p, size_t bytes) {
  fs::create_directories(p.parent_path());
  spit(p, std::string(bytes, 'x'));
}

class TreeBuild : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    fs::path c = dir_ / "c", d = dir_ / "d", e = dir_ / "e";
    make_file(c / "readme.txt", 100);
    make_file(c / "Apps" / "Editor Settings Backup" / "ed.bin", 2048);
    fs::create_directories(c / "Apps" / "Tools");
    make_file(c / "Docs" / "report.txt", 1500);
    fs::create_directories(c / "My Music");
    fs::create_directories(c / "Z\u00FCrich" / "alt");
    make_file(d / "data" / "2024 archive of reports" / "r.txt", 5000);
    fs::create_directories(d / "Foo");
    fs::create_directories(d / "foo");
    fs::create_directories(e / "share");
    sandbox_.drives("C=" + c.string() + ";D=" + d.string() + ";E=" + e.string() + ":net");
    lan_disks_exist_flag = 1;
    // Words beginning with "/" are switches: the tree file is named in the
    // drive form. The builder writes it only after its scan.
    out_ = "C:\\FOLDRIX.DAT";
    out_file_ = dir_ / "c" / "FOLDRIX.DAT";
    {
      TreeLock lock = lock_tree();
      tree_model().tree_file_path = out_;
    }
    set_tree_console([this](int stream, const std::string& t) { console_ += std::to_string(stream) + ":" + t; });
  }
  void TearDown() override {
    set_tree_console(nullptr);
    lan_disks_exist_flag = 0;
    TreeTest::TearDown();
  }

  // Builds with the given switches into the tree file; answers its text.
  std::string build(std::vector<std::string> switches) {
    std::vector<std::string> args{"MKTREE"};
    args.insert(args.end(), switches.begin(), switches.end());
    args.push_back(out_);
    EXPECT_EQ(mktree(args), 0);
    return slurp(out_file_);
  }

  void expect_golden(const std::string& name, const std::string& text) {
    fs::path golden = fs::path(FOLDRIX_SOURCE_DIR) / "tests" / "golden" / "tree" / (name + ".dat");
    if (std::getenv("FOLDRIX_UPDATE_GOLDEN")) {
      fs::create_directories(golden.parent_path());
      spit(golden, text);
    }
    EXPECT_EQ(text, slurp(golden)) << "golden " << golden;
  }

  std::string out_;
  fs::path out_file_;
  std::string console_;
};

TEST_F(TreeBuild, GoldenFullBuild) { expect_golden("full", build({})); }
TEST_F(TreeBuild, GoldenWithoutLanDrives) { expect_golden("nolan", build({"-l"})); }
TEST_F(TreeBuild, GoldenWithHostDisk) { expect_golden("host", build({"/V"})); }

TEST_F(TreeBuild, GoldenDuplicateDisks) {
  display_tree_roots_only = 2;
  expect_golden("duplicate", build({}));
  EXPECT_EQ(display_tree_roots_only, 0);  // a build clears its mode
}

TEST_F(TreeBuild, GoldenFirstLevel) {
  display_tree_roots_only = 1;
  roots_first_level_flag = 1;
  expect_golden("first_level", build({}));
  EXPECT_EQ(roots_first_level_flag, 0);
}

TEST_F(TreeBuild, PlainRootsBuildWritesOneLine) {
  display_tree_roots_only = 1;
  std::string t = build({});
  EXPECT_EQ(t.substr(0, 8), "1   82  ");
  EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), 3);
}

TEST_F(TreeBuild, LoadAndFullRenderGiveTheBuildersText) {
  std::string built = build({});
  end_window_loops_with({LOOP_CLOSE});
  ASSERT_EQ(vxtree_display(out_), LOOP_CLOSE);
  ASSERT_EQ(rebuild_tree("D:\\again.dat", rebuild_all_disks, 0), 0);
  std::string again = slurp(dir_ / "d" / "again.dat");
  // The roots line carries each disk's usage text instead of the root's
  // size after a re-render; every other byte is the builder's.
  std::vector<std::string> a = split_lines(built), b = split_lines(again);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) {
    if (k == 2) continue;
    EXPECT_EQ(a[k], b[k]) << "line " << k;
  }
  EXPECT_EQ(cell_width(a[2]), cell_width(b[2]));
  for (int d = 0; d < tree_model().tree_disk_count; ++d) {
    size_t col = static_cast<size_t>(tree_model().disk(d).start_column);
    EXPECT_EQ(cells_to_text(cells_from_text(a[2]).data() + col, 3), cells_to_text(cells_from_text(b[2]).data() + col, 3));
  }

  // The compressed file loads to the same tree.
  std::vector<std::vector<std::string>> paths;
  for (int d = 0; d < tree_model().tree_disk_count; ++d) paths.push_back(paths_of(d));
  tree_compress_flag = 1;
  std::string packed = build({});
  EXPECT_LT(packed.size(), built.size());
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = false;
  }
  end_window_loops_with({LOOP_CLOSE});
  ASSERT_EQ(vxtree_display(out_), LOOP_CLOSE);
  std::vector<std::vector<std::string>> paths2;
  for (int d = 0; d < tree_model().tree_disk_count; ++d) paths2.push_back(paths_of(d));
  EXPECT_EQ(paths2, paths);
  EXPECT_EQ(paths[0], (std::vector<std::string>{"C:\\", "C:\\Apps", "C:\\Apps\\Editor Settings Backup",
                                                "C:\\Apps\\Tools", "C:\\Docs", "C:\\My Music", "C:\\Z\u00FCrich",
                                                "C:\\Z\u00FCrich\\alt"}));
  EXPECT_EQ(paths[1], (std::vector<std::string>{"D:\\", "D:\\data", "D:\\data\\2024 archive of reports", "D:\\Foo",
                                                "D:\\foo"}));
}

TEST_F(TreeBuild, FailedWriteLeavesTheOldTreeFile) {
  spit(out_file_, "the previous tree file\n");
  no_space_after(300);
  clear_shown_messages();
  EXPECT_EQ(mktree({"MKTREE", out_}), -1);
  EXPECT_EQ(slurp(out_file_), "the previous tree file\n");
  std::vector<std::string> m = shown_messages();
  EXPECT_EQ(m.back(), "confirm: Error writing file: : rc=112 filename: " + out_);
  EXPECT_FALSE(mode_on(mb::tree_build_running));
}

// The progress box of a foreground build is taken down at the end: what it
// covered is on the screen again.
TEST_F(TreeBuild, TheProgressBoxIsTakenDownWhenTheBuildEnds) {
  for (int row = 0; row < 25; ++row) put_screen(0, row, 0, std::string(80, static_cast<char>('a' + row % 26)), 7, 0);
  const std::string before = platform::screen_dump_text();
  build({});
  EXPECT_FALSE(mode_on(mb::tree_build_running));
  EXPECT_EQ(platform::screen_dump_text(), before);
}

// A Break confirmed between two drives stops the build; the tree file it
// would have replaced stays.
bool confirm_break(int) {
  mode_set(mb::break_requested);
  return true;
}

TEST_F(TreeBuild, BreakBetweenDrivesStopsTheBuildAndKeepsTheOldFile) {
  spit(out_file_, "the previous tree file\n");
  set_break_handler(confirm_break);
  break_pending = break_request_key;
  EXPECT_EQ(mktree({"MKTREE", out_}), -1);
  set_break_handler(nullptr);
  EXPECT_EQ(break_pending.load(), break_request_none);
  EXPECT_EQ(slurp(out_file_), "the previous tree file\n");
  EXPECT_FALSE(mode_on(mb::tree_build_running));
  mode_clear(mb::break_requested);
}

// Writes that never end: a writer stopped half-way, as when it is killed.
class StuckFileSystem : public platform::RealFileSystem {
 public:
  int write(int fd, const void* buf, size_t n, size_t& put) override {
    platform::RealFileSystem::write(fd, buf, n / 2, put);
    for (;;) ::pause();
  }
};

// The temporary files in a directory.
std::vector<std::string> temporaries(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().rfind(".foldrix-", 0) == 0) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(TreeBuild, ALaterBuildRemovesWhatAKilledWriterLeft) {
  const fs::path dir = out_file_.parent_path();
  spit(out_file_, "the previous tree file\n");
  // A writer of the tree file is killed while it writes.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static StuckFileSystem stuck;
    platform::set_file_system(&stuck);
    platform::write_file_atomically(out_file_.string(), std::string(1 << 20, 'x'));
    ::_exit(0);
  }
  const std::string left = ".foldrix-" + std::to_string(child) + "-";
  bool seen = false;
  for (int k = 0; k < 3000 && !seen; ++k) {
    for (const std::string& t : temporaries(dir)) seen = seen || t.rfind(left, 0) == 0;
    if (!seen) ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(seen);
  ASSERT_EQ(temporaries(dir).size(), 1u);
  EXPECT_EQ(slurp(out_file_), "the previous tree file\n");

  // A temporary of a writer that still runs (this one), and names that are
  // none of ours, stay.
  const std::string live = ".foldrix-" + std::to_string(::getpid()) + "-00beef";
  spit(dir / live, "busy");
  spit(dir / ".foldrix-notes", "mine");
  spit(dir / ".foldrix-1-2-3", "mine");
  // A build that fails while writing (the fault layer) leaves nothing of its own.
  no_space_after(300);
  EXPECT_EQ(mktree({"MKTREE", out_}), -1);
  platform::set_file_system(nullptr);
  EXPECT_EQ(temporaries(dir), (std::vector<std::string>{".foldrix-1-2-3", live, ".foldrix-notes"}));
  EXPECT_EQ(slurp(out_file_), "the previous tree file\n");

  EXPECT_EQ(mktree({"MKTREE", out_}), 0);
  EXPECT_EQ(temporaries(dir), (std::vector<std::string>{".foldrix-1-2-3", live, ".foldrix-notes"}));
  EXPECT_NE(slurp(out_file_).find(" FOLDRIX  Ver: 1.00   Tree created "), std::string::npos);
}

TEST_F(TreeBuild, OutputThatCannotBeCreated) {
  clear_shown_messages();
  std::string bad = "C:\\missing\\x.dat";
  EXPECT_EQ(mktree({"MKTREE", bad}), -1);
  EXPECT_EQ(shown_messages().back(), "confirm: Can't open output file: " + bad);
}

TEST_F(TreeBuild, UnknownSwitchOrQuestionShowsUsage) {
  for (std::string w : {"-q", "/Z", "?", "-?"}) {
    console_.clear();
    EXPECT_EQ(mktree({"MKTREE", w, out_}), 0) << w;
    EXPECT_EQ(console_.rfind("2:\nUsage: MKTREE [options] [output-file]", 0), 0u) << w;
    EXPECT_FALSE(fs::exists(out_file_)) << w;
  }
}

TEST_F(TreeBuild, WithoutAnOutputFileTheTreeGoesToStandardOutput) {
  EXPECT_EQ(mktree({"MKTREE", "-l"}), 0);
  EXPECT_EQ(console_.rfind("1:", 0), 0u);
  EXPECT_NE(console_.find("C:\\"), std::string::npos);
}

// Every directory name of the tree, as Linux paths below base.
std::set<std::string> tree_dirs_below(const fs::path& base, const std::string& drive_prefix) {
  std::set<std::string> out;
  TreeLock lock = lock_tree();
  for (int d = 0; d < tree_model().tree_disk_count; ++d)
    for (const TreeDirEntry& e : tree_model().disk(d).entries) {
      if (e.path.rfind(drive_prefix, 0) != 0) continue;
      std::string host = platform::host_path(e.path);
      EXPECT_TRUE(fs::is_directory(host)) << e.path;
      out.insert(fs::path(host).lexically_relative(base).string());
    }
  return out;
}

TEST_F(TreeBuild, NastyNamesComeBackByteForByte) {
  // Names Linux allows that the tree file's layout, its line ends and the
  // substitute for a backslash would take apart, also below each other.
  const std::vector<std::string> names = {
      "a\nb", "\n", "\u25A0", "\u25BA", "\u2514x", "\u251Cy", "x\u2514y", "\u2502", "\u2500", "\u2424", "\u25CC",
      "\u034F", "a\u2060", "e\u0301", "\u0301x", " lead", "trail ", " ", "\xff\xfe", "\x01\x08x", "x\r", "\t",
      "\u29F5", "a\\b", "\\\u29F5", "\u29F5\u034F"};
  fs::path base = dir_ / "c" / "nasty";
  std::set<std::string> made;
  for (const std::string& n : names) {
    fs::create_directories(base / n / ("\u2514" + n + "\n"));
    made.insert(n);
    made.insert((fs::path(n) / ("\u2514" + n + "\n")).string());
  }
  made.insert(".");
  build({"-l"});
  end_window_loops_with({LOOP_CLOSE});
  ASSERT_EQ(vxtree_display(out_), LOOP_CLOSE);
  EXPECT_EQ(tree_dirs_below(base, "C:\\nasty"), made);

  // Written back by the tree writer, compressed, and loaded again.
  tree_compress_flag = 1;
  mode_set(mb::tree_modified);
  VXTreeOutputProc();
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = false;
  }
  end_window_loops_with({LOOP_CLOSE});
  ASSERT_EQ(vxtree_display(out_), LOOP_CLOSE);
  EXPECT_EQ(tree_dirs_below(base, "C:\\nasty"), made);

  // Re-rendered from the records and loaded again.
  ASSERT_EQ(rebuild_tree(out_, rebuild_all_disks, 0), 0);
  {
    TreeLock lock = lock_tree();
    tree_model().tree_kept = false;
  }
  end_window_loops_with({LOOP_CLOSE});
  ASSERT_EQ(vxtree_display(out_), LOOP_CLOSE);
  EXPECT_EQ(tree_dirs_below(base, "C:\\nasty"), made);
}

// A chain of directories below C:\deep whose path is longer than the
// system's limit on one path, with a file at the bottom; made and removed
// through the file services, which reach it in steps.
class DeepChain {
 public:
  explicit DeepChain(int levels) {
    std::string p = "C:\\deep";
    EXPECT_EQ(platform::DosMkDir(p), 0);
    dirs_.push_back(p);
    for (int k = 0; k < levels; ++k) {
      p += "\\" + std::string(200, static_cast<char>('a' + k % 26));
      EXPECT_EQ(platform::DosMkDir(p), 0) << k;
      dirs_.push_back(p);
    }
    bottom_ = p + "\\bottom.bin";
    EXPECT_EQ(platform::write_file_atomically(platform::host_path(bottom_), std::string(77, 'x')), 0);
  }
  ~DeepChain() {
    platform::DosDelete(bottom_);
    for (auto it = dirs_.rbegin(); it != dirs_.rend(); ++it) platform::DosRmDir(*it);
  }
  const std::string& deepest() const { return dirs_.back(); }

 private:
  std::vector<std::string> dirs_;
  std::string bottom_;
};

TEST_F(TreeBuild, DirectoriesDeeperThanThePathLimitAreInTheTree) {
  DeepChain chain(25);
  ASSERT_GT(platform::host_path(chain.deepest()).size(), 5000u);
  BuildNode root;
  root.name_length = 3;
  int64_t all = find_dirs(root, "C:\\", nullptr, nullptr, 0, 0);
  BuildNode deep;
  EXPECT_EQ(find_dirs(deep, "C:\\deep", nullptr, nullptr, 0, 0), 77);
  EXPECT_GE(all, 77);
  clear_shown_messages();
  build({"-l"});
  EXPECT_TRUE(shown_messages().empty() || shown_messages().back().find("DOSFINDFIRST") == std::string::npos);
  end_window_loops_with({LOOP_CLOSE});
  ASSERT_EQ(vxtree_display(out_), LOOP_CLOSE);
  std::vector<std::string> paths = paths_of(0);
  ASSERT_NE(std::find(paths.begin(), paths.end(), chain.deepest()), paths.end());
  platform::FileStat st;
  EXPECT_EQ(platform::file_system().stat(platform::host_path(chain.deepest()), true, st), 0);
  EXPECT_TRUE(st.is_directory());
}

TEST_F(TreeBuild, ExclusionListCaseDecidesOutOrFirstLevel) {
  maketree_exclusion_list.set("[C:][d:]");
  std::string t = build({});
  EXPECT_EQ(t.find("C:\\"), std::string::npos);
  EXPECT_NE(t.find("D:\\"), std::string::npos);
  EXPECT_NE(t.find("\u251C+data"), std::string::npos);  // first level only, marked
  EXPECT_EQ(t.find("2024"), std::string::npos);
}

}  // namespace

namespace {

using namespace tree_test;

class TreeBuildWide : public TreeTest {};

// Enough first-level directories that their subtrees are scanned side by
// side: the tree and its sizes are those of one scan in order.
TEST_F(TreeBuildWide, SideBySideScanGivesTheSameTree) {
  fs::path c = dir_ / "c";
  for (int k = 0; k < 40; ++k) {
    std::string top = (k % 2 ? "dir" : "Dir") + std::to_string(k);
    for (int j = 0; j < 3; ++j) {
      make_file(c / top / ("sub" + std::to_string(j)) / "f.bin", static_cast<size_t>(100 * k + j));
      fs::create_directories(c / top / ("sub" + std::to_string(j)) / "deep" / "deeper");
    }
    make_file(c / top / "own.bin", static_cast<size_t>(1000 + k));
  }
  make_file(c / "root.bin", 77);
  sandbox_.drives("C=" + c.string());
  lan_disks_exist_flag = 1;
  std::string out;
  set_tree_console([&](int stream, const std::string& t) {
    if (stream == 1) out += t;
  });
  ASSERT_EQ(mktree({"MKTREE"}), 0);
  set_tree_console(nullptr);

  BuildNode root;
  root.name_length = 3;
  int64_t sum = find_dirs(root, "C:\\", nullptr, nullptr, 0, 0);
  std::string size;
  set_tree_size(static_cast<double>(sum), size, size_marker_char, 1);
  root.name = std::string("C:\\") + size;
  TreeBuildGrid grid;
  grid.build_next_line = 1;
  print_dirs(grid, root, -1, 0, false);
  std::string expected;
  for (int l = 1; l < grid.build_next_line; ++l) {
    TreeLine line = grid.line(l);
    line.set_length(std::max(grid.build_column_used, 21));
    expected += line.text() + "\n";
  }
  ASSERT_GT(grid.build_next_line, 200);
  size_t body = out.find("\n\n");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(out.substr(body + 2), expected);
  lan_disks_exist_flag = 0;
}

}  // namespace
