#pragma once
// The host transfer command lines.

// Fills the unset transfer command texts for the chosen protocol.
void commun_defaults();
