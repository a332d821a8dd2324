/*
 * Builds the directory tree of the chosen drives as a grid of cells and writes it as text to a
 * file or to the console. mktree owns one Build, and run_mktree takes it through the steps:
 * switches, output, drive map, a counting pass for the percent total, then one scan per drive.
 * Each scan fills a BuildNode tree, which print_dirs draws as a column to the right of the earlier
 * ones; the finished rows are turned into text at the end. A background build shares this path but
 * shows no box and takes no Break. Each return of run_mktree goes through end_build, which puts
 * the screen and the mode back.
 */
#include "tree/mktree.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "core/clock_thread.h"
#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "core/screen.h"
#include "core/search_helpers.h"
#include "include/window_types.h"
#include "platform/drives.h"
#include "platform/file_ops.h"
#include "platform/paths.h"
#include "state/program_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/disk_stats.h"
#include "tree/drives.h"
#include "tree/tree_file.h"
#include "tree/tree_model.h"

// run_mktree waits on this before it resets the directory search, so a LAN size check and a build
// do not overlap.
platform::RamSem check_lan_sem;

namespace {

// The cells a node draws: its name as the grid draws names and the size
// field after it; a root's drive name as it is.
std::vector<TreeCell> node_cells(const BuildNode& node, int depth, int& name_part) {
  // name_length divides node.name into the name and the size field behind it. It is clamped at
  // both ends: a negative length gives no name cells, and one beyond the string takes all of it as
  // name.
  size_t n = std::min(node.name.size(), static_cast<size_t>(std::max(node.name_length, 0)));
  std::string_view name = std::string_view(node.name).substr(0, n);
  std::vector<TreeCell> cells = depth < 0 ? cells_from_text(name) : name_cells(name);
  // Taken before the size cells are added, and counted in cells, because the drawn name need not
  // have one cell per character.
  name_part = static_cast<int>(cells.size());
  for (size_t k = n; k < node.name.size(); ++k) cells.push_back(cell_from_size_char(node.name[k]));
  return cells;
}

// Whatever is not '+' draws as a dash, the mark given to roots included.
TreeCell mark_cell(char mark) { return mark == '+' ? tree_cell::plus : tree_cell::dash; }

std::string drive_name(char letter) { return std::string(1, letter) + ":"; }

// One build: its switches, messages, grid and columns.
struct Build {
  bool background = false;
  int saved_mode = 0;
  bool include_a = false, include_b = false, current_only = false, lan = true, host_root = false;
  std::string output;
  // 0 is a full build and other values list the roots; 2 also draws a second column for drives
  // with known sizes. It is kept here because end_build clears the global.
  int roots_only = 0;  // display_tree_roots_only of this build
  bool first_level = false;
  std::string message;
  TreeBuildGrid grid;
  int column = 0;      // where the next disk column starts
  int line_count = 0;  // the largest build_next_line
  int done = 0, total = 1;
  std::string last_drive = "C:\\";
  // What the progress box covers, put back when the build ends.
  std::unique_ptr<AreaBlock> box;

  bool full() const { return roots_only == 0; }
  void add_message(const std::string& s) {
    // A piece that would take the message past 1000 characters is dropped whole, while a shorter
    // one after it may still fit.
    if (!background && message.size() + s.size() <= 1000) message += s;
  }

