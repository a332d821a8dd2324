/*
 * Checks a record sort, a drive-list match and a file search, each in its own test. The search
 * test builds real directories in a sandbox and swaps the current-directory hook while it runs.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "core/search_helpers.h"
#include "tests/support/sandbox.h"

namespace fs = std::filesystem;

namespace {

struct Rec {
  // Holds the record's starting index, so ties show whether the sort is stable: the two 3s start
  // at 0 and 2 and must end in that order.
  int key;
  int order;
};
int by_key(const void* a, const void* b) { return static_cast<const Rec*>(a)->key - static_cast<const Rec*>(b)->key; }

TEST(Bsort, SortsAndKeepsEqualRecordsInOrder) {
  Rec r[] = {{3, 0}, {1, 1}, {3, 2}, {2, 3}, {1, 4}};
  bsort(r, 5, sizeof(Rec), by_key);
  const int keys[] = {1, 1, 2, 3, 3}, orders[] = {1, 4, 3, 0, 2};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i].key, keys[i]);
    EXPECT_EQ(r[i].order, orders[i]);
  }
}

TEST(CheckDiskExclusion, Table) {
  // A blank or empty name counts as excluded under a drive list, and the upper flag is what lets
  // "[c:]" match "C:\X".
  struct Row {
    const char* list;
    const char* name;
    int upper;
    int expect;
  } rows[] = {
      {"[C:][D:]", "D:\\WORK", 0, 1}, {"[C:][D:]", "E:\\WORK", 0, 0}, {"[C:][D:]", "   ", 0, 1},
      {"[C:][D:]", "", 0, 1},         {"[c:]", "C:\\X", 1, 1},        {"[c:]", "C:\\X", 0, 0},
      {"[tmp]", "D:\\TMP", 0, 0},     {"", "D:\\TMP", 0, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(check_disk_exclusion(r.list, r.name, r.upper), r.expect) << r.list << " " << r.name;
}

TEST(Searchpath, CurrentDirectoryFirstThenTheVariable) {
  Sandbox box("sp");
  const fs::path base = box.base;
  fs::create_directories(base / "cur");
  fs::create_directories(base / "a");
  fs::create_directories(base / "b");
  std::ofstream(base / "b" / "F.PRO") << "x";
  std::ofstream(base / "a" / "G.PRO") << "x";
  std::ofstream(base / "cur" / "G.PRO") << "x";
  // Static, because a lambda without captures can't name a local variable; assigned separately so
  // that a repeated run takes the new sandbox path.
  static std::string cur;
  cur = (base / "cur").string();
  auto saved = searchpath_current_directory;
  searchpath_current_directory = [] { return cur; };
  ::setenv("FOLDRIX_TEST_DPATH", ((base / "a").string() + ":" + (base / "b").string()).c_str(), 1);

  std::string result = "untouched";
  // F.PRO is only in the second listed directory, and the lower-case variable name must still find
  // the upper-case one.
  EXPECT_EQ(searchpath("F.PRO", "foldrix_test_dpath", result), 0);
  EXPECT_EQ(result, (base / "b" / "F.PRO").string());
  // G.PRO is in both cur and a, so this proves the order.
  EXPECT_EQ(searchpath("G.PRO", "FOLDRIX_TEST_DPATH", result), 0);
  EXPECT_EQ(result, (base / "cur" / "G.PRO").string());
  EXPECT_EQ(searchpath("NONE.PRO", "FOLDRIX_TEST_DPATH", result), -1);
  EXPECT_EQ(result, "");
  // Set again because the failed search above emptied it, while an unset variable must leave it
  // alone.
  result = "untouched";
  EXPECT_EQ(searchpath("F.PRO", "FOLDRIX_UNSET_VARIABLE", result), -1);
  EXPECT_EQ(result, "untouched");

  // Product files are found in any case; other names only as they are.
  std::ofstream(base / "b" / "foldrix.pro") << "x";
  EXPECT_EQ(searchpath("FOLDRIX.PRO", "FOLDRIX_TEST_DPATH", result), -1);
  EXPECT_EQ(searchpath("FOLDRIX.PRO", "FOLDRIX_TEST_DPATH", result, true), 0);
  // The result carries the spelling on disk, not the one asked for.
  EXPECT_EQ(result, (base / "b" / "foldrix.pro").string());
  EXPECT_EQ(searchpath("f.pro", "FOLDRIX_TEST_DPATH", result, true), 0);
  EXPECT_EQ(result, (base / "b" / "F.PRO").string());

  // The checks are EXPECT, not ASSERT, so a failed one still reaches this restore.
  searchpath_current_directory = saved;
}

}  // namespace
