// Disk statistics: size and usage texts in every unit, the panel's value
// fields and group sums, which drives are asked, and the LAN probe.
#include "tests/tree/screen_fixture.h"
#include "tree/disk_stats.h"

namespace {

using namespace tree_test;

constexpr int64_t KB = 1024;
constexpr int64_t MB = 1024 * KB;
constexpr int64_t GB = 1024 * MB;
constexpr int64_t TB = 1024 * GB;

std::string size_text(double bytes, int padded) {
  std::string t;
  set_tree_size(bytes, t, size_marker_char, padded);
  return t;
}

TEST(SizeTexts, DirectorySizesFitSevenCharactersInEveryUnit) {
  struct Case {
    double bytes;
    int padded;
    const char* want;
  };
  const Case cases[] = {
      {0, 0, "\x10" "0B"},
      {0, 1, "\x10" "0.0B  "},
      {-5, 0, "\x10" "0B"},
      {1, 0, "\x10" "1B"},
      {1023, 1, "\x10" "1023B "},
      {1024, 0, "\x10" "1KB"},
      {double(MB - 1), 0, "\x10" "1024KB"},
      {1.96 * MB, 1, "\x10" "2.0MB "},
      {100.0 * MB, 0, "\x10" "100.0M"},
      {999.9 * MB, 0, "\x10" "999.9M"},
      {1000.0 * MB, 0, "\x10" "1.0GB"},
      {5.0 * GB, 1, "\x10" "5.0GB "},
      {150.0 * GB, 0, "\x10" "150.0G"},
      {2.0 * TB, 0, "\x10" "2.0TB"},
  };
  for (const Case& c : cases) {
    std::string t = size_text(c.bytes, c.padded);
    EXPECT_EQ(t, c.want) << c.bytes;
    EXPECT_LE(t.size(), 7u);
  }
}

TEST(SizeTexts, DecimalsRoundHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* want;
  };
  const Case cases[] = {{0, 1, "0.0"},   {0.04, 1, "0.0"}, {0.5, 1, "0.5"},  {2.25, 1, "2.3"},
                        {-3.14, 1, "3.1"}, {0.5, 0, "1"},    {0, 0, "0"},      {12.345, 2, "12.35"}};
  for (const Case& c : cases) {
    std::string t;
    set_decimal(c.value, c.decimals, t);
    EXPECT_EQ(t, c.want) << c.value << " " << c.decimals;
  }
}

TEST(SizeTexts, FreeMemoryText) {
  EXPECT_EQ(avail_memory_text(-1, 0), " ????? ");
  EXPECT_EQ(avail_memory_text(0, -1), " ????? ");
  EXPECT_EQ(avail_memory_text(0, 0), " 0.0 B ");
  EXPECT_EQ(avail_memory_text(0, 512 * KB), " 512KB ");
  EXPECT_EQ(avail_memory_text(0, 1000 * KB), "1000KB ");
  EXPECT_EQ(avail_memory_text(0, int64_t(1.96 * MB)), " 2.0MB ");
  EXPECT_EQ(avail_memory_text(0, int64_t(12.3 * MB)), "12.3MB ");
  EXPECT_EQ(avail_memory_text(0, 16 * GB), "16.0GB ");
}

class DiskStats : public TreeScreenTest {
 protected:
  void SetUp() override {
    TreeScreenTest::SetUp();
    tree_percent = 0;
    system_drives_list.set("C:,D:");
    net_drives_list.set("E:,F:,G:,H:,I:,J:,K:,L:,M:,N:,O:,P:,Q:,R:,S:,T:,U:,V:,W:,X:,Y:,Z:");
    floppy_drives_list.set("A:,B:");
    check_floppy_disks_flag = 0;
  }
  void TearDown() override {
    lan_disks_exist_flag = 0;
    TreeScreenTest::TearDown();
  }
  static void figures(int disk, int64_t used, int64_t total, int64_t free) {
    TreeLock lock = lock_tree();
    TreeDisk& d = tree_model().disk(disk);
    d.used = used;
    d.total = total;
    d.free = free;
  }
  static int64_t used_of(int disk) {
    TreeLock lock = lock_tree();
    return tree_model().disk(disk).used;
  }
  static int64_t total_of(int disk) {
    TreeLock lock = lock_tree();
    return tree_model().disk(disk).total;
  }
};

