// Command and method calls: each given argument is checked against the
// declared parameter before anything is called, so a wrong argument is the
// host's refusal, never a surprise for the plug-in.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "macro/file_failure_note.hpp"
#include "macro/interpreter.hpp"
#include "macro/number_format.hpp"
#include "macro/parser.hpp"
#include "platform/dialog_front_end.hpp"

namespace host::macro {

void Interpreter::RunCommand(const Stmt& statement) {
  if (const HostCommand* hostCommand = HostCommands().Find(statement.name)) {
    RunHostCommand(statement, *hostCommand);
    return;
  }
  const CommandInfo* command = processor_.FindCommand(statement.name);
  // Names were checked before the run; a command can only have gone away
  // with its plug-in.
  if (command == nullptr) Fail("the command " + statement.name + " is no longer registered");
  RunPluginCommand(statement, *command);
}

void Interpreter::CheckArgumentCount(const std::string& who, std::size_t given, std::size_t declared) {
  if (given <= declared) return;
  if (declared == 0) FailArgument(who, 1, "no arguments", "one");
  FailArgument(who, declared + 1, "no more than " + std::to_string(declared) + " argument" + (declared == 1 ? "" : "s"),
               "another");
}

void Interpreter::RunPluginCommand(const Stmt& statement, const CommandInfo& command) {
  CheckArgumentCount(command.name, statement.arguments.size(), command.params.size());
  std::vector<ObjectRef> held;
  held.reserve(statement.arguments.size());
  std::vector<hostapi::OBJ_BASECLASS*> args(command.params.size(), nullptr);
  for (std::size_t i = 0; i < statement.arguments.size(); ++i) {
    if (!statement.arguments[i].value) continue;
    held.push_back(ArgumentForCode(command.params[i], *statement.arguments[i].value, command.name, i + 1));
    args[i] = held.back().get();
  }
  line_ = statement.line;
  FlushPrinted();
  const hostapi::Status status = processor_.CallCommand(command.name, args);
  // A dialog script that did not fit what the command's dialog asked stops
  // the macro, whatever the command returned.
  if (std::optional<std::string> failure = platform::CurrentDialogFrontEnd().TakeFailure()) Fail(*failure);
  Emit(processor_.Report(status), FileFailureNote(args, status));
}

void Interpreter::RunHostCommand(const Stmt& statement, const HostCommand& command) {
  CheckArgumentCount(command.name, statement.arguments.size(), command.params.size());
  std::vector<ObjectRef> held;
  held.reserve(command.params.size());
  std::vector<hostapi::OBJ_BASECLASS*> args(command.params.size(), nullptr);
  for (std::size_t i = 0; i < command.params.size(); ++i) {
    const ParamDecl& decl = command.params[i];
    const bool given = i < statement.arguments.size() && statement.arguments[i].value;
    if (!given) {
      if (decl.required) FailArgument(command.name, i + 1, DescribeDecl(decl), "nothing");
      continue;
    }
    held.push_back(ArgumentForDecl(decl, *statement.arguments[i].value, command.name, i + 1));
    args[i] = held.back().get();
  }
  line_ = statement.line;
  FlushPrinted();
  processor_.BeginReport();
  const HostOutcome outcome = command.handler(hostContext_, args);
  CommandReport report = processor_.Report(outcome.refusal.empty() ? outcome.status : hostapi::kOk);
  if (!outcome.refusal.empty()) {
    Emit(report);  // warnings only: the refusal is the error
    Fail(command.name + ": " + outcome.refusal);
  }
  if (!outcome.warning.empty()) WriteDiagnostic("warning", command.name + ": " + outcome.warning);
  Emit(report);
}

Value Interpreter::EvaluateMethodCall(const Expr& expr) {
  Value self = Evaluate(*expr.operands[0]);
  if (self.kind != Value::Kind::Object) Fail("the method " + expr.name + " needs an object, found " + Describe(self));
  const std::uint8_t type = self.object.typeId();
  const MethodInfo* method = processor_.FindMethod(expr.name, type);
  if (method == nullptr) Fail(processor_.TypeName(type) + " has no method " + CanonicalName(expr.name));

  const std::string who = processor_.TypeName(type) + "." + method->name;
  CheckArgumentCount(who, expr.arguments.size(), method->params.size());
  std::vector<ObjectRef> held;
  held.reserve(expr.arguments.size());
  std::vector<hostapi::OBJ_BASECLASS*> args(method->params.size(), nullptr);
  for (std::size_t i = 0; i < expr.arguments.size(); ++i) {
    if (!expr.arguments[i].value) continue;
    held.push_back(ArgumentForCode(method->params[i], *expr.arguments[i].value, who, i + 1));
    args[i] = held.back().get();
  }
  ObjectRef result;
  FlushPrinted();
  const hostapi::Status status = processor_.CallMethod(method->name, self.object.get(), args, &result);
  Emit(processor_.Report(status));
  if (!result) Fail(who + " gave no value");
  return ValueOfResult(std::move(result));
}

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
    if (expr.kind != ExprKind::Variable) FailArgument(who, position, DescribeCode(code), "an expression");
    return processor_.MakeVarName(expr.name);
  }
  // The usual arguments are made straight from what they name: a number
  // computed without a Value, a variable's text or object taken from the
  // variable itself rather than from a copy.
  if (code == hostapi::kParamNumber) {
    double quick = 0;
    // A number that is not finite takes the long way, to its refusal.
    if (TryNumber(expr, quick) && std::isfinite(quick)) return processor_.MakeNumber(quick);
  } else if (expr.kind == ExprKind::Variable) {
    const Variable* variable = PlaceOf(expr.variable, expr.name).get();
    if (variable != nullptr) {
      if (code == hostapi::kParamString) {
        if (variable->kind == VariableKind::Text) return processor_.MakeString(variable->text);
      } else if (variable->kind == VariableKind::Object && variable->object->typeId == code) {
        return ObjectRef::Share(processor_, variable->object);
      }
    }
  }
  Value value = Evaluate(expr);
  switch (code) {
    case hostapi::kParamNumber:
      if (value.kind == Value::Kind::Number) {
        // However a number was made (a variable a plug-in wrote, say), one
        // that is not finite is never handed to a command.
        if (!std::isfinite(value.number)) FailArgument(who, position, "a finite number", FormatNumber(value.number));
        return processor_.MakeNumber(value.number);
      }
      break;
    case hostapi::kParamString:
      if (value.kind == Value::Kind::Text) return processor_.MakeString(value.text);
      break;
    default:
      if (value.kind == Value::Kind::Object && value.object.typeId() == code) return std::move(value.object);
      break;
  }
  FailArgument(who, position, DescribeCode(code), Describe(value));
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
  if (value.kind == Value::Kind::Object && processor_.DataOf(value.object.get()) != nullptr) {
    return std::move(value.object);
  }
  FailArgument(who, position, DescribeDecl(decl), Describe(value));
}

void Interpreter::FailArgument(const std::string& who, std::size_t position, const std::string& expected,
                               const std::string& found) {
  Fail(who + ": argument " + std::to_string(position) + ": expected " + expected + ", found " + found);
}

}  // namespace host::macro
