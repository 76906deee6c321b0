#pragma once
// Runs a parsed macro on a command processor. PRINT writes to `out`;
// diagnostics go to `err` (see host/macro/run_macro.hpp for their forms and
// the exit statuses).
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/processor.hpp"
#include "macro/arithmetic.hpp"
#include "macro/functions.hpp"
#include "macro/host_calls.hpp"
#include "macro/input_files.hpp"
#include "macro/program.hpp"
#include "macro/report_files.hpp"
#include "macro/value.hpp"

namespace host::macro {

class Interpreter {
 public:
  // `hostCalls`: the host's own commands and methods, whose handlers are
  // given `hostContext`. `outputMeetsErrors`: `out` and `err` reach one
  // reader in the order they are written (see FlushBeforeCommand).
  // Files the macro reads (OPENIN, FILES$) are found in `folder`, the
  // macro's folder, as its data files are.
  Interpreter(CommandProcessor& processor, std::string displayName, std::filesystem::path folder,
              const HostCallTable& hostCalls, commands::CommandContext& hostContext, std::ostream& out,
              std::ostream& err, bool outputMeetsErrors = false);

  // Gives the exit status.
  int Run(const Program& program);
  // "FILE:LINE" of the statement running.
  std::string Place() const;

 private:
  // Ends the run, whatever TRY stands around it; thrown after the
  // diagnostic has been written.
  struct Stop {
    int exitStatus;
  };
  // An error a statement met, not written yet: the CATCH of a TRY around it
  // takes it, or the run ends with it (exit status 1).
  struct Raised {
    std::uint16_t number = 0;  // the message a command failed with; 0 for the host's own errors
    std::string text;
    std::optional<std::string> note;  // a line of its own after the error
    int line = 0;
  };

  // A std::bad_alloc met while running: "FILE:LINE: error: out of memory", exit status 1.
  int OutOfMemory() noexcept;

  // How a statement ends: on to the next one, or leaving a loop or a SUB.
  enum class Flow { Next, ExitFor, ExitWhile, Return };

  // Statements (interpreter.cpp)
  Flow RunBlock(const Block& block);
  void RunAssign(const Stmt& statement);
  // `t$ = t$ + a + ...` (Stmt::appendsInPlace): the parts added where the
  // text stands, with the same checks and outcome as the join.
  void RunAppend(const Stmt& statement);
  // Arrays (array_statements.cpp)
  void RunAssignElement(const Stmt& statement);
  void RunSort(const Stmt& statement);
  void RunPrint(const Stmt& statement);
  Flow RunIf(const Stmt& statement);
  Flow RunFor(const Stmt& statement);
  Flow RunWhile(const Stmt& statement);
  // TRY: an error in its block, or in a SUB called from it, runs its CATCH
  // block instead of ending the run.
  Flow RunTry(const Stmt& statement);
  // Whether `value` belongs in a text variable (a name ending in '$'): a
  // text, or an array of texts.
  static bool HoldsText(const Value& value) {
    return value.kind == Value::Kind::Text || value.object.typeId() == kTextArrayTypeId;
  }
  // Stores `value` in the variable `name` at `place`, checking that a text
  // goes only into a text variable.
  void Store(CommandProcessor::VariablePlace place, const std::string& name, Value value);

  // Memory (interpreter.cpp): the macro's texts and arrays, as the
  // processor reckons them (CommandProcessor::HeldBytes) with the texts on
  // the interpreter's stack, may take `adding` bytes more; else the
  // statement fails, before anything is kept.
  void MakeRoom(std::size_t adding) {
    const std::size_t held = processor_.HeldBytes() + frameBytes_;
    const std::size_t most = processor_.MostHeldBytes();
    if (adding > most - std::min(held, most)) [[unlikely]]
      FailTooMuchHeld();
  }
  // The same for what is made already (an array a function gave): it goes
  // with the error.
  void CheckHeld() {
    if (processor_.HeldBytes() + frameBytes_ > processor_.MostHeldBytes()) [[unlikely]]
      FailTooMuchHeld();
  }
  // Room for a text of `after` bytes where one of `before` stands.
  void MakeRoomFor(std::size_t before, std::size_t after) { MakeRoom(after > before ? after - before : 0); }
  [[noreturn]] void FailTooMuchHeld();

