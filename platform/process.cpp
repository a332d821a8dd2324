/*
 * Starts child programs and, except for detached ones, waits for them and answers their exit
 * status. A launcher resolves the program name, lets prepare check the directory and open the
 * streams, hands the result to spawn and collects the status with wait_status. Failures on that
 * path leave a code in the per-thread run_error and answer -1. Lending the terminal is a separate
 * state that outlives the child, shared by the whole process through one flag and the saved signal
 * dispositions.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/paths.h"
#include "platform/result_codes.h"
#include "platform/terminal.h"

extern char** environ;

namespace platform {
namespace {

// One value per thread, so launches on different threads do not overwrite each other's reason.
thread_local int run_error = 0;

std::string no_directory() { return {}; }

}  // namespace

// Runs of blanks separate words and never produce empty ones: "  a   b " gives "a" and "b", and a
// blank text gives an empty vector.
std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> out;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string::npos) {
    size_t end = text.find_first_of(" \t", pos);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return out;
}

namespace {

// Records the reason and supplies the -1, so a launcher can fail in one return statement.
int fail(int code) {
  run_error = code;
  return -1;
}

bool is_drive_path(const std::string& s) {
  return s.size() >= 2 && s[1] == ':' && std::isalpha(static_cast<unsigned char>(s[0]));
}

bool is_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_executable_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The name forms tried in each PATH directory.
std::vector<std::string> name_forms(const std::string& name) {
  // The name as given comes first and duplicates are dropped: "Edit.EXE" gives "Edit.EXE", "Edit",
  // "edit", while "ls" gives only "ls".
  std::vector<std::string> forms{name};
  std::string base = name;
  if (name.size() > 4 && name[name.size() - 4] == '.') {
    std::string suffix = lower(name.substr(name.size() - 4));
    if (suffix == ".exe" || suffix == ".cmd" || suffix == ".com") base = name.substr(0, name.size() - 4);
  }
  for (const std::string& f : {base, lower(base)})
    if (std::find(forms.begin(), forms.end(), f) == forms.end()) forms.push_back(f);
  return forms;
}

// An empty answer means that the child simply inherits the directory of this process.
std::string effective_cwd(const std::string& cwd) {
  if (!cwd.empty()) return is_drive_path(cwd) ? host_path(cwd) : cwd;
  return child_working_directory ? child_working_directory() : std::string();
}

std::string joined(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// How one child is started: its working directory, its three streams (-1
// keeps the parent's) and whether it gets a session of its own.
struct Launch {
  std::string cwd;
  int fd[3] = {-1, -1, -1};
  bool new_session = false;
};

// Starts path with argv; answers the pid, or -1 with run_error set.
pid_t spawn(const std::string& path, const std::vector<std::string>& argv, const Launch& how) {
  // The pointers borrow the strings in argv, which must stay unchanged until posix_spawn has
  // returned. The closing null pointer ends the vector.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!how.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, how.cwd.c_str());
  // The duplicates made here stay open in the program, while the source descriptors, opened
  // close-on-exec, vanish when it starts.
  for (int i = 0; i < 3; ++i)
    if (how.fd[i] >= 0) posix_spawn_file_actions_adddup2(&actions, how.fd[i], i);

  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  // An ignored signal stays ignored across exec. Without this reset a child started while the
  // terminal is lent would inherit the ignored SIGINT and SIGQUIT and not react to Ctrl-C.
  for (int s : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGHUP, SIGTERM, SIGCHLD, SIGALRM, SIGWINCH,
                SIGUSR1, SIGUSR2})
    sigaddset(&defaults, s);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (how.new_session) flags |= POSIX_SPAWN_SETSID;
  posix_spawnattr_setflags(&attr, flags);

  pid_t pid = -1;
  // posix_spawn returns the error number itself, so err is tested here and not errno.
  int err = posix_spawn(&pid, path.c_str(), &actions, &attr, args.data(), environ);
  if (err == ENOEXEC) {
    // A script without "#!": the shell reads it, as a command search would.
    std::vector<char*> sh_args{const_cast<char*>("/bin/sh"), const_cast<char*>(path.c_str())};
    // The script's path takes the place of argv[0]: {"job", "x"} becomes /bin/sh, the path of job,
    // x.
    for (size_t i = 1; i < argv.size(); ++i) sh_args.push_back(const_cast<char*>(argv[i].c_str()));
    sh_args.push_back(nullptr);
    err = posix_spawn(&pid, "/bin/sh", &actions, &attr, sh_args.data(), environ);
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    run_error = os2_error(err);
    return -1;
  }
  run_error = 0;
  return pid;
}

// A wait interrupted by a signal is taken up again. A child killed by SIGKILL, signal 9, answers
// 137, so callers see one number for both kinds of ending.
int wait_status(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return fail(rc_os::GEN_FAILURE);
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return status;
}

// Descriptors opened for one child, closed when it has started.
struct ChildFds {
  std::vector<int> fds;
  ~ChildFds() {
    for (int f : fds) ::close(f);
  }
  int open(const char* path, int flags) {
    // Close-on-exec keeps these descriptors from leaking into children that other threads start
    // meanwhile.
    int f = ::open(path, flags | O_CLOEXEC, 0666);
    if (f >= 0) fds.push_back(f);
    return f;
  }
};

// Fills how from options; false (run_error set) when a file cannot be opened
// or the working directory does not exist.
bool prepare(const ChildOptions& options, Launch& how, ChildFds& fds) {
  // The directory is checked before the start because a failing change of directory inside
  // posix_spawn would come back as ENOENT and look like a missing program.
  how.cwd = effective_cwd(options.cwd);
  if (!how.cwd.empty()) {
    struct stat st;
    if (::stat(how.cwd.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
      run_error = rc_os::PATH_NOT_FOUND;
      return false;
    }
  }
  if (options.null_input) how.fd[0] = fds.open("/dev/null", O_RDONLY);
  if (!options.output_append.empty()) {
    std::string out = is_drive_path(options.output_append) ? host_path(options.output_append) : options.output_append;
    how.fd[1] = fds.open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND);
  }
  if (options.null_errors) how.fd[2] = fds.open("/dev/null", O_WRONLY);
  if ((options.null_input && how.fd[0] < 0) || (!options.output_append.empty() && how.fd[1] < 0) ||
      (options.null_errors && how.fd[2] < 0)) {
    run_error = os2_error(errno);
    return false;
  }
  return true;
}

// The signal dispositions of the parent while a child owns the terminal.
struct sigaction saved_int, saved_quit;
// Tells whether saved_int and saved_quit hold the dispositions to restore. The exchange in
// lend_terminal and take_back_terminal lets just one caller make each transition.
std::atomic<bool> lent{false};

// The file argv[0] stands for; "" (run error FILE_NOT_FOUND) when none.
std::string program_path(const std::vector<std::string>& argv, const std::string& cwd) {
  std::string path = argv.empty() ? std::string() : find_program(argv[0], cwd);
  if (path.empty()) run_error = rc_os::FILE_NOT_FOUND;
  return path;
}

// The terminal is lent only after prepare succeeded, so a bad directory or output file leaves the
// screen alone. It is not taken back here, neither after the child ends nor when the start fails;
// that is left to the caller.
int run_resolved(const std::string& path, const std::vector<std::string>& argv, const ChildOptions& options) {
  Launch how;
  ChildFds fds;
  if (!prepare(options, how, fds)) return -1;
  if (options.hand_over_terminal) lend_terminal();
  pid_t pid = spawn(path, argv, how);
  if (pid < 0) return -1;
  return wait_status(pid);
}

}  // namespace

std::string (*child_working_directory)() = no_directory;

int last_run_error() { return run_error; }

std::string find_program(const std::string& name, const std::string& cwd_in) {
  if (name.empty()) return {};
  std::string cwd = effective_cwd(cwd_in);
  // A path names its file; whether it may run is for the start to tell.
  if (is_drive_path(name)) return is_file(host_path(name)) ? host_path(name) : std::string();
  if (name.find('/') != std::string::npos) {
    std::string path = name[0] == '/' ? name : joined(cwd, name);
    return is_file(path) ? path : std::string();
  }
  const char* env = std::getenv("PATH");
  std::string list = env ? env : "/usr/local/bin:/usr/bin:/bin";
  std::vector<std::string> forms = name_forms(name);
  size_t pos = 0;
  // The comparison includes the end of the list so that an empty last entry counts: "/bin:" is
  // searched as "/bin" and then as the working directory. An empty PATH likewise gives one entry.
  while (pos <= list.size()) {
    size_t end = list.find_first_of(":;", pos);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(pos, end - pos);
    if (dir.empty()) dir = ".";
    if (dir[0] != '/') dir = joined(cwd, dir);
    // All forms are tried in one directory before the next, so the order of PATH outranks the form
    // of the name.
    for (const std::string& f : forms) {
      std::string path = joined(dir, f);
      if (is_executable_file(path)) return path;
    }
    pos = end + 1;
  }
  return {};
}

int run_program(const std::vector<std::string>& argv, const ChildOptions& options) {
  std::string path = program_path(argv, options.cwd);
  if (path.empty()) return -1;
  return run_resolved(path, argv, options);
}

int run_shell(const std::string& line, const ChildOptions& options) {
  // A start that failed comes back as -1 with its reason already recorded and passes through
  // unchanged.
  int status = run_resolved("/bin/sh", {"sh", "-c", line}, options);
  if (status == 127) return fail(rc_os::FILE_NOT_FOUND);
  return status;
}

int run_capture(const std::vector<std::string>& argv, std::string& output, const std::string& cwd) {
  output.clear();
  std::string path = program_path(argv, cwd);
  if (path.empty()) return -1;
  ChildOptions options;
  options.cwd = cwd;
  options.null_input = true;
  Launch how;
  ChildFds fds;
  if (!prepare(options, how, fds)) return -1;
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return fail(os2_error(errno));
  // Both streams share one pipe, so output and error text arrive in the order in which the child
  // wrote them.
  how.fd[1] = how.fd[2] = p[1];
  // The parent's write end is closed right after the start, whether or not it worked. While it
  // stayed open, the read loop would never see the end of the data.
  pid_t pid = spawn(path, argv, how);
  ::close(p[1]);
  if (pid < 0) {
    ::close(p[0]);
    return -1;
  }
  char buf[4096];
  // The pipe is drained before the wait: a child with more output than the pipe holds would block
  // in write and never exit.
  for (;;) {
    ssize_t n = ::read(p[0], buf, sizeof buf);
    if (n > 0) {
      output.append(buf, static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(p[0]);
  return wait_status(pid);
}

int run_with_input(const std::vector<std::string>& argv, const std::string& data, const ChildOptions& options) {
  std::string path = program_path(argv, options.cwd);
  if (path.empty()) return -1;
  Launch how;
  ChildFds fds;
  if (!prepare(options, how, fds)) return -1;
  int p[2];
  if (::pipe2(p, O_CLOEXEC) != 0) return fail(os2_error(errno));
  // The pipe replaces whatever prepare chose for standard input, so null_input has no effect here.
  how.fd[0] = p[0];
  // The parent gives up the read end after the start. Once the child's side is gone too, writing
  // then fails with EPIPE instead of blocking on a full pipe.
  pid_t pid = spawn(path, argv, how);
  ::close(p[0]);
  if (pid < 0) {
    ::close(p[1]);
    return -1;
  }
  // A reader that ends early must not take this process down with SIGPIPE:
  // block it on this thread and drop one that arrived.
  sigset_t pipe_set, old_set;
  sigemptyset(&pipe_set);
  sigaddset(&pipe_set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_set, &old_set);
  // The result is ignored because a child may stop reading early. Closing the write end afterwards
  // is what shows the child the end of its input.
  write_all(p[1], data);
  ::close(p[1]);
  // The zero timeout collects a pending SIGPIPE without waiting. This must come before the old
  // mask returns, or the signal would be delivered at that moment.
  timespec zero{0, 0};
  while (sigtimedwait(&pipe_set, nullptr, &zero) == SIGPIPE) {
  }
  pthread_sigmask(SIG_SETMASK, &old_set, nullptr);
  return wait_status(pid);
}

int start_detached(const std::vector<std::string>& argv, const std::string& cwd) {
  std::string path = program_path(argv, cwd);
  if (path.empty()) return -1;
  ChildOptions options;
  options.cwd = cwd;
  options.null_input = true;
  options.output_append = "/dev/null";
  options.null_errors = true;
  Launch how;
  ChildFds fds;
  if (!prepare(options, how, fds)) return -1;
  // In a session of its own the child has no controlling terminal, so Ctrl-C or a hangup there
  // does not reach it.
  how.new_session = true;
  pid_t pid = spawn(path, argv, how);
  if (pid < 0) return -1;
  // Nobody waits for it; a thread collects its status so that it leaves no zombie.
  std::thread([pid] {
    int status;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return 0;
}

bool process_running(int pid) {
  if (pid <= 0) return false;
  // Signal 0 only checks that the process exists. EPERM means that it does but belongs to someone
  // else.
  if (::kill(pid, 0) != 0 && errno != EPERM) return false;
  // An ended child of another process that is not yet collected counts as ended.
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  // Without a readable stat line the answer of kill stands.
  if (!f) return true;
  char line[512];
  const bool got = std::fgets(line, sizeof line, f) != nullptr;
  std::fclose(f);
  if (!got) return true;
  // The command name stands in parentheses and may contain some itself, so the last one counts: in
  // "12 (a) b) Z 1" the state is Z.
  const char* close = std::strrchr(line, ')');
  return !(close && close[1] == ' ' && close[2] == 'Z');
}

bool inside_tmux() {
  const char* t = std::getenv("TMUX");
  return t && *t;
}

void lend_terminal() {
  // Only the first call saves the dispositions. A second one would save SIG_IGN over them, and
  // taking the terminal back could then not restore them.
  if (lent.exchange(true)) return;
  terminal_suspend();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  // Ctrl-C on the terminal signals this process as well as the child; ignoring it here lets only
  // the child be stopped.
  sigaction(SIGINT, &ignore, &saved_int);
  sigaction(SIGQUIT, &ignore, &saved_quit);
}

void take_back_terminal() {
  if (!lent.exchange(false)) return;
  sigaction(SIGINT, &saved_int, nullptr);
  sigaction(SIGQUIT, &saved_quit, nullptr);
  terminal_resume();
}

bool terminal_lent() { return lent.load(); }

// A write may accept only part of the data, so the loop continues from the bytes already taken. An
// interrupted write is repeated, and empty data succeeds without a call.
bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      return false;
    }
  }
  return true;
}

void lent_terminal_prompt(const std::string& prompt, const std::function<void()>& read_key) {
  write_all(STDOUT_FILENO, prompt);
  // A lent terminal is back in line mode; one key must do.
  int fd = terminal_input_fd();
  termios saved{};
  // When the terminal is not lent, or the input is no terminal, its mode is left alone and
  // read_key just runs.
  bool keys = lent.load() && fd >= 0 && ::isatty(fd) && ::tcgetattr(fd, &saved) == 0;
  if (keys) {
    termios raw = saved;
    // Without ICANON a key arrives before Enter is pressed, and without ISIG Ctrl-C arrives as an
    // ordinary byte. VMIN 1 with VTIME 0 makes a read wait until one byte is there.
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(fd, TCSANOW, &raw);
  }
  read_key();
  if (keys) ::tcsetattr(fd, TCSANOW, &saved);
}

}  // namespace platform
