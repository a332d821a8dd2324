#pragma once
// Stand-in for the text profile writer until it exists.

// Writes the text profile (install 1: first installation; keys 1: the
// default key definitions appended) and compiles it; 0 stored and compiled.
int store_vx_def(int install, int keys);
