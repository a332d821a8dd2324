#pragma once
// Delete, rename, touch and attributes.
#include <string>

// Appends old_name fitted to pattern ('*' the rest, '?' the character at
// the same place) to result.
void parse_name(std::string& result, const std::string& old_name, const std::string& pattern);

// The DELETE (and SECURE) of list item `item`: 0 done, 2 already gone, 1 or
// -1 failed, 27 stop. A host item runs the host delete command.
int delete_proc(int function_number, int item, const std::string& confirm_verb, int secure, int delete_flag,
                int window_type, int single_question);
// Marks list entry n gone: "*REMOVED" when an un-tag or un-backup takes it
// out of a list over many directories, else "*SDELETED" (secure) or
// "*DELETED"; its other texts are blanked.
void delete_update(int command, int n, int secure);
