#pragma once
// The result codes of the system services that callers test.
#include <cstdint>

namespace rc_os {
inline constexpr int NO_ERROR = 0;
inline constexpr int FILE_NOT_FOUND = 2;
inline constexpr int PATH_NOT_FOUND = 3;
inline constexpr int TOO_MANY_OPEN_FILES = 4;
inline constexpr int ACCESS_DENIED = 5;
inline constexpr int INVALID_HANDLE = 6;
inline constexpr int NOT_ENOUGH_MEMORY = 8;
inline constexpr int INVALID_ACCESS = 12;
inline constexpr int INVALID_DRIVE = 15;
inline constexpr int CURRENT_DIRECTORY = 16;
inline constexpr int NOT_SAME_DEVICE = 17;
inline constexpr int NO_MORE_FILES = 18;
inline constexpr int WRITE_PROTECT = 19;
inline constexpr int NOT_READY = 21;
inline constexpr int CRC = 23;
inline constexpr int SEEK = 25;
inline constexpr int NOT_DOS_DISK = 26;
inline constexpr int WRITE_FAULT = 29;
inline constexpr int READ_FAULT = 30;
inline constexpr int GEN_FAILURE = 31;
inline constexpr int SHARING_VIOLATION = 32;
inline constexpr int LOCK_VIOLATION = 33;
inline constexpr int SHARING_BUFFER_EXCEEDED = 36;
inline constexpr int HANDLE_DISK_FULL = 39;
inline constexpr int NOT_SUPPORTED = 50;
inline constexpr int FILE_EXISTS = 80;
inline constexpr int CANNOT_MAKE = 82;
inline constexpr int INVALID_PARAMETER = 87;
inline constexpr int DRIVE_LOCKED = 108;
inline constexpr int OPEN_FAILED = 110;
inline constexpr int BUFFER_OVERFLOW = 111;
inline constexpr int DISK_FULL = 112;
inline constexpr int NO_MORE_SEARCH_HANDLES = 113;
inline constexpr int SEM_TIMEOUT = 121;
inline constexpr int INVALID_NAME = 123;
inline constexpr int INVALID_LEVEL = 124;
inline constexpr int SEEK_ON_DEVICE = 132;
inline constexpr int DIR_NOT_EMPTY = 145;
inline constexpr int FILENAME_EXCED_RANGE = 206;
inline constexpr int NO_MOUSE = 385;
}  // namespace rc_os

namespace platform {
// The one table from the errno value of a failed Linux call to a result
// code; 0 stays 0, an errno it does not name is GEN_FAILURE.
int os2_error(int errno_value);
}  // namespace platform
