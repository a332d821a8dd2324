/*
 * Transfers files between the PC and a host session, one at a time or as a list built from the
 * marked items. upload and download check and confirm one item, then either call send_receive or
 * hand back a line, which upload_download_proc collects in a temporary file and gives to
 * communicate in one go. Downloads arrive in a private directory beside the target and replace it
 * by a rename, so a failed transfer leaves the old file alone. send_receive and get_package call
 * each other for nested packages; packages_followed and package_depth, shared by all levels, end
 * such chains.
 */
#include "filelist/upload_download.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/clock_thread.h"
#include "core/launch.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/progress.h"
#include "core/prompts.h"
#include "core/screen.h"
#include "filelist/host_transfer.h"
#include "filelist/item_paths.h"
#include "filelist/rename_delete.h"
#include "filelist/sort_find.h"
#include "include/window_types.h"
#include "platform/file_ops.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "platform/result_codes.h"
#include "platform/temp_files.h"
#include "platform/text_width.h"
#include "state/current_path.h"
#include "state/ext_translation.h"
#include "state/list_state.h"
#include "state/settings.h"
#include "state/trace.h"
#include "tree/tree_cursor.h"

std::string transfer_list_name;
// Counts only lines written in full. After a download run, 0 means there is nothing to hand to
// communicate, for example when each marked item was a package fetched at once.
int16_t transfer_list_lines = 0;

namespace {

constexpr int fn_upload = 23;
constexpr int fn_download = 24;
constexpr int fn_delete = 15;
constexpr int protocol_myte = 3;
constexpr int protocol_almcopy = 4;
constexpr int protocol_super_almcopy = 5;
constexpr size_t short_name_max = 12;
constexpr size_t package_line_max = 99;
constexpr size_t package_members_kept = 100;
constexpr int package_depth_max = 8;
// A received file waits here, beside its target, until it may replace it.
const char* const receive_stem = ".foldrix-receive-";
const char* const bad_name_text = "A Bad MF file name was entered.  Please try again!";

bool valid(int n) { return n >= 0 && n < static_cast<int>(file_list.size()); }

// Counts in characters as next_char_offset steps through them, not in bytes, so a multibyte
// character is not split by the cut.
std::string cut_chars(const std::string& text, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < text.size(); ++i) pos = platform::next_char_offset(text, pos);
  return text.substr(0, pos);
}

std::string host_name_text(const HostParts& h) { return h.fn + " " + h.ft + " " + h.fm; }

std::string session_text(const std::string& host_name) { return host_session_name.get() + ":" + host_name; }

