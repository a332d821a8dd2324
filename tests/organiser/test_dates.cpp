// The important dates and the special list: day numbers, the two files
// and their backups, the hand-over file, and the reminder box.
#include "organiser/dates.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/input.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/timer_threads.h"
#include "platform/faulty_file_system.h"
#include "platform/file_ops.h"
#include "state/settings.h"
#include "tests/core/test_message_boxes_helpers.h"
#include "tests/platform/fake_programs.h"
#include "tests/support/files.h"
#include "tests/support/sandbox.h"
#include "tests/support/stand_ins.h"

namespace {

using box_test::text_at;
using test_files::slurp;
using test_files::spit;

// Follows the important dates and the special list from their files into global tables and back,
// and then to their users, the reminder box and an external program. A test writes a file by its
// host path, loads it with a setup call, and stores or shows the result. Storing, handing over and
// reminding work on the loaded tables, so the setup call has to come first. Faulty file systems
// show what remains after a failed step, and a dated clock fixes today.
bool has_message(const std::string& line) {
  for (const std::string& m : shown_messages())
    if (m == line) return true;
  return false;
}

class Dates : public box_test::BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    drives.use();
    // Neither file exists yet; a test that loads without writing one first gets the built-in
    // entries.
    dates_popup_file_name.set("C:\\#DATES");
    special_popup_file_name.set("C:\\#CHECKS");
    temp_disk.set("C:\\TMP");
    std::filesystem::create_directories(drives.c / "TMP");
    display_dates_reminder_flag = 1;
    chime_flag = 0;
    // An entry counts as due up to 30 days before or after today, which the entries made for the
    // reminder tests rely on.
    dates_popup_warning_time = 30;
    ::unsetenv("TMUX");
  }
  void TearDown() override {
    // Puts the fixture's own clock back while the dated one still exists, since dated_ is
    // destroyed after this call.
    platform::set_clock(&clock);
    BoxTest::TearDown();
  }
  // The clock at noon of a local date.
  void today(int year, int month, int day) {
    // Assigning destroys the clock of an earlier call, so a test may change its date, but not
    // while another thread reads the time.
    dated_ = std::make_unique<platform::VirtualClock>(test_files::local_time_of(year, month, day));
    platform::set_clock(dated_.get());
  }
  std::filesystem::path c(const std::string& name) const { return drives.c / name; }

  TempDrives drives;
  std::unique_ptr<platform::VirtualClock> dated_;
};

TEST_F(Dates, DayNumbersOfTheYearWithoutANewYearWrap) {
  today(2025, 6, 1);
  // In 2025, "03/01/24" is 31 + 28 + 1 = 60. A month of 13 adds no days, so only the day 5 is
  // left. The parts are read at fixed positions, so "7/4/25" yields just the 181 days before July.
  struct Case {
    const char* date;
    int day;
  } days[] = {{"01/30/99", 30}, {"02/01/80", 32}, {"03/01/24", 60}, {"12/31/91", 365},
              {"13/05/25", 5},  {"ab/cd/ef", 0},  {"7/4/25", 181}};
  for (const auto& c : days) EXPECT_EQ(vx_date_converter(c.date), c.day) << c.date;
  // The current year decides the leap day, whatever the date's own year.
  today(2024, 6, 1);
  // Now February has 29 days, although the date itself names 2025: 31 + 29 + 1 = 61.
  EXPECT_EQ(vx_date_converter("03/01/25"), 61);
  EXPECT_EQ(vx_date_converter("02/29/25"), 60);
  // The year 2000 can be divided by 400, so it is a leap year in spite of being a full century.
  today(2000, 6, 1);
  EXPECT_EQ(vx_date_converter("03/01/99"), 61);

  today(2025, 6, 1);
  // Only day numbers are compared, so 01/05/26 seen from 12/20/25 is day 5 against day 354 and not
  // within 30. The limit is inclusive and works both ways: from day 30 with 2 days allowed, days
  // 28 and 32 are within, 27 and 33 are not.
  struct Compare {
    const char* date;
    const char* now;
    int days;
    int within;
  } compares[] = {{"01/05/26", "12/20/25", 30, 0}, {"12/28/24", "01/02/25", 30, 0}, {"02/01/25", "01/30/25", 2, 1},
                  {"02/02/25", "01/30/25", 2, 0},  {"01/28/25", "01/30/25", 2, 1}, {"01/27/25", "01/30/25", 2, 0},
                  {"01/30/25", "01/30/25", 0, 1}};
  for (const auto& c : compares)
    EXPECT_EQ(vx_date_compare(c.date, c.now, c.days), c.within) << c.date << " on " << c.now;
}

