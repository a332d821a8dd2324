/*
 * Turns a transfer request and the current protocol into an argument vector, runs it on the screen
 * and logs the line. communicate_command only picks the words, so communicate runs and logs
 * exactly the same vector. do_send builds its own "sendf" line after its checks and the
 * confirmation, and writes no log line. Both paths take their command texts from the settings,
 * which commun_defaults fills when they are unset, so it has to run first in that case.
 */
#include "filelist/host_transfer.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/progress.h"
#include "filelist/item_paths.h"
#include "platform/beep.h"
#include "platform/file_ops.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "platform/text_width.h"
#include "platform/video.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"

namespace {

constexpr size_t session_name_max = 81;
constexpr size_t log_line_max = 255;
constexpr size_t host_name_max = 255;
const char* const program_kind = "Communication";

// The head of text of at most n characters; a character is never split.
std::string cut_chars(const std::string& text, size_t n) {
  // The limit counts characters while substr takes bytes, so pos is moved one whole character at a
  // time.
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < text.size(); ++i) pos = platform::next_char_offset(text, pos);
  return text.substr(0, pos);
}

// The program and its arguments; an empty text is no argument (an absent
// Enter text ends the line there).
std::vector<std::string> command(const std::string& program, std::initializer_list<std::string> args) {
  // The program goes in even when its text is empty, so the vector has at least one element and
  // argv[0] exists.
  std::vector<std::string> argv{program};
  for (const std::string& a : args)
    if (!a.empty()) argv.push_back(a);
  return argv;
}

// Serves the log line: words are parted by one blank and not quoted, so an argument holding a
// blank reads as two.
std::string joined(const std::vector<std::string>& argv) {
  std::string line;
  for (const std::string& a : argv) line += (line.empty() ? "" : " ") + a;
  return line;
}

// A missing program is the run error FILE_NOT_FOUND of a start that failed.
bool missing(int result) { return result == -1 && platform::last_run_error() == rc_os::FILE_NOT_FOUND; }

// One line appended to the transfer log; a log that cannot be written is
// passed over.
void transfer_log(const std::string& line) {
  // An empty log name turns logging off.
  if (host_session_file_name_out.is_empty()) return;
  platform::append_private_file(host_file(host_session_file_name_out.get()), line + "\n");
}

}  // namespace

std::vector<std::string> communicate_command(int kind, const std::string& pc, const std::string& fn,
                                             const std::string& ft, const std::string& fm) {
  const int protocol = commun_protocol.load();
  const bool cp78 = protocol == 0 || protocol == 2;
  const bool manager = protocol == 1;
  const bool myte = protocol == 3;
  const bool almcopy = protocol == 4 || protocol == 5;
  if (!cp78 && !manager && !myte && !almcopy) return {};

  const std::string name = host_session_name.get();
  // With session "Ha" and fn "PROFILE" this is "Ha:PROFILE". Without fn it stays empty, and
  // command() then drops it.
  const std::string session = fn.empty() ? std::string() : cut_chars(name + ":" + fn, session_name_max);
  // The second character of the session name: "Ha" gives "/a". The test for an empty name keeps
  // substr from throwing on a start beyond the end.
  const std::string session_switch = "/" + name.substr(name.empty() ? 0 : 1, 1);
  const std::string cmd = commun_cmd_prog.get();
  const std::string clr = commun_cmd_clear.get();
  const std::string ent = commun_cmd_enter.get();
  // The PC file (or transfer list) goes as the Linux path of its drive path.
  const std::string pc_file = kind >= 0 && kind <= 5 ? host_file(pc) : pc;
  // COMMUNICATION_MANAGER also ends up with "almcopy" here, but its cases below name send and
  // receive themselves and never use copier.
  const std::string copier = cp78 ? (protocol == 0 ? "cp78copy" : "e78copy") : myte ? "mytecopy" : "almcopy";
  const bool binary = kind == 2 || kind == 5;

  switch (kind) {
    case 0:
    case 3:
      // Both kinds give the same words, so the direction is not visible in this command line.
      return almcopy ? command(copier, {pc_file, "/FILEL", "/CL"}) : std::vector<std::string>{};
    case 1:
    case 2:
      // Source before target: protocol 0, kind 1 gives cp78copy, the PC file, "Ha:PROFILE",
      // "EXEC", "A", "/t", "/q". Receiving swaps the two groups.
      if (cp78) return command(copier, {pc_file, session, ft, fm, binary ? "/t/b" : "/t", "/q"});
      if (manager)
        return binary ? command("send", {pc_file, fn, ft, fm})
                      : command("send", {pc_file, fn, ft, fm, "(CRLF", "ASCII", "RECFM", "V", "LRECL", "255"});
      if (myte) return command(copier, {pc_file, session, ft, fm, binary ? "/b" : ""});
      return command(copier, {pc_file, session, ft, fm, binary ? "/b" : "/ASCII", "/CL"});
    case 4:
    case 5:
      if (cp78) return command(copier, {session, ft, fm, pc_file, binary ? "/t/b" : "/t", "/q"});
      // The PC file stays first in both directions here; only the program name tells which way the
      // file goes. The session name is not passed.
      if (manager)
        return binary ? command("receive", {pc_file, fn, ft, fm})
                      : command("receive", {pc_file, fn, ft, fm, "(CRLF", "ASCII"});
      if (myte) return command(copier, {session, ft, fm, pc_file, binary ? "/b" : ""});
      return command(copier, {session, ft, fm, pc_file, binary ? "/b" : "/ASCII", "/CL"});
    // Only three protocols have a clear command; for the others the empty vector makes communicate
    // run nothing.
    case 6:
      if (cp78) return command(cmd, {clr});
      if (manager) return command(cmd, {"/noent", ent});
      return {};
    case 7:
      return myte ? std::vector<std::string>{} : command(cmd, {ent});
    case 8:
    // With session "Ha", kind 9 gives the program, "/a", the four words, "(date", "exec" and the
    // Enter text. MYTE gets no Enter text.
    case 9: {
      const bool listing = kind == 9;
      return command(cmd, {session_switch, pc, fn, ft, fm, listing ? "(date" : "", listing ? "exec" : "",
                           myte ? "" : ent});
    }
    default:
      return {};
  }
}

