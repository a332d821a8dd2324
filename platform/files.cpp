/*
 * Carries out the Dos file calls on Linux: a path goes through detail::resolve to a host path,
 * file_system() does the work, and an errno value becomes a result code, with ENOENT often split
 * further by missing_code. A file's attributes are put together from its mode, a leading dot in
 * its name and stored bits, which live in an extended attribute or, where that cannot be written,
 * in a map for this run. A search takes its list of names once, at the start; fill then turns
 * names into records batch by batch, so DosFindNext and DosFindClose need the handle from a
 * successful DosFindFirst. Open files and searches sit in two tables, each under its own mutex,
 * and DosSetFileInfo accepts only handles that the open calls entered there.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/drives.h"
#include "platform/file_system.h"
#include "platform/fs_internal.h"
#include "platform/paths.h"
#include "platform/result_codes.h"

namespace platform {

// Locus 2 and action 4 are set first and a case changes them only where it differs: DISK_FULL
// gives class 1, action 4, locus 2, while SEM_TIMEOUT gives 15, 1, 1. A code not listed is no
// failure; it gets class 13 and locus 1.
int DosErrClass(int code, uint16_t& error_class, uint16_t& action, uint16_t& locus) {
  locus = 2;
  action = 4;
  switch (code) {
    case rc_os::TOO_MANY_OPEN_FILES:
    case rc_os::NOT_ENOUGH_MEMORY:
    case rc_os::DISK_FULL:
    case rc_os::HANDLE_DISK_FULL:
    case rc_os::NO_MORE_SEARCH_HANDLES: error_class = 1; break;
    case rc_os::ACCESS_DENIED:
    case rc_os::INVALID_ACCESS:
    case rc_os::WRITE_PROTECT: error_class = 3; break;
    case rc_os::SHARING_VIOLATION:
    case rc_os::LOCK_VIOLATION:
    case rc_os::SHARING_BUFFER_EXCEEDED:
    case rc_os::DRIVE_LOCKED:
      error_class = 10;
      action = 1;
      break;
    case rc_os::SEM_TIMEOUT:
      error_class = 15;
      action = 1;
      locus = 1;
      break;
    case rc_os::FILE_NOT_FOUND:
    case rc_os::PATH_NOT_FOUND:
    case rc_os::INVALID_DRIVE:
    case rc_os::NO_MORE_FILES: error_class = 8; break;
    case rc_os::NOT_READY:
    case rc_os::NOT_DOS_DISK:
    case rc_os::CRC:
      error_class = 11;
      action = 7;
      break;
    case rc_os::WRITE_FAULT:
    case rc_os::READ_FAULT:
    case rc_os::GEN_FAILURE:
    case rc_os::SEEK: error_class = 5; break;
    case rc_os::FILE_EXISTS:
    case rc_os::OPEN_FAILED: error_class = 12; break;
    case rc_os::INVALID_HANDLE:
    case rc_os::INVALID_PARAMETER:
    case rc_os::INVALID_NAME:
    case rc_os::INVALID_LEVEL:
    case rc_os::FILENAME_EXCED_RANGE:
    case rc_os::BUFFER_OVERFLOW: error_class = 7; break;
    case rc_os::NOT_SUPPORTED:
    case rc_os::NOT_SAME_DEVICE:
    case rc_os::SEEK_ON_DEVICE: error_class = 14; break;
    default:
      error_class = 13;
      locus = 1;
      break;
  }
  return 0;
}

// ---- dates ----

namespace {
constexpr int64_t ns_per_s = 1000000000;

// The packed date and time of a moment, from one local-time conversion;
// the last second converted is remembered, as many stamps share it.
void pack_stamp(int64_t time_ns, uint16_t& date, uint16_t& time) {
  // Division truncates toward zero, so a moment before 1970 with a fraction needs one second less
  // to round down: -1 ns gives 0 - 1 = -1, while exactly -1000000000 ns has no remainder and stays
  // -1.
  std::time_t t = std::time_t(time_ns / ns_per_s - (time_ns < 0 && time_ns % ns_per_s ? 1 : 0));
  thread_local std::time_t last_t = -1;
  thread_local uint16_t last_date = 0, last_time = 0;
  // last_t starts as -1 with empty stamps beside it, so the real second -1 must not count as a hit
  // and is converted afresh each time. The memory is per thread and needs no lock.
  if (t == last_t && t != -1) {
    date = last_date;
    time = last_time;
    return;
  }
  std::tm tm{};
  // The packed year counts from 1980 in seven bits. Earlier moments, and those localtime_r cannot
  // convert, become the first day it can hold; later ones stop at 31 Dec 2107, 23:59:58.
  if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
    date = uint16_t((1 << 5) | 1);  // 1 Jan 1980
    time = 0;
  } else if (tm.tm_year > 80 + 127) {
    date = uint16_t((127 << 9) | (12 << 5) | 31);
    time = uint16_t((23 << 11) | (59 << 5) | 29);
  } else {
    // Year, month and day take 7, 4 and 5 bits: 15 March 2024 is (44 << 9) | (3 << 5) | 15 =
    // 22639. Seconds are halved to fit five bits, so 13:45:31 packs to 28079 and reads back as
    // 13:45:30.
    date = uint16_t(((tm.tm_year - 80) << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    time = uint16_t((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
  }
  last_t = t;
  last_date = date;
  last_time = time;
}
}  // namespace

uint16_t pack_date(int64_t time_ns) {
  uint16_t d, t;
  pack_stamp(time_ns, d, t);
  return d;
}

uint16_t pack_time(int64_t time_ns) {
  uint16_t d, t;
  pack_stamp(time_ns, d, t);
  return t;
}

// The inverse of pack_stamp in local time, to an even second. mktime brings fields out of range
// into the calendar, so a month of 0 becomes December of the year before.
int64_t unpack_date_time(uint16_t date, uint16_t time) {
  std::tm tm{};
  tm.tm_year = 80 + (date >> 9);
  tm.tm_mon = ((date >> 5) & 0x0F) - 1;
  tm.tm_mday = date & 0x1F;
  tm.tm_hour = time >> 11;
  tm.tm_min = (time >> 5) & 0x3F;
  tm.tm_sec = (time & 0x1F) * 2;
  // A negative value makes mktime find out itself whether summer time held; 0 would shift summer
  // stamps by the difference.
  tm.tm_isdst = -1;
  std::time_t t = std::mktime(&tm);
  return int64_t(t) * ns_per_s;
}

// ---- attributes ----

namespace {

// Stored bits of files on file systems without extended attributes.
struct MemoryAttribs {
  std::mutex m;
  // True while bits has entries. It lets lookups skip the mutex in the usual case of an empty map;
  // the map itself is read and changed only under m.
  std::atomic<bool> used{false};
  // Keyed by device and inode, not by path, so the bits stay with a file through a rename and are
  // the same through each hard link.
  std::map<std::pair<uint64_t, uint64_t>, uint16_t> bits;
};
MemoryAttribs& memory_attribs() {
  static MemoryAttribs a;
  return a;
}

// False means that nothing is remembered for this file, and the caller goes on to the extended
// attribute. An entry found here wins over that attribute.
bool memory_lookup(const FileStat& st, uint16_t& bits) {
  MemoryAttribs& a = memory_attribs();
  if (!a.used.load(std::memory_order_relaxed)) return false;
  std::lock_guard<std::mutex> lock(a.m);
  auto it = a.bits.find({st.dev, st.ino});
  if (it == a.bits.end()) return false;
  bits = it->second;
  return true;
}

// Zero bits remove the entry instead of storing a 0. The map thus holds only non-zero values, and
// used can be derived from whether it is empty.
void memory_store(const FileStat& st, uint16_t bits) {
  MemoryAttribs& a = memory_attribs();
  std::lock_guard<std::mutex> lock(a.m);
  if (bits)
    a.bits[{st.dev, st.ino}] = bits;
  else
    a.bits.erase({st.dev, st.ino});
  a.used.store(!a.bits.empty(), std::memory_order_relaxed);
}

// Called once the attribute has been written or the file unlinked. An entry left behind would hide
// the newer attribute, or pass to a new file that gets the same inode number.
void memory_forget(const FileStat& st) {
  MemoryAttribs& a = memory_attribs();
  if (!a.used.load(std::memory_order_relaxed)) return;
  memory_store(st, 0);
}

// The bits that the mode cannot express. Read-only comes from the write permissions and directory
// from the file type, so neither is ever stored.
constexpr uint16_t stored_mask = ATTR_HIDDEN | ATTR_SYSTEM | ATTR_ARCHIVE;

// Order and case of the letters do not matter and other characters are skipped: "sH" gives hidden
// and system.
uint16_t parse_stored(const std::string& v) {
  uint16_t bits = 0;
  for (char c : v) {
    if (c == 'H' || c == 'h') bits |= ATTR_HIDDEN;
    if (c == 'S' || c == 's') bits |= ATTR_SYSTEM;
    if (c == 'A' || c == 'a') bits |= ATTR_ARCHIVE;
  }
  return bits;
}

// No bits give an empty string, which set_xattr takes as a request to remove the attribute.
std::string format_stored(uint16_t bits) {
  std::string v;
  if (bits & ATTR_HIDDEN) v += 'H';
  if (bits & ATTR_SYSTEM) v += 'S';
  if (bits & ATTR_ARCHIVE) v += 'A';
  return v;
}

// Only regular files and directories carry stored bits in the file system.
bool xattr_capable(uint32_t mode) { return S_ISREG(mode) || S_ISDIR(mode); }

// The names "." and ".." start with a dot but are not hidden. An empty name, which callers pass
// for a drive root or an unknown handle, is not hidden either.
bool dot_hidden(const std::string& name) { return !name.empty() && name[0] == '.' && name != "." && name != ".."; }

// A file is read-only when nobody may write it: 0444 is, 0644 is not. Directories never are,
// whatever their mode.
bool read_only(uint32_t mode) { return S_ISREG(mode) && (mode & 0222) == 0; }

uint16_t base_attrib(const std::string& linux_name, uint32_t mode) {
  uint16_t a = 0;
  if (S_ISDIR(mode)) a |= ATTR_DIRECTORY;
  if (read_only(mode)) a |= ATTR_READONLY;
  if (dot_hidden(linux_name)) a |= ATTR_HIDDEN;
  return a;
}

// Stored bits of a path (a link followed).
uint16_t stored_of_path(const std::string& host, const FileStat& st) {
  uint16_t bits = 0;
  // Memory is asked before the file system because an entry exists only where the attribute could
  // not be written. A failed read of the attribute counts as no bits.
  if (memory_lookup(st, bits)) return bits;
  if (!xattr_capable(st.mode)) return 0;
  std::string v;
  return file_system().get_xattr(host, true, attrib_xattr, v) == 0 ? parse_stored(v) : 0;
}

// Tries the extended attribute first. Only ENOTSUP and EPERM, and file types that cannot carry the
// attribute, lead to the map; another error goes back to the caller with nothing remembered.
int write_stored(const std::string& host, const FileStat& st, uint16_t bits) {
  if (xattr_capable(st.mode)) {
    int e = file_system().set_xattr(host, attrib_xattr, format_stored(bits));
    if (e == 0) {
      memory_forget(st);
      return 0;
    }
    if (e != ENOTSUP && e != EPERM) return os2_error(e);
  }
  memory_store(st, bits);  // the file system keeps none: this run remembers them
  return 0;
}

// Fills stamps, sizes and exact times but not attrib, which depends on the name and is left to the
// caller. Without a birth time the last write stands in for creation. Directories report size 0; 8
// blocks of a file give an allocation of 4096.
void fill_status(const FileStat& st, FileStatus& fs) {
  int64_t created = st.btime_ns ? st.btime_ns : st.mtime_ns;
  pack_stamp(created, fs.creation_date, fs.creation_time);
  pack_stamp(st.atime_ns, fs.access_date, fs.access_time);
  pack_stamp(st.mtime_ns, fs.write_date, fs.write_time);
  bool dir = S_ISDIR(st.mode);
  fs.size = dir ? 0 : st.size;
  fs.allocation = dir ? 0 : st.blocks * 512;
  fs.access_ns = st.atime_ns;
  fs.write_ns = st.mtime_ns;
}

std::string last_name(const std::string& host) {
  size_t p = host.find_last_of('/');
  return p == std::string::npos ? host : host.substr(p + 1);
}

// The slash is dropped except at the top: "/a/b" gives "/a", and "/a" gives "/". A name without a
// slash also gives "/".
std::string parent_of(const std::string& host) {
  size_t p = host.find_last_of('/');
  if (p == std::string::npos || p == 0) return "/";
  return host.substr(0, p);
}

std::string join_host(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Meant for use after ENOENT. The parent is followed through links, and any failure to stat it
// counts as a missing path.
int missing_code(const std::string& host) {
  // A missing name in an existing directory is "file not found"; a missing
  // directory on the way is "path not found".
  FileStat st;
  if (file_system().stat(parent_of(host), true, st) != 0 || !S_ISDIR(st.mode)) return rc_os::PATH_NOT_FOUND;
  return rc_os::FILE_NOT_FOUND;
}

}  // namespace

// ---- directory searches ----

namespace {

// Folds ASCII letters only. Bytes of longer UTF-8 characters pass unchanged, so accented letters
// match only in the same case.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Takes the length from the lead byte, so 0xC3 gives 2, and cuts it to what is left, so a
// character broken off at the end never leads past the string. i must be below s.size().
size_t utf8_len(const std::string& s, size_t i) {
  unsigned char c = (unsigned char)s[i];
  size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
  return std::min(n, s.size() - i);
}

// Matches p from pi against s from si, comparing without regard to ASCII case. Both must end
// together: "a*c" on "abcc" fails with the first "c", as one is left over, and succeeds when the
// star takes "bc".
bool wild(const std::string& p, size_t pi, const std::string& s, size_t si) {
  while (pi < p.size()) {
    char c = p[pi];
    if (c == '*') {
      while (pi < p.size() && p[pi] == '*') ++pi;
      if (pi == p.size()) return true;
      // The star is tried with every length, the empty one included; k may equal s.size() so that
      // the rest of the pattern can be tested against nothing.
      for (size_t k = si; k <= s.size(); ++k)
        if (wild(p, pi, s, k)) return true;
      return false;
    }
    if (si >= s.size()) return false;
    if (c == '?') {
      // A question mark stands for one whole character, not one byte, and unlike the star it needs
      // something to match.
      si += utf8_len(s, si);
      ++pi;
      continue;
    }
    if (fold(c) != fold(s[si])) return false;
    ++pi;
    ++si;
  }
  return si == s.size();
}

bool has_wildcards(const std::string& p) { return p.find_first_of("*?") != std::string::npos; }

bool pattern_matches(const std::string& pattern, const std::string& name) {
  // "*.*" finds names without a dot as well, which the plain matcher would turn down.
  if (pattern == "*" || pattern == "*.*") return true;
  if (wild(pattern, 0, name, 0)) return true;
  // "NAME.*" also finds NAME without an extension.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
      name.find('.') == std::string::npos)
    return wild(pattern.substr(0, pattern.size() - 2), 0, name, 0);
  return false;
}

// Compares folded bytes, then length, then the raw bytes. The last step gives names that differ
// only in case a fixed order: "a", "B", "b". Without it std::sort could return "B" and "b" either
// way round.
bool name_order(const std::string& a, const std::string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = fold(a[i]), y = fold(b[i]);
    if (x != y) return (unsigned char)x < (unsigned char)y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

// State of one search, owned by SearchTable once the first batch succeeded. names is fixed at the
// start and next only moves forward, so files created later are not seen.
struct Search {
  std::string host;            // the directory
  // Stays -1 for a search without wildcards, which never reads the directory; make_record then
  // works with full paths.
  int dirfd = -1;
  uint16_t attr = 0;
  std::vector<std::string> names;  // Linux names, in order
  size_t next = 0;
  uint64_t dev = 0;
  bool have_dev = false;
  // Drive roots: a directory that is one is shown and not entered.
  std::vector<std::pair<uint64_t, uint64_t>> roots;
  bool no_xattrs = false;  // the directory's file system keeps none
  // A failure met after some records of a batch were already made; fill hands it out at the start
  // of the next call.
  int pending_error = 0;

  // Closing here also covers a search that fails before it gets a handle, such as an early return
  // from start_search after the directory was opened.
  ~Search() {
    if (dirfd >= 0) file_system().close(dirfd);
  }
};

// The mutex guards the map and the counter, not the searches in it. A handle must therefore be
// used by one thread at a time, while different handles may run side by side.
struct SearchTable {
  std::mutex m;
  std::map<HDir, std::unique_ptr<Search>> open;
  HDir next_id = 1;
};
SearchTable& searches() {
  static SearchTable t;
  return t;
}

// One record from a name; false when the entry is filtered out or gone.
// `error` receives a failure that must not be lost.
bool make_record(Search& s, const std::string& lname, FileFindBuf& rec, int& error) {
  FileStat st;
  int e;
  std::string full;
  // These two follow links, so they describe the directories actually reached. Other names are
  // looked at without following, and a link shows up as itself.
  if (lname == "." || lname == "..") {
    full = lname == "." ? s.host : parent_of(s.host);
    e = file_system().stat(full, true, st);
  } else if (s.dirfd >= 0) {
    e = file_system().stat_at(s.dirfd, s.host, lname, st);
  } else {
    full = join_host(s.host, lname);
    e = file_system().stat(full, false, st);
  }
  if (e == ENOENT) return false;  // gone since the names were read
  if (e) {
    error = os2_error(e);
    return false;
  }
  uint16_t attrib = base_attrib(lname, st.mode);
  if (lname != "." && lname != "..") {
    uint16_t bits = 0;
    // The attribute is read only when memory has no entry and the type can carry one. The first
    // ENOTSUP sets no_xattrs, which spares the rest of the search a useless call per name.
    if (!memory_lookup(st, bits) && xattr_capable(st.mode) && !s.no_xattrs) {
      std::string v;
      int xe = s.dirfd >= 0 ? file_system().get_xattr_at(s.dirfd, s.host, lname, attrib_xattr, v)
                            : file_system().get_xattr(full, false, attrib_xattr, v);
      bits = xe == 0 ? parse_stored(v) : 0;
      if (xe == ENOTSUP) s.no_xattrs = true;
    }
    attrib |= bits;
  }
  // Hidden, system and directory entries need their bit in the search attribute, and an entry with
  // several needs them all: a hidden directory is dropped when only directories were asked for.
  // Read-only and archive never exclude an entry.
  if ((attrib & (ATTR_HIDDEN | ATTR_SYSTEM | ATTR_DIRECTORY)) & ~s.attr) return false;
  fill_status(st, rec);
  rec.attrib = attrib;
  rec.name = program_name(lname);
  rec.name_length = uint16_t(std::min<size_t>(rec.name.size(), 0xFFFF));
  rec.file_mode = st.mode;
  rec.sealed = false;
  if (S_ISDIR(st.mode) && lname != "." && lname != "..") {
    // The mount check is made only when the device number differs from the directory's own. The
    // drive roots are compared in any case, as a root may lie on the same device. full is empty
    // when the entry was read through dirfd.
    if (s.have_dev && st.dev != s.dev)
      rec.sealed = detail::sealed_mount(st.dev, st.ino, full.empty() ? join_host(s.host, lname) : full);
    for (const auto& id : s.roots) rec.sealed = rec.sealed || (id.first == st.dev && id.second == st.ino);
  }
  return true;
}

// count comes in as the room for records and goes out as the number made. Entries that are
// filtered out or gone use up no room, so a short batch means that the names ran out or an error
// cut it off.
int fill(Search& s, std::vector<FileFindBuf>& buf, uint16_t& count) {
  uint16_t room = count;
  count = 0;
  // Records are made as names are found: a search of a few names in a
  // large batch (a walk over many directories) builds no empty records.
  buf.clear();
  if (s.pending_error) {
    int e = s.pending_error;
    s.pending_error = 0;
    return e;
  }
  while (count < room && s.next < s.names.size()) {
    int error = 0;
    // A slot whose record was turned down is used again for the next name. The resize after the
    // loop drops such a slot when no further name filled it.
    if (buf.size() <= count) buf.emplace_back();
    if (make_record(s, s.names[s.next], buf[count], error)) ++count;
    // Moves on even after an error, so that the next call continues behind the bad name instead of
    // meeting it again.
    ++s.next;
    if (error) {
      // With nothing to deliver the error is returned at once; otherwise the finished records go
      // first and the error waits, so neither is lost.
      if (count == 0) return error;
      s.pending_error = error;  // reported by the next call
      break;
    }
  }
  buf.resize(count);
  return count ? 0 : rc_os::NO_MORE_FILES;
}

// Splits "X:\DIR\PATTERN" into the directory and the pattern.
void split_filespec(const std::string& filespec, std::string& dir, std::string& pattern) {
  size_t p = filespec.find_last_of("\\/");
  if (p == std::string::npos) {
    // Without a separator the drive prefix still belongs to the directory: "C:*.TXT" splits into
    // "C:" and "*.TXT".
    if (filespec.size() >= 2 && filespec[1] == ':') {
      dir = filespec.substr(0, 2);
      pattern = filespec.substr(2);
    } else {
      dir.clear();
      pattern = filespec;
    }
    return;
  }
  // The separator stays with the directory, so "C:\*.*" gives "C:\" and not "C:", which has no
  // root in it.
  dir = filespec.substr(0, p + 1);
  pattern = filespec.substr(p + 1);
}

// Sets out only on success; on any other path the half-built search is destroyed and closes its
// directory.
int start_search(const std::string& filespec, uint16_t attr, std::unique_ptr<Search>& out) {
  std::string dir, pattern;
  split_filespec(filespec, dir, pattern);
  if (pattern.empty()) return rc_os::FILE_NOT_FOUND;
  detail::ResolvedPath r;
  if (int rc = detail::resolve(dir.empty() ? std::string(".") : dir, r)) return rc;
  auto s = std::make_unique<Search>();
  s->host = r.host;
  s->attr = attr;
  s->roots = detail::drive_root_ids();
  bool at_root = r.letter ? r.root : r.host == "/";
  std::string lpattern = linux_name(pattern);
  // A plain name needs no directory listing. Whether it exists is found out by make_record, so a
  // missing name ends as NO_MORE_FILES from fill, while a missing directory is reported here.
  if (!has_wildcards(pattern)) {
    FileStat dst;
    int e = file_system().stat(s->host, true, dst);
    if (e || !S_ISDIR(dst.mode)) return rc_os::PATH_NOT_FOUND;
    s->dev = dst.dev;
    s->have_dev = true;
    if (lpattern == "." || lpattern == "..") {
      if (at_root) return rc_os::NO_MORE_FILES;
    }
    s->names.push_back(lpattern);
    out = std::move(s);
    return 0;
  }
  int e = file_system().open_dir(s->host, s->dirfd);
  if (e) return (e == ENOENT || e == ENOTDIR) ? rc_os::PATH_NOT_FOUND : os2_error(e);
  FileStat dst;
  // A failed fstat does not end the search; have_dev stays false and make_record leaves out the
  // mount check.
  if (file_system().fstat(s->dirfd, dst) == 0) {
    s->dev = dst.dev;
    s->have_dev = true;
  }
  std::vector<DirName> names;
  if ((e = file_system().read_dir(s->dirfd, names))) return os2_error(e);
  std::vector<std::string> matched;
  matched.reserve(names.size());
  for (DirName& d : names)
    if (pattern_matches(lpattern, d.name)) matched.push_back(std::move(d.name));
  std::sort(matched.begin(), matched.end(), name_order);
  // read_dir leaves out the two dot names, so they are added here if the pattern fits. They go in
  // after the sort and ".." before ".", which puts "." first, then "..", then the sorted names. A
  // root has neither.
  if (!at_root) {
    if (pattern_matches(lpattern, "..")) matched.insert(matched.begin(), "..");
    if (pattern_matches(lpattern, ".")) matched.insert(matched.begin(), ".");
  }
  s->names = std::move(matched);
  out = std::move(s);
  return 0;
}

}  // namespace

// The first batch is made before the search enters the table, without holding the lock. If it
// fails or finds nothing, the search is gone, hdir is HDIR_CREATE and there is nothing to close.
int DosFindFirst2(const std::string& filespec, HDir& hdir, uint16_t attr, std::vector<FileFindBuf>& buf,
                  uint16_t& count, uint16_t level) {
  if (level != FIND_LEVEL_STANDARD) return rc_os::INVALID_LEVEL;
  SearchTable& t = searches();
  std::unique_ptr<Search> s;
  int rc = start_search(filespec, attr, s);
  if (rc == 0) rc = fill(*s, buf, count);
  else count = 0;
  if (rc != 0) {
    hdir = HDIR_CREATE;
    return rc;
  }
  // Every search gets a handle of its own: threads search side by side.
  std::lock_guard<std::mutex> lock(t.m);
  hdir = t.next_id++;
  t.open[hdir] = std::move(s);
  return 0;
}

int DosFindFirst(const std::string& filespec, HDir& hdir, uint16_t attr, std::vector<FileFindBuf>& buf, uint16_t& count) {
  return DosFindFirst2(filespec, hdir, attr, buf, count, FIND_LEVEL_STANDARD);
}

// The lock covers only the lookup. The pointer stays good while other searches come and go, as the
// map owns each by unique_ptr, but this handle must not be closed until the call returns.
int DosFindNext(HDir hdir, std::vector<FileFindBuf>& buf, uint16_t& count) {
  Search* s = nullptr;
  {
    SearchTable& t = searches();
    std::lock_guard<std::mutex> lock(t.m);
    auto it = t.open.find(hdir);
    if (it != t.open.end()) s = it->second.get();
  }
  if (!s) {
    count = 0;
    return rc_os::INVALID_HANDLE;
  }
  return fill(*s, buf, count);
}

int DosFindClose(HDir hdir) {
  // Declared before the lock so that it is destroyed after it: the directory is closed with the
  // mutex already released and other threads do not wait for that.
  std::unique_ptr<Search> gone;
  SearchTable& t = searches();
  std::lock_guard<std::mutex> lock(t.m);
  auto it = t.open.find(hdir);
  if (it == t.open.end()) return rc_os::INVALID_HANDLE;
  gone = std::move(it->second);
  t.open.erase(it);
  return 0;
}

namespace {

// The check of scan_may_enter; with other_drives also no mount that is the
// root of another drive (sealed_mount knows the pseudo file systems too).
bool may_enter(const std::string& path, bool other_drives) {
  detail::ResolvedPath r;
  if (detail::resolve(path, r)) return true;  // the search reports it
  FileStat st;
  // A drive's root may be reached through a link; below it no link is entered.
  if (file_system().stat(r.host, r.root, st) != 0) return true;
  // A regular file passes, since there is nothing to enter; links below a root, FIFOs, sockets and
  // devices do not.
  if (!S_ISDIR(st.mode)) return S_ISREG(st.mode);
  // A path that is itself a drive root skips this test, or a walk could not start on a mounted
  // drive. It still has to pass the check for pseudo file systems.
  if (other_drives && !r.root) return !detail::sealed_mount(st.dev, st.ino, r.host);
  return !detail::pseudo_fs_device(st.dev);
}

}  // namespace

bool scan_may_enter(const std::string& path) { return may_enter(path, false); }

bool walk_may_enter(const std::string& path) { return may_enter(path, true); }

// ---- attributes of a path ----

int DosQFileMode(const std::string& path, uint16_t& attr) {
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  FileStat st;
  if (int e = file_system().stat(r.host, true, st)) return e == ENOENT ? missing_code(r.host) : os2_error(e);
  // A root is given no name, so a drive whose host directory starts with a dot does not appear
  // hidden.
  attr = base_attrib(r.root ? std::string() : last_name(r.host), st.mode) | stored_of_path(r.host, st);
  return 0;
}

int DosSetFileMode(const std::string& path, uint16_t attr) {
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  FileStat st;
  if (int e = file_system().stat(r.host, true, st)) return e == ENOENT ? missing_code(r.host) : os2_error(e);
  bool dotted = !r.root && dot_hidden(last_name(r.host));
  if (dotted && !(attr & ATTR_HIDDEN)) return rc_os::ACCESS_DENIED;  // the name makes it hidden
  uint16_t want = attr & stored_mask;
  // For a dotted name the hidden bit already comes from the name and is not stored a second time.
  if (dotted) want &= uint16_t(~ATTR_HIDDEN);
  bool ro_now = read_only(st.mode);
  bool ro_want = S_ISREG(st.mode) && (attr & ATTR_READONLY);
  // Write permission is needed to store the bits: it is given back first and
  // taken away last.
  if (ro_now && !ro_want) {
    // Only the owner's write bit is given back, the others stay as they were: 0444 becomes 0644.
    if (int e = file_system().chmod(r.host, (st.mode & 07777) | S_IWUSR)) return os2_error(e);
  }
  // Writing is skipped when nothing changes. st may be older than the chmod above, but only its
  // file type, device and inode are used here.
  if (want != stored_of_path(r.host, st)) {
    if (int rc = write_stored(r.host, st, want)) return rc;
  }
  if (!ro_now && ro_want) {
    if (int e = file_system().chmod(r.host, (st.mode & 07777) & ~0222u)) return os2_error(e);
  }
  return 0;
}

// ---- directories, delete, rename ----

int DosMkDir(const std::string& path) {
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  if (r.root) return rc_os::ACCESS_DENIED;
  int e = file_system().mkdir(r.host);
  // For mkdir ENOENT means a missing directory on the way, never the new name itself, so
  // missing_code is not needed.
  if (e == ENOENT) return rc_os::PATH_NOT_FOUND;
  return os2_error(e);
}

int DosRmDir(const std::string& path) {
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  if (r.root) return rc_os::ACCESS_DENIED;
  int e = file_system().rmdir(r.host);
  if (e == ENOENT) return missing_code(r.host);
  return os2_error(e);
}

int DosDelete(const std::string& path) {
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  FileStat st;
  // The link itself is examined, not its target, because unlink removes the link too.
  if (int e = file_system().stat(r.host, false, st)) return e == ENOENT ? missing_code(r.host) : os2_error(e);
  // Linux lets a file be unlinked according to the permissions of its directory, so the read-only
  // rule has to be checked here.
  if (S_ISDIR(st.mode) || read_only(st.mode)) return rc_os::ACCESS_DENIED;
  if (int e = file_system().unlink(r.host)) return os2_error(e);
  memory_forget(st);
  return 0;
}

int DosMove(const std::string& from, const std::string& to) {
  detail::ResolvedPath a, b;
  if (int rc = detail::resolve(from, a)) return rc;
  if (int rc = detail::resolve(to, b)) return rc;
  if (a.letter != b.letter) return rc_os::NOT_SAME_DEVICE;
  if (a.root || b.root) return rc_os::ACCESS_DENIED;
  int e = file_system().rename(a.host, b.host, false);
  if (e == EINVAL) {
    // No replace-free rename on this file system: test, then rename.
    FileStat st;
    if (file_system().stat(b.host, false, st) == 0) return rc_os::ACCESS_DENIED;
    e = file_system().rename(a.host, b.host, true);
  }
  if (e == ENOENT) return missing_code(a.host);
  return os2_error(e);
}

// Unlike DosMove this takes the place of an existing target, so directories and read-only files
// are turned down first. A target that does not exist yet is fine.
int replace_file(const std::string& from, const std::string& to) {
  detail::ResolvedPath a, b;
  if (int rc = detail::resolve(from, a)) return rc;
  if (int rc = detail::resolve(to, b)) return rc;
  FileStat st;
  if (file_system().stat(b.host, false, st) == 0 && (S_ISDIR(st.mode) || read_only(st.mode)))
    return rc_os::ACCESS_DENIED;
  int e = file_system().rename(a.host, b.host, true);
  if (e == ENOENT) return missing_code(a.host);
  return os2_error(e);
}

// ---- the rename pattern ----

int DosEditName(uint16_t level, const std::string& source, const std::string& edit, std::string& target,
                size_t target_size) {
  // Builds the new name by walking edit while s marks the place in source. "REPORT.TXT" with
  // "*.BAK": the star copies "REPORT" up to the dot, the dot steps over its counterpart, and B, A,
  // K replace T, X, T, giving "REPORT.BAK".
  if (level != 1) return rc_os::INVALID_LEVEL;
  std::string out;
  size_t s = 0;
  for (size_t p = 0; p < edit.size(); ++p) {
    char c = edit[p];
    if (c == '?') {
      if (s < source.size()) {
        size_t n = utf8_len(source, s);
        out.append(source, s, n);
        s += n;
      }
    } else if (c == '*') {
      if (p + 1 >= edit.size()) {
        if (s < source.size()) out.append(source, s, std::string::npos);
        s = source.size();
      } else {
        // The star copies up to the last place where the character after it occurs: "A.B.C" with
        // "*.X" gives "A.B.X". If that character is not found at or after s, the whole rest is
        // copied.
        size_t at = source.rfind(edit[p + 1]);
        if (at == std::string::npos || at < s) at = source.size();
        out.append(source, s, at - s);
        s = at;
      }
    } else if (c == '.') {
      out += '.';
      // A dot moves the source on only if it stands at a dot, whereas other literal characters
      // always use up one byte: "XYZ" with "A?C" gives "AYC".
      if (s < source.size() && source[s] == '.') ++s;
    } else {
      out += c;
      if (s < source.size()) ++s;
    }
  }
  // Measured in bytes, without a terminator. On overflow target keeps its old value.
  if (out.size() > target_size) return rc_os::BUFFER_OVERFLOW;
  target = out;
  return 0;
}

// ---- handles ----

namespace {

struct OpenFile {
  std::string host;
  bool writable = false;
};

// The key is the Linux descriptor itself, which is also the handle the caller gets.
struct HandleTable {
  std::mutex m;
  std::unordered_map<int, OpenFile> open;
};
HandleTable& handles() {
  static HandleTable t;
  return t;
}

void remember(int fd, const std::string& host, bool writable) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.m);
  t.open[fd] = {host, writable};
}

// Hands out a copy, so the caller can use it after the lock is released even if the handle is
// closed meanwhile.
bool handle_info(int fd, OpenFile& out) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.m);
  auto it = t.open.find(fd);
  if (it == t.open.end()) return false;
  out = it->second;
  return true;
}

// Takes exactly a letter and a colon, such as "C:". The handle is the drive's root directory,
// opened for reading and entered as not writable.
int open_drive(const std::string& path, HFile& h) {
  if (path.size() != 2 || path[1] != ':' || !std::isalpha((unsigned char)path[0])) return rc_os::INVALID_PARAMETER;
  Drive d;
  if (!find_drive(path[0], d)) return rc_os::INVALID_DRIVE;
  if (d.kind == DriveKind::network) return rc_os::NOT_SUPPORTED;  // no direct access across the network
  if (d.root.empty()) return rc_os::NOT_READY;
  int fd = -1;
  int e = file_system().open_dir(d.root, fd);
  if (e) return (e == ENOENT || e == ENOTDIR) ? rc_os::NOT_READY : os2_error(e);
  remember(fd, d.root, false);
  h = fd;
  return 0;
}

}  // namespace

// An existing file is checked and opened in the first half, a new one created in the second. Until
// one of them succeeds h stays -1 and action 0. The size argument has no name and no effect.
int DosOpen(const std::string& path, HFile& h, uint16_t& action, int64_t, uint16_t attr, uint16_t open_flag,
            uint16_t open_mode) {
  h = -1;
  action = 0;
  if (open_mode & OPEN_FLAGS_DASD) return open_drive(path, h);
  detail::ResolvedPath r;
  if (int rc = detail::resolve(path, r)) return rc;
  int access = open_mode & 0x7;
  if (access > 2) return rc_os::INVALID_ACCESS;
  bool writing = access != 0;
  int flags = (access == 0 ? O_RDONLY : access == 1 ? O_WRONLY : O_RDWR) | O_NOCTTY;
  FileStat st;
  int e = file_system().stat(r.host, true, st);
  if (e == 0) {
    // FIFOs, sockets and devices are never opened: opening them can block
    // or act on a device.
    if (!S_ISREG(st.mode)) return rc_os::ACCESS_DENIED;
    int exists = open_flag & 0x0F;
    if (exists == OPEN_ACTION_FAIL_IF_EXISTS) return rc_os::OPEN_FAILED;
    bool replace = exists == OPEN_ACTION_REPLACE_IF_EXISTS;
    // Tested here and not left to open, because a privileged process may write despite missing
    // permission bits. Truncating counts as writing even for a read handle.
    if ((writing || replace) && read_only(st.mode)) return rc_os::ACCESS_DENIED;
    if (replace) flags |= O_TRUNC;
    int fd = -1;
    // The file may be exchanged between stat and open. With O_NONBLOCK a FIFO put in its place
    // cannot hold up the open, fstat then checks what was really opened, and the flag is cleared
    // for a regular file.
    if ((e = file_system().open(r.host, flags | O_NONBLOCK, 0, fd))) return os2_error(e);
    FileStat now;
    if (file_system().fstat(fd, now) != 0 || !S_ISREG(now.mode)) {
      file_system().close(fd);
      return rc_os::ACCESS_DENIED;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    remember(fd, r.host, writing);
    h = fd;
    action = replace ? FILE_TRUNCATED : FILE_EXISTED;
    return 0;
  }
  if (e != ENOENT) return os2_error(e);
  if (!(open_flag & OPEN_ACTION_CREATE_IF_NEW)) return missing_code(r.host);
  int fd = -1;
  // A new file made with 0444 can still be written through this handle, as the permissions take
  // effect from the next open. The umask is applied on top.
  unsigned perm = (attr & ATTR_READONLY) ? 0444 : 0666;
  // O_EXCL makes the open fail if the file has appeared since the stat, so FILE_CREATED is
  // reported only for a file made here.
  e = file_system().open(r.host, flags | O_CREAT | O_EXCL, perm, fd);
  if (e == ENOENT) return rc_os::PATH_NOT_FOUND;
  if (e) return os2_error(e);
  uint16_t bits = attr & stored_mask;
  if (dot_hidden(last_name(r.host))) bits &= uint16_t(~ATTR_HIDDEN);
  if (bits) {
    FileStat now;
    if (file_system().fstat(fd, now) == 0) write_stored(r.host, now, bits);
  }
  remember(fd, r.host, writing);
  h = fd;
  action = FILE_CREATED;
  return 0;
}

int DosRead(HFile h, void* buf, size_t size, size_t& got) {
  got = 0;
  return os2_error(file_system().read(h, buf, size, got));
}

// A short count can come with a good result; the caller then writes the rest, and a lasting error
// shows in that call.
int DosWrite(HFile h, const void* buf, size_t size, size_t& written) {
  written = 0;
  return os2_error(file_system().write(h, buf, size, written));
}

int DosChgFilePtr(HFile h, int64_t distance, int method, int64_t& new_pointer) {
  if (method < 0 || method > 2) return rc_os::INVALID_PARAMETER;
  int whence = method == 0 ? SEEK_SET : method == 1 ? SEEK_CUR : SEEK_END;
  return os2_error(file_system().seek(h, distance, whence, new_pointer));
}

int DosClose(HFile h) {
  {
    HandleTable& t = handles();
    std::lock_guard<std::mutex> lock(t.m);
    // Removed before the descriptor is closed: after the close the kernel may give the same number
    // to another thread's DosOpen, and erasing then would remove the new file's entry.
    t.open.erase(h);
  }
  return os2_error(file_system().close(h));
}

int DosQFileInfo(HFile h, uint16_t level, FileStatus& info) {
  if (level != 1) return rc_os::INVALID_LEVEL;
  FileStat st;
  if (int e = file_system().fstat(h, st)) return os2_error(e);
  fill_status(st, info);
  OpenFile of;
  // Serves a handle that is not in the table: only the bits the mode shows. For a known handle the
  // next line adds those from the name and the stored ones, looked up by the path used at open.
  info.attrib = base_attrib(std::string(), st.mode);
  if (handle_info(h, of)) info.attrib = base_attrib(last_name(of.host), st.mode) | stored_of_path(of.host, st);
  return 0;
}

int DosSetFileInfo(HFile h, uint16_t level, const FileStatus& info) {
  if (level != 1) return rc_os::INVALID_LEVEL;
  OpenFile of;
  if (!handle_info(h, of)) return rc_os::INVALID_HANDLE;
  if (!of.writable) return rc_os::ACCESS_DENIED;
  // Chooses the time to set. Date and time both 0 give -1, which set_times leaves unchanged. If
  // the packed pair still fits the exact time, the exact one is kept: a file of 13:45:31.5 reads
  // as 13:45:30, and writing that back does not lose 1.5 seconds. Otherwise the packed pair was
  // changed and counts.
  auto stamp = [](uint16_t date, uint16_t time, int64_t exact) -> int64_t {
    if (date == 0 && time == 0) return -1;
    if (pack_date(exact) == date && pack_time(exact) == time) return exact;
    return unpack_date_time(date, time);
  };
  int64_t a = stamp(info.access_date, info.access_time, info.access_ns);
  int64_t m = stamp(info.write_date, info.write_time, info.write_ns);
  return os2_error(file_system().set_times(h, a, m));
}

}  // namespace platform
