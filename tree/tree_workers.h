#pragma once
// The one-shot tree workers (background build, tree list output, LAN sizes,
// directory statistics).

// Stops every worker still running, at close-down.
void suspend_tree_workers();
