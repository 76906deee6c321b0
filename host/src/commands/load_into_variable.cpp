#include "commands/load_into_variable.hpp"

#include "data/peak_tables.hpp"
#include "host/status.hpp"
#include "host/text_names.hpp"

namespace host::commands {

std::variant<data::TableSource, std::string> NamedTable(CommandContext& context, std::string_view name) {
  // "" would resolve to the macro's own folder and be refused as a folder.
  if (name.empty()) return std::string("the file name is empty");
  return data::FileTable(context.ResolvePath(name));
}

std::string TableRefusal(std::string_view name, const data::TableError& error) {
  return data::DescribeTableError(std::filesystem::path(name), error);
}

std::string CheckObjectVariable(std::string_view variable, std::string_view what) {
  if (IsTextName(variable)) {
    return "the text variable " + std::string(variable) + " cannot hold " + std::string(what);
  }
  return {};
}

HostOutcome StoreInVariable(CommandContext& context, std::string_view variable, ObjectRef object) {
  const hostapi::Status status = context.processor().SetObjectVariable(variable, std::move(object));
  if (status == hostapi::kOk) return HostOutcome::Ok();
  const char* text = HostStatusText(status);
  return HostOutcome::Refuse("cannot set " + std::string(variable) + (text ? std::string(": ") + text : ""));
}

std::variant<data::DataFileKind, std::string> RecogniseNamedFile(CommandContext& context, std::string_view name) {
  if (name.empty()) return std::string("the file name is empty");
  auto kind = data::RecogniseDataFile(context.ResolvePath(name));
  if (auto* reason = std::get_if<std::string>(&kind)) return RunRefusal(name, *reason);
  return kind;
}

std::variant<std::unique_ptr<data::mzml::RunBytes>, std::string> OpenNamedRun(CommandContext& context,
                                                                       std::string_view name) {
  if (name.empty()) return std::string("the file name is empty");
  auto opened = data::mzml::RunBytes::OpenFile(context.ResolvePath(name));
  if (auto* reason = std::get_if<std::string>(&opened)) return RunRefusal(name, *reason);
  return opened;
}

std::string RunRefusal(std::string_view name, const std::string& reason) { return std::string(name) + ": " + reason; }

HostOutcome StoreLoadedSet(CommandContext& context, std::string_view variable, std::string_view name,
                                  std::variant<data::LoadedSet, std::string> loaded, bool chromatogram) {
  if (auto* reason = std::get_if<std::string>(&loaded)) return HostOutcome::Refuse(RunRefusal(name, *reason));
  data::LoadedSet& set = std::get<data::LoadedSet>(loaded);
  CommandProcessor& processor = context.processor();
  ObjectRef object =
      chromatogram ? processor.MakeChromatogram(std::move(set.set)) : processor.MakeSpectrum(std::move(set.set));
  HostOutcome outcome = StoreInVariable(context, variable, std::move(object));
  if (!outcome.failed() && !set.note.empty()) return HostOutcome::Warn(RunRefusal(name, set.note));
  return outcome;
}

}  // namespace host::commands