// A host name part reaches a transfer program as one argument and a
// transfer list as one word: nothing that a program could read as an
// option, a path or a second word.
bool bad_host_part(const std::string& part) {
  if (part.empty() || part[0] == '/' || part[0] == '-') return true;
  // Read as unsigned, bytes from 0x80 up pass; as a signed char they would be below 0x20 and the
  // name would be refused.
  for (unsigned char c : part)
    if (c == ' ' || c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return true;
  return false;
}

bool bad_host_name(const HostParts& h) { return bad_host_part(h.fn) || bad_host_part(h.ft) || bad_host_part(h.fm); }

int refuse_bad_name() {
  Say_time_confirm_cleanup(bad_name_text, 2, 2);
  return -1;
}

HostParts host_parts_of(const FileListEntry& e) { return {e.fn, e.ft, e.fm, e.binary}; }

PcParts pc_parts_of(const FileListEntry& e) {
  return {e.name, e.ext, e.location, e.dir_index, e.disk_index, e.attrib};
}

std::string directory_of(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : host_path.substr(0, slash);
}

std::string leaf_of(const std::string& host_path) {
  const size_t slash = host_path.rfind('/');
  return slash == std::string::npos ? host_path : host_path.substr(slash + 1);
}

// A directory and a name in the drive form.
std::string drive_join(std::string dir, const std::string& name) {
  if (dir.empty() || (dir.back() != '\\' && dir.back() != ':')) dir += '\\';
  return dir + name;
}

// Places the name in the current directory; package members go there too, wherever the package
// file itself lies.
std::string pc_member_name(const std::string& fn, const std::string& ext) {
  return drive_join(current_path.get(), ext.empty() ? fn : fn + "." + ext);
}

bool almcopy_protocol() {
  const int p = commun_protocol.load();
  return p == protocol_almcopy || p == protocol_super_almcopy;
}

// The name ALMCOPY can take for a long PC name: 8 characters, ".", the
// extension, at most 12 in all; empty when the name is short enough.
std::string almcopy_short_name(const PcParts& pc) {
  if (!almcopy_protocol() || pc.name.size() + pc.ext.size() <= short_name_max) return {};
  // ABCDEFGHIJ with TEXT is 14 characters, so the name is cut to ABCDEFGH, joined to ABCDEFGH.TEXT
  // and cut again to ABCDEFGH.TEX.
  return cut_chars(cut_chars(pc.name, 8) + "." + pc.ext, short_name_max);
}

// A download in progress: the private directory beside the target and the
// name the program writes there.
struct Receive {
  std::string dir;
  std::string file;
  std::string target;
};

// The directory a download is received in; false (after the message) when
// it cannot be made.
bool open_receive(const std::string& pc_full_name, const std::string& name, Receive& r) {
  r.target = host_file(pc_full_name);
  if (int err = platform::create_unique_directory(directory_of(r.target), receive_stem, r.dir)) {
    (void)err;
    Say_time_confirm_cleanup(message_format("DOWNLOAD FAILED: %s can't be received in its directory!", {pc_full_name}),
                             2, 1);
    return false;
  }
  r.file = r.dir + "/" + (name.empty() ? leaf_of(r.target) : name);
  return true;
}

// After a program answered 0: the received file replaces the target. 0, or
// -1 when nothing was received or it cannot be put in place (the old file
// stays as it was).
int finish_receive(const Receive& r) {
  if (!platform::is_regular_file(r.file)) return -1;
  if (platform::rename_file(r.file, r.target, true) != 0) return -1;
  return 0;
}

void close_receive(const Receive& r) {
  if (!r.dir.empty()) platform::remove_private_directory(r.dir);
}

// The downloads of a transfer list, put in place after the list transfer.
std::vector<Receive> list_receives;

void close_list_receives(bool received) {
  // Each file is put in place on its own: one that did not arrive leaves its old target standing
  // and does not keep the others back. The directories go even when received is false.
  for (const Receive& r : list_receives) {
    if (received) finish_receive(r);
    close_receive(r);
  }
  list_receives.clear();
}

std::string upload_line(const std::string& pc_full_name, const std::string& host_name, int binary) {
  return message_format(binary ? "%25s  %s:%s /b \r\n" : "%25s  %s:%s \r\n",
                        {host_file(pc_full_name), host_session_name.get(), host_name});
}

// The download line of a list run, the file to be received in a private
// directory; empty (after the message) when that cannot be made.
std::string download_line(const std::string& pc_full_name, const std::string& host_name, int binary) {
  Receive r;
  if (!open_receive(pc_full_name, {}, r)) return {};
  // Added in the order of the items, so the last entry belongs to the line just returned;
  // upload_download_proc relies on this when it takes a package out again.
  list_receives.push_back(r);
  return message_format(binary ? "%s:%25s    %s /b \r\n" : "%s:%25s    %s \r\n",
                        {host_session_name.get(), host_name, r.file});
}

bool has_lower_case(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::islower(c) != 0; });
}

// The packages being followed, so that none is followed twice in one run.
std::set<std::string> packages_followed;
int package_depth = 0;

