// Stand-in for the installation until it exists: the automatic set-up does
// nothing, and the file-name settings without a drive get the set-up
// directory in front, so that no file lands in the process's directory.
#include "language/stub_installation.h"

#include "language/settings.h"

std::atomic<int16_t> quick_install{0};

int auto_setup_proc() { return 0; }

int normal_setup_proc() {
  std::string dir = setup_directory.get();
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  for (TextSetting* s : {&prm_file_name, &tree_lst_file_name, &def_file_name, &pro_file_name, &help_file_name}) {
    std::string name = s->get();
    if (!name.empty() && name.find(':') == std::string::npos) s->set(dir + name);
  }
  return 0;
}
