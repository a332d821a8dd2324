#include "filelist/sort_find.h"

std::string sort_key_text = "ntdsmp";
