// The drive table, the current drive and directories, and the mount table
// that tells a scan where it must stop.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/files.h"
#include "platform/fs_internal.h"
#include "platform/paths.h"
#include "platform/result_codes.h"

namespace platform {
namespace {

// One line of the mount table: the device number as stat reports it, the mount point with its
// escapes undone, and the file system type.
struct Mount {
  uint64_t dev = 0;
  std::string point;
  std::string fstype;
};

// Compares the whole type name. tmpfs is not in the set, so a scan treats it like an ordinary file
// system.
bool is_pseudo_type(const std::string& t) {
  static const std::unordered_set<std::string> pseudo = {
      "proc",     "sysfs",     "devtmpfs", "devpts",     "cgroup",      "cgroup2",  "securityfs",
      "debugfs",  "tracefs",   "pstore",   "bpf",        "configfs",    "fusectl",  "mqueue",
      "hugetlbfs", "autofs",   "binfmt_misc", "efivarfs", "selinuxfs",  "rpc_pipefs", "nsfs",
      "nfsd",     "sockfs",    "pipefs",   "usbfs",      "binder",      "rootfs",   "ramfs"};
  return pseudo.count(t) != 0;
}

// Also an exact comparison: a FUSE file system counts as a network one only under the full names
// listed, such as "fuse.sshfs".
bool is_network_type(const std::string& t) {
  static const std::unordered_set<std::string> net = {"nfs",       "nfs4",      "cifs",     "smb3",
                                                      "smbfs",     "ncpfs",     "afs",      "ceph",
                                                      "glusterfs", "9p",        "davfs",    "fuse.sshfs",
                                                      "fuse.rclone", "fuse.s3fs", "fuse.davfs2"};
  return net.count(t) != 0;
}

// Mount-table paths write blanks, tabs, newlines and backslashes as octal escapes.
std::string unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash without three digits after it is copied as it stands. For "\040" the sum is 0 *
    // 64 + 4 * 8 + 0 = 32, a blank.
    if (s[i] == '\\' && i + 3 < s.size() && std::isdigit((unsigned char)s[i + 1]) &&
        std::isdigit((unsigned char)s[i + 2]) && std::isdigit((unsigned char)s[i + 3])) {
      out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<Mount> read_mounts() {
  std::vector<Mount> mounts;
  std::ifstream in("/proc/self/mountinfo");
  std::string line;
  while (std::getline(in, line)) {
    // id parent major:minor root mount-point options [optional...] - fstype source super-options
    std::istringstream ls(line);
    std::string id, parent, devs, root, point;
    // Splitting at blanks is sound because blanks inside a path are still escaped here; unescape
    // runs only after the fields are apart. A line with too few fields is skipped.
    if (!(ls >> id >> parent >> devs >> root >> point)) continue;
    std::string word;
    // The number of optional fields varies, so words are dropped until the lone "-"; the type is
    // the word after it.
    while (ls >> word && word != "-") {
    }
    std::string fstype;
    ls >> fstype;
    unsigned major = 0, minor = 0;
    if (std::sscanf(devs.c_str(), "%u:%u", &major, &minor) != 2) continue;
    mounts.push_back({uint64_t(makedev(major, minor)), unescape(point), fstype});
  }
  return mounts;
}

// The length test keeps "/" itself from being stripped to nothing.
std::string strip_root(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  return root;
}

// The names of a path; a program path separates them with "\\" or "/", a
// Linux path with "/" alone.
std::vector<std::string> split_names(const std::string& text, bool linux_path = false) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : text) {
    if (c == '/' || (c == '\\' && !linux_path)) {
      // Empty names are dropped, so doubled, leading and trailing separators make no difference.
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

// Applies a path to names already collected, which serve as its starting directory: "..\c" applied
// to a, b leaves a, c. With an empty start it works a path out from the root.
void apply_names(std::vector<std::string>& names, const std::string& text, bool linux_path = false) {
  for (std::string& n : split_names(text, linux_path)) {
    if (n == ".") continue;
    if (n == "..") {
      if (!names.empty()) names.pop_back();  // ".." stops at the root
      continue;
    }
    names.push_back(std::move(n));
  }
}

std::string join(const std::vector<std::string>& names, const char* sep) {
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) out += sep;
    out += names[i];
  }
  return out;
}

// A drive root as the process sees its working directory: "." and ".."
// worked out, links followed, no trailing "/". A network root is only
// tidied by its text (a look at it may hang); so is a root that is not there.
std::string normalised_root(const std::string& root, DriveKind kind) {
  if (root.empty()) return root;
  if (kind != DriveKind::network) {
    // Follows links, so the root can be compared with what getcwd answers. On failure the text
    // alone is tidied below: "/srv/../data/" becomes "/data".
    if (char* real = ::realpath(root.c_str(), nullptr)) {
      std::string out = real;
      std::free(real);
      return out;
    }
  }
  if (root[0] != '/') return strip_root(root);  // not a Linux path: left to the drive test
  std::vector<std::string> names;
  apply_names(names, root, true);
  return "/" + join(names, "/");
}

// All the drive state, guarded by m. The functions ending in _locked, and the helpers that take a
// State, expect the caller to hold it already.
struct State {
  std::mutex m;
  bool loaded = false;
  // Together with env, the FOLDRIX_DRIVES value the table was built from; ensure_loaded compares
  // both to notice a change.
  bool env_set = false;
  std::string env;
  std::array<Drive, 26> drives{};  // letter 0 = not in the table
  // The current directory of each drive, without a drive letter or a leading "\"; empty means the
  // root.
  std::array<std::string, 26> cur_dir{};
  // 0 after loading when the table has no drive at all.
  char current = 'C';
  std::unordered_map<uint64_t, std::string> fstypes;
  // Device and inode of each root that could be examined, so a root is recognised under another
  // path too.
  std::set<std::pair<uint64_t, uint64_t>> root_ids;
  // Holds network roots as well, which are never examined and so have no entry in root_ids.
  std::unordered_set<std::string> root_paths;
};

// Built on the first call, so it is usable however early that call comes.
State& state() {
  static State s;
  return s;
}

// known tells an explicit "local" from a word that is no kind at all, since both answer local.
DriveKind kind_word(const std::string& w, bool& known) {
  known = true;
  if (w == "net" || w == "network" || w == "lan") return DriveKind::network;
  if (w == "removable" || w == "floppy") return DriveKind::removable;
  if (w == "local") return DriveKind::local;
  known = false;
  return DriveKind::local;
}

// Reads entries of the form letter=root[:kind], parted by ";". "E=/mnt/srv:net" makes E a network
// drive at /mnt/srv. Malformed entries are skipped, and a later entry for the same letter replaces
// an earlier one.
void parse_env(State& s, const std::string& text) {
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find(';', pos);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(pos, end - pos);
    pos = end + 1;
    if (item.size() < 3 || item[1] != '=' || !std::isalpha((unsigned char)item[0])) continue;
    char letter = char(std::toupper((unsigned char)item[0]));
    std::string root = item.substr(2);
    DriveKind kind = DriveKind::local;
    size_t colon = root.rfind(':');
    if (colon != std::string::npos) {
      bool known = false;
      DriveKind k = kind_word(root.substr(colon + 1), known);
      // An unknown word after the last colon belongs to the path: "F=/data/a:b" keeps the root
      // "/data/a:b" and is local.
      if (known) {
        kind = k;
        root.erase(colon);
      }
    }
    s.drives[letter - 'A'] = {letter, normalised_root(root, kind), kind};
  }
}

// The table used without FOLDRIX_DRIVES: C is the home directory, D the whole Linux tree, A and B
// removable media, and E onwards the network mounts.
void default_table(State& s, const std::vector<Mount>& mounts) {
  const char* home = std::getenv("HOME");
  s.drives['C' - 'A'] = {'C', normalised_root(home && *home ? home : "/", DriveKind::local), DriveKind::local};
  s.drives['D' - 'A'] = {'D', "/", DriveKind::local};
  // A and B exist even with nothing mounted; their empty root makes them answer as not ready until
  // a medium takes the place below.
  s.drives[0] = {'A', "", DriveKind::removable};
  s.drives[1] = {'B', "", DriveKind::removable};
  int removable = 0;
  char next_net = 'E';
  std::set<std::string> seen;
  for (const Mount& mt : mounts) {
    // A mount point listed more than once takes at most one letter.
    if (!seen.insert(mt.point).second) continue;
    bool media = mt.point.rfind("/media/", 0) == 0 || mt.point.rfind("/run/media/", 0) == 0;
    if (media && removable < 2 && !is_pseudo_type(mt.fstype)) {
      s.drives[removable] = {char('A' + removable), mt.point, DriveKind::removable};
      ++removable;
    } else if (is_network_type(mt.fstype) && next_net <= 'Z') {
      s.drives[next_net - 'A'] = {next_net, mt.point, DriveKind::network};
      ++next_net;
    }
  }
}

void load_mount_types(State& s) {
  s.fstypes.clear();
  for (const Mount& mt : read_mounts()) s.fstypes.emplace(mt.dev, mt.fstype);
}

// The longest drive root that holds a Linux path; 0 when none does.
char drive_of_host(const State& s, const std::string& path, std::string& rest) {
  char best = 0;
  size_t best_len = 0;
  for (const Drive& d : s.drives) {
    if (!d.letter || d.root.empty()) continue;
    const std::string& r = d.root;
    // The character after the root must be a "/" or the end, so the root "/home/u" does not claim
    // "/home/user2".
    bool holds = r == "/" ? path.size() >= 1 && path[0] == '/'
                          : path.compare(0, r.size(), r) == 0 && (path.size() == r.size() || path[r.size()] == '/');
    // With C at "/home/u" and D at "/", the path "/home/u/src" goes to C with "/src" left over. Of
    // two equal roots the lower letter wins, because only a longer one replaces it.
    if (holds && (best == 0 || r.size() > best_len)) {
      best = d.letter;
      best_len = r.size();
    }
  }
  if (best) rest = path.substr(best_len == 1 ? 1 : best_len);
  return best;
}

// Rebuilds the table, the mount types, the root sets, the current drive and every drive's current
// directory. Directories chosen earlier are therefore lost on a reload.
void load_locked(State& s) {
  const char* env = std::getenv("FOLDRIX_DRIVES");
  s.env_set = env != nullptr;
  s.env = env ? env : "";
  s.drives = {};
  std::vector<Mount> mounts = read_mounts();
  if (env)
    parse_env(s, s.env);
  else
    default_table(s, mounts);
  s.fstypes.clear();
  // emplace keeps the first type listed for a device and ignores later lines with the same number.
  for (const Mount& mt : mounts) s.fstypes.emplace(mt.dev, mt.fstype);
  s.root_ids.clear();
  s.root_paths.clear();
  for (const Drive& d : s.drives) {
    if (!d.letter || d.root.empty()) continue;
    s.root_paths.insert(d.root);
    if (d.kind == DriveKind::network) continue;  // a network root may hang a stat
    struct stat st;
    if (::stat(d.root.c_str(), &st) == 0) s.root_ids.insert({uint64_t(st.st_dev), uint64_t(st.st_ino)});
  }
  for (std::string& c : s.cur_dir) c.clear();
  s.current = 0;
  char cwd[4096];
  // The start drive is the one holding the process's working directory, and that directory becomes
  // its current one. If no drive holds it, C is taken, then the first drive in the table.
  if (::getcwd(cwd, sizeof cwd)) {
    std::string rest;
    char letter = drive_of_host(s, cwd, rest);
    if (letter) {
      s.current = letter;
      std::vector<std::string> names = split_names(rest);
      for (std::string& n : names) n = program_name(n);
      s.cur_dir[letter - 'A'] = join(names, "\\");
    }
  }
  if (!s.current && s.drives['C' - 'A'].letter) s.current = 'C';
  if (!s.current)
    for (const Drive& d : s.drives)
      if (d.letter) {
        s.current = d.letter;
        break;
      }
  s.loaded = true;
}

// Must run under the lock before the table is used. A variable set to an empty text differs from
// an unset one: the first gives an empty table, the second the default one.
void ensure_loaded(State& s) {
  const char* env = std::getenv("FOLDRIX_DRIVES");
  if (!s.loaded || s.env_set != (env != nullptr) || (env && s.env != env)) load_locked(s);
}

// Accepts either case. The pointer leads into the table, so it may be used only while the lock is
// held; null means no such drive.
const Drive* drive_locked(const State& s, char letter) {
  letter = char(std::toupper((unsigned char)letter));
  if (letter < 'A' || letter > 'Z') return nullptr;
  const Drive& d = s.drives[letter - 'A'];
  return d.letter ? &d : nullptr;
}

// Takes drive_locked's null directly and answers it as an invalid drive. A root that is missing or
// is no directory counts as not ready.
int ready_locked(const Drive* d) {
  if (!d) return rc_os::INVALID_DRIVE;
  if (d->root.empty()) return rc_os::NOT_READY;
  if (d->kind == DriveKind::network) return 0;  // never probed here: it may hang
  struct stat st;
  if (::stat(d->root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return rc_os::NOT_READY;
  return 0;
}

std::string host_of(const Drive& d, const std::vector<std::string>& names) {
  std::string host = d.root;
  for (const std::string& n : names) {
    // The root "/" already ends in a separator, so D:\etc becomes "/etc" and not "//etc".
    if (host.empty() || host.back() != '/') host += '/';
    host += linux_name(n);
  }
  return host;
}

// The drive and the names a program path stands for, with "." and ".."
// worked out against the drive's current directory; 0 or 15.
int split_locked(const State& s, const std::string& path, char& letter, std::vector<std::string>& names) {
  // A path without a letter belongs to the current drive. If there is none, the 0 fails the drive
  // test below.
  letter = s.current;
  std::string rest = path;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha((unsigned char)path[0])) {
    letter = char(std::toupper((unsigned char)path[0]));
    rest = path.substr(2);
  }
  if (!drive_locked(s, letter)) return rc_os::INVALID_DRIVE;
  names.clear();
  // A path that does not start with a separator continues from its drive's current directory, so
  // "D:docs" and "D:\docs" differ unless D is at its root.
  if (rest.empty() || (rest[0] != '\\' && rest[0] != '/')) apply_names(names, s.cur_dir[letter - 'A']);
  apply_names(names, rest);
  return 0;
}

}  // namespace

std::vector<Drive> drive_list() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  std::vector<Drive> out;
  for (const Drive& d : s.drives)
    if (d.letter) out.push_back(d);
  return out;
}