// The member fn and ft of one package line; false for a comment or a line
// without a usable name.
bool package_member(const std::string& raw, std::string& fn, std::string& ft) {
  std::string line = raw.substr(0, package_line_max);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  size_t pos = line.find_first_not_of(' ');
  if (pos == std::string::npos || line[pos] == '*') return false;
  // Returns the word at p and moves p to the next word, or to the end of the line. At the end it
  // yields an empty word, so a line of nothing but & words leaves fn empty and is refused.
  auto word = [&](size_t& p) {
    const size_t end = std::min(line.find(' ', p), line.size());
    std::string w = line.substr(p, end - p);
    p = std::min(line.find_first_not_of(' ', end), line.size());
    return w;
  };
  while (pos < line.size() && line[pos] == '&') word(pos);
  // The leading & words are gone by now: from "&1 &2 PROFILE EXEC A1" this takes PROFILE and EXEC,
  // and the rest of the line is ignored.
  fn = cut_chars(word(pos), 8);
  ft = pos < line.size() ? cut_chars(word(pos), 8) : std::string();
  if (fn.empty() || ft.empty()) return false;
  for (const std::string& part : {fn, ft}) {
    // The words also lead to a PC file name. bad_host_part lets a colon and the names . and ..
    // through, so they are refused here to keep the member inside the current directory.
    if (part == "." || part == ".." || part.find_first_of(":\\/") != std::string::npos) return false;
    if (bad_host_part(part)) return false;
  }
  return true;
}

}  // namespace

// Fills all the names for one item. In the tree and PC modes the host name is made from the PC
// name, with type and binary flag from the extension's translation if there is one; in other modes
// the entry already carries its host parts. After -1 some of the outputs may not have been filled.
int upload_prep(int item, PcParts& pc, HostParts& host, int& binary, std::string& host_name,
                std::string& pc_full_name) {
  TRACE_FUNC();
  const int window_type = mode.load();
  if (!valid(item)) return -1;
  const FileListEntry& e = file_list[static_cast<size_t>(item)];
  pc = pc_parts_of(e);
  if (window_type == tree_mode || window_type == window_pc_mode) {
    host.fn = e.name;
    host.ft = e.ext;
    host.binary = 0;
    if (const ExtTranslation* t = translation_of_extension(e.ext)) {
      host.ft = t->host_type;
      host.binary = t->binary;
    }
    const std::string& spec = host_filespec;
    const size_t first = spec.find(' ');
    const size_t second = first == std::string::npos ? first : spec.find(' ', first + 1);
    // What follows the second blank of host_filespec becomes fm: "* EXEC B1" gives B1, while "*
    // EXEC" has no second blank and gives A1.
    host.fm = second == std::string::npos ? std::string("A1") : spec.substr(second + 1);
    if (host.fn.empty()) host.fn = "X";
    if (host.ft.empty()) host.ft = "X";
  } else {
    host = host_parts_of(e);
  }
  binary = host.binary;
  if (check_deleted_renamed_proc(fn_upload, item) != 0) return -1;
  if (bad_host_name(host)) return refuse_bad_name();
  // The full name in its own case (the engine's item text, not upper-cased).
  if (setup_filename(item, pc_full_name, 1) != 0) return -1;
  host_name = host_name_text(host);
  return 0;
}

// Only transfer_mode_upload transfers here; any other mode_value just fills line for the transfer
// list. line is cleared first, so it stays empty after a direct upload, a refusal or a skipped
// item.
int upload(int item, const std::string& confirm_verb, int mode_value, std::string& line) {
  TRACE_FUNC();
  line.clear();
  std::unique_ptr<ScreenBlock> screen = save_screen();
  PcParts pc;
  HostParts host;
  int binary = 0;
  std::string host_name, pc_full_name;
  int result = upload_prep(item, pc, host, binary, host_name, pc_full_name);
  if (result == 0)
    result = confirm_proc(fn_upload, item, 1, confirm_verb.empty() ? 0 : 1, pc_full_name, session_text(host_name));
  if (result == 0) {
    if (mode_value == transfer_mode_upload) {
      result = send_receive(host, pc, pc_full_name, binary, 0, 0, transfer_upload);
    } else {
      line = upload_line(pc_full_name, host_name, binary);
    }
  }
  restore_screen(screen.get());
  return result;
}