TEST_F(DiskStats, UsageTextsOnTheRootsLine) {
  struct Case {
    int percent;
    int64_t used, total, free;
    bool wide;  // the last disk, or one with directories
    const char* want;
  };
  const Case cases[] = {
      {0, 40 * MB, 100 * MB, 60 * MB, false, "\x10" "40.0/100.0     "},
      {0, 40 * MB, 100 * MB, 60 * MB, true, "\x10" "40.0/100.0      "},
      {0, 512, 100 * MB, 0, false, "\x10" "0/100.0        "},
      {1, 567 * MB, 1000 * MB, int64_t(123.4 * MB), false, "\x10" "123.4MB(56.7%) "},
      {1, 0, 0, 0, false, "\x10" "0KB(0%)        "},
      // More used than the total: 100 per cent, and one character more.
      {1, 200 * MB, 100 * MB, 10 * MB, false, "\x10" "10.0MB(100.0%)  "},
      // Too long in megabytes: the same width in gigabytes.
      {0, 500 * GB, 1 * TB, 524 * GB, false, "\x10" "500.0/1024.0GB "},
      {1, 424 * GB, 1 * TB, 600 * GB, true, "\x10" "600.0GB(41.4%)  "},
  };
  for (const Case& c : cases) {
    tree_percent = static_cast<int16_t>(c.percent);
    std::string t = disk_usage_text(c.used, c.total, c.free, c.wide);
    EXPECT_EQ(t, c.want) << c.want;
  }
  EXPECT_EQ(disk_usage_text(200 * MB, 100 * MB, 10 * MB, false).size(), 17u);

  // Exactly its characters go after the root; the next column stays.
  tree_percent = 0;
  make_tree({{"C:\\", {}}, {"D:\\", {{1, "X"}}}});
  figures(0, 512000 * MB, 1048576 * MB, 0);
  int next;
  {
    TreeLock lock = lock_tree();
    next = tree_model().disk(1).start_column;
  }
  stats_percent_proc(0);
  EXPECT_EQ(grid_at(0, 3, 16), "\u25BA500.0/1024.0GB ");
  EXPECT_EQ(grid_at(0, next, 3), "D:\\");
}

TEST_F(DiskStats, PanelFieldsOfAFixtureDrive) {
  make_tree({{"C:\\", {{1, "A"}, {1, "B"}}}, {"D:\\", {}}, {"MF:", {}}});
  draw_all();
  const int r = num_rows - tree_panel_rows;
  struct Case {
    int64_t used, total, free;
    const char* used_text;
    const char* free_text;
    const char* total_text;
  };
  const Case cases[] = {
      {0, 0, 0, "UNAVAILABLE", "UNAVAILABLE", "UNAVAILABLE"},
      // A LAN drive before its sizes are known.
      {40 * MB, 0, 0, "C:  40.0MB ", "UNAVAILABLE", "UNAVAILABLE"},
      {512 * KB, 100 * MB, 99 * MB, "C:   512KB ", "C:  99.0MB ", "C: 100.0MB "},
      {500 * GB, 2 * TB, 1548 * GB, "C: 500.0GB ", "C:1548.0GB ", "C:2048.0GB "},
      {12 * TB, 20 * TB, 8 * TB, "C:  12.0TB ", "C:8192.0GB ", "C:  20.0TB "},
  };
  for (const Case& c : cases) {
    figures(0, c.used, c.total, c.free);
    disk_stats_box_fillonly();
    EXPECT_EQ(screen_at(r + 2, 68, 11), c.used_text);
    EXPECT_EQ(screen_at(r + 3, 68, 11), c.free_text);
    EXPECT_EQ(screen_at(r + 4, 68, 11), c.total_text);
  }
  display_disk_stat_box_dirs();
  EXPECT_EQ(screen_at(r + 4, 38, 11), "   5[2]    ");
  EXPECT_EQ(tree_entry_total, 5);
  mini_string.set(" F1=Help  ?=Commands  L=List  F3=Exit ");
  refresh_mini_string();
  EXPECT_EQ(screen_at(r + 4, 8, 22), " F1=Help  ?=Commands  ");

  // The host disk has no sizes: its name, or N/A for a short one.
  cur_disk = 2;
  EXPECT_EQ(disk_value_text(0), "     N/A  ");
  main_frame_name.set("MFHOSTSYSTEM");
  EXPECT_EQ(disk_value_text(0), "MFHOSTSYST");
}

