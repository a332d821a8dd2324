/*
 * Sends data to a printer that is really a file or a command. printer_number turns the device name
 * into a number, printer_target turns that into a target, and print_data pipes the data into a
 * command or appends it to a file. print_file loads the whole file first and then does the same,
 * so a read that fails halfway prints nothing.
 */
#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/name_case.h"
#include "platform/process.h"
#include "platform/result_codes.h"

namespace platform {
namespace {

// The whole file; only regular files are read (never a FIFO or a device).
int read_file(const std::string& file, std::string& data) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0) return os2_error(errno);
  // Opening a FIFO for reading can block until a writer comes, so the type is looked at first.
  if (!S_ISREG(st.st_mode)) return rc_os::ACCESS_DENIED;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return os2_error(errno);
  char buf[65536];
  int rc = rc_os::NO_ERROR;
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) {
      data.append(buf, static_cast<size_t>(n));
    } else if (n == 0) {
      break;
    } else if (errno != EINTR) {
      rc = rc_os::READ_FAULT;
      break;
    }
  }
  ::close(fd);
  return rc;
}

// The FOLDRIX_LPTn mapping of printer n, or null.
const char* mapping(int n) {
  const char* v = std::getenv(("FOLDRIX_LPT" + std::to_string(n)).c_str());
  // A variable set to nothing counts as not set.
  return v && *v ? v : nullptr;
}

}  // namespace

// "lpt2: " is trimmed to "LPT2" and gives 2; "LPT0" and "LPT10" give -1. 0 means that the output
// is thrown away.
int printer_number(const std::string& device) {
  std::string d = upper(device);
  while (!d.empty() && (d.back() == ' ' || d.back() == ':')) d.pop_back();
  size_t start = d.find_first_not_of(' ');
  d = start == std::string::npos ? std::string() : d.substr(start);
  if (d == "PRN") return 1;
  if (d == "NUL") return 0;
  if (d.size() == 4 && d.compare(0, 3, "LPT") == 0 && d[3] >= '1' && d[3] <= '9') return d[3] - '0';
  return -1;
}

std::string printer_target(int n, const std::string& spool_directory) {
  if (const char* v = mapping(n)) return v;
  std::string dir = spool_directory.empty() ? std::string(".") : spool_directory;
  // Printer 2 with the directory "/tmp/spool" gives "/tmp/spool/LPT2.PRN".
  if (dir.back() != '/') dir += '/';
  return dir + "LPT" + std::to_string(n) + ".PRN";
}

int print_file(const std::string& file, const std::string& device, const std::string& spool_directory) {
  int n = printer_number(device);
  // The device is checked before the file is read, so a bad device name is reported even when the
  // file is missing too.
  if (n < 0) return rc_os::INVALID_NAME;
  std::string data;
  if (int rc = read_file(file, data)) return rc;
  return print_data(data, device, spool_directory);
}

int print_data(const std::string& data, const std::string& device, const std::string& spool_directory) {
  int n = printer_number(device);
  if (n < 0) return rc_os::INVALID_NAME;
  if (n == 0) return rc_os::NO_ERROR;

  std::string target = printer_target(n, spool_directory);
  if (target[0] == '|') {
    std::vector<std::string> argv = split_words(target.substr(1));
    ChildOptions options;
    options.null_errors = true;
    int status = run_with_input(argv, data, options);
    // A negative status is answered with the run's own error; any other non-zero status counts as
    // a failed write.
    if (status < 0) return last_run_error();
    return status == 0 ? rc_os::NO_ERROR : rc_os::WRITE_FAULT;
  }
  // A mapped target may be a symbolic link and gets the usual file mode; the default one must not
  // be a link and is created for its owner alone.
  bool mapped = mapping(n) != nullptr;
  // The default spool file is a fixed name in a shared place.
  int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | (mapped ? 0 : O_NOFOLLOW);
  int fd = ::open(target.c_str(), flags, mapped ? 0666 : 0600);
  if (fd < 0) return os2_error(errno);
  bool ok = write_all(fd, data);
  // close can report a write error that came late, so its result counts too.
  if (::close(fd) != 0) ok = false;
  return ok ? rc_os::NO_ERROR : rc_os::WRITE_FAULT;
}

}  // namespace platform