TEST_F(Dates, TheDatesFileLoadsStoresAndLoadsTheSame) {
  spit(c("#DATES"),
       "01/15/25   10:00:00 Pay the rent\n"
       "02/01/25\n"
       "\n"
       "   \n"
       "03/03/25 12:00:00\r\n"
       "12/24/25 99:99:99 " + std::string(50, 'x') + "\n");
  ASSERT_EQ(setup_dates_popup(), 0);
  // Six lines, of which the empty one and the one of blanks are skipped.
  ASSERT_EQ(dates_count.load(), 4);
  EXPECT_EQ(important_dates[0].date, "01/15/25");
  EXPECT_EQ(important_dates[0].time, "10:00:00");
  EXPECT_EQ(important_dates[0].text, "Pay the rent");
  EXPECT_EQ(important_dates[0].active, 1);
  // A date only: no time and no text; a date and a time: no text.
  EXPECT_EQ(important_dates[1].time, "99:99:99");
  EXPECT_EQ(important_dates[1].text, "");
  EXPECT_EQ(important_dates[2].time, "12:00:00");
  EXPECT_EQ(important_dates[2].text, "");
  // The table keeps the full 50 characters; the cut to 45 is made in the display line.
  EXPECT_EQ(important_dates[3].text, std::string(50, 'x'));
  EXPECT_EQ(dates_display_table[0], "01/15/25   10:00:00 Pay the rent" + std::string(35, ' '));
  // The width is 8 for the date, 3 blanks, 8 for the time and 1 blank, which makes 20, then 45 for
  // the text and 2 blanks: 67.
  EXPECT_EQ(dates_display_table[3].size(), 67u);
  EXPECT_EQ(dates_display_table[3].substr(20), std::string(45, 'x') + "  ");
  EXPECT_TRUE(dates_display_table[4].empty());
  const std::string before = slurp(c("#DATES"));

  // Stored in the order given, each line as displayed without its trailing blanks.
  ASSERT_EQ(store_dates_popup({3, 0, 1, 2}), 0);
  EXPECT_EQ(slurp(c("#DATES")), "12/24/25   99:99:99 " + std::string(45, 'x') +
                                    "\n"
                                    "01/15/25   10:00:00 Pay the rent\n"
                                    "02/01/25   99:99:99\n"
                                    "03/03/25   12:00:00\n");
  // The name has no dot: the backup gets .BAC added and holds the old file.
  EXPECT_EQ(slurp(c("#DATES.BAC")), before);
  // Loading the stored file shows that the wider gap after the date is read back correctly, and
  // that the filled-in 99:99:99 still means no time.
  ASSERT_EQ(setup_dates_popup(), 0);
  EXPECT_EQ(dates_count.load(), 4);
  EXPECT_EQ(important_dates[0].date, "12/24/25");
  EXPECT_EQ(important_dates[1].text, "Pay the rent");
  EXPECT_EQ(important_dates[2].time, "99:99:99");
}

TEST_F(Dates, TheBackupNameUsesADotOfTheFileNameOnly) {
  std::filesystem::create_directories(c("LISTS.D"));
  spit(c("LISTS.D/DATES"), "01/01/25\n");
  spit(c("OTHER.TXT"), "02/02/25\n");
  // The first name has a dot only in its directory, so .BAC is added to DATES; the second has an
  // extension, which .BAC replaces.
  for (const auto& [name, backup] : {std::pair<const char*, const char*>{"C:\\LISTS.D\\DATES", "LISTS.D/DATES.BAC"},
                                     {"C:\\OTHER.TXT", "OTHER.BAC"}}) {
    dates_popup_file_name.set(name);
    ASSERT_EQ(setup_dates_popup(), 0);
    ASSERT_EQ(store_dates_popup(filled_dates_slots()), 0) << name;
    EXPECT_TRUE(std::filesystem::exists(c(backup))) << backup;
  }
  // This is the name that would result from cutting at the last dot of the whole path.
  EXPECT_FALSE(std::filesystem::exists(c("LISTS.BAC")));
}

