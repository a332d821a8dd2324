#pragma once
// The host transfer command lines. All traffic with the host goes through
// outside programs: the transfer program of commun_protocol (0 CP78,
// 1 COMMUNICATION_MANAGER, 2 E78, 3 MYTE, 4 ALMCOPY, 5 SUPER_ALMCOPY) and the
// host command program commun_cmd_prog. Each runs by argument vector, found
// along PATH, never through a shell; an empty text is no argument and no
// text is split.
#include <string>
#include <vector>

// Request kinds of communicate; pc is the PC file (the transfer list for 0
// and 3); for 8 and 9 the four texts are the words of a host command.
//   0 send every file of a transfer list    5 receive in binary form
//   1 send pc as text to fn ft fm           6 clear the host screen
//   2 send pc in binary form                7 press Enter on the host
//   3 receive every file of a transfer list 8 run a host command
//   4 receive fn ft fm as text into pc      9 a host command, then "(date" "exec"

// The argument vector of a request for the current protocol, its program
// first; empty when the kind runs nothing there (or the protocol is
// unknown). A PC file (kinds 0 to 5) goes as the Linux path of its drive
// path; host names and command words go as they are. Reads the settings
// only.
std::vector<std::string> communicate_command(int kind, const std::string& pc, const std::string& fn,
                                             const std::string& ft, const std::string& fm);

// Runs one request on the screen as the caller prepared it, waits for it and
// appends its command line to the transfer log. Answers the program's exit
// status; -1 when it could not start; the missing-program box's answer when
// it is not found; 0 when nothing runs (also for an unknown protocol, which
// is reported).
int communicate(int kind, const std::string& pc = {}, const std::string& fn = {}, const std::string& ft = {},
                const std::string& fm = {});

// Fills the unset transfer command texts (none or "(null)") for the chosen
// protocol; an unknown protocol leaves all three none.
void commun_defaults();

// The SEND file function on one list item: the recipient is destination;
// a non-empty confirm_verb asks first. Answers 0, 27, the refusal of a gone
// item, the confirmation's answer or the command program's status.
int do_send(int function_number, int item, const std::string& destination, const std::string& confirm_verb);
