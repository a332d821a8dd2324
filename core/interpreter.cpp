// The profile interpreter: statement lists, statements, expressions and the
// command parameters, over the loaded compiled profile.
#include "core/interpreter.h"

#include <cctype>
#include <cstring>

#include "core/input.h"
#include "core/message_boxes.h"
#include "core/mode_bits.h"
#include "core/pointer.h"
#include "include/command_numbers.h"
#include "include/setting_ids.h"
#include "include/statement_filters.h"
#include "state/current_path.h"
#include "state/key_table.h"
#include "state/list_state.h"
#include "state/settings_store.h"
#include "state/trace.h"

namespace {

pro::CompiledProfile program;

// Statement lists, statements and expressions nest at most this deep. A
// checked profile has no cycles, so only a damaged one reaches the limit;
// the whole run then unwinds.
constexpr int max_run_depth = 2000;
// Counts the live Nesting objects of do_it, do_cmd, eval and eval_string together, so a chain that
// alternates between them is measured as one.
int run_depth = 0;
bool run_aborted = false;

// Each step holds one on its stack and goes on only when ok(). Passing the limit sets run_aborted,
// which makes later ones fail and stops the loops in do_it and do_cmd; the flag is cleared when
// the outermost object is destroyed.
class Nesting {
 public:
  Nesting() : ok_(++run_depth <= max_run_depth && !run_aborted) {
    if (run_depth > max_run_depth) run_aborted = true;
  }
  ~Nesting() {
    if (--run_depth == 0) run_aborted = false;
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// A checked profile's expressions are trees, so one evaluation visits each
// node a few times at most; a damaged one whose operands share nodes could
// otherwise take exponential time.
int expression_depth = 0;
size_t expression_budget = 0;

class ExpressionVisit {
 public:
  ExpressionVisit() {
    // Only the outermost visit refills the budget: 100 bytes of code give 4 * 100 + 16 = 416
    // visits. Once they are used up, eval answers 0 and eval_string an empty text, but the run
    // itself goes on.
    if (expression_depth++ == 0) expression_budget = 4 * program.code.size() + 16;
    ok_ = nesting_.ok() && expression_budget > 0;
    if (expression_budget > 0) --expression_budget;
  }
  ~ExpressionVisit() { --expression_depth; }
  bool ok() const { return ok_; }

 private:
  Nesting nesting_;
  bool ok_ = false;
};

// Leading blanks, one sign, then digits up to the first other character;
// kept to 16 bits. No digits (or no text) give 0.
int16_t text_number(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Unsigned arithmetic lets long digit strings wrap without undefined behaviour: "70000" ends as
  // 70000 - 65536 = 4464.
  uint32_t v = 0;
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) v = v * 10u + uint32_t(s[i] - '0');
  if (negative) v = 0u - v;
  return static_cast<int16_t>(static_cast<uint16_t>(v));
}

// Keeps the low 16 bits as a signed number, so 32767 + 1 gives -32768.
int16_t word(int v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<unsigned>(v))); }

int setting_of(const pro::ExpressionNode& e) { return static_cast<uint16_t>(e.value); }

// The text of a string setting or user variable; "" when it has none.
std::string text_of(int id) {
  const TextSetting* t = text_variable(id);
  return t ? t->get() : std::string();
}

// The range is tested before the cast, which would otherwise turn 65536 into offset 0.
bool read_node(int offset, pro::ExpressionNode& e) {
  return offset >= 0 && offset <= 0xFFFF && pro::read_expression(program, static_cast<uint16_t>(offset), e);
}

// Unlike read_node this refuses 0, which is no_statement; a handler run without a statement thus
// gets no arguments from set_parm.
bool read_stmt(int offset, pro::StatementNode& s) {
  return offset > 0 && offset <= 0xFFFF && pro::read_statement(program, static_cast<uint16_t>(offset), s);
}

// value is the offset of an expression, evaluated here in the form that the target's kind asks
// for. item matters only to the text form, where an item field may be named.
void assign(int id, int value, int item) {
  switch (setting_kind(id)) {
    case SettingKind::numeric:
      set_numeric_setting(id, eval(value));
      break;
    case SettingKind::text:
    case SettingKind::user_variable:
      set_text_setting(id, eval_string(value, item));
      break;
    default:  // the fields of the list item are read only
      break;
  }
}

// The commands that run without first entering a pending tree directory.
bool runs_without_directory(int c, int window_type) {
  static constexpr int16_t exempt[] = {2,   45,  46,  48,  49,  100, 101, 108, 109, 112, 117, 118, 119,
                                       120, 121, 132, 133, 150, 151, 152, 171, 174, 175, 207, 229, 230,
                                       231, 232, 244, 248, 249, 250, 251};
  for (int16_t e : exempt)
    if (c == e) return true;
  if (c >= 180 && c <= 202) return true;
  // These groups are exempt only for a window type that is_todo_popup_type accepts.
  const bool todo_editor = (c >= 26 && c <= 28) || (c >= 67 && c <= 69) || (c >= 93 && c <= 96);
  return todo_editor && is_todo_popup_type(window_type);
}

