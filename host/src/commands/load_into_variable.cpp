/*
 * Loads one data set from a file into a macro variable in steps, each of which can end the command
 * with a refusal. The arguments are checked first, then the head of the file picks the source, the
 * caller's `ask` reads the data from it, and the result is stored last. A refusal before the store
 * leaves the variable untouched.
 */
#include "commands/load_into_variable.hpp"

#include <variant>

#include "commands/object_variable.hpp"
#include "host/objects.hpp"
#include "runs/run_sources.hpp"

namespace host::commands {
namespace {

// The source that reads the file the macro called `name`, and the request
// it reads it with; or the refusal naming the file.
struct NamedRun {
  const runs::RunSource* source = nullptr;
  runs::RunRequest request;
};

std::variant<NamedRun, std::string> FindNamedRun(CommandContext& context, std::string_view command,
                                                 std::string_view variable, std::string_view name,
                                                 runs::RunQuery query) {
  // "" would resolve to the macro's own folder and be refused as a folder.
  if (name.empty()) return std::string("the file name is empty");
  NamedRun run;
  run.request.path = context.ResolvePath(name);
  auto head = runs::ReadFileHead(run.request.path);
  if (auto* failure = std::get_if<files::ReadFailure>(&head)) {
    return std::string(name) + ": " +
           files::DescribeNamedReadFailure(name, run.request.path, files::NameRule::MacroFolder, *failure);
  }
  run.source = &runs::SourceFor(query, std::get<runs::FileHead>(head));
  run.request.command = command;
  run.request.variable = variable;
  run.request.fileName = name;
  // Holds the context by reference, so the request must not outlive the command's call.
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
  // The note becomes a warning only after a successful store; a failed store's refusal is returned
  // instead and the note is dropped.
  if (!outcome.failed() && !set.note.empty()) return HostOutcome::Warn(std::move(set.note));
  return outcome;
}

}  // namespace

HostOutcome LoadFromNamedFile(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args,
                              std::string_view command, runs::RunQuery query, LoadedKind kind, const AskSource& ask,
                              const std::function<std::string()>& check) {
  const std::string_view variable = *TextOf(args[0]);
  const std::string_view name = *TextOf(args[1]);
  const char* what = kind == LoadedKind::Chromatogram ? "a chromatogram" : "a spectrum";
  if (auto refusal = CheckObjectVariable(variable, what); !refusal.empty()) return HostOutcome::Refuse(refusal);
  // Must run before `ask`, which may rely on it: for LOADMS with rt 5 and rt2 3, AskOf yields a
  // refusal text, `check` returns it here, and the std::get in its `ask` is never reached.
  if (check) {
    if (auto refusal = check(); !refusal.empty()) return HostOutcome::Refuse(refusal);
  }
  auto run = FindNamedRun(context, command, variable, name, query);
  if (auto* refusal = std::get_if<std::string>(&run)) return HostOutcome::Refuse(*refusal);
  // Refers into `run`, which therefore has to stay alive until `ask` returns.
  const NamedRun& file = std::get<NamedRun>(run);
  return StoreLoaded(context, variable, ask(*file.source, file.request), kind);
}

}  // namespace host::commands
