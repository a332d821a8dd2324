#pragma once
// Delete, rename, touch and attributes.
#include <string>

// Appends old_name fitted to pattern ('*' the rest, '?' the character at
// the same place) to result.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern);
// Marks list entry n gone: "*REMOVED" when an un-tag or un-backup takes it
// out of a list over many directories, else "*SDELETED" (secure) or
// "*DELETED"; its other texts are blanked.
void delete_update(int command, int n, int secure);
