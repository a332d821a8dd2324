// FOLDRIX: the directory-tree and file manager.
#include "frame/startup.h"

int main(int argc, char** argv) { return foldrix_main(argc, argv); }
