#pragma once
// The tree file: header line, an empty line, the roots line and the tree
// lines, each optionally run-length compressed; its loader (the loading
// half of the tree screen), its writer, and the copies to and from the old
// tree file.
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/threads.h"

// Formats the header line with its two line ends.
void VxSetHeaderLine(std::string& buffer, int line_count, int width);
// Reads a header line: its line count and width, whatever their number of
// digits, and the text after them. False (both 0, the whole line as the
// text) when the line does not start with two numbers above 0.
bool parse_tree_header(std::string_view line, int& line_count, int& width, std::string& title);

// Run-length compression of a line (runs of equal characters); answers 0.
int VXCompressBuffer(std::string_view source, std::string& destination);
// 0 when the source was compressed and is decoded, 1 when it is copied.
int VXDecompressBuffer(std::string_view source, std::string& destination);

// Reads one line of a text file that may hold compressed lines: at most
// size - 1 bytes (0: the whole line; the rest of a longer line comes with
// the next call), decompressed and without its line end, unless grep_mode
// is set (then the line comes as read). False at the end of the file.
bool vx_ffgets(std::string& line, size_t size, std::FILE* file);

// Writes a file safely: the text is gathered and, when complete, written
// to a temporary file in the same directory and renamed over the old file
// (platform::write_file_atomically); on any failure the old file stays.
class TreeFileWriter {
 public:
  TreeFileWriter() = default;
  ~TreeFileWriter() { abandon(); }
  TreeFileWriter(const TreeFileWriter&) = delete;
  TreeFileWriter& operator=(const TreeFileWriter&) = delete;

  // False when the file of the drive path cannot be created.
  bool open(const std::string& drive_path);
  // False when this or an earlier write failed.
  bool write(std::string_view data);
  // Renames the finished file into place: 0, or the error code.
  int commit();
  void abandon();
  // The code of the first failure (0 none), as the system's result codes.
  int error() const { return error_; }

 private:
  bool open_ = false;
  std::string contents_;
  std::string final_path_;
  int error_ = 0;
};

// The tree screen: loads the tree (unless kept) and runs the screen passes
// while they answer LOOP_REFRESH.
int vxtree_display(const std::string& tree_file_name);
// Keeps or releases the tree when the tree screen's window loop ends.
void clean_up(int restore_mode, int release, int loop_result);
// Writes the tree file from the grid (main thread or the output worker).
void VXTreeOutputProc();
// Set while VXTreeOutputProc writes.
extern platform::RamSem tree_output_sem;

// Copies the tree file to the old tree file, and back (answering the result).
void switch_trees();
int switch_trees_back();
// Copies a file through TreeFileWriter: 0, or an error code.
int copy_tree_file(const std::string& from_drive_path, const std::string& to_drive_path);
// The tree file being shown, else the tree file setting.
std::string current_tree_file();
