/*
 * Copies one product file, answering 10 when source and target are the same file.
 */
#include "language/install_files.h"

#include "platform/file_ops.h"
#include "platform/result_codes.h"

int install_copy_file(const std::string& source, const std::string& target) {
  if (platform::same_file(source, target)) return 10;
  return platform::os2_error(platform::copy_file_atomically(source, target));
}