// In list mode a result of 0 with an empty line has a meaning: the host name holds lower-case
// letters, and the caller must ask before it makes the line itself. An item that is out of range
// or fails the deleted check gives 27, which ends the caller's loop over the marked items.
int download(int item, int package_follow_up, const std::string& confirm_verb, int mode_value, std::string& line) {
  TRACE_FUNC();
  line.clear();
  std::unique_ptr<ScreenBlock> screen = save_screen();
  int result = 0;
  if (!valid(item) || check_deleted_renamed_proc(fn_download, item) != 0) {
    result = 27;
  } else {
    const FileListEntry& e = file_list[static_cast<size_t>(item)];
    std::string pc_full_name, host_name;
    seup_path_proc(item, pc_full_name, host_name);
    const HostParts host = host_parts_of(e);
    if (bad_host_name(host)) {
      result = refuse_bad_name();
    } else {
      result = confirm_proc(fn_download, item, 1, confirm_verb.empty() ? 0 : 1, session_text(host_name), pc_full_name);
      if (result == 0) {
        if (mode_value == transfer_mode_download) {
          result = send_receive(host, pc_parts_of(e), pc_full_name, e.binary, package_follow_up,
                                confirm_verb.empty() ? 0 : 1, transfer_download);
          if (result != 27) result = 0;
        } else if (!has_lower_case(host_name)) {
          line = download_line(pc_full_name, host_name, e.binary);
          if (line.empty()) result = -1;
        }
      }
    }
  }
  restore_screen(screen.get());
  return result;
}

// Does one transfer and the steps around it. The status gates each step: -1 or -10 from the
// preparation skips communicate, and only 0 from communicate lets finish_receive replace the
// target and a package be followed. The result of get_package then takes the place of the
// transfer's own.
int send_receive(const HostParts& host, const PcParts& pc, const std::string& pc_full_name, int binary,
                 int package_follow_up, int verb_flag, int direction) {
  TRACE_FUNC();
  const bool downloading = direction == transfer_download;
  if (bad_host_name(host)) return refuse_bad_name();
  std::string status_text =
      downloading ? message_format("Downloading %s:%s %s %s to %s",
                                   {host_session_name.get(), host.fn, host.ft, host.fm, pc_full_name})
                  : message_format("Uploading %s to %s:%s %s %s",
                                   {pc_full_name, host_session_name.get(), host.fn, host.ft, host.fm});
  if (binary) status_text += " (binary)";
  say(status_text);
  // The code for communicate: 1 and 2 upload without and with the binary flag, 4 and 5 download
  // the same way. The list runs in upload_download_proc use 0 and 3.
  const int kind = downloading ? (binary ? 5 : 4) : (binary ? 2 : 1);

  // The PC side of the transfer: a download goes into a private directory
  // beside the target, an upload of a name too long for ALMCOPY goes from a
  // short-named copy in such a directory.
  int status = 0;
  Receive side;
  std::string pc_name = host_file(pc_full_name);
  const std::string short_name = almcopy_short_name(pc);
  if (downloading) {
    // With ALMCOPY a long name is received under its short form, then finish_receive renames it to
    // the full target name.
    if (open_receive(pc_full_name, short_name, side)) {
      pc_name = side.file;
    } else {
      status = -1;
    }
  } else if (!short_name.empty()) {
    Receive copy;
    if (!open_receive(pc_full_name, short_name, copy)) {
      status = -1;
    } else {
      // side takes the copy over so that close_receive removes it after the upload. Its target is
      // the source file itself, and finish_receive runs only for downloads, so the source is not
      // replaced.
      side = copy;
      pc_name = side.file;
      const int err = platform::copy_file_atomically(host_file(pc_full_name), side.file);
      if (err != 0) status = err == ENOSPC ? -10 : -1;
    }
  }

  if (status == 0 && commun_protocol.load() != protocol_myte) communicate(6);
  if (status != -10 && status != -1 && status != 27) status = communicate(kind, pc_name, host.fn, host.ft, host.fm);
  // The order matters: close_receive removes the private directory, so the received file must have
  // been moved out before.
  if (downloading && status == 0) status = finish_receive(side);
  close_receive(side);

  if (downloading && status == 0 && package_follow_up && host.ft == "PACKAGE") {
    // get_package must read the file just received, so the location is taken from its full name:
    // C:\WORK\LIST.PKG gives C:\WORK\, and a name without a path gives an empty location, for
    // which get_package uses the current directory.
    PcParts package = pc;
    package.location = pc_full_name.substr(0, pc_full_name.find_last_of("\\:") + 1);
    status = get_package(package, host.fm, verb_flag);
  }
  return status;
}

