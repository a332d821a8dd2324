// Loading the compiled profile, compiling it with FOLXPRO first when it is
// missing, back-level or damaged.
#include "language/profile_loader.h"

#include <memory>

#include "core/clock_thread.h"
#include "core/interpreter.h"
#include "core/message_boxes.h"
#include "core/screen.h"
#include "core/search_helpers.h"
#include "platform/file_ops.h"
#include "platform/name_case.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "state/key_table.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {

// The closing slash stays in the result, so directory plus name gives the path back: "a/b.pro"
// yields "a/", and "b.pro" yields "".
std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The program of dir (ending in "/") named stem, with or without .EXE, .CMD
// or .COM, in any case.
std::string executable_in(const std::string& dir, const std::string& stem) {
  // The bare name is tried first. A match that is not executable does not end the search; the next
  // extension gets its turn. An empty dir is searched as ".", but the path returned then has no
  // directory in front.
  for (const char* ext : {"", ".exe", ".cmd", ".com"}) {
    const std::string found = platform::find_name_without_case(dir.empty() ? "." : dir, stem + ext);
    if (found.empty()) continue;
    const std::string path = dir + found;
    if (platform::is_executable_file(path)) return path;
  }
  return {};
}

// The compiled profile at path: read whole and checked.
int read_profile(const std::string& path, pro::CompiledProfile& p) {
  return pro::read_compiled_profile(find_product_host_file(platform::host_path(path)), p);
}

void show_compiler_messages(const std::string& output) {
  // Output that is blank throughout brings up no popup; otherwise the blanks and line ends around
  // the text are trimmed off.
  const size_t first = output.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return;
  const size_t last = output.find_last_not_of(" \t\r\n");
  std::unique_ptr<AreaBlock> area;
  message_popup(0, 0, 0, 0, output.substr(first, last - first + 1), 0, 0, 0, MSG_BUTTON_BAR, 0, 1, area, 1);
}

struct CompileRun {
  int status = 0;
  std::string output;
};

CompileRun compile() {
  CompileRun r;
  r.status = run_profile_compiler(r.output);
  return r;
}

// After the compile (the screen is whole again): a missing compiler, or
// what the compiler wrote.
void report(const CompileRun& r) {
  // A status of -1 alone only says that the compiler did not start; the last run error tells a
  // missing file from other causes, which fall through to the output.
  if (r.status == compiler_missing || (r.status == -1 && platform::last_run_error() == rc_os::FILE_NOT_FOUND)) {
    message_128("PROFILE COMPILER", pro_exe_file_name.get());
  } else {
    show_compiler_messages(r.output);
  }
}

// Turns the clock off and hands back -1, so that get_keys can return this call directly wherever
// it gives up on a profile.
int unusable() {
  clock_display = 0;
  VXClearClock();
  return -1;
}

constexpr const char* compiled_text = "FOLXPRO has completed the compile.  Your New FOLDRIX.PRO has been created!";

}  // namespace

// The unchanged path comes back when nothing matches, so a caller can still create the file or
// name it in a message.
std::string find_product_host_file(const std::string& host) {
  if (host.empty() || platform::file_exists(host)) return host;
  const std::string dir = directory_of(host);
  const std::string found = platform::find_name_without_case(dir.empty() ? "." : dir, host.substr(dir.size()));
  return found.empty() ? host : dir + found;
}

// Tries the name as configured first, and only then splits it. A host path of "tools/FOLXPRO.EXE"
// gives dir "tools/" and stem "FOLXPRO", and executable_in puts each extension back on in turn.
std::string find_profile_compiler(const std::string& name) {
  if (name.empty()) return {};
  std::string found = platform::find_program(name);
  if (!found.empty()) return found;
  const std::string host = platform::host_path(name);
  const size_t slash = host.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
  std::string stem = host.substr(dir.size());
  const size_t dot = stem.rfind('.');
  if (dot != std::string::npos) {
    // Only these three extensions are cut off; any other dot stays part of the stem.
    const std::string ext = lower(stem.substr(dot));
    if (ext == ".exe" || ext == ".cmd" || ext == ".com") stem.erase(dot);
  }
  // A name that ends in a slash, or is nothing but an extension, leaves no stem to look for.
  if (stem.empty()) return {};
  found = executable_in(dir, stem);
  if (found.empty() && !dir.empty()) found = platform::find_program(stem);
  const std::string here = platform::program_directory();
  if (found.empty() && !here.empty()) found = executable_in(here + "/", stem);
  return found;
}

