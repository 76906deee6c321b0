// Where a macro run starts (host/macro/run_macro.hpp): the host's commands
// and methods are made ready, with the context their handlers share for the
// run, and handed to the language with the macro's text.
#include "host/macro/run_macro.hpp"

#include <new>
#include <optional>
#include <ostream>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "files/macro_file_paths.hpp"
#include "files/whole_file.hpp"
#include "macro/run_with_host_calls.hpp"
#include "platform/shown_text.hpp"

namespace host::macro {

int RunMacroText(CommandProcessor& processor, std::string_view source, const std::string& displayName,
                 const std::filesystem::path& folder, std::ostream& out, std::ostream& err) {
  std::optional<commands::CommandContext> context;
  const HostCallTable* hostCalls = nullptr;
  try {
    context.emplace(processor, folder, out);
    hostCalls = &commands::HostCalls();
  } catch (const std::bad_alloc&) {
    err << displayName << ": error: out of memory while starting the macro\n";
    return kExitMacroError;
  }
  const int status = RunMacroText(processor, source, displayName, folder, *hostCalls, *context, out, err);
  // A printed document, as a report, is written only by its closing: a run
  // that stopped at an error leaves it unwritten as it is, and one that
  // ended without closing it is told so.
  if (status == kExitOk && context->document() != nullptr) {
    err << platform::ShownText(context->document()->openedAt() + ": warning: OPENPRINT: the document " +
                               context->document()->path() + " was not closed with CLOSEPRINT; it is not written")
        << '\n';
  }
  context->document().reset();
  return status;
}

int RunMacroFile(CommandProcessor& processor, const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  auto read = files::ReadWholeFile(file, kLargestMacroFile);
  if (auto* failure = std::get_if<files::ReadFailure>(&read)) {
    err << file.string() << ": cannot read the macro: ";
    switch (failure->fault) {
      case files::ReadFault::Folder: err << "it is a folder"; break;
      case files::ReadFault::NotOpened: err << "not readable"; break;
      default:
        err << files::DescribeNamedReadFailure(file.string(), file, files::NameRule::CommandLine, *failure,
                                               kLargestMacroFile);
        break;
    }
    err << '\n';
    return kExitUnusable;
  }
  std::filesystem::path folder = file.parent_path();
  if (folder.empty()) folder = ".";
  return RunMacroText(processor, std::get<std::string>(read), file.string(), folder, out, err);
}

}  // namespace host::macro
