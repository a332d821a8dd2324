#pragma once
// The current directory of the lists, in the program's drive form.
#include "state/settings.h"

extern TextSetting current_path;
