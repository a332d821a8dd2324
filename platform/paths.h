#pragma once
// Conversion between the program's drive paths ("X:\DIR\NAME.EXT") and
// Linux paths, through the drive table (platform/drives.h).
//
// A drive path names its drive by letter; "\" and "/" both separate names;
// ".." stops at the drive's root; a path without a letter is taken from the
// current drive ("\DIR" from its root, "NAME" from its current directory).
// A path that begins with "/" is a Linux path already and passes unchanged.
#include <string>

namespace platform {

// Stands in a program name for each "\" of a Linux name, so that the name
// survives the drive-path form and comes back unchanged.
inline constexpr const char* backslash_substitute = "\xE2\xA7\xB5";  // U+29F5

// The Linux path for a drive path; empty when the drive is not in the table.
std::string host_path(const std::string& drive_path);
// The drive path for a Linux path, through the drive whose root holds it
// (the longest root); empty when no drive holds it.
std::string drive_path(const std::string& linux_path);

// One name: Linux form to program form and back.
std::string program_name(const std::string& linux_name);
std::string linux_name(const std::string& program_name);

// The full drive path ("X:\DIR\NAME", the root as "X:\") of a path, with
// "." and ".." worked out; 0, 15 (no such drive) or 3 (not a path).
int full_drive_path(const std::string& path, std::string& full);

// A name given on a program's command line as the program keeps it: a
// drive path ("X:..." or "\...") unchanged, any other name as an absolute
// Linux path, a relative one taken from the process's working directory
// whatever the drive table says.
std::string command_line_path(const std::string& name);

}  // namespace platform