  // Subroutines (subroutines.cpp)
  void RunCallSub(const Stmt& statement);
  class CallFrame;
  // RETURN: leaves a SUB, or a FUNCTION with the value it gives.
  Flow RunReturn(const Stmt& statement);
  // The value a FUNCTION of the macro gives for `call`: a number into
  // `number` (true), any other value into `other` (false), as Eval gives.
  bool CallFunction(const Expr& call, double& number, std::optional<Value>& other);
  // Runs the body of `definition` (a SUB or a FUNCTION) for a call on
  // `line` with `arguments`; `prefix` and `name` name the call in messages
  // ("CALL f").
  Flow RunCalled(const Stmt& definition, const std::vector<ExprPtr>& arguments, int line, std::string_view prefix,
                 const std::string& name);
  // A text (or an array of texts), which only a text parameter takes.
  static bool HoldsText(const VariableValue& value);
  // The call `who` gave parameter `i` (from 0) an argument it does not take.
  [[noreturn]] void FailParameter(const std::string& who, std::size_t i, const VariableValue& argument);

  // Report files (report_statements.cpp)
  void RunOpenOut(const Stmt& statement);
  void RunWrite(const Stmt& statement);
  void RunCloseOut(const Stmt& statement);
  // The handle `statement.value` gives, a report's or (`input`) an input's.
  int HandleOf(const Stmt& statement, const char* who, bool input);
  // The handle `n` names, which must be a whole number from 1 up.
  int HandleNumber(double n, const char* who, bool input);
  // A handle no report and no input had before in this run.
  int NewHandle() { return ++lastHandle_; }

  // Input files (input_statements.cpp)
  void RunOpenIn(const Stmt& statement);
  void RunReadLine(const Stmt& statement);
  void RunCloseIn(const Stmt& statement);
  // EOF(h): whether input `h` has no line left.
  bool AtEndOfInput(double handle);
  // The reports still open when the run ends are given up; at a normal end
  // each is a warning.
  void EndReports(bool normalEnd);

  // The place of variable number `variable` of the program, found when the
  // run began (the program is resolved: every reference has its number).
  CommandProcessor::VariablePlace PlaceOf(int variable) const { return places_[static_cast<std::size_t>(variable)]; }

