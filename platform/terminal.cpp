// The terminal back end: ncursesw shows the video buffer, the keyboard layer
// reads the raw bytes itself. Headless, nothing of the terminal is touched.
#include "platform/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/text_width.h"
#include "platform/video.h"
#include "platform/video_internal.h"

// Last, and only here: its macros collide with ordinary names.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace platform {
namespace {

constexpr int COLS_ = SCREEN_COLUMNS;
// xterm modes: 1002 reports button presses, releases and motion with a button held, 1006 selects
// the SGR form of those reports.
constexpr const char* MOUSE_ON = "\033[?1002h\033[?1006h";
constexpr const char* MOUSE_OFF = "\033[?1006l\033[?1002l";

// terminal_open acts only on none. After failed, terminal_close has to bring the state back to
// none before another attempt can be made.
enum class Backend { none, headless, terminal, failed };

// Shared by the calling threads and the renderer thread. The atomics are the fields the renderer
// loop and the waiting functions use without holding m.
struct Term {
  std::mutex m;  // every curses call and every write to the terminal
  Backend backend = Backend::none;
  bool suspended = false;
  SCREEN* scr = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  int in_fd = -1;
  int out_fd = -1;
  bool own_tty = false;
  bool mouse_on = false;
  bool colors16 = false;
  bool colors8 = false;
  std::string shape_cap;     // terminfo Ss, or empty
  bool shape_xterm = false;  // no Ss, but an xterm-like terminal
  // -1 means no style was sent, and closing then has none to undo.
  int shown_shape = -1;      // cursor style last sent
  int shown_visibility = -1;
  // The cells of the last frame; render compares the next snapshot with them and passes only the
  // differences to curses.
  std::vector<VioCell> shown;
  int shown_rows = 0;
  int shown_intensity = -1;
  std::atomic<bool> repaint{true};
  std::thread renderer;
  std::atomic<bool> stop{false};
  bool atexit_done = false;
  // Cells sent to the terminal, and the screen generation last shown.
  std::atomic<uint64_t> cells_pushed{0};
  std::atomic<uint64_t> shown_generation{0};
};

Term& term() {
  // Never deleted, so the state and its mutex still exist when close_at_exit runs during program
  // exit.
  static Term* t = new Term();
  return *t;
}

// For the signal handlers: what puts the terminal back, ready before any
// signal can come.
struct termios saved_tio;
volatile sig_atomic_t saved_tio_valid = 0;
// While this is -1 the crash handler leaves the terminal alone.
volatile sig_atomic_t restore_fd = -1;
char restore_seq[256];
volatile sig_atomic_t restore_len = 0;
volatile sig_atomic_t resized = 0;

// Uses plain write because the signal handler calls it and stdio is not allowed there. A short
// write is continued; a failed one drops the rest.
void write_all(int fd, const char* s, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<size_t>(w);
  }
}

void restore_from_signal() {
  int fd = restore_fd;
  if (fd < 0) return;
  if (restore_len > 0) write_all(fd, restore_seq, static_cast<size_t>(restore_len));
  if (saved_tio_valid) ::tcsetattr(fd, TCSANOW, &saved_tio);
}

void crash_handler(int sig) {
  restore_from_signal();
  // The terminal is restored once; the signal is then raised again with its default action, so the
  // parent sees the true cause of death.
  restore_fd = -1;
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

// Only sets a flag, since curses must not be called from a handler; the renderer does the
// resizing.
void winch_handler(int) { resized = 1; }

const int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGHUP, SIGQUIT, SIGINT};

void install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = crash_handler;
  sigemptyset(&sa.sa_mask);
  // SA_RESETHAND brings the default action back on entry, so a second crash while restoring ends
  // the process. SA_NODEFER keeps the signal unblocked, so the raise in the handler acts at once.
  sa.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int s : crash_signals) ::sigaction(s, &sa, nullptr);
  struct sigaction wa {};
  wa.sa_handler = winch_handler;
  sigemptyset(&wa.sa_mask);
  wa.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &wa, nullptr);
}

void remove_signal_handlers() {
  for (int s : crash_signals) ::signal(s, SIG_DFL);
  ::signal(SIGWINCH, SIG_DFL);
}

