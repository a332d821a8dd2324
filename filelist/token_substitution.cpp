#include "filelist/token_substitution.h"

#include <utility>

namespace {
constexpr size_t line_room = 259;
}  // namespace

int token_substitution(std::string& line, const std::string& token, const std::string& value) {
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
  if (out.size() > line_room) out.resize(line_room);
  line = std::move(out);
  return 0;
}