// Action 0 creates the list file, 1 closes it and 2 appends text; any other action does nothing. A
// failure shows a message, leaves its code in rc and returns -1.
int get_almcopy_file(int action, platform::HFile& handle, const std::string& text) {
  TRACE_FUNC();
  int status = 0;
  switch (action) {
    case 0: {
      std::string dir = temp_disk.get();
      dir = host_file(dir.empty() ? current_path.get() : dir);
      std::string path;
      int fd = -1;
      const int err = platform::create_unique_file(dir, "V", path, fd);
      if (err == EEXIST) {
        rc = static_cast<int16_t>(platform::os2_error(err));
        say_time_cleanup(message_format("Can't %s temporary ALMCOPY file%s", {"create", ": Syntax/template error!"}),
                         2000);
        return -1;
      }
      status = err ? platform::os2_error(err) : 0;
      if (status == 0) {
        handle = fd;
        transfer_list_name = path;
        transfer_list_lines = 0;
      }
      break;
    }
    case 1:
      status = platform::DosClose(handle);
      handle = -1;
      break;
    case 2: {
      size_t written = 0;
      status = platform::DosWrite(handle, text.data(), text.size(), written);
      // A short write reports no error of its own, so it is turned into a full-disk failure; the
      // line is counted only after this test.
      if (status == 0 && written != text.size()) status = rc_os::DISK_FULL;
      if (status == 0) ++transfer_list_lines;
      break;
    }
    default:
      return 0;
  }
  rc = static_cast<int16_t>(status);
  if (status == 0) return 0;
  uint16_t error_class = 0, action_unused = 0, locus = 0;
  platform::DosErrClass(status, error_class, action_unused, locus);
  const char* why = error_class == 1    ? ": Out of Resources!"
                    : error_class == 3  ? ": Authorization Failed!"
                    : error_class == 10 ? ": Resource/Data Locked!"
                    : error_class == 15 ? ": System Timeout!"
                                        : nullptr;
  say_time_cleanup(why ? message_format("Can't %s temporary ALMCOPY file%s", {"open", why})
                       : std::string("ERROR trying to OPEN ALMCOPY file!"),
                   2000);
  return -1;
}

