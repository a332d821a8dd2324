/*
 * Replaces a token by copying the line into a new string, so inserted text is not searched for it
 * again.
 */
#include "filelist/token_substitution.h"

#include <utility>

int token_substitution(std::string& line, const std::string& token, const std::string& value, size_t room) {
  // An empty token would match without ever advancing.
  if (token.empty()) return 1;
  size_t at = line.find(token);
  if (at == std::string::npos) return 1;
  std::string out;
  out.reserve(line.size() + value.size());
  size_t from = 0;
  while (at != std::string::npos) {
    out.append(line, from, at - from);
    out += value;
    from = at + token.size();
    at = line.find(token, from);
  }
  out.append(line, from, std::string::npos);
  if (out.size() > room) out.resize(room);
  line = std::move(out);
  return 0;
}