bool find_drive(char letter, Drive& out) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  const Drive* d = drive_locked(s, letter);
  if (!d) return false;
  // Copied out under the lock, so the caller's drive stays valid after a reload.
  out = *d;
  return true;
}

// The way to pick up new drive mounts when FOLDRIX_DRIVES has not changed, as ensure_loaded
// watches only that variable.
void reload_drives() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  load_locked(s);
}

int drive_ready(char letter) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  return ready_locked(drive_locked(s, letter));
}

namespace {

// A real substitute character is written with a literal mark after it; a
// backslash whose name goes on with one of the marks carries the backslash
// mark, so that every Linux name has one program form and comes back.
constexpr std::string_view literal_mark = "\xCD\x8F";     // U+034F
constexpr std::string_view backslash_mark = "\xE2\x81\xA0";  // U+2060

// i may equal the length of s: compare then sees an empty rest and answers no.
bool mark_at(const std::string& s, size_t i) {
  return s.compare(i, literal_mark.size(), literal_mark) == 0 || s.compare(i, backslash_mark.size(), backslash_mark) == 0;
}

}  // namespace

// Turns one Linux name into its program form. With S for the substitute, a backslash becomes S,
// and a real S becomes S plus the literal mark. Names holding neither are returned unchanged.
std::string program_name(const std::string& name) {
  const std::string_view sub = backslash_substitute;
  if (name.find('\\') == std::string::npos && name.find(sub) == std::string::npos) return name;
  std::string out;
  for (size_t i = 0; i < name.size();) {
    if (name[i] == '\\') {
      out += sub;
      ++i;
      // Without this mark, a backslash followed by a literal mark in the Linux name would come out
      // the same as a real substitute, and linux_name would restore the wrong one.
      if (mark_at(name, i)) out += backslash_mark;
    } else if (name.compare(i, sub.size(), sub) == 0) {
      out += sub;
      out += literal_mark;
      i += sub.size();
    } else {
      out += name[i++];
    }
  }
  return out;
}