int run_profile_compiler(std::string& output) {
  TRACE_FUNC();
  output.clear();
  const std::string program = find_profile_compiler(pro_exe_file_name.get());
  if (program.empty()) return compiler_missing;
  const std::string def = find_product_host_file(platform::host_path(def_file_name.get()));
  // The compiled profile may not exist yet; its configured path then goes to the compiler as it
  // stands.
  const std::string pro_name = find_product_host_file(platform::host_path(pro_file_name.get()));
  return platform::run_capture({program, def, pro_name}, output);
}

// The result of reading the profile steers each step, not the compiler's exit status: after a
// compile the file is read again, and only what that read says counts.
int get_keys(const std::string& profile_name) {
  TRACE_FUNC();
  std::string found;
  // When the search finds nothing, the name is used as given, so the read below fails to open it
  // and the messages can still show it.
  const std::string path = searchpath(profile_name, "DPATH", found, true) == 0 ? found : profile_name;
  pro::CompiledProfile p;
  int status = read_profile(path, p);

  if (status == pro::profile_cannot_open) {
    // Without a text profile there is nothing to compile, so this leaves with 1 before any message
    // is shown.
    if (!platform::file_exists(find_product_host_file(platform::host_path(def_file_name.get())))) return 1;
    say_time_cleanup("Can't open profile.  FOLDRIX.PRO IS REQUIRED TO RUN FOLDRIX!!", 2000);
    say_time_cleanup("Please wait, Trying to compile " + path + "! ", 2000);
    report(compile());
    // Only a profile that still cannot be opened ends here. One that opens but is back-level or
    // damaged goes on to the next check and is compiled once more.
    status = read_profile(path, p);
    if (status == pro::profile_cannot_open) {
      say_time_cleanup("FOLXPRO was unable to create a New FOLDRIX.PRO!!", 2000);
      return 1;
    }
    say_time_cleanup(compiled_text, 2000);
  }

  if (status != pro::profile_ok) {
    // Back-level or damaged: never run, compiled again.
    const std::string what = status == pro::profile_back_level ? " is at a BACK LEVEL!" : " is DAMAGED!";
    std::unique_ptr<AreaBlock> area;
    // The progress box stays up during the compile, and area keeps the screen beneath it. That
    // screen is restored before report runs, since restoring it later would wipe out the boxes
    // report shows.
    message_popup(0, 0, 0, 0, "The OS2 Profile: " + path + what + "\n\nPlease wait, FOLXPRO is compiling " + path + "! ",
                  0, 0, 0, MSG_PROGRESS, 0, 0, area, 0);
    const CompileRun run = compile();
    VXClearClock();
    if (area) VXRestoreScreenArea(area.get());
    report(run);
    status = read_profile(path, p);
    if (status == pro::profile_back_level) {
      say_time_cleanup("FOLXPRO has completed the compile, but the FOLDRIX.PRO is still backlevel!", 2000);
      return unusable();
    }
    // This also catches a profile that can no longer be opened after the compile.
    if (status != pro::profile_ok) {
      say_time_cleanup("FOLXPRO has failed the compile.  Your New FOLDRIX.PRO has not been created!", 2000);
      return unusable();
    }
    say_time_cleanup(compiled_text, 2000);
  }

  // The path is recorded only once the profile is installed, so a failed load leaves
  // loaded_profile_path as it was.
  if (install_compiled_profile(std::move(p)) != pro::profile_ok) return unusable();
  loaded_profile_path = path;
  return 0;
}
