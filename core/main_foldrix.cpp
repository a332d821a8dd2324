// FOLDRIX: the directory-tree and file manager.
#include "core/startup.h"

int main(int argc, char** argv) { return foldrix_main(argc, argv); }
