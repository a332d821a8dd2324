// The shared message texts. A position without a text yet is empty; each
// text is filled in where the code that shows it is built.
#include "core/message_boxes.h"

namespace {

constexpr std::array<const char*, message_table_size> build_table() {
  std::array<const char*, message_table_size> t{};
  for (auto& p : t) p = "";
  t[MSG_FILE_EXISTS] = "File Exists: %s %s%s%s";
  t[MSG_PROGRAM_MISSING] =
      "The %s Program: %s is missing!  Please check your PATH statement in your config.sys file.";
  t[MSG_TIMER_BEEPING] = " is BEEPING!  Please Remember to STOP TIMER!";
  t[MSG_MONITOR_ROWS_FAILED] = "Error trying to set MONITOR to %d ROWS.  Process ABORTED!";
  t[MSG_DISABLE_FIRST_TIME] = "Do you wish to disable FIRST TIME USER MESSAGES in the Future";
  t[MSG_DEMO_WANTED] = "Is a DEMO of the basic FOLDRIX FUNCTIONS Desired";
  t[MSG_AUTO_EXECUTE_RUNNING] = "AUTO EXECUTE THREAD is CURRENTLY RUNNING.  Please wait..                    ";
  t[MSG_AUTO_BACKUP_RUNNING] = "AUTO BACKUP THREAD is CURRENTLY RUNNING.  Please wait..                    ";
  return t;
}

}  // namespace

const std::array<const char*, message_table_size> message_table = build_table();
