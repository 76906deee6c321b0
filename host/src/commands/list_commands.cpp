// `quillet-host commands` (host/macro/run_macro.hpp): every command and
// method with its parameter kinds, the host's own ("host") before the
// plug-in's.
#include <algorithm>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "commands/command_table.hpp"
#include "host/macro/run_macro.hpp"

namespace host::macro {
namespace {

std::string KindName(const CommandProcessor& processor, std::uint8_t code) {
  switch (code) {
    case hostapi::kParamNumber: return "number";
    case hostapi::kParamString: return "string";
    case hostapi::kParamVarName: return "varname";
    default: return processor.TypeName(code);
  }
}

// A registration gives only each parameter's kind: which of Quillet's
// parameters may be left out is what its command reference says. In every
// command they are the last ones, from this position (1-based) on. The
// argument matrix of the sweep tests holds the plug-in to this table.
struct OptionalTail {
  std::string_view command;
  std::size_t from;
};
constexpr OptionalTail kOptionalTails[] = {
    {"ADDMWITEM", 6},         {"ADDIONITEM", 4},        {"GETRETRESULT", 3},
    {"LCMS_WRITERESULTS", 5}, {"LCMSSetRunOptions", 1}, {"LCMSGetRunOptions", 1},
    {"LCMSSetPkAlign", 1},    {"LCMSGetPkAlign", 1},    {"LCMSSetRptOptions", 1},
    {"LCMSGetRptOptions", 1},
};

// The first parameter (1-based) of a registered command that may be left
// out; past the end when none may.
std::size_t FirstOptional(const CommandInfo& command) {
  for (const OptionalTail& tail : kOptionalTails)
    if (tail.command == command.name) return tail.from;
  return command.params.size() + 1;
}

std::string Bracketed(const std::string& kind, bool optional) { return optional ? "[" + kind + "]" : kind; }

std::string DeclaredKind(const CommandProcessor& processor, const ParamDecl& decl) {
  std::string kind;
  switch (decl.kind) {
    case ParamKind::Number: kind = "number"; break;
    case ParamKind::Text: kind = "string"; break;
    case ParamKind::VariableName: kind = "varname"; break;
    case ParamKind::Object: kind = KindName(processor, decl.typeId); break;
    case ParamKind::DataObject: kind = "MS|CGRAM"; break;
  }
  return Bracketed(kind, !decl.required);
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

struct Row {
  std::string kind;
  std::string name;
  std::string params;
  std::string note;
};

}  // namespace

void ListCommands(const CommandProcessor& processor, std::ostream& out) {
  std::vector<Row> rows;
  for (const HostCommand& c : commands::HostCalls().commands()) {
    std::vector<std::string> kinds;
    for (const ParamDecl& p : c.params) kinds.push_back(DeclaredKind(processor, p));
    rows.push_back({"host", c.name, Join(kinds), c.summary});
  }
  // The host's own methods are "host" rows too, written as methods are.
  for (const HostMethod& m : commands::HostCalls().methods()) {
    std::vector<std::string> kinds;
    for (const ParamDecl& p : m.params) kinds.push_back(DeclaredKind(processor, p));
    rows.push_back({"host", processor.TypeName(m.ownerType) + "." + m.name, "(" + Join(kinds) + ")", m.summary});
  }
  for (const CommandInfo& c : processor.Commands()) {
    std::vector<std::string> kinds;
    const std::size_t firstOptional = FirstOptional(c);
    for (std::size_t i = 0; i < c.params.size(); ++i)
      kinds.push_back(Bracketed(KindName(processor, c.params[i]), i + 1 >= firstOptional));
    rows.push_back({"command", c.name, Join(kinds), ""});
  }
  for (const MethodInfo& m : processor.Methods()) {
    std::vector<std::string> kinds;
    for (std::uint8_t code : m.params) kinds.push_back(KindName(processor, code));
    rows.push_back({"method", processor.TypeName(m.ownerType) + "." + m.name, "(" + Join(kinds) + ")", ""});
  }
  for (const ObjectTypeInfo& t : processor.ObjectTypes()) {
    rows.push_back({"type", t.name, "", "object type " + std::to_string(t.typeId)});
  }

  std::size_t kindWidth = 0, nameWidth = 0;
  for (const Row& r : rows) {
    kindWidth = std::max(kindWidth, r.kind.size());
    nameWidth = std::max(nameWidth, r.name.size());
  }
  for (const Row& r : rows) {
    std::string line = r.kind + std::string(kindWidth - r.kind.size() + 2, ' ') + r.name;
    line += std::string(nameWidth - r.name.size() + 2, ' ') + r.params;
    if (!r.note.empty()) line += (r.params.empty() ? "; " : "  ; ") + r.note;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

}  // namespace host::macro
