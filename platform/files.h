#pragma once
// The file services: directory searches with the attribute filter, file
// information and attributes, directories, delete, rename, the rename
// pattern, and the handle calls that read and write files. Paths come in
// the drive form of platform/paths.h; every result is 0 or one of the
// system's result codes, made from errno by the one table os2_error
// (platform/result_codes.h).
//
// Attributes: read-only is the absence of write permission; hidden is a
// name that begins with "." or a stored bit; system, archive and a stored
// hidden bit live in the extended attribute user.foldrix.attrib (kept in
// memory for the run where the file system keeps none). A read-only file
// answers 5 (access denied) to delete, to an open for writing and to being
// replaced, also for root. FIFOs, sockets and devices are listed but never
// opened. A search never follows a symbolic link: a link is listed as a
// plain entry.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result_codes.h"

namespace platform {

// Attribute bits.
inline constexpr uint16_t ATTR_NORMAL = 0x00;
inline constexpr uint16_t ATTR_READONLY = 0x01;
inline constexpr uint16_t ATTR_HIDDEN = 0x02;
inline constexpr uint16_t ATTR_SYSTEM = 0x04;
inline constexpr uint16_t ATTR_DIRECTORY = 0x10;
inline constexpr uint16_t ATTR_ARCHIVE = 0x20;
// The extended attribute that keeps the stored bits.
inline constexpr const char* attrib_xattr = "user.foldrix.attrib";

// Dates and times in the packed form: date bits 0-4 day, 5-8 month, 9-15
// years since 1980; time bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours.
uint16_t pack_date(int64_t time_ns);
uint16_t pack_time(int64_t time_ns);
// The moment of a packed local date and time, in nanoseconds.
int64_t unpack_date_time(uint16_t date, uint16_t time);

// File information, level 1. The nanosecond stamps carry the exact times
// behind the packed ones: DosSetFileInfo uses them where the packed date
// and time were left as read, so a copy keeps its source's exact time.
struct FileStatus {
  uint16_t creation_date = 0, creation_time = 0;
  uint16_t access_date = 0, access_time = 0;
  uint16_t write_date = 0, write_time = 0;
  int64_t size = 0;        // bytes
  int64_t allocation = 0;  // bytes allocated
  uint16_t attrib = 0;
  int64_t access_ns = 0;
  int64_t write_ns = 0;
};

// One record of a directory search.
struct FileFindBuf : FileStatus {
  uint16_t name_length = 0;  // bytes of the name
  std::string name;          // program form (platform/paths.h)
  uint32_t file_mode = 0;    // Linux type and permission bits
  // A directory a scan shows but must not enter: a pseudo file system or a
  // mount that is the root of a drive of its own.
  bool sealed = false;
};

// Search handles: every DosFindFirst gives a new one (HDIR_CREATE after a
// failure), which DosFindClose releases.
using HDir = int;
inline constexpr HDir HDIR_CREATE = -1;
inline constexpr uint16_t FIND_LEVEL_STANDARD = 1;

// Searches a filespec ("X:\DIR\*.*", or one name) for entries whose hidden,
// system and directory bits are all in attr; fills up to `count` records
// (count in: room, out: records made). The names of a directory come in
// case-independent order, "." and ".." first outside the root. The pattern
// ('*', '?', "*.*" matching every name) ignores case; a name without
// wildcards must match exactly. Answers 0, 18 when nothing (more) matches,
// 3 when the directory does not exist, or another code.
int DosFindFirst(const std::string& filespec, HDir& hdir, uint16_t attr, std::vector<FileFindBuf>& buf, uint16_t& count);
int DosFindFirst2(const std::string& filespec, HDir& hdir, uint16_t attr, std::vector<FileFindBuf>& buf,
                  uint16_t& count, uint16_t level);
int DosFindNext(HDir hdir, std::vector<FileFindBuf>& buf, uint16_t& count);
int DosFindClose(HDir hdir);

// Whether a scan may enter a directory: false for a symbolic link, a
// special file or a directory on a pseudo file system; a path that cannot
// be read is left to the search, which reports it.
bool scan_may_enter(const std::string& path);

// Whether a walk over the tree's directories may read a directory's files:
// as scan_may_enter, and never a mount that is the root of another drive.
bool walk_may_enter(const std::string& path);
// Attributes of a path (a link is followed).
int DosQFileMode(const std::string& path, uint16_t& attr);
// Sets read-only, hidden, system and archive (the directory bit is the
// file's type and is ignored). A hidden bit that comes from the name cannot
// be cleared (5).
int DosSetFileMode(const std::string& path, uint16_t attr);

int DosMkDir(const std::string& path);
int DosRmDir(const std::string& path);
// Deletes a file (a link itself, never its target); 5 for a read-only file
// or a directory, 2 when it is missing.
int DosDelete(const std::string& path);
// Renames or moves a file or directory on one drive; an existing target is
// never replaced (5).
int DosMove(const std::string& from, const std::string& to);
// Puts `from` in place of `to` in one step (the last step of a safe file
// write); 5 when `to` is read-only.
int replace_file(const std::string& from, const std::string& to);

// Applies the rename pattern `edit` to the name `source`: '?' takes the
// source's character at that place, '*' the source's characters up to the
// last occurrence of the pattern's next character (or to its end), '.'
// steps over the source's '.', any other character is taken as it is and
// steps over one character of the source. 0, or 111 when the result is
// longer than target_size, 124 for a level other than 1.
int DosEditName(uint16_t level, const std::string& source, const std::string& edit, std::string& target,
                size_t target_size);

// Error class of a result code (1 out of resources, 3 authorization,
// 5 hardware failure, 7 bad application input, 8 not found, 10 locked,
// 11 media, 12 already exists, 13 unknown, 14 cannot perform, 15 time-out),
// the suggested action (1 retry, 4 abort, 7 user intervention) and the
// locus (2 disk, 1 unknown).
int DosErrClass(int code, uint16_t& error_class, uint16_t& action, uint16_t& locus);

// Handles.
using HFile = int;
// Open flags: what to do when the file exists / does not exist.
inline constexpr uint16_t OPEN_ACTION_FAIL_IF_EXISTS = 0x00;
inline constexpr uint16_t OPEN_ACTION_OPEN_IF_EXISTS = 0x01;
inline constexpr uint16_t OPEN_ACTION_REPLACE_IF_EXISTS = 0x02;
inline constexpr uint16_t OPEN_ACTION_CREATE_IF_NEW = 0x10;
// Open mode: access, sharing and the direct-access bit.
inline constexpr uint16_t OPEN_ACCESS_READONLY = 0x0000;
inline constexpr uint16_t OPEN_ACCESS_WRITEONLY = 0x0001;
inline constexpr uint16_t OPEN_ACCESS_READWRITE = 0x0002;
inline constexpr uint16_t OPEN_SHARE_DENYREADWRITE = 0x0010;
inline constexpr uint16_t OPEN_SHARE_DENYWRITE = 0x0020;
inline constexpr uint16_t OPEN_SHARE_DENYREAD = 0x0030;
inline constexpr uint16_t OPEN_SHARE_DENYNONE = 0x0040;
inline constexpr uint16_t OPEN_FLAGS_FAIL_ON_ERROR = 0x2000;
inline constexpr uint16_t OPEN_FLAGS_DASD = 0x8000;
// What DosOpen did.
inline constexpr uint16_t FILE_EXISTED = 1;
inline constexpr uint16_t FILE_CREATED = 2;
inline constexpr uint16_t FILE_TRUNCATED = 3;

// Opens or creates a file. With OPEN_FLAGS_DASD and a drive name ("A:")
// it is the direct-access test of a drive: 0 when the drive can be read,
// 15 no such drive, 21 not ready, 50 a network drive. Sharing modes are
// accepted and not enforced. `attr` gives a new file its attributes.
int DosOpen(const std::string& path, HFile& h, uint16_t& action, int64_t initial_size, uint16_t attr,
            uint16_t open_flag, uint16_t open_mode);
int DosRead(HFile h, void* buf, size_t size, size_t& got);
// A short count with result 0 means the disk is full.
int DosWrite(HFile h, const void* buf, size_t size, size_t& written);
// method 0 from the start, 1 from the current place, 2 from the end.
int DosChgFilePtr(HFile h, int64_t distance, int method, int64_t& new_pointer);
// Reports the error of a failed close (data that never reached the disk).
int DosClose(HFile h);
int DosQFileInfo(HFile h, uint16_t level, FileStatus& info);
// Sets the last-write and last-access date and time (a packed date and time
// of 0 leave that stamp as it is); the handle must be open for writing.
int DosSetFileInfo(HFile h, uint16_t level, const FileStatus& info);

}  // namespace platform
