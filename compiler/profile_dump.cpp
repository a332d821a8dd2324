// A compiled profile as readable nodes, for the dump tool and test messages.
#include <cstdio>
#include <cstring>
#include <map>

#include "command_numbers.h"
#include "compiled_profile.h"
#include "key_codes.h"
#include "setting_ids.h"

namespace pro {
namespace {

// Prints a compiled profile as indented text, starting at each defined key's statement list and
// following the offsets from node to node. The statement printer calls itself for nested lists and
// hands conditions and arguments to the expression printers, and all output after that goes
// through `line`. Since offsets may point anywhere, even back to an earlier node, the walk is
// bounded by depth, by the nodes in a chain and by total lines. One object makes one dump, because
// its text and line count are never reset.
class Dumper {
 public:
  explicit Dumper(const CompiledProfile& p) : p_(p) {}

  std::string run() {
    line(0, "format " + std::to_string(format_number) + ", code size " + std::to_string(p_.code.size()));
    for (int k = 0; k < key_count; ++k) {
      // A zero offset marks a key without a definition.
      if (p_.key_table[k] == 0) continue;
      line(0, "key " + std::to_string(k) + name_of(keys_, k) + ": @" + std::to_string(p_.key_table[k]));
      statements(p_.key_table[k], 1);
    }
    return out_;
  }

 private:
  static std::string name_of(const std::map<int, std::string>& names, int v) {
    auto it = names.find(v);
    return it == names.end() ? std::string() : " (" + it->second + ")";
  }

  void line(int depth, const std::string& text) {
    if (lines_ > max_lines_) return;
    // The line after the last allowed one becomes a single `...`; the count then stays above the
    // limit, so later calls add nothing.
    if (++lines_ > max_lines_) {
      out_ += "...\n";
      return;
    }
    out_.append(2 * static_cast<size_t>(depth), ' ');
    out_ += text;
    out_ += '\n';
  }

  bool too_deep(int depth) {
    // Bounds the recursion; an operator that is its own operand would otherwise be followed
    // without end.
    if (depth <= max_depth_) return false;
    line(depth, "...");
    return true;
  }

  void statements(uint16_t at, int depth) {
    if (too_deep(depth)) return;
    // `guard` ends a chain of next offsets that runs in a circle, and the line count ends it
    // sooner when the output is full.
    for (int guard = 0; guard < 10000 && lines_ <= max_lines_; ++guard) {
      StatementNode s;
      std::string head = "@" + std::to_string(at);
      if (!read_statement(p_, at, s)) {
        line(depth, head + " <bad statement>");
        return;
      }
      if (s.filter) {
        char filter[16];
        std::snprintf(filter, sizeof filter, " [filter %02X]", s.filter);
        head += filter;
      }
      if (s.kind == stmt_end) {
        line(depth, head + " end");
        return;
      }
      // The offset must lie inside the code, and `strnlen` stops at the code's end when no NUL
      // comes before that.
      if ((s.filter & 128) && s.confirm < p_.code.size())
        head += " confirm \"" + std::string(reinterpret_cast<const char*>(p_.code.data() + s.confirm),
                                            strnlen(reinterpret_cast<const char*>(p_.code.data() + s.confirm),
                                                    p_.code.size() - s.confirm)) +
                "\"";
      switch (s.kind) {
        case stmt_command:
        case stmt_assign: {
          const bool command = s.kind == stmt_command;
          line(depth, head + (command ? " command " : " assign ") + std::to_string(s.number) +
                          name_of(command ? commands_ : settings_, s.number));
          list(s.first, depth + 1);
          break;
        }
        case stmt_if:
          line(depth, head + " if");
          // A condition is a single expression, not a list, so its next field is neither followed
          // nor shown.
          expression(s.first, depth + 2, false);
          line(depth + 1, "then @" + std::to_string(s.number));
          statements(s.number, depth + 2);
          // The compiler starts no list at offset 0, so zero means there is no ELSE part.
          if (s.else_list) {
            line(depth + 1, "else @" + std::to_string(s.else_list));
            statements(s.else_list, depth + 2);
          }
          break;
        case stmt_while:
          line(depth, head + " while");
          expression(s.first, depth + 2, false);
          line(depth + 1, "do @" + std::to_string(s.number));
          statements(s.number, depth + 2);
          break;
      }
      line(depth + 1, "next @" + std::to_string(s.next));
      at = s.next;
    }
  }

  void list(uint16_t at, int depth) {
    for (int guard = 0; guard < 10000 && lines_ <= max_lines_; ++guard) {
      ExpressionNode e;
      if (!read_expression(p_, at, e)) {
        line(depth, "@" + std::to_string(at) + " <bad expression>");
        return;
      }
      expression(at, depth, true);
      if (e.kind == expr_end) return;
      at = e.next;
    }
  }

  void expression(uint16_t at, int depth, bool item) {
    if (too_deep(depth)) return;
    ExpressionNode e;
    std::string head = "@" + std::to_string(at) + " ";
    if (!read_expression(p_, at, e)) {
      line(depth, head + "<bad expression>");
      return;
    }
    // The compiler fills the next field only in the top node of a list item, so operands and
    // conditions are printed without it.
    const std::string next = item && e.kind != expr_end ? " -> @" + std::to_string(e.next) : "";
    switch (e.kind) {
      case expr_end:
        line(depth, head + "end of list");
        return;
      case expr_constant:
        line(depth, head + "constant " + std::to_string(e.value) + next);
        return;
      case expr_setting:
        line(depth, head + "setting " + std::to_string(static_cast<uint16_t>(e.value)) +
                        name_of(settings_, static_cast<uint16_t>(e.value)) + next);
        return;
      case expr_user_variable:
        line(depth, head + "user variable " + std::to_string(static_cast<uint16_t>(e.value)) + next);
        return;
      case expr_text:
        line(depth, head + "text \"" + std::string(e.text) + "\"" + next);
        return;
      default:
        line(depth, head + "operator " + std::to_string(e.kind) + name_of(operators_, e.kind) + next);
        // Every kind not handled above is taken as an operator with two operands, each printed one
        // step further in.
        expression(e.left, depth + 1, false);
        expression(e.right, depth + 1, false);
    }
  }

  // The first name of each number, made once.
  struct Names {
    std::map<int, std::string> keys, settings, commands, operators;
    Names() {
      // `emplace` keeps the first entry for a number, so 0 stays `startup` whatever the list
      // holds, and a number with several names shows the first.
      keys.emplace(0, "startup");
      for (const KeyName& k : key_name_list) keys.emplace(k.code, k.name);
      for (const SettingName& s : setting_name_list) settings.emplace(s.id, s.name);
      for (const CommandWord& c : command_word_list) commands.emplace(c.number, c.word);
      for (const OperatorWord& o : operator_word_list) operators.emplace(o.code, o.text);
    }
  };
  static const Names& names() {
    // Built on the first call and kept to the end of the program, so the reference members of each
    // `Dumper` stay valid.
    static const Names n;
    return n;
  }

  const CompiledProfile& p_;
  const std::map<int, std::string>& keys_ = names().keys;
  const std::map<int, std::string>& settings_ = names().settings;
  const std::map<int, std::string>& commands_ = names().commands;
  const std::map<int, std::string>& operators_ = names().operators;
  std::string out_;
  int lines_ = 0;
  static constexpr int max_lines_ = 100000;
  static constexpr int max_depth_ = 200;
};

}  // namespace

std::string dump_compiled_profile(const CompiledProfile& p) { return Dumper(p).run(); }

}  // namespace pro
