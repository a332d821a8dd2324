// A file written while it grows, and a file opened for reading without
// following links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/faulty_file_system.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using test_files::slurp;
using test_files::spit;

// Counts hidden names too, so a temporary file left beside the target shows up whatever it is
// called.
long entries(const fs::path& dir) { return std::distance(fs::directory_iterator(dir), fs::directory_iterator{}); }

TEST(AtomicFileWriter, TheTargetChangesOnlyAtTheCommit) {
  Sandbox box;
  const std::string target = (box.base / "out.txt").string();
  spit(target, "old\n");
  AtomicFileWriter out;
  ASSERT_EQ(out.create(target), 0);
  EXPECT_EQ(out.write("part one, ", 10), 0);
  EXPECT_EQ(out.write("part two\n", 9), 0);
  EXPECT_EQ(slurp(target), "old\n");
  // Until the commit the new text sits in a second file beside the target; the commit leaves a
  // single entry again.
  EXPECT_EQ(entries(box.base), 2);
  EXPECT_EQ(out.commit(0640), 0);
  EXPECT_EQ(slurp(target), "part one, part two\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(entries(box.base), 1);
}

TEST(AtomicFileWriter, AFailureOrADroppedWriterLeavesTheOldFileAlone) {
  Sandbox box;
  const std::string target = (box.base / "out.txt").string();
  spit(target, "old\n");
  {
    // Destruction runs in reverse order, so the writer is gone before the faulty file system that
    // it works through.
    FaultyFileSystem faulty;
    ScopedFileSystem use(faulty);
    faulty.no_space_after(4);
    AtomicFileWriter out;
    ASSERT_EQ(out.create(target), 0);
    // Four bytes fit, so a write of eight fails. The error sticks: the one-byte write and the
    // commit return it as well, and the target keeps its old text.
    EXPECT_EQ(out.write("12345678", 8), ENOSPC);
    EXPECT_EQ(out.write("9", 1), ENOSPC) << "the first error stays";
    EXPECT_EQ(out.commit(0644), ENOSPC);
  }
  {
    // This writer goes out of scope without a commit, so its destructor has to remove the partial
    // file.
    AtomicFileWriter out;
    ASSERT_EQ(out.create(target), 0);
    out.write("new\n", 4);
  }
  EXPECT_EQ(slurp(target), "old\n");
  EXPECT_EQ(entries(box.base), 1);
  AtomicFileWriter out;
  EXPECT_EQ(out.create((box.base / "no" / "dir" / "x").string()), ENOENT);
  EXPECT_FALSE(out.is_open());
}

TEST(OpenForReading, RegularFilesOnlyAndLinksOnlyWhenAsked) {
  Sandbox box;
  const std::string file = (box.base / "file").string();
  const std::string link = (box.base / "link").string();
  const std::string fifo = (box.base / "fifo").string();
  spit(file, "text");
  ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int fd = -1;
  ASSERT_EQ(open_for_reading(link, true, fd), 0);
  char buf[8];
  size_t got = 0;
  EXPECT_EQ(file_system().read(fd, buf, sizeof buf, got), 0);
  EXPECT_EQ(std::string(buf, got), "text");
  EXPECT_EQ(file_system().close(fd), 0);
  EXPECT_EQ(open_for_reading(link, false, fd), ELOOP);
  // A plain open of a FIFO for reading waits for a writer, and there is none here, so the refusal
  // must come without such a wait.
  EXPECT_EQ(open_for_reading(fifo, true, fd), EACCES);
  EXPECT_EQ(open_for_reading(box.base.string(), true, fd), EACCES);
  EXPECT_EQ(open_for_reading((box.base / "missing").string(), true, fd), ENOENT);
  // The first open stored a descriptor in fd. After the failures it must read -1, so that a caller
  // can't take an old number for an open file.
  EXPECT_EQ(fd, -1);
}

}  // namespace