int communicate(int kind, const std::string& pc, const std::string& fn, const std::string& ft,
                const std::string& fm) {
  TRACE_FUNC();
  std::vector<std::string> argv;
  int result = 0;
  const int protocol = commun_protocol.load();
  // Checked here as well because an empty vector alone could not tell an unknown protocol, which
  // is reported, from a kind that silently runs nothing.
  if (protocol < 0 || protocol > 5) {
    Say_time_confirm_cleanup("Unknown communication protocol!", 2, 1);
  } else {
    argv = communicate_command(kind, pc, fn, ft, fm);
    if (!argv.empty()) {
      int answer = 0;
      result = run_on_screen(argv, program_kind, argv[0], answer);
      if (missing(result)) result = answer;
    }
  }
  // Reached on every path, so a request that ran nothing still adds an empty line.
  transfer_log(cut_chars(joined(argv), log_line_max));
  return result;
}

void commun_defaults() {
  TRACE_FUNC();
  struct Defaults {
    const char* cmd;  // nullptr: none
    const char* clr;
    const char* ent;
  };
  // Indexed by commun_protocol, so the row order must follow the protocol numbers.
  static const std::array<Defaults, 6> table = {{{"cp78cmd", "[CLEAR]", "[ENTER]"},
                                                 {"os2cmd", "@C", "@E"},
                                                 {"e78cmd", "[CLEAR]", "[ENTER]"},
                                                 {"mytecmd", "", ""},
                                                 {"os2cmd", "@C", nullptr},
                                                 {"os2cmd", "@C", nullptr}}};
  // Same order as values below: the loop pairs the two arrays by index.
  const std::array<TextSetting*, 3> texts = {&commun_cmd_prog, &commun_cmd_clear, &commun_cmd_enter};
  const int protocol = commun_protocol.load();
  if (protocol < 0 || protocol >= static_cast<int>(table.size())) {
    for (TextSetting* t : texts) t->set_none();
    return;
  }
  const Defaults& d = table[static_cast<size_t>(protocol)];
  const std::array<const char*, 3> values = {d.cmd, d.clr, d.ent};
  for (size_t i = 0; i < texts.size(); ++i) {
    TextSetting& t = *texts[i];
    // A text already set is kept. Going from protocol 0 to 1 therefore leaves "cp78cmd" in place
    // unless the texts were set to none first.
    if (!t.is_none() && t.get() != "(null)") continue;
    if (values[i]) {
      t.set(values[i]);
    } else {
      t.set_none();
    }
  }
}

int do_send(int function_number, int item, const std::string& destination, const std::string& confirm_verb) {
  TRACE_FUNC();
  if (int refused = check_deleted_renamed_proc(function_number, item)) return refused;
  if (item < 0 || item >= static_cast<int>(file_list.size())) {
    platform::refusal_beep();
    return -1;
  }
  // A copy, so the words sent are still those of this item if the list changes while the
  // confirmation is open.
  const FileListEntry e = file_list[static_cast<size_t>(item)];
  std::string host_name;
  format_mf_item_name(item, host_name);
  host_name = cut_chars(host_name, host_name_max);
  // Any nonzero answer ends the function before the program runs and goes to the caller unchanged.
  if (int answer = confirm_proc(function_number, item, 1, confirm_verb.empty() ? 0 : 1, host_name, destination))
    return answer;

  platform::VioSetCurPos(0, 0);
  const std::string cmd = commun_cmd_prog.get();
  const std::vector<std::string> argv =
      command(cmd, {commun_cmd_clear.get(), "sendf", e.fn, e.ft, e.fm, destination, commun_cmd_enter.get()});
  int answer = 0;
  const int result = run_on_screen(argv, program_kind, cmd, answer);
  // Of the missing-program box's answers only 27 is passed on, the rest become 0; communicate
  // hands back whatever the box answered.
  if (missing(result)) return answer == 27 ? 27 : 0;
  return result;
}
