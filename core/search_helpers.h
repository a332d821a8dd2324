#pragma once
// Small services: the record sorter, the path search along an environment
// variable, and the exclusion-list matcher.
#include <cstddef>
#include <string>

// Stable in-place sort of n records of `size` bytes (compare < 0: a before b).
void bsort(void* base, unsigned n, size_t size, int (*compare)(const void*, const void*));

// Looks for file in the current directory, then in each directory of the
// environment variable (":" or ";" separated); with any_case (the product
// files) a name that differs only in case counts too, an exact one first.
// 0 with the full path in result, or -1 (result untouched when the variable
// is not set).
int searchpath(const std::string& file, const std::string& variable, std::string& result, bool any_case = false);

// 1 when name contains an element of the "[...]" list (or is blank), else 0.
int check_disk_exclusion(const std::string& list, const std::string& name, int upper_case);

// Where searchpath looks first; the drive layer points it at the current
// drive's directory.
extern std::string (*searchpath_current_directory)();
