// FOLXPRO's program: file names, status row, compile, safe write.
#include "folxpro_program.h"

#include <cstdio>
#include <memory>

#include "platform/clock.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/terminal.h"
#include "profile_compiler.h"

namespace folxpro {

namespace {

bool on_terminal() { return !platform::headless() && platform::stdout_is_terminal(); }

// Yellow (14) on blue (1) at row, column (both from 0).
void put_row_text(int row, int column, const std::string& text) {
  std::fprintf(stdout, "\x1b[%d;%dH\x1b[93;44m%s\x1b[0m", row + 1, column + 1, text.c_str());
  std::fflush(stdout);
}

}  // namespace

int write_pro_file(const std::string& path, const pro::CompiledProfile& p) {
  const std::vector<uint8_t> bytes = pro::encode_compiled_profile(p);
  const std::string contents(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return platform::write_file_atomically(path, contents, 0644) == 0 ? 0 : -1;
}

std::string find_without_case(const std::string& name) {
  const std::string found = platform::find_name_without_case(".", name);
  return found.empty() ? name : found;
}

void show_status(int column, const std::string& text) {
  if (on_terminal()) put_row_text(2, column, text);
}

void show_compiler_message(const std::string& text) {
  if (on_terminal()) {
    put_row_text(2, 0, std::string(80, ' '));
    put_row_text(2, 0, text);
    // The cursor goes to the message's row; the line feed keeps a prompt
    // that follows from covering it.
    std::fputs("\x1b[3;1H\n", stdout);
    std::fflush(stdout);
    return;
  }
  std::fputs(text.c_str(), stderr);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stderr);
  std::fflush(stderr);
}

int folxpro_main(int argc, char** argv) {
  const std::string def_name = argc > 1 ? argv[1] : find_without_case("foldrix.def");
  const std::string pro_name = argc > 2 ? argv[2] : find_without_case("foldrix.pro");
  show_status(3, "FOLXPRO is executing.....Please wait!");

  std::FILE* f = std::fopen(platform::host_path(platform::command_line_path(def_name)).c_str(), "r");
  if (!f) {
    show_compiler_message("Can't open " + def_name);
    return -1;
  }
  show_status(1, "  FOLXPRO is reading data.....Please wait!" + std::string(35, ' '));
  FileInput in(f);
  CompilerHooks hooks;
  hooks.message = [](const std::string& m) {
    std::fputs(m.c_str(), stderr);
    std::fflush(stderr);
  };
  // The pause lets a user read the message; output that goes to a file or
  // to FOLDRIX, which shows it afterwards, is not held up by it.
  if (platform::stderr_is_terminal()) hooks.pause = [](int ms) { platform::clock().sleep_ms(ms); };
  auto compiler = std::make_unique<ProfileCompiler>(in, std::move(hooks));
  const int status = compiler->compile_definitions();
  std::fclose(f);
  if (status == compile_read_failed) {
    show_compiler_message("Can't open " + def_name);
    return -1;
  }
  if (status != compile_done) return status;

  show_status(1, "  FOLXPRO is writing data.....Please wait!" + std::string(35, ' '));
  if (write_pro_file(platform::host_path(platform::command_line_path(pro_name)), compiler->compiled()) != 0) {
    show_compiler_message("Can't open " + pro_name + "\n");
    return -1;
  }
  return 0;
}

}  // namespace folxpro