  // Expressions (evaluate.cpp)
  // The one evaluator: a number straight into `number` (true), without
  // making a Value, or any other value into `other` (false).
  // An expression with code (Expr::code) is run by it first, here, so a
  // statement's expression of numbers takes no call but the code's.
  bool Eval(const Expr& expr, double& number, std::optional<Value>& other) {
    if (!expr.code.empty() && RunNumberCode(expr.code, number)) [[likely]]
      return true;
    return EvalTree(expr, number, other);
  }
  // The same by the tree alone, the expression's own code left aside: what
  // follows a code that gave up.
  bool EvalTree(const Expr& expr, double& number, std::optional<Value>& other);
  bool EvalStep(const Expr& expr, double& number, std::optional<Value>& other);
  // The value of an expression of numbers alone by its code (Expr::code),
  // into `result`; false where the code gives it up to the evaluator
  // (run_number_code.cpp).
  bool RunNumberCode(const std::vector<NumberStep>& code, double& result) {
    // The most usual code of all, a variable and a number (`i + 1`,
    // `n < 2`), is one step, taken here without a call.
    if (code.size() == 1 && code[0].op == NumberOp::VariableConstant) {
      const NumberStep& step = code[0];
      double left = 0;
      if (!ReadNumber(step.index, left)) return false;
      const Arithmetic outcome = Calculate(step.binary, left, step.constant);
      result = outcome.value;
      return outcome.fault == ArithmeticFault::None;
    }
    return RunNumberSteps(code, result);
  }
  bool RunNumberSteps(const std::vector<NumberStep>& code, double& result);
  // The number variable `variable` holds, into `out`; false where it holds none.
  bool ReadNumber(std::int32_t variable, double& out) const {
    const Variable* held = PlaceOf(variable).get();
    if (held == nullptr || held->kind != VariableKind::Number) [[unlikely]]
      return false;
    out = held->number;
    return true;
  }
  Value Evaluate(const Expr& expr);
  // The value of `expr`, which must be a number ("WHAT needs a number").
  double EvaluateNumber(const Expr& expr, const char* what) {
    double number = 0;
    if (!expr.code.empty() && RunNumberCode(expr.code, number)) [[likely]]
      return number;
    return EvaluateNumberTree(expr, what);
  }
  double EvaluateNumberTree(const Expr& expr, const char* what);  // EvalTree's way
  // The same, using `scratch` (empty) for a value that is not one.
  double NumberOf(const Expr& expr, const char* what, std::optional<Value>& scratch);
  [[noreturn]] void FailNotANumber(const char* what, const Value& found);
  // A Variable expression's variable, which must have a value.
  const Variable& Read(const Expr& expr) {
    const Variable* variable = PlaceOf(expr.variable).get();
    if (variable == nullptr) [[unlikely]]
      FailNoValue(expr);
    return *variable;
  }
  [[noreturn]] void FailNoValue(const Expr& expr);
  // What the variable holds, as a value (an object shared, not copied).
  Value ValueOf(const Variable& variable);
  // What is neither a number, a variable nor a binary operator: the signs,
  // texts, arrays, elements, functions and methods.
  bool EvalCall(const Expr& expr, double& number, std::optional<Value>& other);
  bool EvalCallTree(const Expr& expr, double& number, std::optional<Value>& other);  // without its code
  // The value of a step, which must be finite and not a division by zero.
  double Finite(const Arithmetic& outcome) {
    if (outcome.fault != ArithmeticFault::None) [[unlikely]]
      FailArithmetic(outcome);
    return outcome.value;
  }
  [[noreturn]] void FailArithmetic(const Arithmetic& outcome);
  // a[i]: a number, or a text of an array of texts.
  bool EvalIndex(const Expr& expr, double& number, std::optional<Value>& other);
  // The element `index` (from 1) of an array of `count` stands at the
  // position given (from 0); any other index stops the macro.
  std::size_t ArrayPosition(double index, std::uint32_t count);
  // The bytes of a text or the elements of an array; nothing for any other value.
  static std::optional<double> LengthOf(const Value& value);
  bool EvalBinary(const Expr& expr, double& number, std::optional<Value>& other);
  bool EvalMixed(const Expr& expr, std::optional<double> left, double& number, std::optional<Value>& other);
  // `left op right` where not both are numbers: texts joined or compared.
  bool Combine(BinaryOp op, Value left, const Value& right, double& number, std::optional<Value>& other);
  Value EvaluateArrayLiteral(const Expr& expr);
  bool EvalFunction(const Expr& expr, double& number, std::optional<Value>& other);
  // The functions that read what the run holds (functions.hpp).
  bool EvalServed(Served function, std::span<const FunctionArgument> args, double& number, std::optional<Value>& other);
  // FILES$: the files `pattern` names, in the macro's folder unless it is absolute.
  std::vector<std::string> ListFiles(std::string_view pattern);
  Value JoinTexts(Value left, const Value& right);
  [[noreturn]] void FailJoinTooLong();

