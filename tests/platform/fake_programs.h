#pragma once
// Small shell-script programs written into a fresh directory that is put
// first on PATH for the life of the fixture. A recorder writes its working
// directory, its argument count and each argument (one per line) into
// <dir>/<name>.rec.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

class FakePrograms {
 public:
  FakePrograms() {
    char tmpl[] = "/tmp/foldrix-child-XXXXXX";
    dir_ = ::mkdtemp(tmpl);
    const char* p = std::getenv("PATH");
    had_path_ = p != nullptr;
    old_path_ = p ? p : "";
    ::setenv("PATH", (dir_ + ":" + old_path_).c_str(), 1);
  }
  ~FakePrograms() {
    if (had_path_) {
      ::setenv("PATH", old_path_.c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FakePrograms(const FakePrograms&) = delete;
  FakePrograms& operator=(const FakePrograms&) = delete;

  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string write(const std::string& name, const std::string& text, bool executable = true) const {
    std::string p = path(name);
    std::ofstream(p, std::ios::binary) << text;
    ::chmod(p.c_str(), executable ? 0755 : 0644);
    return p;
  }
  // A recorder; with shebang false it is a plain command file for the shell.
  std::string recorder(const std::string& name, bool executable = true, bool shebang = true) const {
    return write(name,
                 std::string(shebang ? "#!/bin/sh\n" : "") + "{ pwd -P; echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                     path(name) + ".rec'\n",
                 executable);
  }
  // A recorder that appends each run to <dir>/<name>.nul (its argument
  // count, then each argument, every one ended by a NUL, so that any text
  // survives) and exits with status.
  std::string nul_recorder(const std::string& name, int status = 0) const {
    return write(name, "#!/bin/sh\nprintf '%s\\0' \"$#\" \"$@\" >> '" + path(name) + ".nul'\nexit " +
                           std::to_string(status) + "\n");
  }
  // The runs a NUL recorder wrote, each its arguments (empty when it did
  // not run).
  std::vector<std::vector<std::string>> runs(const std::string& name) const {
    std::string data = read(path(name) + ".nul");
    std::vector<std::string> fields;
    for (size_t pos = 0, end; (end = data.find('\0', pos)) != std::string::npos; pos = end + 1)
      fields.push_back(data.substr(pos, end - pos));
    std::vector<std::vector<std::string>> out;
    for (size_t i = 0; i < fields.size();) {
      size_t n = std::stoul(fields[i++]);
      out.emplace_back(fields.begin() + static_cast<std::ptrdiff_t>(i),
                       fields.begin() + static_cast<std::ptrdiff_t>(std::min(i + n, fields.size())));
      i += n;
    }
    return out;
  }
  // The lines a recorder wrote (empty when it did not run).
  std::vector<std::string> recorded(const std::string& name) const {
    std::vector<std::string> lines;
    std::ifstream in(path(name) + ".rec");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool exists(const std::string& p) { return ::access(p.c_str(), F_OK) == 0; }

 private:
  std::string dir_;
  std::string old_path_;
  bool had_path_ = false;
};