bool nothing_to_enter() { return true; }

int run_command(int c, StatementRef statement, int item, int window_type, int run_flag) {
  if (c < 0 || c >= command_table_size) return LOOP_CONTINUE;
  const CommandHandler handler = command_table[static_cast<size_t>(c)];
  if (!handler) return LOOP_CONTINUE;
  // With run_flag 0 the handler runs without entering a pending directory or switching the mouse
  // pointer off, and cmd_select_item answers 0 without being called.
  if (run_flag == 0) return c == cmd_select_item ? 0 : handler(c, statement, item, window_type);
  // When the hook fails the handler is skipped, so the command can't act in the wrong directory.
  if (tree_dir_change_pending.load() && !runs_without_directory(c, window_type) && !enter_pending_directory_hook())
    return LOOP_CONTINUE;
  DisableMousePtr();
  const int result = handler(c, statement, item, window_type);
  EnableMousePtr();
  return result;
}

std::string confirmation_text(uint16_t offset) {
  if (offset >= program.code.size()) return {};
  const char* start = reinterpret_cast<const char*>(program.code.data()) + offset;
  const size_t room = program.code.size() - offset;
  // The search is bounded by the bytes left, so a question without a zero byte stops at the end of
  // the code.
  const void* end = std::memchr(start, 0, room);
  return std::string(start, end ? static_cast<const char*>(end) - start : room);
}

// Asks the statement's question about the current list item; true on yes.
bool confirmed(const pro::StatementNode& s) {
  const std::string text = confirmation_text(s.confirm);
  std::string question;
  if (!text.empty()) {
    const unsigned char first = static_cast<unsigned char>(text[0]);
    question += first >= 'a' && first <= 'z' ? static_cast<char>(first - 'a' + 'A') : text[0];
    question += text.substr(1);
  }
  const int n = file_no.load();
  // An index outside the list, as with an empty list, gives an empty entry; the question is still
  // asked, without a name.
  const FileListEntry entry = n >= 0 && n < static_cast<int>(file_list.size()) ? file_list[static_cast<size_t>(n)]
                                                                             : FileListEntry{};
  if (mode_on(mb::host_mode)) {
    question += " " + entry.fn + " " + entry.ft + " " + entry.fm + "? ";
  } else {
    question += " " + entry.name + (entry.ext.empty() ? "" : ".") + entry.ext + "? ";
  }
  const int answer = ask(0, question, 1);
  rc = static_cast<int16_t>(answer);
  return answer == 1;
}

}  // namespace

std::array<CommandHandler, command_table_size> command_table{};
// Bound to the member and not to its contents, so it stays valid when install_compiled_profile
// moves another profile in.
std::vector<uint8_t>& code_buffer = program.code;
int16_t parm[10] = {};
std::atomic<int16_t> tree_dir_change_pending{0};
bool (*enter_pending_directory_hook)() = nothing_to_enter;

const pro::CompiledProfile& loaded_profile() { return program; }

int install_compiled_profile(pro::CompiledProfile profile) {
  TRACE_FUNC();
  // The check comes before the move: a profile that fails leaves the loaded one and the key table
  // as they were.
  const int status = pro::check_compiled_profile(profile);
  if (status != pro::profile_ok) return status;
  program = std::move(profile);
  for (int k = 0; k < key_table_size; ++k) key_table[k] = program.key_table[static_cast<size_t>(k)];
  return pro::profile_ok;
}

// Walks the list by each statement's next offset. A statement refused by its filter or by the user
// leaves result as it was, so the answer comes from the last one that ran.
int do_it(int offset, int window_type, int run_flag) {
  TRACE_FUNC();
  int result = LOOP_CONTINUE;
  if (offset == LOOP_CONTINUE) return result;
  Nesting nesting;
  if (!nesting.ok() || offset < 0 || static_cast<size_t>(offset) >= program.code.size()) return result;
  // A list longer than the code has nodes leads back into itself.
  int at = offset;
  for (size_t steps = 0; steps < program.code.size() && !run_aborted; ++steps) {
    // A program that never reads a key can still be broken off.
    if (break_confirmed()) return LOOP_QUIT;
    pro::StatementNode s;
    if (!pro::read_statement(program, static_cast<uint16_t>(at), s) || s.kind == pro::stmt_end) break;
    // mode and file_no are read again for each statement, since an earlier command may have
    // changed them. The question is asked only after the filter has let the statement through.
    if (filter_admits(s.filter, mode.load()) && (!(s.filter & filter_confirm) || confirmed(s))) {
      result = do_cmd(file_no.load(), window_type, run_flag, at);
      if (result != 0 && is_loop_exit_result(result)) return result;
    }
    at = s.next;
  }
  return result;
}

