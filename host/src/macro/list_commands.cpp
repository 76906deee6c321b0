// `quillet-host commands`: every command and method with its parameter kinds,
// the host's own ("host") before the plug-in's.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "host/macro/run_macro.hpp"
#include "macro/host_command.hpp"
#include "macro/host_method.hpp"

namespace host::macro {
namespace {

// Any code other than the three named here is taken as an object type's id, whose name the
// processor gives.
std::string KindName(const CommandProcessor& processor, std::uint8_t code) {
  switch (code) {
    case hostapi::kParamNumber: return "number";
    case hostapi::kParamString: return "string";
    case hostapi::kParamVarName: return "varname";
    default: return processor.TypeName(code);
  }
}

// The counterpart of KindName for the host's own declarations, which can also mark a parameter
// optional: an optional number shows as "[number]". Objects go through KindName, so both sources
// name a type alike.
std::string DeclaredKind(const CommandProcessor& processor, const ParamDecl& decl) {
  std::string kind;
  switch (decl.kind) {
    case ParamKind::Number: kind = "number"; break;
    case ParamKind::Text: kind = "string"; break;
    case ParamKind::VariableName: kind = "varname"; break;
    case ParamKind::Object: kind = KindName(processor, decl.typeId); break;
    case ParamKind::DataObject: kind = "MS|CGRAM"; break;
  }
  return decl.required ? kind : "[" + kind + "]";
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

// One line of the listing, kept as separate columns because the widths are known only once all
// rows are collected.
struct Row {
  std::string kind;
  std::string name;
  std::string params;
  std::string note;
};

}  // namespace

void ListCommands(const CommandProcessor& processor, std::ostream& out) {
  std::vector<Row> rows;
  for (const HostCommand& c : HostCommands().all()) {
    std::vector<std::string> kinds;
    for (const ParamDecl& p : c.params) kinds.push_back(DeclaredKind(processor, p));
    rows.push_back({"host", c.name, Join(kinds), c.summary});
  }
  // The host's own methods are "host" rows too, written as methods are.
  for (const HostMethod& m : HostMethods().all()) {
    std::vector<std::string> kinds;
    for (const ParamDecl& p : m.params) kinds.push_back(DeclaredKind(processor, p));
    rows.push_back({"host", processor.TypeName(m.ownerType) + "." + m.name, "(" + Join(kinds) + ")", m.summary});
  }
  // Parameters here are bare codes with no optional mark, so no brackets appear, and the note
  // stays empty.
  for (const CommandInfo& c : processor.Commands()) {
    std::vector<std::string> kinds;
    for (std::uint8_t code : c.params) kinds.push_back(KindName(processor, code));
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
    // Each width is the maximum over these same rows, so the subtraction cannot go below zero.
    // With a widest kind of 7 bytes, "host" is followed by 7 - 4 + 2 = 5 spaces.
    std::string line = r.kind + std::string(kindWidth - r.kind.size() + 2, ' ') + r.name;
    line += std::string(nameWidth - r.name.size() + 2, ' ') + r.params;
    // Without parameters the name's padding already ends in two spaces, so the note's ';' needs
    // none before it. Without a note either, that padding would trail, and the loop below strips
    // it.
    if (!r.note.empty()) line += (r.params.empty() ? "; " : "  ; ") + r.note;
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

}  // namespace host::macro
