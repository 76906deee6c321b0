// Call sites: each command and method call of a macro finds what it calls
// once, and keeps the argument objects that stay the same from one call to
// the next (a variable's name) or that it can fill in again (a number), as
// long as the callee left them to it alone. A loop of calls then makes and
// destroys no objects and looks no name up.
#include <cmath>

#include "host/names.hpp"
#include "host/objects.hpp"
#include "macro/interpreter.hpp"

namespace host::macro {
namespace {

// A plug-in's parameter code as the host's own declaration of it: the
// plug-in decides itself what a left-out argument means.
ParamDecl DeclOfCode(std::uint8_t code) {
  switch (code) {
    case hostapi::kParamNumber: return NumberParam("", false);
    case hostapi::kParamString: return TextParam("", false);
    case hostapi::kParamVarName: return VariableParam("", false);
    default: return ObjectParam(code, "", false);
  }
}

std::vector<ParamDecl> DeclsOfCodes(const std::vector<std::uint8_t>& codes) {
  std::vector<ParamDecl> decls;
  decls.reserve(codes.size());
  for (std::uint8_t code : codes) decls.push_back(DeclOfCode(code));
  return decls;
}

}  // namespace

void Interpreter::ResolveCommand(const Stmt& statement, CallSite& site) {
  site = CallSite();
  if (const HostCommand* hostCommand = hostCalls_.FindCommand(statement.name)) {
    site.hostCommand = hostCommand;
    site.params = hostCommand->params;
    site.who = hostCommand->name;
  } else {
    // Names were checked before the run; a command can only have gone away
    // with its plug-in.
    const CommandInfo* command = processor_.FindCommand(statement.name);
    if (command == nullptr) Fail("the command " + statement.name + " is no longer registered");
    site.command = command;
    site.params = DeclsOfCodes(command->params);
    site.who = command->name;
  }
  site.kept.resize(site.params.size());
  site.resolvedAt = processor_.RegistrationChanges();
}

void Interpreter::ResolveMethod(const Expr& expr, std::uint8_t type, CallSite& site) {
  site = CallSite();
  if (const HostMethod* own = hostCalls_.FindMethod(expr.name, type)) {
    site.hostMethod = own;
    site.params = own->params;
    site.who = processor_.TypeName(type) + "." + own->name;
  } else {
    const MethodInfo* method = processor_.FindMethod(expr.name, type);
    if (method == nullptr) Fail(processor_.TypeName(type) + " has no method " + FoldedName(expr.name));
    site.method = method;
    site.params = DeclsOfCodes(method->params);
    site.who = processor_.TypeName(type) + "." + method->name;
  }
  site.kept.resize(site.params.size());
  site.selfType = type;
  site.resolvedAt = processor_.RegistrationChanges();
}

void Interpreter::BuildArguments(const std::vector<Argument>& given, CallSite& site) {
  if (site.planned && site.keptAlone && RefreshArguments(given, site)) return;
  CheckArgumentCount(site.who, given.size(), site.params.size());
  site.entries.assign(site.params.size(), nullptr);
  site.again.clear();
  site.planned = false;  // until every argument is made
  bool planned = true;
  for (std::size_t i = 0; i < site.params.size(); ++i) {
    const ParamDecl& decl = site.params[i];
    if (i >= given.size() || !given[i].value) {
      if (decl.required) FailArgument(site.who, i + 1, DescribeDecl(decl), "nothing");
      continue;
    }
    const Expr& expr = *given[i].value;
    if (hostapi::OBJ_BASECLASS* kept = KeptArgument(site, i, expr)) {
      site.entries[i] = kept;
      const auto position = static_cast<std::uint32_t>(i);
      if (decl.kind == ParamKind::Object) site.again.push_back({position, CallSite::Again::VariableObject});
      if (decl.kind == ParamKind::Number && expr.kind != ExprKind::Number) {
        site.again.push_back({position, CallSite::Again::Number});
        // Made again only where making it has no effect to repeat: the
        // usual way may then have to make it once more.
        planned = planned && !expr.calls;
      }
      continue;
    }
    site.held.push_back(ArgumentForDecl(decl, expr, site.who, i + 1));
    site.entries[i] = site.held.back().get();
    planned = false;
  }
  site.planned = planned;
}

bool Interpreter::RefreshArguments(const std::vector<Argument>& given, CallSite& site) {
  for (const CallSite::Redo& redo : site.again) {
    const std::size_t i = redo.position;
    switch (redo.how) {
      case CallSite::Again::Number: {
        // Calls nothing (BuildArguments): a refusal here is the one the
        // usual way would give.
        const double value = NumberArgument(*given[i].value, site.who, i + 1);
        static_cast<hostapi::NumberObject*>(site.kept[i].get())->value = value;
        break;
      }
      case CallSite::Again::VariableObject: {
        const Expr& expr = *given[i].value;
        const Variable* variable = PlaceOf(expr.variable).get();
        if (variable == nullptr || variable->kind != VariableKind::Object || variable->object != site.kept[i].get()) {
          return false;
        }
        break;
      }
    }
  }
  return true;
}

hostapi::OBJ_BASECLASS* Interpreter::KeptArgument(CallSite& site, std::size_t position, const Expr& expr) {
  ObjectRef& kept = site.kept[position];
  const ParamDecl& decl = site.params[position];
  if (decl.kind == ParamKind::Object) {
    // The variable's object, referenced by the site until the variable
    // holds another: no reference is taken and given up at each call.
    if (expr.kind != ExprKind::Variable) return nullptr;
    const Variable* variable = PlaceOf(expr.variable).get();
    if (variable == nullptr || variable->kind != VariableKind::Object || variable->object->typeId != decl.typeId) {
      return nullptr;
    }
    if (kept.get() != variable->object) kept = ObjectRef::Share(processor_, variable->object);
    return kept.get();
  }
  if (decl.kind != ParamKind::VariableName && decl.kind != ParamKind::Number) return nullptr;
  // Held by the callee too (kept in a variable, attached): it is the
  // callee's as well now, and this site makes itself a new one.
  const bool reusable = kept && (site.keptAlone || processor_.SoleHolder(kept.get()));
  if (decl.kind == ParamKind::VariableName) {
    if (expr.kind != ExprKind::Variable) {
      FailArgument(site.who, position + 1, DescribeCode(hostapi::kParamVarName), "an expression");
    }
    if (!reusable) kept = processor_.MakeVarName(VariableNameOf(expr), PlaceOf(expr.variable));
    return kept.get();
  }
  const double value = NumberArgument(expr, site.who, position + 1);
  if (!reusable) {
    kept = processor_.MakeNumber(value);
    return kept.get();
  }
  // The host's own number object, which only this site holds: filled in
  // again as it would be made.
  static_cast<hostapi::NumberObject*>(kept.get())->value = value;
  return kept.get();
}

}  // namespace host::macro
