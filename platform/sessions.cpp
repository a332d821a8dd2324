/*
 * Lists the places a user can switch to, switches to them, and starts, recognises and ends
 * background processes. The list comes from a fixture if one is set, else from tmux when running
 * inside it, else from the session leaders found in /proc. Switching follows the same order but
 * has no /proc counterpart, so it answers false there. The /proc readers treat a process that
 * vanishes midway as absent, since each file is read at a different moment.
 */
#include "platform/sessions.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/paths.h"
#include "platform/process.h"
#include "platform/result_codes.h"

namespace platform {
namespace {

// Guards both the fixture list and its callback, which are replaced together.
std::mutex fixture_lock;
std::optional<std::vector<SwitchEntry>> fixture;
std::function<bool(const SwitchEntry&)> fixture_switch;

// A file that cannot be read gives an empty text, which callers take as a process that is gone.
std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fields of /proc/<pid>/stat after the command name, from the state
// on (fields[0] is the state, [1] the parent, [3] the session, [4] the
// terminal, [18] the start time).
bool stat_fields(int pid, std::vector<std::string>& fields) {
  const std::string line = read_text("/proc/" + std::to_string(pid) + "/stat");
  // The command name may itself contain blanks and parentheses, so the split begins after the last
  // closing one.
  const size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream in(line.substr(close + 1));
  fields.clear();
  for (std::string f; in >> f;) fields.push_back(f);
  // Success promises more than 19 fields, so callers index up to [18] without a check.
  return fields.size() > 19;
}

// Answers 0 for a process that has gone, which ends the walk in is_self_or_ancestor.
int parent_of(int pid) {
  std::vector<std::string> f;
  return stat_fields(pid, f) ? std::atoi(f[1].c_str()) : 0;
}

// The words of a process's command line.
std::vector<std::string> command_words(int pid) {
  const std::string raw = read_text("/proc/" + std::to_string(pid) + "/cmdline");
  std::vector<std::string> words;
  size_t start = 0;
  // Each word ends with a NUL and empty arguments are kept: "a", NUL, NUL, "b", NUL gives "a", ""
  // and "b".
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    words.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string terminal_name(long tty) {
  // The device number keeps the low 8 bits of the minor below the major and the rest above it.
  // 34817 is 136 * 256 + 1, so major 136 and minor 1 give "pts/1"; major 137 with minor 0 gives
  // "pts/256".
  const long major = (tty >> 8) & 0xfff;
  const long minor = (tty & 0xff) | ((tty >> 12) & 0xfff00);
  if (major >= 136 && major <= 143) return "pts/" + std::to_string((major - 136) * 256 + minor);
  if (major == 4) return "tty" + std::to_string(minor);
  return "tty";
}

// The user's sessions that have a terminal, oldest first.
bool proc_sessions(std::vector<SwitchEntry>& entries) {
  DIR* d = ::opendir("/proc");
  if (!d) return false;
  struct Found {
    unsigned long long start;
    SwitchEntry entry;
  };
  std::vector<Found> found;
  const uid_t me = ::getuid();
  while (dirent* e = ::readdir(d)) {
    char* end = nullptr;
    const long pid = std::strtol(e->d_name, &end, 10);
    // Skips names that are not wholly a number, such as "self", and numbers that do not fit the
    // entry's 32-bit ids.
    if (!end || *end || pid <= 0 || pid > INT32_MAX) continue;
    struct stat st;
    if (::stat(("/proc/" + std::string(e->d_name)).c_str(), &st) != 0 || st.st_uid != me) continue;
    std::vector<std::string> f;
    if (!stat_fields(static_cast<int>(pid), f)) continue;
    const long session = std::atol(f[3].c_str());
    const long tty = std::atol(f[4].c_str());
    // A session carries the pid of its leader, so this keeps one process per session, and only if
    // it has a terminal.
    if (session != pid || tty == 0) continue;
    std::string title;
    for (const std::string& w : command_words(static_cast<int>(pid))) title += (title.empty() ? "" : " ") + w;
    // Ended processes not yet collected have an empty command line and are left out.
    if (title.empty()) continue;
    title += " (" + terminal_name(tty) + ")";
    if (title.size() > 60) title.resize(60);
    found.push_back({std::strtoull(f[18].c_str(), nullptr, 10),
                     {title, static_cast<int32_t>(pid), static_cast<int32_t>(pid)}});
  }
  ::closedir(d);
  // Start times count clock ticks since boot. Sessions with equal ones keep the order in which
  // /proc listed them.
  std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.start < b.start; });
  for (Found& f : found) entries.push_back(std::move(f.entry));
  return true;
}

// The windows of the tmux server we run in.
bool tmux_windows(std::vector<SwitchEntry>& entries) {
  std::string out;
  // The name comes last in the format because only the first two tabs are searched for, so a tab
  // inside a name stays part of the title.
  if (run_capture({"tmux", "list-windows", "-a", "-F", "#{window_id}\t#{pane_pid}\t#{window_name}"}, out) != 0)
    return false;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    // run_capture collects error output too, so lines that do not begin with a window id are
    // passed over. "@3", tab, "4711", tab, "vim" becomes session 3, process 4711, title "vim".
    if (line.empty() || line[0] != '@') continue;
    const size_t tab1 = line.find('\t');
    const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string::npos) continue;
    SwitchEntry e;
    e.session_id = static_cast<int32_t>(std::atol(line.substr(1, tab1 - 1).c_str()));
    e.process_id = static_cast<int32_t>(std::atol(line.substr(tab1 + 1, tab2 - tab1 - 1).c_str()));
    e.title = line.substr(tab2 + 1);
    if (e.title.size() > 60) e.title.resize(60);
    entries.push_back(std::move(e));
  }
  return true;
}