// An if answers what its chosen list answers; an assignment, and a while that ends on its
// condition, answer LOOP_CONTINUE. Loop-ending results climb out of nested lists because do_it and
// the while branch return them at once.
int do_cmd(int item, int window_type, int run_flag, StatementRef statement) {
  TRACE_FUNC();
  Nesting nesting;
  pro::StatementNode s;
  if (!nesting.ok() || !read_stmt(statement, s)) return LOOP_CONTINUE;
  switch (s.kind) {
    case pro::stmt_command:
      return run_command(s.number, statement, item, window_type, run_flag);
    case pro::stmt_assign:
      assign(s.number, s.first, item);
      return LOOP_CONTINUE;
    case pro::stmt_if:
      return do_it(eval(s.first) != 0 ? s.number : s.else_list, window_type, run_flag);
    case pro::stmt_while:
      while (!run_aborted && eval(s.first) != 0) {
        // Tested here as well, because do_it can refuse the body's offset before it reaches its
        // own test.
        if (break_confirmed()) return LOOP_QUIT;
        const int result = do_it(s.number, window_type, run_flag);
        if (result != 0 && is_loop_exit_result(result)) return result;
      }
      return LOOP_CONTINUE;
    default:
      return LOOP_CONTINUE;
  }
}

// Numbers and operators are worked out here; the end node, a text and a concatenation go to
// eval_string. That one sends back only kinds handled here, so the two can't pass the same node to
// and fro.
int16_t eval(int expression) {
  TRACE_FUNC();
  ExpressionVisit visit;
  pro::ExpressionNode e;
  if (!visit.ok() || !read_node(expression, e)) return 0;
  switch (e.kind) {
    case pro::expr_constant:
      return e.value;
    case pro::expr_setting: {
      const int id = setting_of(e);
      switch (setting_kind(id)) {
        case SettingKind::numeric:
          return get_numeric_setting(id);
        case SettingKind::text:
          return text_number(text_of(id));
        default:
          return 0;
      }
    }
    case pro::expr_user_variable:
      return text_number(text_of(setting_of(e)));
    default:
      break;
  }
  if (is_operator_code(e.kind) && e.kind != op_concat) {
    const int left = eval(e.left);
    const int right = eval(e.right);
    switch (e.kind) {
      case op_minus:
        return word(left - right);
      case op_plus:
        return word(left + right);
      case op_times:
        return word(left * right);
      case op_divide:
        // A zero divisor gives 0. The quotient is cut toward zero, so -7 / 2 is -3, and -32768 /
        // -1 wraps to -32768 in word.
        return right == 0 ? 0 : word(left / right);
      case op_not_equal:
        return left != right;
      case op_less_equal:
        return left <= right;
      case op_less:
        return left < right;
      case op_equal:
        return left == right;
      case op_greater_equal:
        return left >= right;
      case op_greater:
        return left > right;
      default:
        return 0;
    }
  }
  // The end node, a text and `|`: the text read as a number.
  return text_number(eval_string(expression, file_no.load()));
}

// Arithmetic is done in numbers and written out in decimal. Comparisons give an empty text here,
// although eval answers 1 or 0 for them.
std::string eval_string(int expression, int item) {
  TRACE_FUNC();
  ExpressionVisit visit;
  pro::ExpressionNode e;
  if (!visit.ok() || !read_node(expression, e)) return {};
  switch (e.kind) {
    case pro::expr_constant:
    case op_minus:
    case op_plus:
    case op_times:
    case op_divide:
      return std::to_string(eval(expression));
    case pro::expr_setting: {
      const int id = setting_of(e);
      switch (setting_kind(id)) {
        case SettingKind::text:
          return text_of(id);
        case SettingKind::item_field:
          return item_field_text(id, item);
        default:
          return std::to_string(eval(expression));
      }
    }
    case pro::expr_user_variable:
      return text_of(setting_of(e));
    case op_concat: {
      // C++ leaves the operands of + unordered; the local makes sure that the left side is
      // evaluated first.
      std::string left = eval_string(e.left, item);
      return left + eval_string(e.right, item);
    }
    case pro::expr_text:
      return std::string(e.text);
    default:  // the end node and the comparisons
      return {};
  }
}

// count is the last index wanted. With count 2 and two arguments, parm[0] and parm[1] are
// evaluated, parm[2] becomes 0 and the answer is 3. Without a readable statement the wanted slots
// become 0 and the answer is 1. Slots above count keep their earlier values.
int set_parm(int count, StatementRef statement) {
  TRACE_FUNC();
  if (count > 9) count = 9;
  int i = 0;
  pro::StatementNode s;
  if (count >= 0 && read_stmt(statement, s) && s.kind != pro::stmt_end) {
    int at = s.first;
    for (pro::ExpressionNode e; i <= count && read_node(at, e) && e.kind != pro::expr_end; ++i) {
      parm[i] = eval(at);
      at = e.next;
    }
  }
  for (int j = i; j <= count; ++j) parm[j] = 0;
  return i + 1;
}