  // Calls (calls.cpp, call_sites.cpp)
  // What one command or method call of the macro keeps from one run of it
  // to the next: what it calls, found once (again only when the
  // registrations change), and the argument objects the callee left alone.
  struct CallSite {
    std::uint64_t resolvedAt = ~std::uint64_t{0};  // RegistrationChanges() when found
    std::uint8_t selfType = hostapi::kNoTypeId;    // a method's: the type it was found for
    const HostCommand* hostCommand = nullptr;
    const CommandInfo* command = nullptr;
    const HostMethod* hostMethod = nullptr;
    const MethodInfo* method = nullptr;
    std::vector<ParamDecl> params;
    std::string who;  // "GETPEAKVAL", "CGRAM.PEAKTIME": how refusals name it
    // Per parameter: the variable-name or number object given last time,
    // handed on again while nothing but this call site holds it; or the
    // object a variable held last time, handed on while it holds it still.
    std::vector<ObjectRef> kept;
    // The kept variable names and numbers were held by this site alone when
    // its last call ended (no reference was taken during it).
    bool keptAlone = false;
    // How the arguments are made again once the kept objects are there
    // (`planned`): a number computed into its kept object, or a variable's
    // object checked to be the one kept. The others (a variable's name, a
    // number written in the macro, one left out) are not made at all, and
    // stand in no entry here, so a call visits only what changes.
    enum class Again : std::uint8_t { Number, VariableObject };
    struct Redo {
      std::uint32_t position;  // from 0
      Again how;
    };
    std::vector<Redo> again;
    bool planned = false;
    // This call's other objects, and one entry per parameter (null where
    // the macro left it out).
    std::vector<ObjectRef> held;
    std::vector<hostapi::OBJ_BASECLASS*> entries;
  };
  // Gives up the call's other objects when the call is over, however it ends.
  class HeldUntilReturn {
   public:
    explicit HeldUntilReturn(CallSite& site) : site_(site) {}
    ~HeldUntilReturn() { site_.held.clear(); }
    HeldUntilReturn(const HeldUntilReturn&) = delete;
    HeldUntilReturn& operator=(const HeldUntilReturn&) = delete;

   private:
    CallSite& site_;
  };
  CallSite& SiteOf(int site) { return sites_[static_cast<std::size_t>(site)]; }
  void ResolveCommand(const Stmt& statement, CallSite& site);
  void ResolveMethod(const Expr& expr, std::uint8_t type, CallSite& site);

  void RunCommand(const Stmt& statement);
  void RunPluginCommand(const Stmt& statement, CallSite& site);
  void RunHostCommand(const Stmt& statement, CallSite& site);
  Value EvaluateMethodCall(const Expr& expr);
  Value CallHostMethod(CallSite& site, const Value& self);
  Value CallPluginMethod(CallSite& site, const Value& self);
  // Checks and makes the arguments `given` of the call at `site` for its
  // parameters, in order, before anything is called.
  void BuildArguments(const std::vector<Argument>& given, CallSite& site);
  // The arguments of a planned site made again in place; false where the
  // usual way must make them (a value of another kind, another object).
  bool RefreshArguments(const std::vector<Argument>& given, CallSite& site);
  void CheckArgumentCount(const std::string& who, std::size_t given, std::size_t declared);
  void CheckStillRegistered(const CallSite& site);
  // The object passed for one argument.
  ObjectRef ArgumentForCode(std::uint8_t code, const Expr& expr, const std::string& who, std::size_t position);
  ObjectRef ArgumentForDecl(const ParamDecl& decl, const Expr& expr, const std::string& who, std::size_t position);
  // A number argument's value: finite, else the call is refused.
  double NumberArgument(const Expr& expr, const std::string& who, std::size_t position);
  // The argument at `position` (from 0) of a variable name, a number or a
  // variable's object, in the object kept from the site's last call when it
  // can be; null where the argument is made the usual way.
  hostapi::OBJ_BASECLASS* KeptArgument(CallSite& site, std::size_t position, const Expr& expr);
  // Calls `call` (the callee of `site`) and notes whether it took a
  // reference to anything, which may be one of the kept arguments.
  template <typename Call>
  auto WatchingReferences(CallSite& site, Call&& call) {
    const std::uint64_t before = processor_.ReferencesTaken();
    auto outcome = call();
    site.keptAlone = processor_.ReferencesTaken() == before;
    return outcome;
  }
  // The name a variable-name argument passes: the name as written, or for
  // a SUB's parameter the name of the parameter's own variable.
  std::string VariableNameOf(const Expr& variable) const;
  [[noreturn]] void FailArgument(const std::string& who, std::size_t position, const std::string& expected,
                                 const std::string& found);
  Value ValueOfResult(ObjectRef result);

