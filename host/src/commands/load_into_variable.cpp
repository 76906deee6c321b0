#include "commands/load_into_variable.hpp"

#include "runs/run_sources.hpp"

namespace host::commands {

std::variant<NamedRun, std::string> FindNamedRun(CommandContext& context, std::string_view command,
                                                 std::string_view variable, std::string_view name,
                                                 runs::RunQuery query) {
  // "" would resolve to the macro's own folder and be refused as a folder.
  if (name.empty()) return std::string("the file name is empty");
  NamedRun run;
  run.request.path = context.ResolvePath(name);
  auto head = runs::ReadFileHead(run.request.path);
  if (auto* reason = std::get_if<std::string>(&head)) return std::string(name) + ": " + *reason;
  run.source = &runs::SourceFor(query, std::get<runs::FileHead>(head));
  run.request.command = command;
  run.request.variable = variable;
  run.request.fileName = name;
  run.request.resolve = [&context](std::string_view other) { return context.ResolvePath(other); };
  run.request.integration = context.integration();
  return run;
}

HostOutcome StoreLoaded(CommandContext& context, std::string_view variable, runs::Loaded loaded, LoadedKind kind) {
  if (auto* refusal = std::get_if<std::string>(&loaded)) return HostOutcome::Refuse(std::move(*refusal));
  runs::LoadedSet& set = std::get<runs::LoadedSet>(loaded);
  CommandProcessor& processor = context.processor();
  ObjectRef object = kind == LoadedKind::Chromatogram ? processor.MakeChromatogram(std::move(set.set))
                                                      : processor.MakeSpectrum(std::move(set.set));
  HostOutcome outcome = StoreInVariable(context, variable, std::move(object));
  if (!outcome.failed() && !set.note.empty()) return HostOutcome::Warn(std::move(set.note));
  return outcome;
}

}  // namespace host::commands
