// Any text compiles or is refused with a message; any compiled profile the
// compiler writes passes the reader's checks; any file the reader is given is
// taken or refused. Never a crash, a hang or an access out of bounds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "compiled_profile.h"
#include "compiler/profile_compiler.h"

namespace {
[[noreturn]] void broken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string messages;
  folxpro::TextInput in(text);
  folxpro::CompilerHooks hooks;
  hooks.message = [&messages](const std::string& m) {
    if (m.empty() || m[0] != '\n' || m.find("line ") == std::string::npos) broken("message without its line", m);
    messages += m;
  };
  hooks.pause = [](int) {};
  auto compiler = std::make_unique<folxpro::ProfileCompiler>(in, std::move(hooks));
  const int status = compiler->compile_definitions();
  if (status != folxpro::compile_done) {
    if (status != folxpro::compile_symbol_overflow && status != folxpro::compile_code_full)
      broken("status", std::to_string(status));
    if (messages.empty()) broken("refused without a message", std::to_string(status));
  } else {
    const pro::CompiledProfile p = compiler->compiled();
    std::string why;
    if (pro::check_compiled_profile(p, &why) != pro::profile_ok) broken("compiled profile refused by the reader", why);
    const std::vector<uint8_t> file = pro::encode_compiled_profile(p);
    pro::CompiledProfile back;
    if (pro::decode_compiled_profile(file, back, &why) != pro::profile_ok) broken("file refused", why);
    if (back.key_table != p.key_table || back.code != p.code) broken("round trip", "differs");
    if (size < 8192) (void)pro::dump_compiled_profile(back);
  }

  // The same bytes as a compiled profile, with a header in front when short.
  std::vector<uint8_t> bytes(data, data + size);
  if (size >= 2 && data[0] == 0x7C && data[1] == 0x02) {
    if (bytes.size() >= pro::code_offset)
      pro::put_u16(bytes.data() + pro::code_size_offset, static_cast<uint16_t>(bytes.size() - pro::code_offset));
  } else {
    std::vector<uint8_t> framed(pro::code_offset, 0);
    pro::put_u16(framed.data(), pro::format_number);
    // Point a few keys into the code so that its nodes are walked.
    for (size_t k = 0; k < 8 && k < size; ++k) pro::put_u16(framed.data() + pro::key_table_offset + 2 * k, data[k]);
    framed.push_back(0);
    framed.insert(framed.end(), bytes.begin(), bytes.end());
    if (framed.size() - pro::code_offset > 0xFFFF) framed.resize(pro::code_offset + 0xFFFF);
    pro::put_u16(framed.data() + pro::code_size_offset, static_cast<uint16_t>(framed.size() - pro::code_offset));
    bytes = std::move(framed);
  }
  pro::CompiledProfile q;
  if (pro::decode_compiled_profile(bytes, q) == pro::profile_ok && size < 8192) (void)pro::dump_compiled_profile(q);
  return 0;
}