// Undoes program_name. A substitute followed by the literal mark is a real one; otherwise it
// stands for a backslash.
std::string linux_name(const std::string& name) {
  const std::string_view sub = backslash_substitute;
  if (name.find(sub) == std::string::npos) return name;
  std::string out;
  for (size_t i = 0; i < name.size();) {
    if (name.compare(i, sub.size(), sub) != 0) {
      out += name[i++];
      continue;
    }
    i += sub.size();
    if (name.compare(i, literal_mark.size(), literal_mark) == 0) {
      out += sub;
      i += literal_mark.size();
    } else {
      out += '\\';
      // Drops just one backslash mark, the one program_name added; a second belongs to the name
      // and is copied.
      if (name.compare(i, backslash_mark.size(), backslash_mark) == 0) i += backslash_mark.size();
    }
  }
  return out;
}

namespace detail {

// Turns a program path or an absolute Linux path into the path the system calls need. It takes the
// state's lock itself, so it must not be called with that lock held.
int resolve(const std::string& path, ResolvedPath& out) {
  if (path.empty()) return rc_os::PATH_NOT_FOUND;
  // A Linux path is passed on as it is, without the drive table. Its letter stays unset, which
  // DosChDir uses to tell the two forms apart.
  if (path[0] == '/') {
    out = ResolvedPath{};
    out.host = path;
    out.root = path == "/";
    return 0;
  }
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  char letter = 0;
  std::vector<std::string> names;
  if (int rc = split_locked(s, path, letter, names)) return rc;
  const Drive* d = drive_locked(s, letter);
  // Without this test a removable drive with no medium, whose root is empty, would turn A:\x into
  // "/x" on the Linux root.
  if (d->kind == DriveKind::removable) {
    if (int rc = ready_locked(d)) return rc;
  }
  out.letter = letter;
  out.drive_path = std::string(1, letter) + ":\\" + join(names, "\\");
  out.host = host_of(*d, names);
  out.root = names.empty();
  return 0;
}

bool pseudo_fs_device(uint64_t dev) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  auto it = s.fstypes.find(dev);
  // An unknown device makes the mount table be read once more; if it is still unknown, it counts
  // as an ordinary file system.
  if (it == s.fstypes.end()) {
    load_mount_types(s);  // a mount made since the table was read
    it = s.fstypes.find(dev);
    if (it == s.fstypes.end()) return false;
  }
  return is_pseudo_type(it->second);
}

