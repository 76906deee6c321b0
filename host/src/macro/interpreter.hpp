#pragma once
#include <optional>
// Runs a parsed macro on a command processor. PRINT writes to `out`;
// diagnostics go to `err` (see host/macro/run_macro.hpp for their forms and
// the exit statuses).
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "host/processor.hpp"
#include "macro/ast.hpp"
#include "macro/host_command.hpp"
#include "macro/value.hpp"

namespace host::macro {

class Interpreter {
 public:
  Interpreter(CommandProcessor& processor, std::string displayName, std::filesystem::path folder, std::ostream& out,
              std::ostream& err);

  // Gives the exit status.
  int Run(const Program& program);
  // "FILE:LINE" of the statement running.
  std::string Place() const;

 private:
  // Ends the run; thrown after the diagnostic has been written.
  struct Stop {
    int exitStatus;
  };

  // A std::bad_alloc met while running: "FILE:LINE: error: out of memory", exit status 1.
  int OutOfMemory() noexcept;

  // Statements (interpreter.cpp)
  void RunBlock(const Block& block);
  void RunStatement(const Stmt& statement);
  void RunAssign(const Stmt& statement);
  void RunPrint(const Stmt& statement);
  void RunIf(const Stmt& statement);
  void RunFor(const Stmt& statement);

  // The place of variable number `variable` of the program, resolved when
  // the run began; `name` finds it for a reference the program did not
  // number.
  CommandProcessor::VariablePlace PlaceOf(int variable, const std::string& name) {
    if (variable >= 0 && static_cast<std::size_t>(variable) < places_.size()) {
      return places_[static_cast<std::size_t>(variable)];
    }
    return processor_.PlaceOf(name);
  }

  // Expressions (evaluate.cpp)
  Value Evaluate(const Expr& expr);
  Value EvaluateVariable(const Expr& expr);
  Value EvaluateIndex(const Expr& expr);
  Value EvaluateLength(const Expr& expr);
  Value EvaluateBinary(const Expr& expr);
  Value EvaluateArrayLiteral(const Expr& expr);
  double EvaluateNumber(const Expr& expr, const char* what);
  // Arithmetic on numbers without Values (quick_numbers.cpp): true and the
  // value in `out`, or false where the ordinary evaluation must decide.
  bool TryNumber(const Expr& expr, double& out);
  bool TryBinaryNumber(const Expr& expr, double& out);
  bool TryOperand(const Expr& expr, double& out);
  Value NumberResult(double value);

  // Calls (calls.cpp)
  void RunCommand(const Stmt& statement);
  void RunPluginCommand(const Stmt& statement, const CommandInfo& command);
  void RunHostCommand(const Stmt& statement, const HostCommand& command);
  Value EvaluateMethodCall(const Expr& expr);
  void CheckArgumentCount(const std::string& who, std::size_t given, std::size_t declared);
  // The object passed for one argument of a plug-in command or method.
  ObjectRef ArgumentForCode(std::uint8_t code, const Expr& expr, const std::string& who, std::size_t position);
  ObjectRef ArgumentForDecl(const ParamDecl& decl, const Expr& expr, const std::string& who, std::size_t position);
  [[noreturn]] void FailArgument(const std::string& who, std::size_t position, const std::string& expected,
                                 const std::string& found);
  Value ValueOfResult(ObjectRef result);

  // Reporting (diagnostics.cpp)
  // Writes the warnings of `report`; when it carries an error, writes it
  // and stops with exit status 1.
  // `note`, when given, follows the error as a line of its own.
  void Emit(const CommandReport& report, const std::optional<std::string>& note = std::nullopt);
  [[noreturn]] void Fail(const std::string& text);
  [[noreturn]] void FailToSet(const std::string& name, hostapi::Status status);
  void WriteDiagnostic(const std::string& severity, const std::string& text);
  // What PRINT wrote goes out before a command runs: the plug-in and the
  // host's own libraries may write to the error stream themselves.
  void FlushPrinted() { out_.flush(); }
  std::string Describe(const Value& value) const;
  std::string DescribeCode(std::uint8_t code) const;
  std::string DescribeDecl(const ParamDecl& decl) const;
  std::string Show(const Value& value) const;

  CommandProcessor& processor_;
  std::string displayName_;
  HostCommandContext hostContext_;
  std::ostream& out_;
  std::ostream& err_;
  int line_ = 0;
  // The places of the program's variables, by their numbers.
  std::vector<CommandProcessor::VariablePlace> places_;
};

}  // namespace host::macro
