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

// A registration gives only each parameter's kind and name. What else the
// list says of Quillet's commands is what its command reference says, one
// row a command: which parameters may be left out (in every command the
// last ones, from `optionalFrom`, 1-based, on; 0 when none may) and a line
// of what it does. The argument matrix of the sweep tests holds the plug-in
// to the first, and a test holds every registered command and method to
// having its line.
struct PluginCommandNote {
  std::string_view command;
  std::size_t optionalFrom;
  std::string_view does;
};
constexpr PluginCommandNote kPluginCommands[] = {
    {"GETPEAKVAL", 0, "writes a spectrum peak's position (m/z) and abundance into two variables"},
    {"ADDMWITEM", 6, "adds a molecular weight, seen at a range of charges, to the result at a retention time"},
    {"ADDIONITEM", 4, "adds an ion's mass (and abundance) to the result at a retention time"},
    {"ADDRETRESULT", 0, "adds a retention-time result with its abundance (one at the same time is replaced)"},
    {"GETRETRESULT", 3, "writes a result's time, abundance and counts of molecular weights and ions into variables"},
    {"CLEARRETRESULTS", 0, "removes every retention-time result of a chromatogram"},
    {"LCMS_WRITERESULTS", 5, "writes the MS chromatogram's results, matched with the LC peaks, into a results file"},
    {"LCMSDescription", 0, "sets a chromatogram's description"},
    {"LCMSGetRptOptions", 1, "reads the report options: the orientation and the report options array"},
    {"LCMSSetRptOptions", 1,
     "sets the report options (orientation, the report options array); shows their dialog unless told not to"},
    {"LCMSGetRunOptions", 1, "reads the run options into variables"},
    {"LCMSSetRunOptions", 1,
     "sets the run options (RT window, deconvolution, Sorvex, ...); shows their dialog unless told not to"},
    {"LCMSSetPkAlign", 1, "sets the peak alignment's peaks and RT windows; shows its dialog unless told not to"},
    {"LCMSGetPkAlign", 1, "reads the peak alignment's peaks and RT windows into variables"},
    {"LCMSHelp", 0, "opens Quillet's help at its contents"},
};
// And what each of its methods gives, by type and name.
struct PluginMethodNote {
  std::string_view type;
  std::string_view method;
  std::string_view gives;
};
constexpr PluginMethodNote kPluginMethods[] = {
    {"MS", "GETNUMPEAKS", "number of integrated peaks of a spectrum"},
    {"CGRAM", "GETNUMPEAKS", "number of integrated peaks of a chromatogram"},
    {"CGRAM", "NUMRETRESULTS", "number of retention-time results"},
    {"CGRAM", "GETMWITEM", "molecular weight n of the result at a time: [mw, low charge, high charge, abundance]"},
    {"CGRAM", "GETIONITEM", "ion n of the result at a time: [mass, abundance]"},
    {"CGRAM", "GETCLOSESTPEAK", "number of the peak nearest a retention time"},
};

const PluginCommandNote* NoteOf(const CommandInfo& command) {
  for (const PluginCommandNote& note : kPluginCommands)
    if (note.command == command.name) return &note;
  return nullptr;
}

// The first parameter (1-based) of a registered command that may be left
// out; past the end when none may.
std::size_t FirstOptional(const CommandInfo& command) {
  const PluginCommandNote* note = NoteOf(command);
  return note != nullptr && note->optionalFrom > 0 ? note->optionalFrom : command.params.size() + 1;
}

// What the list says a command does or a method gives ("" for one it has no
// line for).
std::string_view Does(const CommandInfo& command) {
  const PluginCommandNote* note = NoteOf(command);
  return note != nullptr ? note->does : std::string_view();
}
std::string_view Gives(const std::string& type, const MethodInfo& method) {
  for (const PluginMethodNote& note : kPluginMethods)
    if (note.type == type && note.method == method.name) return note.gives;
  return {};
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
    rows.push_back({"command", c.name, Join(kinds), std::string(Does(c))});
  }
  for (const MethodInfo& m : processor.Methods()) {
    std::vector<std::string> kinds;
    for (std::uint8_t code : m.params) kinds.push_back(KindName(processor, code));
    const std::string type = processor.TypeName(m.ownerType);
    rows.push_back({"method", type + "." + m.name, "(" + Join(kinds) + ")", std::string(Gives(type, m))});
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
