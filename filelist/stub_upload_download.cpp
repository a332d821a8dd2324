// Stand-in for the host file transfers until they exist: a fetch is only
// reported.
#include "core/stand_in.h"
#include "filelist/upload_download.h"

int get_mf_file_proc() { return stand_in("get_mf_file_proc"); }