TEST_F(DiskStats, GroupSumsCountAnAdjacentDuplicateOnce) {
  make_tree({{"D:\\", {}}, {"D:\\", {}}, {"C:\\", {}}, {"D:\\", {}}, {"E:\\", {}}});
  figures(0, 20 * MB, 100 * MB, 80 * MB);
  figures(1, 20 * MB, 100 * MB, 80 * MB);
  figures(2, 10 * MB, 100 * MB, 90 * MB);
  figures(3, 20 * MB, 100 * MB, 80 * MB);
  figures(4, 1 * MB, 10 * MB, 9 * MB);
  system_drives_list.set("c:,D:");
  const int r = num_rows - tree_panel_rows;
  disk_space(1);
  // D twice and C once: the column right after its own drive is not
  // counted again, the one after C is.
  EXPECT_EQ(screen_at(r + 3, 38, 22), "[300.0]50.0/250.0MB   ");
  EXPECT_EQ(system_drives_list.get(), "c:,D:");
  disk_space(0);
  EXPECT_EQ(screen_at(r + 3, 7, 22), "[10.0]1.0/9.0MB       ");
  tree_percent = 1;
  disk_space(0);
  EXPECT_EQ(screen_at(r + 3, 7, 22), "[10.0]9.0MB(10.0%)    ");
  // Past 999 MB the system text starts one column earlier and is one longer.
  figures(2, 2000 * MB, 3000 * MB, 1000 * MB);
  tree_percent = 0;
  disk_space(1);
  EXPECT_EQ(screen_at(r + 3, 37, 23), "[3200.0]2040.0/1160.0MB");
  // Nothing is drawn while choosing a destination.
  mode = tree_edit_mode;
  figures(2, 0, 0, 0);
  disk_space(1);
  EXPECT_EQ(screen_at(r + 3, 37, 23), "[3200.0]2040.0/1160.0MB");
}

TEST_F(DiskStats, OnlyDrivesThatMayBeAskedAreRead) {
  fs::create_directories(dir_ / "a");
  sandbox_.drives("T=" + dir_.string() + ";A=" + (dir_ / "a").string() + ":removable");
  make_tree({{"T:\\", {}}, {"A:\\", {}}, {"Q:\\", {}}, {"MF:", {}}});
  set_avail_disks(0);
  for (int d = 0; d < 4; ++d) figures(d, 7, 7, 7);
  update_disk_info(0);
  EXPECT_GT(total_of(0), 7);   // an existing drive
  EXPECT_EQ(used_of(1), 0);    // a floppy that is not the current disk
  EXPECT_EQ(used_of(2), 0);    // a drive that does not exist
  EXPECT_EQ(used_of(3), 0);    // the host disk
  // The current floppy disk is read when floppies may be read.
  check_floppy_disks_flag = 1;
  cur_disk = 1;
  update_current_disk_info(0);
  EXPECT_GT(total_of(1), 7);
  // Not while choosing a destination.
  figures(1, 7, 7, 7);
  mode = tree_edit_mode;
  update_disk(1);
  EXPECT_EQ(used_of(1), 0);
}

TEST_F(DiskStats, LanProbeFindsADriveThatCannotBeOpened) {
  sandbox_.drives("T=" + dir_.string());
  lan_disks_exist_flag = 0;
  check_for_lan_disks_exist();
  EXPECT_EQ(lan_disks_exist_flag, 0);  // T: is a network letter: it is not opened
  EXPECT_EQ(shown_messages().front(), "middle: Checking for Lan Drives.  Please wait.." + std::string(20, ' '));
  // A floppy drive without a diskette is taken for one.
  sandbox_.drives("T=" + dir_.string() + ";A=" + (dir_ / "none").string() + ":removable");
  check_for_lan_disks_exist();
  EXPECT_EQ(lan_disks_exist_flag, 1);
  sandbox_.drives("T=" + dir_.string());
  check_for_lan_disks_exist();
  EXPECT_EQ(lan_disks_exist_flag, 1);  // once set it stays
}

}  // namespace