// Runs the transfer for all marked items: downloads in host mode, uploads otherwise. It returns 27
// whatever happens; rc carries the status, and both loops stop when it is not 0.
int upload_download_proc(const std::string& confirm_verb, int item, const std::string& destination, std::string& work,
                         std::string& question) {
  TRACE_FUNC();
  (void)question;
  rc = 0;
  platform::HFile list = -1;
  bool list_made = false;
  const int count = static_cast<int>(file_list.size());
  auto marked = [&](int n) { return file_list[static_cast<size_t>(n)].mark != 0; };
  // A question's answer goes to rc; only Escape stops the run.
  auto answered = [&](int answer) {
    rc = static_cast<int16_t>(answer == 27 ? 27 : 0);
    return answer == 1;
  };
  std::string line;
  if (mode_on(mb::host_mode)) {
    rc = static_cast<int16_t>(check_build_tree_dest_path(item, destination, work, 1, 0));
    int package_flag = 0;
    if (rc.load() == 0) {
      for (int n = 0; n < count; ++n) {
        if (!marked(n) || file_list[static_cast<size_t>(n)].ft != "PACKAGE") continue;
        package_flag = answered(ask(2, "Automatically download files in packages? ", 1)) ? 1 : 0;
        // One answer serves the whole run, so the question is put at the first marked package
        // only.
        break;
      }
    }
    if (rc.load() == 0) list_made = get_almcopy_file(0, list, "") == 0;
    for (int n = 0; n < count && rc.load() == 0; ++n) {
      if (!marked(n)) continue;
      const int status = download(n, package_flag, confirm_verb, 11, line);
      if (status == 1) continue;  // the confirmation skipped the item
      rc = static_cast<int16_t>(status);
      if (rc.load() != 0) break;
      const FileListEntry& e = file_list[static_cast<size_t>(n)];
      std::string pc_full_name, host_name;
      seup_path_proc(n, pc_full_name, host_name);
      // download gave 0 without a line, so the host name has lower-case letters. Any answer but 1
      // leaves the item out, and Escape also ends the loop through rc.
      if (line.empty()) {
        if (!answered(ask(2, message_format("%s has lowercase chars. Are you sure you want to download it", {host_name}),
                          0)))
          continue;
        line = download_line(pc_full_name, host_name, e.binary);
        if (line.empty()) {
          rc = -1;
          break;
        }
      }
      if (package_flag && e.ft == "PACKAGE") {
        // The package file comes at once: its members are read from it now.
        close_receive(list_receives.back());
        list_receives.pop_back();
        say_time_cleanup(message_format("downloading %s to get package information..", {host_name}), 250);
        std::string unused;
        // Passes 0 for the package follow-up, because get_package is called right below with the
        // caller's confirmation flag; with 1 the members would be fetched twice.
        if (download(n, 0, "", transfer_mode_download, unused) == 27) rc = 27;
        if (rc.load() == 0) {
          PcParts package = pc_parts_of(e);
          package.location = pc_full_name.substr(0, pc_full_name.find_last_of("\\:") + 1);
          if (get_package(package, e.fm, confirm_verb.empty() ? 0 : 1) == 27) rc = 27;
        }
        continue;
      }
      get_almcopy_file(2, list, line);
    }
    if (list_made) get_almcopy_file(1, list, "");
    if (rc.load() == 0) {
      if (transfer_list_lines != 0) {
        std::string text;
        special_sprintf(text, "%s marked files using ALMCOPY special FILELIST feature... ", 1, 1, "Downloading");
        rc = static_cast<int16_t>(communicate(3, transfer_list_name));
      } else {
        say_time_cleanup("No files were selected to DOWNLOAD!!", 1000);
      }
    }
    // Runs after communicate has used the list, and on every path of a download run, so the
    // private directories are removed even when nothing was transferred. Targets are replaced only
    // if rc is 0 and the list had lines.
    close_list_receives(rc.load() == 0 && transfer_list_lines != 0);
  } else {
    list_made = get_almcopy_file(0, list, "") == 0;
    for (int n = 0; n < count && rc.load() == 0; ++n) {
      if (!marked(n)) continue;
      const int status = upload(n, confirm_verb, 10, line);
      if (status == 1) continue;  // the confirmation skipped the item
      rc = static_cast<int16_t>(status);
      if (rc.load() == 0) get_almcopy_file(2, list, line);
    }
    if (list_made) get_almcopy_file(1, list, "");
    if (rc.load() == 0) {
      std::string text;
      special_sprintf(text, "%s marked files using ALMCOPY special FILELIST feature... ", 1, 1, "Uploading");
      rc = static_cast<int16_t>(communicate(0, transfer_list_name));
    }
  }
  if (list_made) platform::remove_file(transfer_list_name);
  transfer_list_name.clear();
  return 27;
}

