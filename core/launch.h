#pragma once
// Program launching and child runs: every outside program that runs while
// FOLDRIX owns the screen is bracketed by check_proc and check_error, with
// the keyboard held (kbd_sem) while the child runs.
#include <functional>
#include <string>
#include <vector>

// Pause codes of check_error and execute; any other value but 0 waits for a
// key under "\nPress any key to continue".
inline constexpr int PAUSE_NONE = 0;
inline constexpr int PAUSE_HALF_SECOND = 200;
inline constexpr int PAUSE_ONE_SECOND = 201;
inline constexpr int PAUSE_TWO_SECONDS = 202;
inline constexpr int PAUSE_THREE_SECONDS = 203;
inline constexpr int PAUSE_KEY = 1;

// Prepares the screen for a child: optional screen save, default colours,
// clock save and clock stop; mode becomes external_mode.
void check_proc(int save_screen_flag, int default_colors_flag, int clock_flag, const std::string& program_name,
                int stop_clock_flag);
// After a child: the missing-program report (result -1 with the run error
// FILE_NOT_FOUND; no pause then) or the pause, the terminal taken back, and
// clock, colours, saved screen and rows restored as flagged. Answers the
// missing-program popup's answer, else 0.
int check_error(int result, const std::string& label, const std::string& program_name, int restore_flag,
                int pause_code, int colors_flag, int clock_flag, int rows_flag, int report_flag);
// The pause of a pause code.
void child_pause(int pause_code);

// Holds the keyboard (kbd_sem) for a child; DosSemClear(kbd_sem) lets go.
void hold_keyboard();

// Runs a command line the user typed or keeps in a file through the shell,
// without screen handling. Answers its status (-1 when it could not start).
int special_system(const std::string& line);
// Runs a command line with full child handling: direct 1 starts the program
// the whole line names (found along PATH, no arguments); direct 0 runs the
// line through the shell. The result also goes to rc.
int execute(const std::string& line, int pause_code, int default_colors_flag, int direct_flag);
// Runs argv (found along PATH, never through the shell) on the screen as
// the caller prepared it: the terminal lent and the keyboard and mouse held
// while it runs, then taken back; nothing else is saved or restored. A
// missing program is reported as label's program report_name, and answer
// gets the report's answer (else 0). Answers the exit status, -1 when it
// could not start.
int run_on_screen(const std::vector<std::string>& argv, const std::string& label, const std::string& report_name,
                  int& answer);
// START: runs argv (argv[0] found along PATH) as a program of a session of
// its own. Inside tmux it opens in a new tmux window (tmux new-window by
// argument vector) and the call returns at once; outside tmux the terminal
// is handed over and the program waited for. on_end runs once the program
// has ended (inside tmux on a thread of its own), or at once when it could
// not be started. A missing program is reported as label's program
// report_name. Answers 0 (outside tmux the exit status), or -1 when the
// program did not start.
int start_session(const std::vector<std::string>& argv, const std::string& label, const std::string& report_name,
                  const std::function<void()>& on_end = {});
// START of a command line the user keeps: the line given to /bin/sh -c.
int start_session_line(const std::string& line);
// Runs the program a line names, the line split at blanks into an
// argument vector (never through the shell), with full child handling.
// The result also goes to rc.
int execute_program(const std::string& line, int pause_code, int default_colors_flag);
// Runs the editor text directly followed by the file text, with full child
// handling. The text is split at blanks into an argument vector; the file
// ends the last piece and is never split.
int edit_system(const std::string& file, const std::string& editor);
// Copies one file to print_device through the printer map. Answers 0 or the
// printer map's code (callers do not look at it).
int print(const std::string& file);
// Shows one file in the internal viewer; a missing file is reported.
int view(const std::string& file);
// view(help_file_name), the name found without regard to case.
int help();
// The EXECUTE file function on one list item: 0 when a program was started,
// 1 when refused. buffer is not read.
int execute_proc(int item, std::string& buffer, int window_type);
// 0 when the entry may be used, -1 when it is deleted, secure-deleted or
// removed from a tagged list, -2 when it was renamed.
int check_deleted_renamed_proc(int command, int item);

// The argument vector of an editor run: the editor text split at blanks,
// the file ending the last piece; when the editor is not found, the editor
// of the environment (fallback_editor) followed by the file.
std::vector<std::string> editor_command(const std::string& editor, const std::string& file);
// $VISUAL, else $EDITOR, else "vi", split at blanks.
std::vector<std::string> fallback_editor();
// A product file (help file, documentation) found without regard to the
// case of its name: the name as given when it exists, else the first entry of
// its directory that differs only in case, else the name as given.
std::string find_product_file(const std::string& name);
// A program's Linux path for a name in the program's drive form.
std::string host_file(const std::string& name);

// What the launchers reach of the file lists, set by the frame at start-up
// (until then an item has no name and nothing is shown): the full name of
// list item n (setup_filename) and the internal viewer (foldrix_viewer).
extern int (*setup_filename_hook)(int n, std::string& buffer, int with_path);
extern int (*foldrix_viewer_hook)(const std::string& name);
