// Stand-in for the directory scans until they exist.
#include "tree/stub_scans.h"

#include <strings.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "tree/mktree.h"
#include "tree/stub_disk_stats.h"

// Reads directories from the host file system into a BuildNode tree and sums file sizes on the way
// back up. find_dirs lists one directory, orders its children with dir_comp, then recurses or, in
// quick mode, only marks them. Each child's size text is appended to its name by the parent's
// scan.
TextSetting build_progress_text{" TREE BUILDING:  0%        "};

namespace {
namespace fs = std::filesystem;

std::string child_path(const std::string& path, const std::string& name) {
  return path + (!path.empty() && path.back() == '\\' ? "" : "\\") + name;
}

bool has_subdirectory(const std::string& path) {
  std::error_code ec;
  for (fs::directory_iterator it(platform::host_path(path), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec) && !it->is_symlink(ec)) return true;
  return false;
}
}  // namespace

int64_t find_dirs(BuildNode& node, const std::string& path, int* done, int* total, int count_progress, int quick) {
  node.child_count = 0;
  node.children.clear();
  node.level_mark = '\xC4';
  int64_t sum = 0;
  std::error_code ec;
  for (fs::directory_iterator it(platform::host_path(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    // A separate error code keeps one unreadable entry from ending the loop, which stops on ec.
    std::error_code e2;
    if (it->is_directory(e2) && !it->is_symlink(e2)) {
      BuildNode child;
      child.name = name;
      child.name_length = static_cast<int>(name.size());
      node.children.push_back(std::move(child));
    } else if (it->is_regular_file(e2)) {
      sum += static_cast<int64_t>(it->file_size(e2));
    }
  }
  node.child_count = static_cast<int>(node.children.size());
  // Sorting must come before the size texts are appended, or they would take part in the name
  // comparison.
  std::sort(node.children.begin(), node.children.end(),
            [](const BuildNode& a, const BuildNode& b) { return dir_comp(a, b) < 0; });
  for (BuildNode& child : node.children) {
    std::string cpath = child_path(path, child.name);
    int64_t size = 0;
    // Quick mode stays on this level: a plus sign marks a child with subdirectories, and its size
    // counts as 0.
    if (quick) {
      child.level_mark = has_subdirectory(cpath) ? '+' : '\xC4';
    } else {
      // Progress is switched off in the recursion, so only the first level's children advance the
      // count.
      size = std::max<int64_t>(find_dirs(child, cpath, done, total, 0, 0), 0);
    }
    sum += size;
    std::string text;
    set_tree_size(static_cast<double>(size), text, '\x10', 1);
    child.name += text;
    if (count_progress && done && total) {
      ++*done;
      // Three of eight done gives 37; a total of 0 shows 99 and avoids the division.
      int pct = *total ? *done * 100 / *total : 99;
      if (pct > 100) pct = 100;
      char p[16];
      std::snprintf(p, sizeof p, "%3d", pct);
      if (!background_tree_make_flag) make_update_msg_proc(p, path);
    }
  }
  return sum;
}

void find_dirs_new_build() {}

// Adds to count without resetting it, so the caller supplies the starting value.
int VXTreeGetDirs(int& count, const std::string& path, int, int, double& sum) {
  sum = 0;
  std::error_code ec;
  for (fs::directory_iterator it(platform::host_path(path), ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (!name.empty() && name[0] != '.' && it->is_directory(ec) && !it->is_symlink(ec)) ++count;
  }
  return 0;
}

int dir_comp(const BuildNode& a, const BuildNode& b) {
  int c = strcasecmp(a.name.c_str(), b.name.c_str());
  // Names differing only in case still get a fixed order: ABC before abc.
  return c != 0 ? c : a.name.compare(b.name);
}

int get_path(std::string& buffer) {
  buffer = "C:\\";
  return 0;
}