std::vector<std::pair<uint64_t, uint64_t>> drive_root_ids() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  return {s.root_ids.begin(), s.root_ids.end()};
}

// Tells whether a directory met in a scan lies on a pseudo file system or is itself a drive's
// root, by identity or by path. The path test is what recognises network roots.
bool sealed_mount(uint64_t dev, uint64_t ino, const std::string& host) {
  // Called before the lock is taken below, because it locks the same non-recursive mutex and would
  // otherwise deadlock.
  if (pseudo_fs_device(dev)) return true;
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  return s.root_ids.count({dev, ino}) != 0 || s.root_paths.count(host) != 0;
}

}  // namespace detail

// Drops the error code: an empty answer covers an unknown drive, one that is not ready and an
// empty path alike.
std::string host_path(const std::string& p) {
  detail::ResolvedPath r;
  if (detail::resolve(p, r) != 0) return std::string();
  return r.host;
}

// The reverse of host_path, by way of the longest root that holds the path; empty when no drive
// does. Nothing is looked up on disk, so the path need not exist.
std::string drive_path(const std::string& linux_path) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  std::string rest;
  char letter = drive_of_host(s, linux_path, rest);
  if (!letter) return std::string();
  std::vector<std::string> names;
  apply_names(names, rest);
  for (std::string& n : names) n = program_name(n);
  return std::string(1, letter) + ":\\" + join(names, "\\");
}

