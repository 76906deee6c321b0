// Command and method calls: each given argument is checked against the
// declared parameter before anything is called, so a wrong argument is the
// host's refusal, never a surprise for the plug-in.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/names.hpp"
#include "host/objects.hpp"
#include "macro/file_failure_note.hpp"
#include "macro/interpreter.hpp"
#include "text/number_format.hpp"
#include "platform/dialog_front_end.hpp"

namespace host::macro {

// What the site found is used again until the registration count differs from the one
// ResolveCommand stored. ResolveCommand asks the host's own commands first, so a host command
// hides a plug-in's command of the same name.
void Interpreter::RunCommand(const Stmt& statement) {
  CallSite& site = SiteOf(statement.site);
  if (site.resolvedAt != processor_.RegistrationChanges()) ResolveCommand(statement, site);
  if (site.hostCommand != nullptr) return RunHostCommand(statement, site);
  RunPluginCommand(statement, site);
}

void Interpreter::CheckStillRegistered(const CallSite& site) {
  // A plug-in method called for an argument could register more; what the
  // site found then stands elsewhere.
  if (site.resolvedAt != processor_.RegistrationChanges()) {
    // RunCommand and EvaluateMethodCall compare the count before the arguments are evaluated, so
    // it has to be compared again here, before the plug-in is called.
    Fail(site.who + ": the plug-in's registrations changed while its arguments were made");
  }
}

// Refuses only a surplus. Too few arguments pass here, and BuildArguments then refuses a left-out
// one if its parameter is required. With 2 declared and 4 given, the message names argument 3:
// "expected no more than 2 arguments, found another".
void Interpreter::CheckArgumentCount(const std::string& who, std::size_t given, std::size_t declared) {
  if (given <= declared) return;
  if (declared == 0) FailArgument(who, 1, "no arguments", "one");
  FailArgument(who, declared + 1, "no more than " + std::to_string(declared) + " argument" + (declared == 1 ? "" : "s"),
               "another");
}

void Interpreter::RunPluginCommand(const Stmt& statement, CallSite& site) {
  HeldUntilReturn held(site);
  BuildArguments(statement.arguments, site);
  // Set only now because evaluating an argument may run a FUNCTION, whose own statements move
  // line_; errors from here on belong to the command's line.
  line_ = statement.line;
  CheckStillRegistered(site);
  FlushBeforeCommand();
  const hostapi::Status status =
      WatchingReferences(site, [&] { return processor_.CallCommand(*site.command, site.entries); });
  // Whatever the command returned.
  StopOnDialogFailure();
  if (status == hostapi::kOk && processor_.Raised().empty()) return CheckHeld();  // nothing to tell
  Emit(processor_.Report(status), FileFailureNote(site.entries, status));
  CheckHeld();
}

// The front end is asked for a failure only when the question count has moved since the last look,
// so a command that asked nothing costs one comparison.
void Interpreter::StopOnDialogFailure() {
  const std::uint64_t questions = platform::DialogQuestions();
  if (dialogQuestionsSeen_ == questions) return;
  // Stored before the failure is taken, since FailForGood does not come back to do it.
  dialogQuestionsSeen_ = questions;
  if (std::optional<std::string> failure = platform::CurrentDialogFrontEnd().TakeFailure()) FailForGood(*failure);
}

void Interpreter::RunHostCommand(const Stmt& statement, CallSite& site) {
  HeldUntilReturn held(site);
  BuildArguments(statement.arguments, site);
  line_ = statement.line;
  // A host command may open a window (SHOWPLOT): what was printed comes first.
  out_.flush();
  processor_.BeginReport();
  const HostCommand& command = *site.hostCommand;
  const HostOutcome outcome = WatchingReferences(site, [&] { return command.handler(hostContext_, site.entries); });
  // A refused command is reported with kOk, so its status adds no second error to the refusal that
  // Fail gives below.
  CommandReport report = processor_.Report(outcome.refusal.empty() ? outcome.status : hostapi::kOk);
  if (!outcome.refusal.empty()) {
    // Has to come before Fail, which does not return; the warnings would be lost otherwise.
    Emit(report);  // warnings only: the refusal is the error
    Fail(command.name + ": " + outcome.refusal);
  }
  if (!outcome.warning.empty()) WriteDiagnostic("warning", command.name + ": " + outcome.warning);
  Emit(report);
  CheckHeld();
}

// The object is evaluated before the arguments, because its type decides which method the site
// stands for and so which parameters they are checked against. A site remembers one type: a loop
// whose object changes type at each turn resolves the method at each turn. `self` keeps its
// reference to the object until the call is over, even if an argument gives the variable another
// value.
Value Interpreter::EvaluateMethodCall(const Expr& expr) {
  Value self = Evaluate(*expr.operands[0]);
  if (self.kind != Value::Kind::Object) Fail("the method " + expr.name + " needs an object, found " + Describe(self));
  const std::uint8_t type = self.object.typeId();
  CallSite& site = SiteOf(expr.site);
  if (site.resolvedAt != processor_.RegistrationChanges() || site.selfType != type) ResolveMethod(expr, type, site);
  HeldUntilReturn held(site);
  BuildArguments(expr.arguments, site);
  return site.hostMethod != nullptr ? CallHostMethod(site, self) : CallPluginMethod(site, self);
}

Value Interpreter::CallPluginMethod(CallSite& site, const Value& self) {
  CheckStillRegistered(site);
  ObjectRef result;
  FlushBeforeCommand();
  const hostapi::Status status = WatchingReferences(
      site, [&] { return processor_.CallMethod(site.method->name, self.object.get(), site.entries, &result); });
  if (status != hostapi::kOk || !processor_.Raised().empty()) Emit(processor_.Report(status));
  // A method has to give a value even when its status is kOk. The report goes out first, so what
  // the plug-in raised is told before this error.
  if (!result) Fail(site.who + " gave no value");
  Value value = ValueOfResult(std::move(result));
  CheckHeld();
  return value;
}

// The host's method answers with a number or a refusal, so there is no result object to convert
// and no plug-in report to emit.
Value Interpreter::CallHostMethod(CallSite& site, const Value& self) {
  const HostMethodOutcome outcome = WatchingReferences(
      site, [&] { return site.hostMethod->handler(hostContext_, self.object.get(), site.entries); });
  if (!outcome.refusal.empty()) Fail(site.who + ": " + outcome.refusal);
  return Value::OfNumber(outcome.value);
}

// Numbers and texts are copied out into plain values, and the object that carried them is given up
// on return. Any other object moves into the value with its reference, as does a string object
// whose text cannot be had.
Value Interpreter::ValueOfResult(ObjectRef result) {
  if (const hostapi::NumberObject* number = AsNumber(result.get())) return Value::OfNumber(number->value);
  const auto kind = processor_.KindOf(result.get());
  if (kind == ObjectKind::String) {
    if (auto text = TextOf(result.get())) return Value::OfText(std::string(*text));
  }
  return Value::OfObject(std::move(result));
}

ObjectRef Interpreter::ArgumentForCode(std::uint8_t code, const Expr& expr, const std::string& who,
                                       std::size_t position) {
  if (code == hostapi::kParamVarName) {
    // The variable is named, not read, so one that has no value yet can be given here.
    if (expr.kind != ExprKind::Variable) FailArgument(who, position, DescribeCode(code), "an expression");
    return processor_.MakeVarName(VariableNameOf(expr));
  }
  if (code == hostapi::kParamNumber) return processor_.MakeNumber(NumberArgument(expr, who, position));
  // The usual arguments are made straight from what they name: a
  // variable's text or object taken from the variable itself rather than
  // from a copy.
  if (expr.kind == ExprKind::Variable) {
    const Variable* variable = PlaceOf(expr.variable).get();
    if (variable != nullptr) {
      if (code == hostapi::kParamString) {
        if (variable->kind == VariableKind::Text) return processor_.MakeString(variable->text);
      } else if (variable->kind == VariableKind::Object && variable->object->typeId == code) {
        return ObjectRef::Share(processor_, variable->object);
      }
    }
  }
  // Reached by every other expression, and by a variable that has no value or holds the wrong
  // kind. A number variable given for a text parameter passes both tests above, is evaluated here
  // and is refused at the end with its value described.
  Value value = Evaluate(expr);
  switch (code) {
    case hostapi::kParamString:
      if (value.kind == Value::Kind::Text) return processor_.MakeString(value.text);
      break;
    default:
      // Moved, so the reference the value holds becomes the argument's and no second one is taken.
      if (value.kind == Value::Kind::Object && value.object.typeId() == code) return std::move(value.object);
      break;
  }
  FailArgument(who, position, DescribeCode(code), Describe(value));
}

double Interpreter::NumberArgument(const Expr& expr, const std::string& who, std::size_t position) {
  double number = 0;
  std::optional<Value> other;
  // Eval puts a number straight into `number`; when it returns false, the value of another kind is
  // in `other`, for the message.
  if (!Eval(expr, number, other)) FailArgument(who, position, DescribeCode(hostapi::kParamNumber), Describe(*other));
  // However a number was made (a variable a plug-in wrote, say), one that
  // is not finite is never handed to a command.
  if (!std::isfinite(number)) FailArgument(who, position, "a finite number", FormatNumber(number));
  return number;
}

ObjectRef Interpreter::ArgumentForDecl(const ParamDecl& decl, const Expr& expr, const std::string& who,
                                       std::size_t position) {
  switch (decl.kind) {
    case ParamKind::Number: return ArgumentForCode(hostapi::kParamNumber, expr, who, position);
    case ParamKind::Text: return ArgumentForCode(hostapi::kParamString, expr, who, position);
    case ParamKind::VariableName: return ArgumentForCode(hostapi::kParamVarName, expr, who, position);
    case ParamKind::Object: return ArgumentForCode(decl.typeId, expr, who, position);
    case ParamKind::DataObject: break;
  }
  Value value = Evaluate(expr);
  // Takes an object of any type as long as the processor finds data in it, where ParamKind::Object
  // asks for one exact type.
  if (value.kind == Value::Kind::Object && processor_.DataOf(value.object.get()) != nullptr) {
    return std::move(value.object);
  }
  FailArgument(who, position, DescribeDecl(decl), Describe(value));
}

// Needs the variable's number from the resolve step. For a parameter N of a SUB DRAW the key is
// "DRAW.N", and the whole key is returned, since N alone would name another variable. A key
// without a dot gives the name as the macro spells it.
std::string Interpreter::VariableNameOf(const Expr& variable) const {
  const std::string& key = program_->variables()[static_cast<std::size_t>(variable.variable)];
  // A SUB's parameter is the variable "SUB.PARAMETER" (program.hpp).
  return key.find('.') == std::string::npos ? variable.name : key;
}

// Positions count from 1, so callers holding an index pass it plus one. It does not return:
// ArgumentForCode and ArgumentForDecl end with it in place of a value.
void Interpreter::FailArgument(const std::string& who, std::size_t position, const std::string& expected,
                               const std::string& found) {
  Fail(who + ": argument " + std::to_string(position) + ": expected " + expected + ", found " + found);
}

}  // namespace host::macro
