/*
 * Joins the file names and variables of a macro to the readers and the command processor, and
 * turns what goes wrong into refusals. A name is checked for emptiness, resolved through the
 * context and passed to a table, run or file-kind reader. What was loaded becomes an object, which
 * is then set in the variable, so a failed load never reaches the variable. Messages carry the
 * name as the macro wrote it, not the resolved path.
 */
#include "data/load_into_variable.hpp"

#include "data/peak_tables.hpp"
#include "host/status.hpp"
#include "host/text_names.hpp"

namespace host::data {

std::variant<TableSource, std::string> NamedTable(macro::HostCommandContext& context, std::string_view name) {
  // "" would resolve to the macro's own folder and be refused as a folder.
  if (name.empty()) return std::string("the file name is empty");
  return FileTable(context.ResolvePath(name));
}

std::string TableRefusal(std::string_view name, const TableError& error) {
  return DescribeTableError(std::filesystem::path(name), error);
}

// An empty result means the variable is acceptable, so callers test for emptiness rather than for
// a flag.
std::string CheckObjectVariable(std::string_view variable, std::string_view what) {
  if (IsTextName(variable)) {
    return "the text variable " + std::string(variable) + " cannot hold " + std::string(what);
  }
  return {};
}

macro::HostOutcome StoreInVariable(macro::HostCommandContext& context, std::string_view variable, ObjectRef object) {
  const hostapi::Status status = context.processor().SetObjectVariable(variable, std::move(object));
  if (status == hostapi::kOk) return macro::HostOutcome::Ok();
  // The status may have no text, and the null test keeps a null pointer out of the string; the
  // message then ends after the variable's name.
  const char* text = HostStatusText(status);
  return macro::HostOutcome::Refuse("cannot set " + std::string(variable) + (text ? std::string(": ") + text : ""));
}

std::variant<DataFileKind, std::string> RecogniseNamedFile(macro::HostCommandContext& context, std::string_view name) {
  if (name.empty()) return std::string("the file name is empty");
  auto kind = RecogniseDataFile(context.ResolvePath(name));
  if (auto* reason = std::get_if<std::string>(&kind)) return RunRefusal(name, *reason);
  return kind;
}

std::variant<std::unique_ptr<mzml::RunBytes>, std::string> OpenNamedRun(macro::HostCommandContext& context,
                                                                       std::string_view name) {
  if (name.empty()) return std::string("the file name is empty");
  auto opened = mzml::RunBytes::OpenFile(context.ResolvePath(name));
  if (auto* reason = std::get_if<std::string>(&opened)) return RunRefusal(name, *reason);
  return opened;
}

std::string RunRefusal(std::string_view name, const std::string& reason) { return std::string(name) + ": " + reason; }

// A refusal in loaded is returned before any object is made. Otherwise the flag picks which kind
// of object the set becomes, and that object goes through StoreInVariable like those of the table
// commands.
macro::HostOutcome StoreLoadedSet(macro::HostCommandContext& context, std::string_view variable, std::string_view name,
                                  std::variant<LoadedSet, std::string> loaded, bool chromatogram) {
  if (auto* reason = std::get_if<std::string>(&loaded)) return macro::HostOutcome::Refuse(RunRefusal(name, *reason));
  LoadedSet& set = std::get<LoadedSet>(loaded);
  CommandProcessor& processor = context.processor();
  ObjectRef object =
      chromatogram ? processor.MakeChromatogram(std::move(set.set)) : processor.MakeSpectrum(std::move(set.set));
  macro::HostOutcome outcome = StoreInVariable(context, variable, std::move(object));
  // The note becomes a warning only once the variable has been set; a failed store keeps its own
  // refusal. Only set.set was moved from above, so the note is still intact here.
  if (!outcome.failed() && !set.note.empty()) return macro::HostOutcome::Warn(RunRefusal(name, set.note));
  return outcome;
}

}  // namespace host::data