namespace {

// Either a letter and a colon or a leading "\"; everything else is taken as a Linux name.
bool is_drive_form(const std::string& name) {
  const bool letter = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  return letter || (!name.empty() && name[0] == '\\');
}

// Relative names are joined to the process's working directory, not to a drive's current one. If
// that directory cannot be had, the name comes back unchanged.
std::string absolute_linux(const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return name;
  const std::string dir = cwd;
  if (name.empty() || name == ".") return dir;
  return (dir == "/" ? std::string() : dir) + "/" + name;
}

}  // namespace

// In /home/u the argument "docs" becomes "/home/u/docs", while "C:docs" and "/etc" stay as they
// are.
std::string command_line_path(const std::string& name) {
  return is_drive_form(name) ? name : absolute_linux(name);
}

// Works by text alone: unlike detail::resolve it does not ask whether the drive is ready, and it
// refuses Linux paths.
int full_drive_path(const std::string& path, std::string& full) {
  if (path.empty() || path[0] == '/') return rc_os::PATH_NOT_FOUND;
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  char letter = 0;
  std::vector<std::string> names;
  if (int rc = split_locked(s, path, letter, names)) return rc;
  full = std::string(1, letter) + ":\\" + join(names, "\\");
  return 0;
}

int DosQCurDisk(uint16_t& drive_number, uint32_t& drive_map) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  drive_map = 0;
  for (const Drive& d : s.drives)
    if (d.letter) drive_map |= 1u << (d.letter - 'A');
  drive_number = s.current ? uint16_t(s.current - 'A' + 1) : 0;
  return 0;
}