TEST_F(Dates, WithoutAFileTheBuiltInEntriesAndTheFullListStopsAt200) {
  ASSERT_EQ(setup_dates_popup(), 0);
  EXPECT_EQ(dates_count.load(), 2);
  EXPECT_EQ(important_dates[1].date, "01/01/92");
  EXPECT_EQ(important_dates[1].text, "EXAMPLE - FOLDRIX PRODUCT BIRTHDAY 1991");
  ASSERT_EQ(setup_special_popup(), 0);
  EXPECT_EQ(special_count.load(), 1);
  EXPECT_EQ(special_list[0].text, "xx/xx/92   MASTERCARD0 PAYMENT CENTER" + std::string(28, ' ') + "0000.00");
  EXPECT_EQ(special_list[0].text.size(), 72u);
  // A missing file is a normal start and is not reported.
  EXPECT_TRUE(shown_messages().empty());

  std::string many;
  // Five entries more than a list can hold, numbered from 0 so that the last one kept can be
  // recognised.
  for (int i = 0; i < 205; ++i) many += "01/01/25 00:00:00 entry " + std::to_string(i) + "\n";
  spit(c("#DATES"), many);
  spit(c("#CHECKS"), many);
  setup_dates_popup();
  setup_special_popup();
  EXPECT_EQ(dates_count.load(), 200);
  // The first 200 lines are kept in file order, so the last slot holds number 199. Numbers 200 to
  // 204 are dropped, and a message says so.
  EXPECT_EQ(important_dates[199].text, "entry 199");
  EXPECT_EQ(special_count.load(), 200);
  EXPECT_TRUE(has_message("timed: Max DATES list size (200) reached!"));
  EXPECT_TRUE(has_message("timed: Max SPECIALS list size (200) reached!"));
}

TEST_F(Dates, ASpecialLineIsKeptWholeAndStoredAsItsDisplayLine) {
  const std::string line(100, 'a');
  spit(c("#CHECKS"), "\n" + line + "\n01/01/25 ACME   12.00   \n");
  ASSERT_EQ(setup_special_popup(), 0);
  ASSERT_EQ(special_count.load(), 2);
  // The text in memory keeps its 100 characters, while the display line is cut or padded to 74.
  EXPECT_EQ(special_list[0].text, line);
  EXPECT_EQ(special_display_table[0], std::string(74, 'a'));
  EXPECT_EQ(special_display_table[1], platform::fit_to_width("01/01/25 ACME   12.00", 74));
  ASSERT_EQ(store_special_popup(filled_special_slots()), 0);
  // The stored file comes from the display lines: the long text ends after 74 characters, and
  // trailing blanks are removed.
  EXPECT_EQ(slurp(c("#CHECKS")), std::string(74, 'a') + "\n01/01/25 ACME   12.00\n");
}

TEST_F(Dates, AFailedStoreLeavesTheOldFileAndTellsTheUser) {
  spit(c("#DATES"), "01/01/25 00:00:00 old\n");
  setup_dates_popup();
  important_dates[0].text = "new";
  // A store writes display lines, so the changed text has to be put into its line first; changing
  // the entry alone would not reach the file.
  set_dates_string(0, 0);
  // The fault strikes either while data is written or when the file is renamed. In both cases the
  // store must answer -1 and leave the old content under the real name.
  for (platform::FsOp op : {platform::FsOp::rename, platform::FsOp::write}) {
    // Declared before the scoped object, the faulty file system outlives its use and is still
    // valid when the previous one is put back.
    platform::FaultyFileSystem fs;
    platform::ScopedFileSystem use(fs);
    fs.fail(op, "", ENOSPC);
    // Without this, the message of the first round would satisfy the check in the second.
    clear_shown_messages();
    EXPECT_EQ(store_dates_popup(filled_dates_slots()), -1);
    EXPECT_TRUE(has_message("say: IMPORTANT DATES save failed!  Unable to Open: C:\\#DATES"));
    EXPECT_EQ(slurp(c("#DATES")), "01/01/25 00:00:00 old\n");
  }
  // Without its backup the store does not go on.
  {
    platform::FaultyFileSystem fs;
    platform::ScopedFileSystem use(fs);
    // Reading the old file fails at its first byte, so the copy for the backup cannot be made and
    // the store must stop before it touches the list file.
    fs.read_error_after("#DATES", 0);
    EXPECT_EQ(store_dates_popup(filled_dates_slots()), -1);
  }
  EXPECT_EQ(slurp(c("#DATES")), "01/01/25 00:00:00 old\n");
  // The same slots can be stored once the faults are gone, so the failed attempts did not lose the
  // change in memory.
  ASSERT_EQ(store_dates_popup(filled_dates_slots()), 0);
  EXPECT_EQ(slurp(c("#DATES")), "01/01/25   00:00:00 new\n");
}

