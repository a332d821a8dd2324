/*
 * Folds errno values into the smaller set of rc_os codes with one stateless switch, so several
 * causes can share a code.
 */
#include "platform/result_codes.h"

#include <cerrno>

namespace platform {

int os2_error(int e) {
  switch (e) {
    case 0: return rc_os::NO_ERROR;
    case ENOENT: return rc_os::FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return rc_os::PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE: return rc_os::TOO_MANY_OPEN_FILES;
    // An existing file is reported just like a forbidden one, so callers cannot tell them apart by
    // this code.
    case EACCES:
    case EPERM:
    case EISDIR:
    case EEXIST: return rc_os::ACCESS_DENIED;
    case EBADF: return rc_os::INVALID_HANDLE;
    case ENOMEM:
    case E2BIG: return rc_os::NOT_ENOUGH_MEMORY;
    case ENODEV: return rc_os::INVALID_DRIVE;
    case EXDEV: return rc_os::NOT_SAME_DEVICE;
    case EROFS: return rc_os::WRITE_PROTECT;
    case ENOMEDIUM:
    case ENXIO: return rc_os::NOT_READY;
    case EIO: return rc_os::GEN_FAILURE;
    case EBUSY:
    case ETXTBSY: return rc_os::SHARING_VIOLATION;
    // On Linux EWOULDBLOCK has the same value as EAGAIN, so it is covered here, and a case of its
    // own would not compile.
    case EAGAIN: return rc_os::LOCK_VIOLATION;
    case ENOTSUP: return rc_os::NOT_SUPPORTED;
    case EINVAL:
    case EFBIG: return rc_os::INVALID_PARAMETER;
    case ENOSPC:
    case EDQUOT: return rc_os::DISK_FULL;
    case ENOTEMPTY: return rc_os::DIR_NOT_EMPTY;
    case ENAMETOOLONG: return rc_os::FILENAME_EXCED_RANGE;
    case ESPIPE: return rc_os::SEEK_ON_DEVICE;
    // ESRCH, for one, has no case and ends here.
    default: return rc_os::GEN_FAILURE;
  }
}

}  // namespace platform
