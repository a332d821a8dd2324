// Stand-in for the host transfer defaults until they exist: no texts are set.
#include "filelist/host_transfer.h"

void commun_defaults() {}