TEST_F(Dates, TheSpecialListIsHandedOverInAFileOfItsOwn) {
  FakePrograms fake;
  // The cheque program copies the file it is given.
  const std::string program =
      fake.write("cheques", "#!/bin/sh\ncat \"$1\" > '" + fake.path("got") + "'\nprintf '%s' \"$1\" > '" +
                                fake.path("name") + "'\n");
  // The script copies the content of the file it receives to "got" and its argument to "name", so
  // both can still be checked after the file has been deleted.
  special_pgm_file_name.set(program);
  spit(c("#CHECKS"), "01/01/25 ACME 12.00\n02/02/25 BOLT 3.50\n");
  setup_special_popup();
  // A stale file from an earlier run is not written through: a link to a victim.
  spit(c("victim"), "keep");
  // Opening special.out for writing in the usual way would follow this link and overwrite the
  // victim. The old name must be removed first and a new file made.
  ASSERT_EQ(::symlink(c("victim").c_str(), c("TMP/special.out").c_str()), 0);
  // The slots are handed over in the order given, so the second line of the list comes first.
  EXPECT_EQ(execute_special_popup({1, 0}), 0);
  EXPECT_EQ(FakePrograms::read(fake.path("got")), "02/02/25 BOLT 3.50\n01/01/25 ACME 12.00\n");
  // The program receives the host path, while the message to the user shows the drive path.
  EXPECT_EQ(FakePrograms::read(fake.path("name")), c("TMP/special.out").string());
  EXPECT_TRUE(has_message("special: start " + program + " C:\\TMP\\special.out"));
  EXPECT_EQ(slurp(c("victim")), "keep");
  // The program has ended: the file is gone.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(c("TMP/special.out"))));
}

TEST_F(Dates, AHandOverFileThatCannotBeMadeStartsNothing) {
  FakePrograms fake;
  special_pgm_file_name.set(fake.recorder("cheques"));
  // No list file was written, so the built-in entry is what would be handed over.
  setup_special_popup();
  {
    platform::FaultyFileSystem fs;
    platform::ScopedFileSystem use(fs);
    fs.fail(platform::FsOp::open, "special.out", EACCES);
    // The failure is shown in a box that waits for a key, so the answer is queued before the call.
    push_box_answer(13);
    EXPECT_NE(execute_special_popup(filled_special_slots()), 0);
  }
  EXPECT_TRUE(has_message("confirm: Unable to EXECUTE: OUTPUT FILE creation FAILED: C:\\TMP\\special.out!"));
  {
    platform::FaultyFileSystem fs;
    platform::ScopedFileSystem use(fs);
    // The file can be created, but the disk is full after 5 bytes. This reaches the write error,
    // which has its own message, and leaves a partial file to be removed.
    fs.no_space_after(5);
    push_box_answer(13);
    EXPECT_NE(execute_special_popup(filled_special_slots()), 0);
  }
  EXPECT_TRUE(has_message("confirm: Unable to EXECUTE: OUTPUT FILE write FAILED: C:\\TMP\\special.out!"));
  EXPECT_FALSE(std::filesystem::exists(c("TMP/special.out")));
  // The recorder notes its calls, so an empty record shows that neither attempt started the
  // program.
  EXPECT_TRUE(fake.recorded("cheques").empty());
}

// ---------------------------------------------------------------- reminder