int DosSelectDisk(uint16_t drive_number) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  // Only the drive's presence in the table matters here; one that is not ready can still be
  // selected.
  if (drive_number < 1 || drive_number > 26) return rc_os::INVALID_DRIVE;
  char letter = char('A' + drive_number - 1);
  if (!drive_locked(s, letter)) return rc_os::INVALID_DRIVE;
  s.current = letter;
  return 0;
}

int DosQCurDir(uint16_t drive_number, std::string& dir) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  ensure_loaded(s);
  char letter = drive_number == 0 ? s.current : char('A' + drive_number - 1);
  // The range test must come first: the cast above wraps large numbers, so 257 would otherwise
  // pass as drive A.
  if (drive_number > 26 || !drive_locked(s, letter)) return rc_os::INVALID_DRIVE;
  dir = s.cur_dir[letter - 'A'];
  return 0;
}

// Changes only the table's entry for the path's drive; neither the process's working directory nor
// the current drive moves.
int DosChDir(const std::string& path) {
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  if (!r.letter) {
    // A Linux path becomes current on the drive that holds it.
    std::string as_drive = drive_path(r.host);
    // Resolving the drive form again fills in the letter and drive_path, which the last step
    // needs.
    if (as_drive.empty() || detail::resolve(as_drive, r)) return rc_os::PATH_NOT_FOUND;
  }
  FileStat st;
  // The directory is examined without the lock, so a slow disk does not hold up other users of the
  // table.
  int e = file_system().stat(r.host, true, st);
  // A missing target is reported as a missing path, as is one that turns out not to be a
  // directory.
  if (e) return os2_error(e) == rc_os::FILE_NOT_FOUND ? rc_os::PATH_NOT_FOUND : os2_error(e);
  if (!S_ISDIR(st.mode)) return rc_os::PATH_NOT_FOUND;
  State& s = state();
  std::lock_guard<std::mutex> lock(s.m);
  // Cuts off the letter, the colon and the "\": "C:\a\b" is stored as "a\b", and "C:\" as an empty
  // text.
  s.cur_dir[r.letter - 'A'] = r.drive_path.substr(3);
  return 0;
}

int DosQFSInfo(uint16_t drive_number, uint16_t level, FsAllocate& info) {
  if (level != 1) return rc_os::INVALID_LEVEL;
  char letter;
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    ensure_loaded(s);
    // The lock covers only this choice of letter and ends with the block, because detail::resolve
    // takes it again. Whether the drive exists is left to that call.
    letter = drive_number == 0 ? s.current : char('A' + drive_number - 1);
    if (drive_number > 26) return rc_os::INVALID_DRIVE;
  }
  detail::ResolvedPath r;
  if (int rc = detail::resolve(std::string(1, letter) + ":\\", r)) return rc;
  FsSpace sp;
  if (int e = file_system().statfs(r.host, sp)) return os2_error(e);
  // Sectors of 512 bytes where the unit allows it, so that the product the
  // callers form gives the unit size exactly.
  uint64_t unit = sp.unit_bytes ? sp.unit_bytes : 512;
  info.file_system_id = uint32_t(sp.fs_type);
  // A unit of 4096 bytes gives 8 sectors of 512; one of 1000 bytes gives a single sector of 1000.
  if (unit % 512 == 0) {
    info.bytes_per_sector = 512;
    info.sectors_per_unit = unit / 512;
  } else {
    info.bytes_per_sector = uint32_t(unit);
    info.sectors_per_unit = 1;
  }
  info.units = sp.units;
  info.units_free = sp.units_free;
  info.units_unused = sp.units_unused;
  return 0;
}

}  // namespace platform
