/*
 * Compiles a profile text held in memory and gathers the status, joined messages, requested pauses
 * and compiled profile in one record for the tests to check. The profile is copied out whatever
 * the status, so a test can look at what survived an error.
 */
#pragma once
// Small helpers shared by the compiler tests.
#include <cstdint>
#include <string>
#include <vector>

#include "compiled_profile.h"
#include "compiler/profile_compiler.h"

namespace test_folxpro {

struct Compiled {
  int status = 0;
  std::string messages;
  pro::CompiledProfile profile;
  std::vector<int> pauses;
  // The whole file image, as FOLXPRO writes it.
  std::vector<uint8_t> bytes() const { return pro::encode_compiled_profile(profile); }
  // For failure messages.
  std::string dump() const { return "\n" + pro::dump_compiled_profile(profile); }
};

inline Compiled compile(const std::string& text) {
  Compiled c;
  folxpro::TextInput in(text);
  folxpro::CompilerHooks hooks;
  // The hooks refer to the local record, which is declared before the compiler and so outlives it.
  hooks.message = [&c](const std::string& m) { c.messages += m; };
  hooks.pause = [&c](int ms) { c.pauses.push_back(ms); };
  auto compiler = std::make_unique<folxpro::ProfileCompiler>(in, std::move(hooks));
  c.status = compiler->compile_definitions();
  c.profile = compiler->compiled();
  return c;
}

inline std::string hex(const std::vector<uint8_t>& b, size_t from = 0, size_t to = SIZE_MAX) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  // An end beyond the vector stops at its last byte; the bytes 0x21 and 0x00 give "21 00".
  for (size_t i = from; i < b.size() && i < to; ++i) {
    if (!s.empty()) s += ' ';
    s += digits[b[i] >> 4];
    s += digits[b[i] & 15];
  }
  return s;
}

inline std::string source_file(const std::string& relative) { return std::string(FOLDRIX_SOURCE_DIR) + "/" + relative; }

}  // namespace test_folxpro