  // Draws one root (and its subtree) as the next disk column.
  void draw_column(const BuildNode& root) {
    grid.build_next_line = 1;
    grid.build_column_used = 0;
    print_dirs(grid, root, -1, column, false);
    line_count = std::max(line_count, grid.build_next_line);
    column += std::max(grid.build_column_used, 21);
  }
};

void end_build(Build& b, bool built) {
  if (b.box) {
    VXRestoreScreenArea(b.box.get());
    b.box.reset();
  }
  // A background build never changed the mode or these bits, so it must not put them back.
  if (!b.background) {
    mode_clear(mb::tree_build_running);
    if (built && b.full()) mode_clear(mb::message_box_buttons);
    mode = static_cast<int16_t>(b.saved_mode);
  }
  // A build that was stopped leaves the modified mark and the roots-only request standing.
  if (built) {
    mode_clear(mb::tree_modified);
    display_tree_roots_only = 0;
    roots_first_level_flag = 0;
  }
}

bool drive_openable(char letter) {
  std::string d = drive_name(letter);
  return check_os2_disk_drive(d, 0) == 0;
}

int run_mktree(const std::vector<std::string>& args, Build& b) {
  // 1. Start.
  b.background = background_tree_make_flag != 0;
  // Must be read before mode becomes external_mode below, since end_build restores this value.
  b.saved_mode = mode;
  b.roots_only = display_tree_roots_only;
  b.first_level = b.roots_only != 0 && roots_first_level_flag != 0;
  if (b.background) {
    build_progress_text.set(" TREE BUILDING:  0%        ");
  } else {
    mode = external_mode;
    mode_set(mb::tree_build_running);
    DisableMousePtr();
  }
  // The background build waits without limit at once. In the foreground a first limited wait keeps
  // the notice off the screen when the semaphore is soon free; on 121 the notice stays up for the
  // unlimited wait.
  if (b.background) {
    platform::DosSemWait(check_lan_sem, platform::SEM_INDEFINITE_WAIT);
  } else if (platform::DosSemWait(check_lan_sem, 500) == 121) {
    std::unique_ptr<AreaBlock> area;
    say_middle(area, "Aborting CHECK LAN SIZES Process!  Please Wait...", 3, 0);
    platform::DosSemWait(check_lan_sem, platform::SEM_INDEFINITE_WAIT);
    say_middle(area, "", 4, 2);
  }
  find_dirs_new_build();

  // 2. Arguments.
  bool have_output = false;
  // args[0] is passed over. Only the first letter after the dash or slash counts, and of several
  // file names the last one is used.
  for (size_t k = 1; k < args.size(); ++k) {
    const std::string& a = args[k];
    if (!a.empty() && (a[0] == '-' || a[0] == '/')) {
      // A bare "-" gives '\0', which matches no switch and so ends in the help text without a
      // build.
      char s = a.size() > 1 ? static_cast<char>(std::tolower(static_cast<unsigned char>(a[1]))) : '\0';
      if (s == 'a') {
        b.include_a = true;
      } else if (s == 'b') {
        b.include_b = true;
      } else if (s == 'c') {
        b.current_only = true;
      } else if (s == 'l') {
        b.lan = false;
      } else if (s == 'v') {
        b.host_root = true;
      } else {
        display_make_help();
        end_build(b, false);
        return 0;
      }
    } else if (!a.empty() && a[0] == '?') {
      display_make_help();
      end_build(b, false);
      return 0;
    } else {
      b.output = a;
      have_output = true;
    }
  }
  std::string exclusions = maketree_exclusion_list.get();
  for (char letter : {'A', 'B'}) {
    // A reference, so clearing it withdraws the switch itself and the later steps no longer count
    // or scan that floppy.
    bool& wanted = letter == 'A' ? b.include_a : b.include_b;
    if (!wanted || !b.full()) continue;
    // The exclusion list is asked first, so an excluded floppy is not opened.
    if (check_disk_exclusion(exclusions, drive_name(letter), 0) || !drive_openable(letter)) {
      wanted = false;
      b.add_message(std::string("No disk in drive ") + letter + "! '" + letter + "' floppy drive is ignored!\n");
    }
  }

  // 3. Output. What an earlier build that was killed left there goes.
  TreeFileWriter out;
  // Opened before the drives are read, so a bad name ends the build before the long scan and not
  // after it.
  if (have_output && !out.open(b.output)) {
    if (!b.background) Say_time_confirm_cleanup("Can't open output file: " + b.output, 3, 2);
    end_build(b, false);
    return -1;
  }
  if (have_output) platform::remove_abandoned_temporaries(platform::host_path(b.output));

  // 4. LAN drives.
  if (b.lan) {
    check_for_lan_disks_exist();
    // From here on b.lan means both wanted and found; when it is false, step 11 leaves out drives
    // that report no size.
    if (!lan_disks_exist_flag) {
      b.lan = false;
      if (!mode_on(mb::main_view_hidden)) b.add_message("       No Lan Disks exist.  Request ignored!     ");
    }
  }

  // 5. Heading.
  if (b.full()) {
    std::string h = "\n\n";
    if (b.current_only) {
      h += "*** Tree Building for CURRENT Disk Only. \n";
    } else {
      h += "*** Tree Building for ";
      if (b.lan) {
        h += b.include_a ? "'A' floppy, " : (b.include_b ? "'B' floppy, " : "");
        h += "LOCAL & LAN Drives Only. \n";
      } else {
        h += b.include_a ? "'A' floppy & " : (b.include_b ? "'B' floppy & " : "");
        h += "LOCAL Drives Only. \n";
      }
    }
    h += "\n";
    if (!b.current_only) h += "   Available disks: ";
    b.add_message(h);
  }

  // 6. Drive map.
  uint32_t map = 0;
  if (b.current_only) {
    std::string cur;
    get_path(cur);
    // Bit 0 is drive A. With "D:\WORK" current the bit is 3 and the map 8; when the current path
    // cannot be read, cur is empty and bit 2, drive C, is taken.
    int bit = cur.empty() ? 2 : std::toupper(static_cast<unsigned char>(cur[0])) - 'A';
    if (bit >= 0 && bit < 26) map = 1u << bit;
  } else {
    // The drive table lists exactly the drives there are.
    uint16_t drive = 0;
    platform::DosQCurDisk(drive, map);
  }

  // 7. The grid.
  b.grid = TreeBuildGrid(b.full() || b.first_level ? static_cast<int>(max_maketree_num_lines) : 3);

  // 8. Counting, for the percent display.
  auto is_floppy = [](char letter) { return IsFloppy(drive_name(letter)) == 0; };
  auto disk_total = [](char letter) {
    int64_t capacity = 0, free = 0, used = 0, total = 0;
    get_disk_info(letter - 'A', &capacity, &free, &used, &total);
    return total;
  };
  if (b.full()) {
    // This selection has to keep step with the one in step 11, because find_dirs is given the
    // total made here together with its running count.
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
      if (!(map & (1u << (letter - 'A')))) continue;
      if (check_disk_exclusion(exclusions, drive_name(letter), 0)) continue;
      bool counts;
      if (b.current_only) {
        counts = true;
      } else if (is_floppy(letter)) {
        counts = (letter == 'A' && b.include_a) || (letter == 'B' && b.include_b);
      } else {
        // With LAN drives wanted the drive is not asked for its size; otherwise a total of 0
        // leaves it out, as in step 11.
        counts = b.lan || disk_total(letter) != 0;
      }
      if (!counts) continue;
      int dirs = 0;
      double sum = 0;
      VXTreeGetDirs(dirs, drive_name(letter) + "\\", 0, 0, sum);
      // Added to a starting value of 1, so the total is not 0 even when no directory was counted.
      b.total += dirs;
      b.add_message(std::string(1, letter) + ",");
    }
    // Takes off the comma after the last drive letter. A background build collects no message, and
    // pop_back on an empty string is not allowed, hence the test.
    if (!b.message.empty()) b.message.pop_back();
    b.add_message("  \n");
  }

