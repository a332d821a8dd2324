#pragma once
// Stand-in for the host transfer command lines until they exist.

// Fills the unset transfer command texts for the chosen protocol.
void commun_defaults();
