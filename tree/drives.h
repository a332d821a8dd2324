#pragma once
// Drive and path services: drive classes, the drive-ready test, a drive's
// size figures, directory test and creation, the current path, and making
// a path current.
#include <cstdint>
#include <string>

// 0 when the path's drive letter (its first character, the second being
// ':') occurs in floppy_drives_list / system_drives_list / net_drives_list,
// 1 otherwise (also for a null path). The letter is compared as it is.
int IsFloppy(const char* path);
int IsSystem(const char* path);
int IsNet(const char* path);
inline int IsFloppy(const std::string& path) { return IsFloppy(path.c_str()); }
inline int IsSystem(const std::string& path) { return IsSystem(path.c_str()); }
inline int IsNet(const std::string& path) { return IsNet(path.c_str()); }

// Upper-cases the path's first character; 0 when the drive is ready or not
// tested (a letter of legal_drives_list, or no drive letter); otherwise 1
// with the report flag (after "There is NO DISK in the diskette drive"),
// else the direct-access open's result code.
int check_os2_disk_drive(std::string& path, int report);

// The size figures of drive index (0 = A); the values are written only when
// the drive can be opened.
void get_disk_info(int drive, int64_t* capacity, int64_t* free, int64_t* used, int64_t* total);

// 0 an existing directory, 1 not one, 2 its drive is not ready.
int IsDirectory(const std::string& path);
// 0 every level exists or was made, 1 a level exists and is not a
// directory, 2 a level cannot be made.
int MakeDirectory(const std::string& path);

// The current drive and directory as "X:\DIR" (the root as "X:\"); 0, -2
// when the current drive cannot be read, -3 when its directory cannot be.
int get_path(std::string& buffer);

// Makes a path current: 0 done (also the host disk, and a drive name alone,
// for which the path becomes that drive's current path), 1 the drive cannot
// be selected, 2 the directory cannot be made current, 3 the drive is not
// ready, 27 the drive test answered 27, -2 bad or unreadable path.
int set_path(std::string& path, int report);

// dest = dir, a backslash unless dir ends with one, and name.
void join_dir_path(std::string& dest, const std::string& dir, const std::string& name);

// The interpreter's entry of a pending directory (core/interpreter.h): the
// tree cursor's directory on the tree screen, else the current path, made
// current unless it is on a floppy that is not to be checked. False when it
// could not be made current.
bool enter_pending_directory();
