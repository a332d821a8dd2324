#pragma once
// Upload, download and packages: list items go between the PC and the host
// through the transfer command lines (filelist/host_transfer.h), one at a
// time or, with SUPER ALMCOPY, a run of marked items in one transfer list.
// A download is received in a private directory beside its target and
// replaces the old PC file only when the transfer program answers 0.
#include <cstdint>
#include <string>

#include "platform/files.h"

// The host parts of an item.
struct HostParts {
  std::string fn, ft, fm;
  int16_t binary = 0;
};
// The PC parts of an item.
struct PcParts {
  std::string name, ext, location;
  int32_t dir_index = 0;
  int32_t disk_index = 0;
  int16_t attrib = 0;
};

// Directions of send_receive.
inline constexpr int transfer_download = 14;
inline constexpr int transfer_upload = 15;
// Modes of upload and download: these transfer at once; any other only
// builds the item's transfer-list line.
inline constexpr int transfer_mode_download = 12;
inline constexpr int transfer_mode_upload = 13;

// The temporary transfer list (drive form) and the lines written into it
// since it was created.
extern std::string transfer_list_name;
extern int16_t transfer_list_lines;

// An UPLOAD or DOWNLOAD of the marked items with SUPER ALMCOPY: one list
// transfer. Always 27, which ends the engine's run.
int upload_download_proc(const std::string& confirm_verb, int item, const std::string& destination, std::string& work,
                         std::string& question);
// One transfer: 0, the transfer program's status, -1, -10 or 27.
int send_receive(const HostParts& host, const PcParts& pc, const std::string& pc_full_name, int binary,
                 int package_follow_up, int verb_flag, int direction);
// The host and PC parts of item for an upload: 0, or -1 for a gone entry.
int upload_prep(int item, PcParts& pc, HostParts& host, int& binary, std::string& host_name,
                std::string& pc_full_name);
// The UPLOAD of one item: the confirmation's answer or the transfer status.
int upload(int item, const std::string& confirm_verb, int mode, std::string& line);
// The DOWNLOAD of one item: 0, 27 or the confirmation's answer. In a list
// run a line left empty names a host file with lower-case letters.
int download(int item, int package_follow_up, const std::string& confirm_verb, int mode, std::string& line);
// The transfer list: action 0 creates it, 1 closes it, 2 writes text; 0 or
// -1 (after the message).
int get_almcopy_file(int action, platform::HFile& handle, const std::string& text);
// Downloads the members of a received package file: 0, 27, or -1 when the
// package file cannot be opened.
int get_package(const PcParts& package, const std::string& fm, int verb_flag);
// Fetches one host file whose name is typed: 0, the answer, or the status.
// The prompt offers the last text again (mf_file_entry).
extern std::string mf_file_entry;
int get_mf_file_proc();
