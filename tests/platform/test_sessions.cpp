// The switch list outside tmux: the user's sessions that have a terminal,
// each titled with its leader's command line and its terminal, oldest first.
#include "platform/sessions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(SwitchList, OutsideTmuxTheSessionsWithATerminal) {
  const char* t = std::getenv("TMUX");
  const std::string saved = t ? t : "";
  ::unsetenv("TMUX");
  std::vector<platform::SwitchEntry> entries;
  const bool read = platform::read_switch_list(entries);
  if (!saved.empty()) ::setenv("TMUX", saved.c_str(), 1);
  ASSERT_TRUE(read);
  for (const platform::SwitchEntry& e : entries) {
    EXPECT_GT(e.process_id, 0);
    // A session leader's session id is its own process id.
    EXPECT_EQ(e.session_id, e.process_id);
    EXPECT_LE(e.title.size(), 60u);
    EXPECT_NE(e.title.find(" ("), std::string::npos) << e.title;
  }
  // Switching is not possible there.
  if (!entries.empty()) {
    ::unsetenv("TMUX");
    EXPECT_FALSE(platform::switch_to_entry(entries.front()));
    if (!saved.empty()) ::setenv("TMUX", saved.c_str(), 1);
  }
}

TEST(SwitchList, NothingEndsThisProcessOrItsAncestors) {
  EXPECT_TRUE(platform::is_self_or_ancestor(static_cast<int>(::getpid())));
  EXPECT_TRUE(platform::is_self_or_ancestor(static_cast<int>(::getppid())));
  for (int pid : {0, 1, -5, static_cast<int>(::getpid()), static_cast<int>(::getppid())})
    EXPECT_EQ(platform::end_process(pid), -1) << pid;
}

}  // namespace
