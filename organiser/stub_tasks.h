#pragma once
// Stand-in for the host-session maintenance start until it exists.

// Starts the host-session maintenance program.
void torvane();