  // Reporting (diagnostics.cpp)
  // Writes the warnings of `report`; when it carries an error, raises it.
  // `note`, when given, follows the error as a line of its own.
  void Emit(const CommandReport& report, const std::optional<std::string>& note = std::nullopt);
  // Raises the host's own error `text` on the line running.
  [[noreturn]] void Fail(const std::string& text);
  // Ends the run with `text`, which no TRY catches.
  [[noreturn]] void FailForGood(const std::string& text);
  // Writes an error nothing caught.
  void WriteError(const Raised& error);
  [[noreturn]] void FailToSet(const std::string& name, hostapi::Status status);
  void WriteDiagnostic(const std::string& severity, const std::string& text);
  // What PRINT wrote goes out before a command runs where a reader sees it
  // meet the error stream, to which the plug-in and the host's own
  // libraries may write themselves (a terminal, or both streams in one
  // file); elsewhere it goes out in large pieces. Before a dialog or a
  // window, and at the end, it always goes out.
  void FlushBeforeCommand() {
    if (flushBeforeCommands_) out_.flush();
  }
  // A dialog script that did not fit what a dialog asked stops the macro.
  // Its front end fails only while answering, so the failure is looked for
  // only when a dialog has been asked something since the last look.
  void StopOnDialogFailure();
  std::string Describe(const Value& value) const;
  // What a variable, or a value on the call stack, holds: `object` for an
  // object.
  std::string DescribeHeld(VariableKind kind, const hostapi::OBJ_BASECLASS* object) const;
  std::string DescribeCode(std::uint8_t code) const;
  std::string DescribeDecl(const ParamDecl& decl) const;
  std::string Show(const Value& value) const;
  // The values of `items`, shown as PRINT shows them, one space between.
  std::string ShowItems(const std::vector<ExprPtr>& items);
  // Calls `take` with each of the values of `items` in turn, shown as PRINT
  // shows it: an array of texts gives each of its texts, as if each were an
  // item of its own (an empty one gives none).
  template <typename Take>
  void ForEachShown(const std::vector<ExprPtr>& items, Take&& take) {
    for (const ExprPtr& item : items) {
      const Value value = Evaluate(*item);
      if (const std::vector<std::string>* texts =
              value.kind == Value::Kind::Object ? TextsOf(value.object.get()) : nullptr) {
        for (const std::string& text : *texts) take(text);
      } else {
        take(value.kind == Value::Kind::Text ? value.text : Show(value));
      }
    }
  }

  CommandProcessor& processor_;
  std::string displayName_;
  std::filesystem::path folder_;
  const HostCallTable& hostCalls_;
  commands::CommandContext& hostContext_;
  std::ostream& out_;
  std::ostream& err_;
  bool flushBeforeCommands_;
  const std::atomic<int>& interrupts_;  // platform::InterruptNote()
  int line_ = 0;
  // platform::DialogQuestions() at the last look for a dialog failure; none
  // yet, so the first command looks whatever the count.
  std::optional<std::uint64_t> dialogQuestionsSeen_;
  // The places of the program's variables, by their numbers.
  std::vector<CommandProcessor::VariablePlace> places_;
  const Program* program_ = nullptr;
  int callDepth_ = 0;  // SUBs running
  // The errors the CATCH blocks running caught, the innermost last.
  std::vector<Raised> caught_;
  // The calls running, one value per parameter each: its argument, then
  // while the call runs what the parameter held before (subroutines.cpp).
  // One stack for all, so a call makes nothing once it has grown.
  std::vector<VariableValue> frames_;
  std::size_t framesUsed_ = 0;  // the values of the calls running; the rest are empty
  std::size_t frameBytes_ = 0;  // the bytes of the texts they hold
  // Gives up what a value of the stack holds, keeping the value for reuse.
  void EmptyFrameValue(VariableValue& value);
  // The value the RETURN of the FUNCTION ending gives, until its caller takes it.
  struct Returned {
    bool given = false;
    bool isNumber = false;
    double number = 0;
    std::optional<Value> other;  // a value that is not a number
  };
  Returned returned_;
  ReportFiles reports_;
  InputFiles inputs_;
  int lastHandle_ = 0;
  std::vector<CallSite> sites_;
};

}  // namespace host::macro
