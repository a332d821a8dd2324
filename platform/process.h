#pragma once
// Child programs. Every outside program is started here: by an argument
// vector found along PATH (never through a shell), or, for command lines the
// user typed or keeps in a file, through /bin/sh -c. A program that cannot be
// found answers -1 with the run error FILE_NOT_FOUND, which the launchers
// report as a missing program.
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Where a child runs and where its standard streams go.
struct ChildOptions {
  std::string cwd;                  // working directory; empty: child_working_directory()
  bool hand_over_terminal = false;  // lend the terminal to the child (see lend_terminal)
  bool null_input = false;          // standard input from /dev/null
  std::string output_append;        // non-empty: standard output appended to this file
  bool null_errors = false;         // standard error to /dev/null
};

// The working directory children get when the caller names none; the drive
// layer points it at its logical current directory. The default answers ""
// (the directory of the process).
extern std::string (*child_working_directory)();

// The file a program name stands for, or "" when there is none. A name with
// a "/" (or a drive path "X:\...") is taken as a path, relative to cwd;
// otherwise each PATH directory (":" or ";" separated) is tried with the name
// as given, without a trailing .EXE/.CMD/.COM (any case) and in lower case.
std::string find_program(const std::string& name, const std::string& cwd = {});

// Runs argv (argv[0] found with find_program) and waits for it. Answers the
// exit status (128 + signal when killed), or -1 when it could not start; then
// last_run_error() tells why.
int run_program(const std::vector<std::string>& argv, const ChildOptions& options = {});
// An argument vector from a text: its words between blanks and tabs (no
// quoting, no shell).
std::vector<std::string> split_words(const std::string& text);
// Runs a command line through /bin/sh -c and waits. A shell status of 127
// (command not found) answers -1 with FILE_NOT_FOUND.
int run_shell(const std::string& line, const ChildOptions& options = {});
// Runs argv with standard input from /dev/null and both output streams
// collected into output; waits. Answers as run_program.
int run_capture(const std::vector<std::string>& argv, std::string& output, const std::string& cwd = {});
// Starts argv in a session of its own, streams on /dev/null, and does not
// wait: 0 when it started, else -1 with last_run_error().
int start_detached(const std::vector<std::string>& argv, const std::string& cwd = {});
// Runs argv with its standard input fed from data; waits. Answers as
// run_program (a child that stops reading early is not an error here).
int run_with_input(const std::vector<std::string>& argv, const std::string& data, const ChildOptions& options = {});

// Whether a process of that id still runs (one that is not our child
// included); false for an id of 0 or less.
bool process_running(int pid);
// Whether the program runs inside tmux (TMUX is set).
bool inside_tmux();

// Result code (rc_os) of the last start on this thread: 0 after a start,
// FILE_NOT_FOUND for a missing program, ACCESS_DENIED, PATH_NOT_FOUND (the
// working directory) and so on.
int last_run_error();

// Writes all of data to a descriptor; false on an error.
bool write_all(int fd, const std::string& data);

// Terminal hand-over. lend_terminal suspends the screen (curses suspended,
// mouse reporting off) and keeps Ctrl-C and Ctrl-\ for the child; the
// terminal stays lent after the child ends, so that a pause can be read under
// its output, until take_back_terminal resumes the screen and repaints it.
// Both are idempotent.
void lend_terminal();
void take_back_terminal();
bool terminal_lent();
// Writes prompt on the terminal (lent or not) and calls read_key with the
// terminal reading single keys without echo.
void lent_terminal_prompt(const std::string& prompt, const std::function<void()>& read_key);

}  // namespace platform
