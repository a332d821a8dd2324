/*
 * Checks that parm_store and parm_load carry the history queues, the sort key text and the sort
 * direction through a text file and back. The tests store or write a file in a scratch directory,
 * load it, and read the result out of global queues and settings. Because that state is global,
 * the fixture empties the queues around each test and puts the settings at known values. A load
 * also decides what a later store may do: after a failed read, the store refuses to replace the
 * file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/message_boxes.h"
#include "core/prompts.h"
#include "core/queue.h"
#include "filelist/sort_find.h"
#include "language/parm_file.h"
#include "platform/faulty_file_system.h"
#include "state/settings.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace fs = std::filesystem;

namespace {

// Walks from head to tail, so the oldest entry comes first. A null queue gives an empty vector.
std::vector<std::string> items(Queue q) {
  std::vector<std::string> out;
  for (QueueNode* n = q ? q->head : nullptr; n; n = n->next) out.push_back(q_text(n));
  return out;
}

using test_files::slurp;

class ParmFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The queues outlive a test, so entries left by an earlier one would show up in the
    // comparisons.
    for (const char* k = parm_queue_keys; *k; ++k) q_free(*history_queue(*k));
    n_queue = 10;
    sort_dir = 0;
    sort_key_text = "ntdsmp";
    prm_loaded = 0;
    clear_shown_messages();
  }
  void TearDown() override {
    for (const char* k = parm_queue_keys; *k; ++k) q_free(*history_queue(*k));
  }
  std::string path(const char* name) { return (dir_ / name).string(); }
  void write(const char* name, const std::string& text) { test_files::spit(dir_ / name, text); }
  Sandbox sandbox_{"prm"};
  // Must stay below sandbox_: members are initialised in declaration order, and this one reads
  // sandbox_.base.
  fs::path dir_ = sandbox_.base;
};

TEST_F(ParmFile, KeysInFileOrder) {
  EXPECT_STREQ(parm_queue_keys, "abcdefghijklm34569BCDEFGMNOPRpqrstuvSTUVWXYyZ");
  EXPECT_EQ(std::string(parm_queue_keys).size(), 45u);
  // The file does use the label 7, but for the sort key text, so no queue may answer to it.
  EXPECT_EQ(history_queue('7'), nullptr);
  EXPECT_EQ(history_queue('1'), nullptr);
}

TEST_F(ParmFile, RoundTripOfEveryQueueSortKeysAndDirectionZero) {
  for (const char* k = parm_queue_keys; *k; ++k) {
    add_q_unique(*history_queue(*k), 10, std::string("first ") + *k);
    add_q_unique(*history_queue(*k), 10, std::string("second ") + *k);
  }
  // 300 characters show that a long entry is neither cut at the store nor at the load.
  add_q_unique(*history_queue('D'), 10, std::string(300, 'x'));
  sort_key_text = "sntdmp";
  sort_dir = 0;
  parm_store(path("FOLDRIX.PRM"));
  std::string stored = slurp(dir_ / "FOLDRIX.PRM");
  EXPECT_EQ(stored.substr(0, 36), " #a    first a\n #a    second a\n #b  ");
  // Direction 0 is stored as a raw zero byte. Inside a literal it would end the C string, so it is
  // added as a one-character std::string. The two lines take 14 and 9 characters, 23 together.
  EXPECT_EQ(stored.substr(stored.size() - 23), " #7    sntdmp\n #8    " + std::string(1, '\0') + "\n");
  EXPECT_EQ(fs::status(dir_ / "FOLDRIX.PRM").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  // Everything stored is cleared or set to another value here, so the checks after the load cannot
  // pass on leftovers.
  for (const char* k = parm_queue_keys; *k; ++k) q_free(*history_queue(*k));
  sort_key_text = "ntdsmp";
  sort_dir = 5;
  parm_load(path("FOLDRIX.PRM"));
  EXPECT_EQ(prm_loaded, 1);
  for (const char* k = parm_queue_keys; *k; ++k) {
    std::vector<std::string> expect{std::string("first ") + *k, std::string("second ") + *k};
    if (*k == 'D') expect.push_back(std::string(300, 'x'));
    EXPECT_EQ(items(*history_queue(*k)), expect) << *k;
  }
  EXPECT_EQ(sort_key_text, "sntdmp");
  EXPECT_EQ(sort_dir.load(), 0);
  parm_store(path("AGAIN.PRM"));
  EXPECT_EQ(slurp(dir_ / "AGAIN.PRM"), stored);
}

TEST_F(ParmFile, LoadRules) {
  std::string text;
  // Fifteen entries against a cap of 10: dir1 to dir5 drop out, dir6 to dir15 stay.
  for (int i = 1; i <= 15; ++i) text += " #D    dir" + std::to_string(i) + "\n";
  text += "#F    no leading blank\n";
  // Trailing blanks and the carriage return are dropped, so this line and the next yield the same
  // text and the queue keeps one entry.
  text += " #F    *.TXT   \r\n";
  text += " #F    *.TXT\n";
  text += " #1    skipped\n #2    skipped\n";
  // A label without text adds nothing; the queue stays null.
  text += " #G\n";
  text += " #8    A\n";
  write("P.PRM", text);
  parm_load(path("P.PRM"));
  std::vector<std::string> dirs;
  for (int i = 6; i <= 15; ++i) dirs.push_back("dir" + std::to_string(i));
  EXPECT_EQ(items(*history_queue('D')), dirs);
  EXPECT_EQ(items(*history_queue('F')), std::vector<std::string>{"*.TXT"});
  EXPECT_EQ(*history_queue('G'), nullptr);
  EXPECT_EQ(sort_dir.load(), 'A');
  EXPECT_STREQ(q_current(*history_queue('D')), "dir15");
}

// The loader leaves what one add_q_unique per line would: the newest place of
// a repeated text, the oldest dropped past the cap.
TEST_F(ParmFile, RepeatsMoveToTheirLastPlaceAndTheCapDropsTheOldest) {
  n_queue = 3;
  // With a cap of 3 the queue goes a, then a b, then b a, then b a c, then a c d as b drops out,
  // and ends as c d b.
  write("P.PRM", " #R    a\n #R    b\n #R    a\n #R    c\n #R    d\n #R    b\n");
  parm_load(path("P.PRM"));
  Queue expect = nullptr;
  for (const char* v : {"a", "b", "a", "c", "d", "b"}) add_q_unique(expect, 3, v);
  EXPECT_EQ(items(*history_queue('R')), items(expect));
  EXPECT_EQ(items(*history_queue('R')), (std::vector<std::string>{"c", "d", "b"}));
  q_free(expect);
}

TEST_F(ParmFile, TagAndBackupListsTakeTwentyThousand) {
  std::string text;
  // The cap of 10 in n_queue does not bind this queue. Of 20005 lines the first five, F0 to F4,
  // drop out, which leaves F5 at the head.
  for (int i = 0; i < 20005; ++i) text += " #T    C:\\F" + std::to_string(i) + "\n";
  write("P.PRM", text);
  parm_load(path("P.PRM"));
  EXPECT_EQ(q_count(*history_queue('T')), 20000);
  EXPECT_EQ(q_text((*history_queue('T'))->head), "C:\\F5");
}

TEST_F(ParmFile, MissingFileIsNotAnError) {
  parm_load(path("NONE.PRM"));
  EXPECT_EQ(prm_loaded, 0);
  EXPECT_TRUE(shown_messages().empty());
}

TEST_F(ParmFile, FailedStoreKeepsTheOldFileAndSays) {
  write("P.PRM", " #D    keep\n");
  fs::create_directories(dir_ / "ro");
  parm_store((dir_ / "missing-dir" / "P.PRM").string());
  auto shown = shown_messages();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "timed: Can't open FOLDRIX PARM FILE: " + (dir_ / "missing-dir" / "P.PRM").string());
  EXPECT_EQ(slurp(dir_ / "P.PRM"), " #D    keep\n");
}

// A file that cannot be read is said at the load, and the store then keeps
// it as it is rather than losing what it holds.
TEST_F(ParmFile, UnreadableFileIsSaidAtTheStartAndNeverReplaced) {
  const std::string text = " #D    C:\\KEEP\n";
  write("P.PRM", text);
  {
    platform::FaultyFileSystem faulty;
    platform::ScopedFileSystem use(faulty);
    // The fault lasts only to the end of this block. The refusal of the store further down
    // therefore comes from the remembered failed load, not from a disk that still fails.
    faulty.read_error_after("P.PRM", 0);
    parm_load(path("P.PRM"));
  }
  EXPECT_EQ(prm_loaded, 0);
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Can't open FOLDRIX PARM FILE: " + path("P.PRM")});
  add_q_unique(*history_queue('D'), 10, "C:\\NEW");
  clear_shown_messages();
  parm_store(path("P.PRM"));
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Can't open FOLDRIX PARM FILE: " + path("P.PRM")});
  EXPECT_EQ(slurp(dir_ / "P.PRM"), text);

  // A directory of that name is no parameter file either.
  fs::create_directories(dir_ / "D.PRM");
  clear_shown_messages();
  parm_load(path("D.PRM"));
  EXPECT_EQ(shown_messages(), std::vector<std::string>{"timed: Can't open FOLDRIX PARM FILE: " + path("D.PRM")});

  // Read at the next start, the file is written again at the end.
  parm_load(path("P.PRM"));
  EXPECT_EQ(prm_loaded, 1);
  parm_store(path("P.PRM"));
  EXPECT_NE(slurp(dir_ / "P.PRM").find("C:\\NEW"), std::string::npos);
}

}  // namespace
