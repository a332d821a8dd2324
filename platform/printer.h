#pragma once
// The printer map: where a printer name's output goes. LPT1..LPT9 and PRN
// (which is LPT1), in any case and with an optional ":"; NUL discards.
//   FOLDRIX_LPTn=/path          appends to that file
//   FOLDRIX_LPTn=|command args  pipes into the command (an argument vector
//                               split at blanks, never a shell line)
//   otherwise                   appends to the spool file LPTn.PRN in the
//                               spool directory (the caller's temp_disk)
#include <string>

namespace platform {

// The printer number 1..9 of a printer name, 0 for NUL, -1 for any other name.
int printer_number(const std::string& device);
// Where printer n's output goes: "/path", "|command args" or the spool file.
std::string printer_target(int n, const std::string& spool_directory);
// Copies the file (a Linux path) to the printer: 0, or an rc_os code.
int print_file(const std::string& file, const std::string& device, const std::string& spool_directory);
// Sends the bytes to the printer the same way: 0, or an rc_os code.
int print_data(const std::string& data, const std::string& device, const std::string& spool_directory);

}  // namespace platform
