// Stand-in for the text profile writer until it exists: nothing is written.
#include "language/stub_profile_writer.h"

int store_vx_def(int, int) { return 0; }