  // 9. Notice.
  if (!b.background) {
    // The box itself shows the line "Current Disk:[ ] Percent Complete:   0%"
    // on a row of its own.
    if (b.full()) {
      message_popup(0, 0, 0, 0, b.message, 0, 0, 0, MSG_PROGRESS, 0, 0, b.box, 0);
    } else if (b.first_level) {
      message_popup(0, 0, 0, 0, "Reading Roots and Root Directory structures Only!", 0, 0, 0, MSG_PROGRESS, 0, 0,
                    b.box, 0);
    }
  }

  // 10. The host disk's root.
  if (b.host_root) {
    BuildNode host;
    host.name = main_frame_name.get();
    // node_cells clamps this to the name's real length, so a host name shorter than 3 characters
    // is drawn whole.
    host.name_length = 3;
    host.level_mark = '\xC4';
    b.draw_column(host);
  }

  // 11. Drives.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (!(map & (1u << (letter - 'A')))) continue;
    // Between two drives a Break stops the build; the old tree file stays.
    if (!b.background && break_confirmed()) {
      out.abandon();
      end_build(b, false);
      return -1;
    }
    std::string dname = drive_name(letter);
    std::string root_path = dname + "\\";
    // Exclusions apply to full builds; a roots list shows excluded drives as well.
    if (b.roots_only == 0 && check_disk_exclusion(exclusions, dname, 0)) continue;
    bool floppy = is_floppy(letter);
    if (floppy && (b.full() || b.first_level) && !b.background) make_update_msg_proc("", root_path);
    // Has two uses. In a first-level build it says that the drive is ready, and without it nothing
    // is scanned; in a full build it is only the last argument of find_dirs, and the drive is
    // opened just when the exclusion test with 1 matched.
    bool quick;
    if (b.first_level) {
      std::string p = dname;
      quick = check_os2_disk_drive(p, b.background ? 0 : 1) == 0;
    } else {
      quick = check_disk_exclusion(exclusions, dname, 1) && drive_openable(letter);
    }
    int64_t capacity = 0, free = 0, used = 0, total = 0;
    get_disk_info(letter - 'A', &capacity, &free, &used, &total);
    // The floppy test is needed because get_disk_info leaves a floppy's total at 0 during a build.
    if (!b.lan && !floppy && total == 0) continue;

