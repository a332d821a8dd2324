#include "language/install_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/process.h"
#include "platform/result_codes.h"

namespace {
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::string program_directory() {
  char buf[4096];
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return directory_of(std::string(buf, static_cast<size_t>(n)));
}


int install_copy_file(const std::string& source, const std::string& target) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return platform::errno_to_result(errno);
  struct stat src;
  struct stat dst;
  if (::fstat(in, &src) != 0) {
    int err = errno;
    ::close(in);
    return platform::errno_to_result(err);
  }
  if (!S_ISREG(src.st_mode)) {
    ::close(in);
    return rc_os::ACCESS_DENIED;
  }
  if (::stat(target.c_str(), &dst) == 0 && dst.st_dev == src.st_dev && dst.st_ino == src.st_ino) {
    ::close(in);
    return 10;
  }
  std::string templ = directory_of(target) + "/.foldrix-copy-XXXXXX";
  std::vector<char> name(templ.begin(), templ.end());
  name.push_back('\0');
  int out = ::mkstemp(name.data());
  if (out < 0) {
    int err = errno;
    ::close(in);
    return platform::errno_to_result(err);
  }
  int err = 0;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if (!platform::write_all(out, std::string(buf, static_cast<size_t>(n)))) {
      err = errno ? errno : EIO;
      break;
    }
  }
  ::close(in);
  if (err == 0 && ::fchmod(out, src.st_mode & 07777) != 0) err = errno;
  if (err == 0 && ::fsync(out) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(name.data(), target.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(name.data());
  return err == 0 ? 0 : platform::errno_to_result(err);
}
