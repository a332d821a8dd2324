/*
 * Gives the shared sort-key text its one definition and starting value.
 */
#include "filelist/sort_keys.h"

std::string sort_key_text = "ntdsmp";