    BuildNode root;
    root.name_length = 3;
    root.level_mark = '\xC4';
    // A and B are scanned on request or as the current disk, letters from C on without a switch. A
    // drive that is not scanned still gets its root column, with size 0.
    bool scan = (letter == 'A' && b.include_a) || (letter == 'B' && b.include_b) || b.current_only || letter >= 'C';
    int64_t size = 0;
    if (scan) {
      if (b.first_level) {
        if (quick) size = find_dirs(root, root_path, &b.done, &b.total, 0, 1);
      } else if (b.full()) {
        size = find_dirs(root, root_path, &b.done, &b.total, 1, quick ? 1 : 0);
      }
    }
    std::string size_text;
    // A negative answer from find_dirs is shown as 0. The padded text has seven characters, so
    // "D:\" becomes a ten-character name whose first 3 are the drive, as name_length says.
    set_tree_size(static_cast<double>(std::max<int64_t>(size, 0)), size_text, size_marker_char, 1);
    root.name = root_path + size_text;
    b.draw_column(root);
    b.last_drive = root_path;
    if (b.roots_only == 2 && !floppy && total != 0) {
      // The copy takes the name and size but no children, so its column has one line.
      BuildNode copy;
      copy.name = root.name;
      copy.name_length = 3;
      copy.level_mark = '\xC4';
      b.draw_column(copy);
    }
  }

  // 12. The last progress.
  if (!b.background && (b.full() || b.first_level)) make_update_msg_proc("100", b.last_drive);

  // 13, 14. Header and lines.
  int used_width = b.column;
  // line_count is one more than the last row used: a root with 4 directories fills rows 1 to 5 and
  // leaves 6. The minimum of 2 has row 1 written even when no drive was drawn.
  if (b.line_count < 2) b.line_count = 2;
  std::string text, header, packed;
  bool compress = tree_compress_flag != 0;
  // Gives the header the number of rows and a width of at least 80, plus 2: three columns of 21
  // make 63 and give 82, while 120 gives 122.
  VxSetHeaderLine(header, b.line_count - 1, std::max(used_width, 80) + 2);
  if (compress) {
    VXCompressBuffer(header, packed);
    header.swap(packed);
  }
  text = header;
  int last_line = b.roots_only && !b.first_level ? 1 : b.line_count - 1;
  for (int l = 1; l <= last_line; ++l) {
    TreeLine line = b.grid.line(l);
    line.set_length(used_width);
    std::string s = line.text() + "\n";
    // Each line is packed by itself, its line end included, just as the header was.
    if (compress) {
      VXCompressBuffer(s, packed);
      s.swap(packed);
    }
    text += s;
  }
  // The text now holds everything, so the grid's memory is released before writing.
  b.grid = TreeBuildGrid();

  int result = 0;
  if (have_output) {
    // Nothing counts as written until commit answers 0. The error code goes into the message
    // before abandon drops the output.
    if (!out.write(text) || out.commit() != 0) {
      if (!b.background)
        Say_time_confirm_cleanup(
            "Error writing file: : rc=" + std::to_string(out.error()) + " filename: " + b.output, 3, 2);
      out.abandon();
      result = -1;
    }
  } else {
    tree_console_write(1, text);
  }

  // 15. End.
  end_build(b, true);
  return result;
}

}  // namespace

