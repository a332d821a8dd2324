#pragma once
// The host transfer command lines.
#include <string>

// Fills the unset transfer command texts for the chosen protocol.
void commun_defaults();
// Runs the transfer or host command of request kind 0..9 with its texts
// (a text the kind does not use is empty): the program's status, the
// missing-program popup's answer, -1 when it could not start, 0 when the
// kind runs nothing.
int communicate(int kind, const std::string& pc, const std::string& fn, const std::string& ft,
                const std::string& fm);