std::string resolved(const std::string& path) {
  char buf[PATH_MAX];
  return ::realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

std::string base_name(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool read_switch_list(std::vector<SwitchEntry>& entries) {
  entries.clear();
  {
    std::lock_guard<std::mutex> hold(fixture_lock);
    if (fixture) {
      entries = *fixture;
      return true;
    }
  }
  return inside_tmux() ? tmux_windows(entries) : proc_sessions(entries);
}

bool switch_to_entry(const SwitchEntry& entry) {
  {
    std::lock_guard<std::mutex> hold(fixture_lock);
    // The callback runs with the lock held and the mutex is not recursive, so it must not call the
    // switch list functions itself.
    if (fixture) return fixture_switch ? fixture_switch(entry) : true;
  }
  if (!inside_tmux()) return false;
  const std::string target = "@" + std::to_string(entry.session_id);
  std::string out;
  if (run_capture({"tmux", "select-window", "-t", target}, out) != 0) return false;
  // A window of another tmux session: the client follows it there.
  run_capture({"tmux", "switch-client", "-t", target}, out);
  return true;
}

bool is_self_or_ancestor(int pid) {
  int p = static_cast<int>(::getpid());
  // The limit ends the walk even if the parent ids, read one after another, should change underway
  // and form a loop.
  for (int steps = 0; p > 0 && steps < 4096; ++steps) {
    if (p == pid) return true;
    if (p == 1) break;
    p = parent_of(p);
  }
  return false;
}

int end_process(int pid) {
  // kill reads 0 and negative ids as process groups, so they never get that far. Process 1, this
  // process and its ancestors are refused as well.
  if (pid <= 1 || is_self_or_ancestor(pid)) return -1;
  return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0 ? 0 : -1;
}

bool process_runs_program(int pid, const std::string& path) {
  if (pid <= 1 || !process_running(pid)) return false;
  const std::string want = resolved(path);
  // An unresolvable path gives "", which would otherwise equal the "" of an exe link that cannot
  // be read.
  if (want.empty()) return false;
  if (resolved("/proc/" + std::to_string(pid) + "/exe") == want) return true;
  // A script: the interpreter runs it as its first or second word.
  const std::vector<std::string> words = command_words(pid);
  // For a script the exe link names the interpreter, so the words decide: with "/bin/sh /opt/run"
  // the second one resolves to the script. A word without a slash is compared with the bare file
  // name.
  for (size_t i = 0; i < words.size() && i < 2; ++i) {
    if (words[i].find('/') != std::string::npos ? resolved(words[i]) == want : words[i] == base_name(want))
      return true;
  }
  return false;
}

// Two pipes order the start. The child waits at gate until the parent has written the
// announcement, which needs the child's pid, and report then tells the parent whether exec worked.
// pid is set only on success and is 0 otherwise.
int start_detached_logged(const std::vector<std::string>& argv, const std::string& log_path,
                          const std::function<std::string(int)>& announce, int& pid) {
  pid = 0;
  const std::string path = argv.empty() ? std::string() : find_program(argv[0]);
  if (path.empty()) return rc_os::FILE_NOT_FOUND;
  const std::string cwd = child_working_directory ? child_working_directory() : std::string();
  // The argument vectors are built before the fork, because another thread may hold the
  // allocator's lock at that moment and the child could then never allocate.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<char*> sh_args{const_cast<char*>("/bin/sh"), const_cast<char*>(path.c_str())};
  for (size_t i = 1; i < argv.size(); ++i) sh_args.push_back(const_cast<char*>(argv[i].c_str()));
  sh_args.push_back(nullptr);

  // A symbolic link at the log path is refused. The mode given here applies only to a newly
  // created file, so fchmod sets it for an existing one too.
  const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (log < 0) return os2_error(errno);
  ::fchmod(log, 0600);
  const int null_fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  int gate[2] = {-1, -1}, report[2] = {-1, -1};
  if (null_fd < 0 || ::pipe2(gate, O_CLOEXEC) != 0 || ::pipe2(report, O_CLOEXEC) != 0) {
    // Closing descriptors can change errno, so the cause is saved first.
    const int e = errno;
    for (int f : {log, null_fd, gate[0], gate[1], report[0], report[1]})
      if (f >= 0) ::close(f);
    return os2_error(e);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    // Only what is safe between fork and exec: wait until the announcement
    // is in the log, then become the program.
    ::close(gate[1]);
    ::close(report[0]);
    char c;
    // The read ends when the parent closes its end of gate. The child had to close its own copy
    // first, or it would wait for itself.
    while (::read(gate[0], &c, 1) < 0 && errno == EINTR) {
    }
    ::setsid();
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM, SIGCHLD, SIGWINCH})
      ::sigaction(s, &dfl, nullptr);
    ::dup2(null_fd, 0);
    ::dup2(null_fd, 1);
    ::dup2(log, 2);
    // If the directory cannot be entered, the program still starts, in the inherited one.
    if (!cwd.empty() && ::chdir(cwd.c_str()) != 0) {
    }
    ::execv(path.c_str(), args.data());
    if (errno == ENOEXEC) ::execv("/bin/sh", sh_args.data());
    // Reached only when exec failed. A successful exec closes report by its close-on-exec flag and
    // the parent reads end of file; here it receives the errno instead.
    const int e = errno;
    if (::write(report[1], &e, sizeof e) < 0) {
    }
    ::_exit(127);
  }
  const int fork_error = errno;
  ::close(gate[0]);
  ::close(report[1]);
  if (child < 0) {
    for (int f : {log, null_fd, gate[1], report[0]}) ::close(f);
    return os2_error(fork_error);
  }
  // Parent and child share the log's file offset after the fork, so the child's error output
  // continues behind this text instead of overwriting it.
  write_all(log, announce(static_cast<int>(child)));
  ::close(gate[1]);
  int exec_error = 0;
  ssize_t n;
  // Blocks until exec has succeeded, giving 0 bytes, or failed, giving the errno.
  while ((n = ::read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  ::close(null_fd);
  if (n > 0) {
    // The announcement names a process that never became the program, so it is removed from the
    // log, and the child is collected at once.
    if (::ftruncate(log, 0) != 0) {
    }
    ::close(log);
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return os2_error(exec_error);
  }
  ::close(log);
  // Nobody waits for it; a thread collects its status so that it leaves no zombie.
  std::thread([child] {
    int status;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  pid = static_cast<int>(child);
  return 0;
}

void set_switch_list_fixture(std::optional<std::vector<SwitchEntry>> entries,
                             std::function<bool(const SwitchEntry&)> on_switch) {
  std::lock_guard<std::mutex> hold(fixture_lock);
  // An empty optional returns to the real sources, while an empty vector is a valid fixture with
  // no entries.
  fixture = std::move(entries);
  fixture_switch = std::move(on_switch);
}

std::string kernel_name_release() {
  struct utsname u;
  if (::uname(&u) != 0) return "unknown";
  return std::string(u.sysname) + " " + u.release;
}

std::string distribution_name() {
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    // Searching backwards from position 0 can match only at the start, so this tests for the
    // prefix, whose 12 characters are cut off next.
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string v = line.substr(12);
    // Strips one matching pair of quotes. The length check keeps a lone quote from counting as
    // both ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return v;
  }
  return {};
}

}  // namespace platform