std::string cap(const char* name) {
  char* s = tigetstr(name);
  // tigetstr answers null for a missing capability and -1 for a name that is not a string
  // capability; both become "".
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

// PC colour numbers (blue is 1, red is 4) to curses ones.
short curses_color(int pc) {
  static const short base[8] = {COLOR_BLACK, COLOR_BLUE, COLOR_GREEN, COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  // Bit 3 is brightness and selects the upper eight colours: 12 is 4 plus 8, so COLOR_RED (1)
  // becomes 9.
  return static_cast<short>(base[pc & 7] + ((pc & 8) ? 8 : 0));
}

void setup_colors(Term& t) {
  if (!has_colors() || start_color() == ERR) return;
  // Pair 0 is reserved by curses, so numbering starts at 1. The highest pair is 1 + 15 + 16 * 15 =
  // 256, which needs more than 256 pairs.
  if (COLORS >= 16 && COLOR_PAIRS > 256) {
    t.colors16 = true;
    for (int f = 0; f < 16; ++f)
      for (int b = 0; b < 16; ++b) init_pair(static_cast<short>(1 + f + 16 * b), curses_color(f), curses_color(b));
  } else if (COLORS >= 8 && COLOR_PAIRS > 64) {
    t.colors8 = true;
    for (int f = 0; f < 8; ++f)
      for (int b = 0; b < 8; ++b) init_pair(static_cast<short>(1 + f + 8 * b), curses_color(f), curses_color(b));
  }
}

// The low four bits are the foreground, the high four the background. With intensity off, the top
// bit means blinking: 0x9F gives A_BLINK, background 1 and foreground 15, so pair 32 with 16
// colours.
void cell_style(const Term& t, uint8_t a, int intensity, attr_t& at, short& pair) {
  int fg = a & 15;
  int bg = a >> 4;
  at = A_NORMAL;
  if (!intensity) {
    if (bg & 8) at |= A_BLINK;
    bg &= 7;
  }
  if (t.colors16) {
    pair = static_cast<short>(1 + fg + 16 * bg);
  } else if (t.colors8) {
    // With eight colours a bright foreground becomes bold and a bright background loses its
    // brightness.
    pair = static_cast<short>(1 + (fg & 7) + 8 * (bg & 7));
    if (fg & 8) at |= A_BOLD;
  } else {
    pair = 0;
    // Without colours, any background other than black is shown as reverse video.
    if ((bg & 7) != 0) at |= A_REVERSE;
    if (fg & 8) at |= A_BOLD;
  }
}

void send(Term& t, const std::string& s) {
  if (s.empty() || t.out_fd < 0) return;
  // Text still buffered in the stream goes first, or the sequence written directly would overtake
  // it.
  std::fflush(t.out);
  write_all(t.out_fd, s.data(), s.size());
}

// Cursor style numbers of the terminal: 1 blinking block, 3 blinking underline.
int cursor_style(const VioCursorInfo& c, int rows) {
  int h = detail::cell_height(rows);
  int lines = c.end - c.start + 1;
  // A cursor taller than a third of the cell is a block: with a height of 16, six lines (18 > 16)
  // make a block and five (15) an underline.
  return lines * 3 > h ? 1 : 3;
}

std::string style_sequence(const Term& t, int style) {
  // The terminal's own capability comes first, then the xterm form. An empty answer means the
  // style cannot be set, and nothing is sent.
  if (!t.shape_cap.empty()) {
    const char* s = tiparm(t.shape_cap.c_str(), style);
    return s ? s : "";
  }
  if (t.shape_xterm) return "\033[" + std::to_string(style) + " q";
  return {};
}

void render(Term& t, const detail::Snapshot& s) {
  if (t.backend != Backend::terminal || t.suspended) return;
  const int trows = LINES;
  const int tcols = COLS;
  // The size test also protects the indexing of t.shown below, which is empty before the first
  // frame and after a close.
  bool full = t.repaint || s.rows != t.shown_rows || s.intensity != t.shown_intensity ||
              t.shown.size() != s.cells.size();
  if (full) {
    werase(stdscr);
    // Makes doupdate redraw the whole physical screen, even where curses believes it is right
    // already; another program may have written there.
    clearok(curscr, TRUE);
  }
  const int rows = std::min(s.rows, trows);
  const int cols = std::min(COLS_, tcols);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      size_t i = static_cast<size_t>(r) * COLS_ + c;
      const VioCell& cell = s.cells[i];
      // The second half of a wide character is covered when its first half is drawn.
      if (cell.ch == WIDE_TAIL) continue;
      bool wide = c + 1 < COLS_ && s.cells[i + 1].ch == WIDE_TAIL;
      // A wide character is compared with its tail cell too, so a change in either half redraws
      // it.
      if (!full && cell == t.shown[i] && (!wide || s.cells[i + 1] == t.shown[i + 1])) continue;
      // A cluster goes out as its letter and the accents on it.
      wchar_t w[CCHARW_MAX + 1] = {static_cast<wchar_t>(cell.ch), 0};
      if (is_cluster(cell.ch)) {
        std::u32string parts = cell_parts(cell.ch);
        size_t n = std::min<size_t>(parts.size(), CCHARW_MAX);
        for (size_t k = 0; k < n; ++k) w[k] = static_cast<wchar_t>(parts[k]);
        w[n] = 0;
      }
      // At the right edge there is no room for the second half, so a blank is shown.
      if (wide && c + 1 >= cols) w[0] = L' ';
      // Control codes, zero included, must not reach curses as text.
      if (w[0] < 0x20) w[0] = L' ';
      attr_t at;
      short pair;
      cell_style(t, cell.attr, s.intensity, at, pair);
      cchar_t cc;
      setcchar(&cc, w, at, pair, nullptr);
      mvwadd_wch(stdscr, r, c, &cc);
      t.cells_pushed.fetch_add(1, std::memory_order_relaxed);
    }
  }
  // The whole snapshot is kept, even cells beyond the terminal's edge. A larger window therefore
  // depends on the repaint flag from handle_resize to show them.
  t.shown = s.cells;
  t.shown_rows = s.rows;
  t.shown_intensity = s.intensity;
  t.repaint = false;

  // The cursor is hidden when the low 16 bits of its attribute are all ones, or when it lies
  // outside the visible part.
  bool visible = (s.cursor.attr & 0xFFFF) != 0xFFFF && s.cur_row < rows && s.cur_col < cols;
  if (visible) wmove(stdscr, s.cur_row, s.cur_col);
  wnoutrefresh(stdscr);
  if ((visible ? 1 : 0) != t.shown_visibility) {
    curs_set(visible ? 1 : 0);
    t.shown_visibility = visible ? 1 : 0;
  }
  doupdate();
  if (visible) {
    int style = cursor_style(s.cursor, s.rows);
    // The style bypasses curses, so it goes out after doupdate and only when it differs from the
    // last one sent.
    if (style != t.shown_shape) {
      std::string seq = style_sequence(t, style);
      if (!seq.empty()) {
        send(t, seq);
        t.shown_shape = style;
      }
    }
  }
}

