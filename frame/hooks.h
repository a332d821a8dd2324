#pragma once
// The start-up's wiring of the layers: every hook through which a lower
// layer calls up is pointed at the operation it stands for, and the command
// table is filled. foldrix_main runs it first; the test programs too.
void install_hooks();