class Reminder : public Dates {
 protected:
  // Due entries around today (06/14/25).
  void due_entries(int n) {
    std::string lines;
    for (int i = 0; i < n; ++i) {
      char line[80];
      // The days run from 01 to 28 and then start again: entry 28 falls on 06/01 and entry 29 on
      // 06/02. Seen from 06/14, each of them lies within the 30 days of warning.
      std::snprintf(line, sizeof line, "06/%02d/25 99:99:99 Due entry number %02d\n", 1 + i % 28, i);
      lines += line;
    }
    lines += "12/24/25 99:99:99 Far away\n";
    spit(c("#DATES"), lines);
    setup_dates_popup();
  }
  // Runs the reminder on a thread of its own; the screen of the pop-up
  // while it waits for its key, then the key. "" when no pop-up came.
  std::string reminder_screen() {
    std::atomic<bool> done{false};
    // The reminder does not return until its key has come, so it needs its own thread while this
    // one watches the screen.
    std::thread reminder([&done] {
      check_dates_popup(243, no_statement, 0, tree_mode);
      done = true;
    });
    std::string screen;
    // Waits up to 5000 steps of 1 ms, and stops early when the reminder returns without showing a
    // box.
    for (int i = 0; i < 5000 && !done.load(); ++i) {
      // The key slot must be at -1, empty and waiting, before a key is put in. The mode flag and
      // the prompt text show that the box is up and fully drawn.
      if (mode_on(mb::thread_popup_active) && key_slot.load() == -1 &&
          platform::screen_dump_text().find("HIT ANY KEY TO CONTINUE") != std::string::npos) {
        // The screen is copied before the key is given, because the key makes the box disappear.
        screen = platform::screen_dump_text();
        key_slot = 13;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    reminder.join();
    return screen;
  }
};

TEST_F(Reminder, ThirtyDueEntriesOnTwentyFiveRows) {
  today(2025, 6, 14);
  due_entries(30);
  paint_tree_screen();
  // A value other than 0, so the check at the end can tell a restored setting from one that was
  // merely cleared.
  clock_display = 1;
  const std::string under = platform::screen_dump_text();
  const std::string screen = reminder_screen();
  ASSERT_FALSE(screen.empty());
  box_test::expect_golden("dates_reminder_25.txt", screen);
  // The box ends on row 24; the entries that fit above row 22 are shown.
  EXPECT_NE(box_test::row_of(screen, 21).find("Due entry number 16"), std::string::npos);
  EXPECT_EQ(box_test::row_of(screen, 22).find("Due entry"), std::string::npos);
  EXPECT_EQ(box_test::row_of(screen, 24).substr(0, 5), "     ");
  // Afterwards the screen and the clock are as they were.
  EXPECT_EQ(platform::screen_dump_text(), under);
  EXPECT_EQ(clock_display.load(), 1);
  EXPECT_FALSE(mode_on(mb::thread_popup_active));
  // The semaphore must be released again, along with the mode flag, for a later reminder to
  // appear.
  EXPECT_FALSE(dates_popup_sem.is_set());
}

TEST_F(Reminder, NothingDueOrSwitchedOffShowsNothing) {
  today(2025, 6, 14);
  // Day 358 against day 165 is 193 days away, well beyond the warning time of 30.
  spit(c("#DATES"), "12/24/25 99:99:99 Far away\n");
  setup_dates_popup();
  EXPECT_EQ(check_dates_popup(243, no_statement, 0, tree_mode), LOOP_CONTINUE);
  // Now three entries are due, so the switch alone keeps the box away.
  due_entries(3);
  display_dates_reminder_flag = 0;
  EXPECT_EQ(check_dates_popup(243, no_statement, 0, tree_mode), LOOP_CONTINUE);
  // A reminder with nothing to show or switched off is finished and is not noted for a retry,
  // unlike one that was held back.
  EXPECT_FALSE(mode_on(mb::dates_reminder_pending));
}

TEST_F(Reminder, HeldBackWhileBusyAndRetriedWithTheFirstList) {
  today(2025, 6, 14);
  due_entries(3);
  // Each flag is set alone, so each must be enough to hold the box back. The call returns at once
  // and leaves the pending flag for a retry.
  for (mb::Flag busy : {mb::main_view_hidden, mb::file_function_running, mb::starting_up, mb::jump_offer_pending}) {
    mode_set(busy);
    EXPECT_EQ(check_dates_popup(243, no_statement, 0, tree_mode), LOOP_CONTINUE);
    EXPECT_TRUE(mode_on(mb::dates_reminder_pending));
    mode_clear(busy);
  }
  // The list changes meanwhile; the retry shows the reminders of the first try.
  spit(c("#DATES"), "06/14/25 99:99:99 Added later\n");
  setup_dates_popup();
  // The pending flag makes this call a retry, which uses the entries collected at the first
  // attempt and not the table just reloaded.
  const std::string screen = reminder_screen();
  ASSERT_FALSE(screen.empty());
  EXPECT_NE(screen.find("Due entry number 02"), std::string::npos);
  EXPECT_EQ(screen.find("Added later"), std::string::npos);
  EXPECT_FALSE(mode_on(mb::dates_reminder_pending));
  // A fresh reminder reads the list again.
  EXPECT_NE(reminder_screen().find("Added later"), std::string::npos);
}

}  // namespace
