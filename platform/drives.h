#pragma once
// The drive table and the drive services: which letters exist and which
// Linux directory each stands for, the current drive and a logical current
// directory per drive (the process's own working directory never changes:
// workers share it), and the space figures of a drive.
//
// The table comes from FOLDRIX_DRIVES ("C=/home/u;D=/;E=/mnt/nas:net;
// A=/media/u/STICK:removable") and is read again whenever that variable
// changes. Without it: C: the home directory, D: "/", A: and B: the first
// removable media mounts (not ready when there are none), E: onwards the
// network mounts in mount order.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class DriveKind { local, network, removable };

struct Drive {
  char letter = 0;
  std::string root;  // Linux directory; empty for a removable drive with nothing in it
  DriveKind kind = DriveKind::local;
};

// The table in letter order.
std::vector<Drive> drive_list();
bool find_drive(char letter, Drive& out);
// Reads the table again and puts every drive's current directory back to
// its root (the current drive becomes the one that holds the process's
// working directory, else C:, else the first drive).
void reload_drives();
// 0 ready, 15 no such drive, 21 not ready (a removable drive with nothing
// mounted, or a drive whose root is missing).
int drive_ready(char letter);

// Drive numbers are 1 for A: .. 26 for Z:; 0 means the current drive.
// The current drive and the map of existing drives (bit 0 = A:).
int DosQCurDisk(uint16_t& drive_number, uint32_t& drive_map);
// 0, or 15 when the drive is not in the table.
int DosSelectDisk(uint16_t drive_number);
// The drive's current directory without drive and leading backslash ("" at
// the root); 0 or 15.
int DosQCurDir(uint16_t drive_number, std::string& dir);
// Makes a directory the current one of its drive (the current drive stays);
// 0, 3 when it is not an existing directory, 15, 21.
int DosChDir(const std::string& path);

// Allocation figures (level 1): bytes = bytes_per_sector * sectors_per_unit * units.
struct FsAllocate {
  uint32_t file_system_id = 0;
  uint64_t sectors_per_unit = 0;
  uint64_t units = 0;
  uint64_t units_free = 0;    // free for the user
  uint64_t units_unused = 0;  // not in use (the blocks kept for the system too)
  uint32_t bytes_per_sector = 0;
};
// 0, 15, 21, 124 (level other than 1) or the file system's error.
int DosQFSInfo(uint16_t drive_number, uint16_t level, FsAllocate& info);

}  // namespace platform
