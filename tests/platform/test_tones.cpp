// The tunes: the beep log headless, the WAV file a sound player is handed,
// the choice of the player; and the small services the organiser's
// hand-over file and program start rest on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/beep.h"
#include "platform/clock.h"
#include "platform/faulty_file_system.h"
#include "platform/file_ops.h"
#include "platform/process.h"
#include "tests/platform/fake_programs.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"

namespace {

// Each byte goes through unsigned char first; a plain char of 0x80 or more could be negative and
// its sign bits would spoil the higher bytes.
uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) | static_cast<unsigned char>(s[at + 1]) << 8);
}

TEST(Tunes, HeadlessEachNoteIsLoggedAndLastsItsTime) {
  Sandbox box("tones");
  const std::string log = (box.base / "beeps").string();
  ::setenv("FOLDRIX_BEEP_LOG", log.c_str(), 1);
  // With this clock the notes take no real time, yet the 300 ms they last can still be read from
  // it afterwards.
  platform::VirtualClock clock;
  platform::set_clock(&clock);
  platform::play_tune({{261, 100}, {0, 100}, {330, 100}});
  platform::set_clock(nullptr);
  ::unsetenv("FOLDRIX_BEEP_LOG");
  EXPECT_EQ(test_files::slurp(log), "BEEP 261 100\nBEEP 0 100\nBEEP 330 100\n");
  EXPECT_EQ(clock.slept_ms(), 300);
}

TEST(Tunes, TheWavFileHoldsEveryNoteAsSixteenBitMonoPcm) {
  const std::string wav = platform::tune_wav({{440, 100}, {0, 100}, {880, 100}});
  // A tenth of the sample rate is the number of samples in 100 ms, and each sample takes two
  // bytes.
  const uint32_t per_note = platform::tune_sample_rate / 10 * 2;
  // 44 bytes of header come before the samples of the three notes.
  ASSERT_EQ(wav.size(), 44 + 3 * per_note);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out the eight bytes of the tag and of the size field itself.
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  // Two neighbouring tags are compared at once: the form type at offset 8 and the format chunk's
  // id at 12.
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le16(wav, 20), 1);  // PCM
  EXPECT_EQ(le16(wav, 22), 1);  // mono
  EXPECT_EQ(le32(wav, 24), static_cast<uint32_t>(platform::tune_sample_rate));
  EXPECT_EQ(le16(wav, 34), 16);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(le32(wav, 40), 3 * per_note);
  // The rest is silence; the notes are not.
  const std::string rest = wav.substr(44 + per_note, per_note);
  // Signed 16-bit silence is zero, so the second note's bytes are all null.
  EXPECT_EQ(rest, std::string(per_note, '\0'));
  EXPECT_NE(wav.substr(44, per_note), std::string(per_note, '\0'));
}

TEST(Tunes, ThePlayerIsTheFirstFoundAndIsHandedOneFile) {
  FakePrograms fake;
  const std::string saved_path = std::getenv("PATH");
  ::setenv("PATH", fake.dir().c_str(), 1);
  // PATH holds only the stub directory here, so a player installed on the machine cannot be found.
  // The stubs are then added from the least to the most preferred, and each newcomer takes over
  // from the one before.
  EXPECT_EQ(platform::tune_player(), "");
  fake.write("aplay", "#!/bin/sh\ncp \"$1\" '" + fake.path("heard.wav") + "'\n");
  EXPECT_EQ(platform::tune_player(), fake.path("aplay"));
  fake.write("paplay", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(platform::tune_player(), fake.path("paplay"));
  fake.write("pw-play", "#!/bin/sh\nexit 0\n");
  EXPECT_EQ(platform::tune_player(), fake.path("pw-play"));
  ::setenv("PATH", saved_path.c_str(), 1);

  // PATH is restored by now because the aplay stub needs cp; the player is therefore named by its
  // full path.
  const std::vector<platform::Tone> tune = {{523, 100}, {659, 100}};
  EXPECT_EQ(platform::play_tune_with(fake.path("aplay"), tune), 0);
  EXPECT_EQ(FakePrograms::read(fake.path("heard.wav")), platform::tune_wav(tune));
  // The file handed over is gone afterwards.
  fake.write("lister", "#!/bin/sh\nprintf '%s' \"$1\" > '" + fake.path("name") + "'\n");
  // This stub notes the file name it was given, so the test can look for that file after the call.
  platform::play_tune_with(fake.path("lister"), tune);
  const std::string handed = FakePrograms::read(fake.path("name"));
  EXPECT_NE(handed.find(".wav"), std::string::npos);
  EXPECT_FALSE(FakePrograms::exists(handed));
}

TEST(NewPrivateFile, CreatedExclusivelyAndRemovedWhenNotWrittenWhole) {
  Sandbox box("newfile");
  const std::string path = (box.base / "special.out").string();
  bool created = false;
  EXPECT_EQ(platform::write_new_private_file(path, "line 1\n", created), 0);
  EXPECT_TRUE(created);
  EXPECT_EQ(test_files::slurp(path), "line 1\n");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // An existing name, and a link planted under the name, are never written through.
  EXPECT_EQ(platform::write_new_private_file(path, "other\n", created), EEXIST);
  EXPECT_FALSE(created);
  EXPECT_EQ(test_files::slurp(path), "line 1\n");
  const std::string victim = (box.base / "victim").string();
  test_files::spit(victim, "keep");
  const std::string link = (box.base / "link.out").string();
  // A link counts as an existing name for an exclusive create, whatever it points to.
  ASSERT_EQ(::symlink(victim.c_str(), link.c_str()), 0);
  EXPECT_EQ(platform::write_new_private_file(link, "other\n", created), EEXIST);
  EXPECT_EQ(test_files::slurp(victim), "keep");

  platform::FaultyFileSystem fs;
  platform::ScopedFileSystem use(fs);
  fs.no_space_after(3);
  const std::string full = (box.base / "full.out").string();
  EXPECT_EQ(platform::write_new_private_file(full, "too long\n", created), ENOSPC);
  // The flag tells that this call made the file, not that it still exists: after the failed write
  // it is true although the file has been removed again.
  EXPECT_TRUE(created);
  EXPECT_FALSE(FakePrograms::exists(full));
}

TEST(Processes, RunningIsToldByTheProcessId) {
  EXPECT_TRUE(platform::process_running(static_cast<int>(::getpid())));
  // To kill(), 0 and negative numbers mean process groups, so a bare probe with signal 0 could
  // succeed; they must be turned away as no process id.
  EXPECT_FALSE(platform::process_running(0));
  EXPECT_FALSE(platform::process_running(-5));
  // This number lies above the highest process id Linux hands out, so no process can have it.
  EXPECT_FALSE(platform::process_running(0x3FFFFFFF));
}

}  // namespace
