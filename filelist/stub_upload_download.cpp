// Stand-in for the host file transfers until they exist: a fetch is only
// reported.
#include "core/stand_in.h"
#include "filelist/upload_download.h"
#include "platform/beep.h"

int get_mf_file_proc() { return stand_in("get_mf_file_proc"); }

int upload(int item, const std::string&, int, std::string*) {
  platform::refusal_beep();
  return stand_in("upload " + std::to_string(item), 27);
}
int download(int item, int, const std::string&, int, std::string*) {
  platform::refusal_beep();
  return stand_in("download " + std::to_string(item), 27);
}
int upload_download_proc(int function_number, int) {
  platform::refusal_beep();
  return stand_in("upload_download_proc " + std::to_string(function_number), 27);
}
