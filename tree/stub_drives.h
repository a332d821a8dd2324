#pragma once
// Stand-in for the drive and path services until they exist: the drive
// classes use the built-in drive lists, sizes come from statvfs of the
// drive's directory in the drive table.
#include <cstdint>
#include <string>

int IsFloppy(const std::string& path);
int IsSystem(const std::string& path);
int IsNet(const std::string& path);
// 0 ready; with report 1 when not ready, else the system's error code.
int check_os2_disk_drive(std::string& path, int report);
// The four values are written only when the drive can be read.
void get_disk_info(int drive, int64_t* capacity, int64_t* free, int64_t* used, int64_t* total);

namespace platform {
// The current drive (1 = A) and the map of existing drives (bit 0 = A).
int DosQCurDisk(uint16_t& drive, uint32_t& map);
// Number of diskette drives.
int DosDevConfig(int* diskettes);
}  // namespace platform