void handle_resize(Term& t) {
  struct winsize ws {};
  if (::ioctl(t.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    resize_term(ws.ws_row, ws.ws_col);
  }
  // Set even when the size could not be read, as terminal_resume relies on it for a full redraw.
  t.repaint = true;
}

void renderer_body() {
  Term& t = term();
  uint64_t seen = 0;
  while (!t.stop.load()) {
    uint64_t now = detail::video_wait(seen, 50, t.stop);
    if (t.stop.load()) break;
    bool winch = resized != 0;
    if (now == seen && !winch && !t.repaint) continue;
    // Let a burst of drawing finish before showing it.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    // Taken after the pause, so that the burst is included, and before locking t.m.
    detail::Snapshot snap = detail::video_snapshot();
    std::lock_guard<std::mutex> lock(t.m);
    if (resized) {
      // Cleared before the size is read, so a further resize during the work is seen in the next
      // round.
      resized = 0;
      handle_resize(t);
    }
    render(t, snap);
    // The snapshot's generation, not the one that ended the wait: drawing done during the pause is
    // already on screen.
    seen = snap.generation;
    t.shown_generation.store(seen);
  }
}

// Built in advance because the handler may neither look up capabilities nor allocate memory. Needs
// newterm to have succeeded, since cap reads its terminal description.
void prepare_restore_sequence(Term& t) {
  std::string seq = MOUSE_OFF;
  if (!t.shape_cap.empty() || t.shape_xterm) {
    std::string se = cap("Se");
    seq += se.empty() ? std::string("\033[0 q") : se;
  }
  seq += cap("sgr0");
  seq += cap("cnorm");
  seq += cap("rmcup");
  size_t n = std::min(seq.size(), sizeof(restore_seq));
  std::memcpy(restore_seq, seq.data(), n);
  restore_len = static_cast<sig_atomic_t>(n);
}

// The program's text is UTF-8 whatever the locale says; only the character
// type is taken from the locale, so numbers keep their C form.
void use_utf8_locale() {
  std::setlocale(LC_CTYPE, "");
  const char* cs = nl_langinfo(CODESET);
  // A UTF-8 locale of the user's is kept; otherwise two common UTF-8 ones are tried.
  if (cs && std::strcmp(cs, "UTF-8") == 0) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

void close_at_exit() { terminal_close(); }

bool open_terminal(Term& t) {
  if (::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO)) {
    t.in_fd = STDIN_FILENO;
    t.out_fd = STDOUT_FILENO;
    t.in = stdin;
    t.out = stdout;
  } else {
    // With input or output redirected, the controlling terminal is opened instead, so the program
    // still works with its standard streams in use elsewhere.
    int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    t.in_fd = t.out_fd = fd;
    t.in = ::fdopen(fd, "r");
    // The duplicate gives each stream a descriptor of its own, so closing both does not close one
    // descriptor twice.
    t.out = ::fdopen(::dup(fd), "w");
    t.own_tty = true;
    if (!t.in || !t.out) return false;
  }
  // Has to come before newterm, as ncurses takes its character encoding from the locale.
  use_utf8_locale();
  // Saved before curses changes the modes; both closing and the crash handler return to these
  // settings.
  if (::tcgetattr(t.in_fd, &saved_tio) == 0) saved_tio_valid = 1;
  // Our handlers first, so that curses keeps its own away.
  install_signal_handlers();
  t.scr = newterm(nullptr, t.out, t.in);
  if (!t.scr) {
    remove_signal_handlers();
    return false;
  }
  // Ctrl+C and the like arrive as bytes instead of signals, Enter stays a carriage return, and
  // escape sequences are left undecoded for the keyboard layer.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  typeahead(-1);  // curses never looks at the input: the keyboard layer owns it
  setup_colors(t);
  t.shape_cap = cap("Ss");
  if (t.shape_cap.empty()) {
    const char* tn = std::getenv("TERM");
    t.shape_xterm = tn && (std::strncmp(tn, "xterm", 5) == 0 || std::strncmp(tn, "tmux", 4) == 0);
  }
  prepare_restore_sequence(t);
  // Comes last: it arms the crash handler, which needs the sequence and its length complete.
  restore_fd = t.out_fd;
  return true;
}

int terminal_rows_now(const Term& t) {
  struct winsize ws {};
  // The kernel is asked first because LINES changes only once the renderer has handled a resize.
  if (t.out_fd >= 0 && ::ioctl(t.out_fd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) return ws.ws_row;
  return LINES > 0 ? LINES : 25;
}

}  // namespace

uint64_t terminal_cells_pushed() { return term().cells_pushed.load(); }

bool terminal_wait_shown(int timeout_ms) {
  Term& t = term();
  if (t.backend != Backend::terminal) return true;
  // The target is fixed here, so drawing that goes on during the wait does not prolong it. The
  // generation comes from the renderer, which needs t.m to advance.
  const uint64_t wanted = detail::video_snapshot().generation;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (t.shown_generation.load() < wanted) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool headless() {
  const char* h = std::getenv("FOLDRIX_HEADLESS");
  return h && std::strcmp(h, "1") == 0;
}

bool stdout_is_terminal() { return ::isatty(STDOUT_FILENO) != 0; }

bool stderr_is_terminal() { return ::isatty(STDERR_FILENO) != 0; }

void terminal_open() {
  Term& t = term();
  {
    std::lock_guard<std::mutex> lock(t.m);
    // A repeated open does nothing, also after a failed one.
    if (t.backend != Backend::none) return;
    if (!t.atexit_done) {
      std::atexit(close_at_exit);
      t.atexit_done = true;
    }
    if (headless()) {
      t.backend = Backend::headless;
    } else if (!open_terminal(t)) {
      t.backend = Backend::failed;
      return;
    } else {
      t.backend = Backend::terminal;
    }
  }
  if (t.backend == Backend::headless) {
    const char* r = std::getenv("FOLDRIX_ROWS");
    int rows = r ? std::atoi(r) : 25;
    // Other values, or text that is no number, give 25 rows: "43" is taken, "40" is not.
    video_reset(rows == 43 || rows == 50 || rows == 60 ? rows : 25);
    return;
  }
  int rows = std::min(terminal_rows_now(t), 255);
  // Called with t.m released: the mutex is not recursive, and functions here such as
  // terminal_row_limit lock it themselves.
  video_reset(rows);
  {
    std::lock_guard<std::mutex> lock(t.m);
    send(t, MOUSE_ON);
    t.mouse_on = true;
    t.repaint = true;
  }
  t.stop.store(false);
  // Started last, when the video buffer has its size and stop is cleared.
  t.renderer = std::thread(renderer_body);
}

void terminal_close() {
  Term& t = term();
  Backend was;
  {
    std::lock_guard<std::mutex> lock(t.m);
    was = t.backend;
    if (was == Backend::none) return;
  }
  if (was == Backend::terminal) {
    // The renderer is stopped without holding t.m: it may need the lock to finish its frame, and
    // joining it under the lock would hang.
    t.stop.store(true);
    detail::video_wake();
    if (t.renderer.joinable()) {
      // A thread cannot join itself; this happens when the program's exit runs on the renderer
      // thread.
      if (t.renderer.get_id() == std::this_thread::get_id()) {
        t.renderer.detach();
      } else {
        t.renderer.join();
      }
    }
  }
  if (was == Backend::terminal || was == Backend::headless) screen_dump_append();
  std::lock_guard<std::mutex> lock(t.m);
  // Tested again because the lock was released meanwhile and another caller may have finished the
  // closing.
  if (t.backend == Backend::terminal) {
    // Disarms the crash handler before the descriptor is closed.
    restore_fd = -1;
    if (!t.suspended) {
      send(t, MOUSE_OFF);
      if (t.shown_shape != -1) {
        // Looked up while curses still has its terminal description, so before delscreen.
        std::string se = cap("Se");
        send(t, se.empty() ? std::string("\033[0 q") : se);
      }
      curs_set(1);
      endwin();
    }
    delscreen(t.scr);
    t.scr = nullptr;
    // Done even when suspended, and after endwin, so the settings found at opening have the last
    // word.
    if (saved_tio_valid) ::tcsetattr(t.in_fd, TCSANOW, &saved_tio);
    remove_signal_handlers();
    if (t.own_tty) {
      std::fclose(t.out);
      std::fclose(t.in);
    }
    t.in = t.out = nullptr;
    t.in_fd = t.out_fd = -1;
  }
  // Back to the starting state, so terminal_open can be called again and its first frame is drawn
  // in full.
  t.backend = Backend::none;
  t.suspended = false;
  t.mouse_on = false;
  t.shown.clear();
  t.shown_shape = -1;
  t.shown_visibility = -1;
}

void terminal_suspend() {
  Term& t = term();
  std::lock_guard<std::mutex> lock(t.m);
  if (t.backend != Backend::terminal || t.suspended) return;
  // Undoes what was sent past curses, which endwin knows nothing about. The renderer thread keeps
  // running, but render returns at once while suspended is set.
  send(t, MOUSE_OFF);
  if (t.shown_shape != -1) {
    std::string se = cap("Se");
    send(t, se.empty() ? std::string("\033[0 q") : se);
    // Makes the first frame after resuming send the style again.
    t.shown_shape = -1;
  }
  endwin();
  t.suspended = true;
}

void terminal_resume() {
  Term& t = term();
  {
    std::lock_guard<std::mutex> lock(t.m);
    if (t.backend != Backend::terminal || !t.suspended) return;
    t.suspended = false;
    reset_prog_mode();
    // The window may have changed size meanwhile; this also requests the full redraw.
    handle_resize(t);
    t.shown_visibility = -1;
    if (t.mouse_on) send(t, MOUSE_ON);
  }
  // Wakes the renderer after the lock is released, so it can draw straight away.
  detail::video_wake();
}

void terminal_mouse_reporting(bool on) {
  Term& t = term();
  std::lock_guard<std::mutex> lock(t.m);
  if (t.backend != Backend::terminal) return;
  // Remembered even while suspended; terminal_resume then sends the request if it is on.
  t.mouse_on = on;
  if (!t.suspended) send(t, on ? MOUSE_ON : MOUSE_OFF);
}

int terminal_input_fd() {
  Term& t = term();
  std::lock_guard<std::mutex> lock(t.m);
  // While suspended the descriptor is still given out; headless, failed or closed gives -1.
  return t.backend == Backend::terminal ? t.in_fd : -1;
}

namespace detail {

int terminal_row_limit() {
  Term& t = term();
  std::lock_guard<std::mutex> lock(t.m);
  // 0 means there is no real terminal to set a limit.
  if (t.backend != Backend::terminal) return 0;
  return terminal_rows_now(t);
}

bool terminal_failed() {
  Term& t = term();
  std::lock_guard<std::mutex> lock(t.m);
  return t.backend == Backend::failed;
}

void terminal_bell() {
  Term& t = term();
  std::lock_guard<std::mutex> lock(t.m);
  // Silent while suspended, when another program may be using the terminal.
  if (t.backend != Backend::terminal || t.suspended) return;
  beep();
}

}  // namespace detail
}  // namespace platform
