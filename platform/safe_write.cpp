#include "platform/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {

int write_file_atomically(const std::string& host_path, const std::string& contents, mode_t mode) {
  std::string dir = ".";
  size_t slash = host_path.rfind('/');
  if (slash != std::string::npos) dir = slash == 0 ? "/" : host_path.substr(0, slash);
  std::string templ = (dir == "/" ? std::string() : dir) + "/.foldrix-XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return errno;
  int err = 0;
  const char* p = contents.data();
  size_t left = contents.size();
  while (left > 0 && err == 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
    } else {
      p += n;
      left -= static_cast<size_t>(n);
    }
  }
  if (err == 0 && ::fchmod(fd, mode) != 0) err = errno;
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(name.data(), host_path.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(name.data());
  return err;
}

}  // namespace platform