int mktree(const std::vector<std::string>& args) {
  TRACE_FUNC();
  Build b;
  try {
    return run_mktree(args, b);
  } catch (const std::bad_alloc&) {
    // No value is returned after this call, so mktree depends on maketree_malloc_error not coming
    // back.
    maketree_malloc_error();
  }
}

void print_dirs(TreeBuildGrid& grid, const BuildNode& node, int depth, int column, bool more) {
  TRACE_FUNC();
  int name_part = 0;
  std::vector<TreeCell> cells = node_cells(node, depth, name_part);
  // Parents are drawn before their children, one line per node. The root comes in with depth -1,
  // so its offset is -2, its directories get 0 and the level below them 2; more tells whether a
  // sibling follows.
  outline(grid, depth * 2, grid.build_next_line, column, more, cells, name_part, mark_cell(node.level_mark));
  ++grid.build_next_line;
  for (size_t k = 0; k < node.children.size(); ++k)
    print_dirs(grid, node.children[k], depth + 1, column, k + 1 < node.children.size());
}

void make_update_msg_proc(const std::string& percent, const std::string& path) {
  TRACE_FUNC();
  // During a foreground build the fields of the progress box are written, otherwise the message
  // row. An empty percent or path leaves its field as it is.
  if (mode_on(mb::tree_build_running)) {
    // The percent field of the build's progress box, and the current disk
    // 21 columns to its left.
    const int row = tree_build_percent_row.load();
    const int column = tree_build_percent_column.load();
    // Without a valid row there is no box to write into.
    if (row <= 0) return;
    const int fore = message_fore_color.load(), back = message_back_color.load();
    if (!percent.empty()) put_screen(0, row, column, percent + "%", fore, back);
    if (!path.empty()) put_screen(0, row, column - 21, path.substr(0, 1), fore, back);
  } else if (!percent.empty()) {
    int column = (message_row > 2 || mode_on(mb::main_view_hidden)) ? message_column + 71 : 71;
    say_position(percent, message_row, column);
  }
}

void display_make_help() {
  TRACE_FUNC();
  // Goes to stream 2, while the tree goes to stream 1, so the help does not end up in a redirected
  // tree.
  tree_console_write(2,
                     "\nUsage: MKTREE [options] [output-file]"
                     "\n\nDefault output file is standard output."
                     "\n\n\tOptions:"
                     "\n\t\t-a or /a: include a drive in search"
                     "\n\t\t-b or /b: include b drive in search"
                     "\n\t\t-c or /c: use only current drive in search"
                     "\n\t\t-l or /l: ignore lan drives in search"
                     "\n\t\t-? or /?: request this information");
}