int get_package(const PcParts& package, const std::string& fm, int verb_flag) {
  TRACE_FUNC();
  const std::string dir = package.location.empty() ? current_path.get() : package.location;
  const std::string package_name = drive_join(dir, package.ext.empty() ? package.name : package.name + "." + package.ext);
  const std::string key = host_file(package_name);
  // Two packages in the current directory that name each other end here: A opens B, B brings A
  // over again, but A is already in the set and is not followed a second time. The depth limit
  // lets 8 packages be open at once. Both cases count as success.
  if (package_depth >= package_depth_max || packages_followed.count(key)) return 0;
  std::string contents;
  if (platform::read_whole_file(host_file(package_name), contents) != 0) return -1;
  // Entered only once the file has been read, so the early returns above leave the set and the
  // depth as they were.
  packages_followed.insert(key);
  ++package_depth;

  int status = 0;
  bool transferred = false;
  std::vector<std::string> members;
  // Only 27 ends the package early; a member that failed or was skipped is passed over, and the
  // next one starts with status 0 again.
  for (size_t pos = 0; pos < contents.size() && status != 27;) {
    size_t end = contents.find('\n', pos);
    if (end == std::string::npos) end = contents.size();
    const std::string raw = contents.substr(pos, end - pos);
    pos = end + 1;
    HostParts host;
    if (!package_member(raw, host.fn, host.ft)) continue;
    host.fm = fm;
    std::string ext;
    host.binary = static_cast<int16_t>(set_type(host.ft, ext, 0));
    const std::string pc_full_name = pc_member_name(host.fn, ext);
    status = 0;
    if (verb_flag)
      status = confirm_proc(fn_download, file_no.load(), 1, 1, host_name_text(host), pc_full_name);
    if (status == 0) {
      PcParts pc;
      pc.name = host.fn;
      pc.ext = ext;
      // Follow-up is 1, so a member of type PACKAGE brings its own members through get_package
      // before this loop goes on.
      status = send_receive(host, pc, pc_full_name, host.binary, 1, verb_flag, transfer_download);
      // Only a member that came over may be offered for deletion.
      if (status == 0) {
        transferred = true;
        if (members.size() < package_members_kept) members.push_back(host.fn + " " + host.ft);
      }
    }
  }

  int answer = 0;
  if (status != 27 && transferred && commun_protocol.load() != protocol_almcopy) {
    answer = ask(0, "Do you want to DELETE the DOWNLOADED Main Frame FILES in this PACKAGE", 1);
    if (answer == 1) {
      for (const std::string& name : members) {
        const int found = find_next_name(name, 0, static_cast<int>(file_list.size()), 0, 1);
        if (found >= 0) delete_proc(fn_delete, found, "", 0, 1, mode.load(), 0);
      }
    }
  }
  // Only the outermost call clears the set, so a package met on one branch is not followed again
  // on another.
  if (--package_depth == 0) packages_followed.clear();
  return status == 27 || answer == 27 ? 27 : 0;
}

std::string mf_file_entry;

int get_mf_file_proc() {
  TRACE_FUNC();
  std::string& entry = mf_file_entry;
  // The clock display is switched off while the prompts are up; all paths run to the end of the
  // function, where it and the screen are put back.
  const int16_t clock_saved = clock_display.load();
  clock_display = 0;
  std::unique_ptr<ScreenBlock> screen = save_screen();
  int result = 0;
  Queue* history = history_queue('v');
  static Queue none;
  if (get_destination_req("Enter name of MF FILE to DOWNLOAD: ", entry, history ? *history : none, 0, 0, 2, 0) == 1) {
    const std::vector<std::string> words = platform::split_words(entry);
    HostParts host;
    if (!words.empty()) {
      host.fn = cut_chars(words[0], 8);
      // Missing words are filled in: PROFILE alone becomes PROFILE * A, and PROFILE EXEC becomes
      // PROFILE EXEC A.
      host.ft = words.size() > 1 ? cut_chars(words[1], 8) : std::string("*");
      host.fm = words.size() > 2 ? cut_chars(words[2], 3) : std::string("A");
    }
    if (words.empty() || bad_host_name(host)) {
      Say_time_confirm_cleanup(bad_name_text, 2, 2);
    } else {
      std::string ext;
      host.binary = static_cast<int16_t>(set_type(host.ft, ext, 0));
      const std::string pc_full_name = pc_member_name(host.fn, ext);
      const int answer =
          ask(message_row.load(), message_format("Download %s %s ? ", {host_name_text(host), pc_full_name}), 1);
      if (answer == 1) {
        PcParts pc;
        pc.name = host.fn;
        pc.ext = ext;
        result = send_receive(host, pc, pc_full_name, host.binary, 1, 1, transfer_download);
      } else {
        result = answer;
      }
    }
  }
  restore_screen(screen.get());
  clock_display = clock_saved;
  return result;
}
