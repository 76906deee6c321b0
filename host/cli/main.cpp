// quillet-host: loads the Quillet plug-in into the stand-in host and runs a
// macro on it, or lists what the macro language offers.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "batch/batch_command.hpp"
#include "batch/batch_options.hpp"
#include "batch/slurm_batch.hpp"
#include "cli_options.hpp"
#include "host/interrupted.hpp"
#include "host/macro/run_macro.hpp"
#include "host/plot_windows.hpp"
#include "host/plugin.hpp"
#include "host/status.hpp"
#include "platform/dialog_front_ends.hpp"
#include "platform/interrupts.hpp"
#include "platform/module.hpp"
#include "platform/profile.hpp"
#include "platform/shown_text.hpp"
#include "plugin_location.hpp"
#include "results_file_rows.hpp"
#include "results_table.hpp"
#include "run_info.hpp"
#include "signal_names.hpp"
#include "window_front_ends.hpp"
#include "window_module_loader.hpp"

#ifndef QUILLET_VERSION
#define QUILLET_VERSION "unknown"
#endif

namespace quillet_host {
namespace {

using host::macro::kExitMacroError;
using host::macro::kExitOk;
using host::macro::kExitUnusable;

void ReportStartFailure(host::CommandProcessor& processor, hostapi::Status status) {
  const host::CommandReport report = processor.Report(status);
  for (const host::RaisedMessage& w : report.warnings) {
    std::cerr << "quillet-host: warning " << w.number << ": " << w.text << '\n';
  }
  std::cerr << "quillet-host: the plug-in did not start: ";
  if (report.error) {
    std::cerr << "error " << report.error->number << ": " << report.error->text << '\n';
  } else {
    std::cerr << "status " << status << '\n';
  }
}

// Files and folders the options name must exist before anything starts.
bool CheckNamedPaths(const CliOptions& options) {
  std::error_code ec;
  if (options.iniDir && !std::filesystem::is_directory(*options.iniDir, ec)) {
    const bool exists = std::filesystem::exists(*options.iniDir, ec);
    std::cerr << "quillet-host: --ini-dir " << *options.iniDir << (exists ? ": not a folder\n" : ": no such folder\n");
    return false;
  }
  // A dialog script is read (and refused with its reason) before anything
  // starts, when the front end is made.
  return true;
}

// Needs no plug-in: the file is read as any INI reader would read it.
int ShowResults(const CliOptions& options) {
  auto read = ReadResultsFile(options.resultsFile);
  if (auto* error = std::get_if<ResultsFileError>(&read)) {
    // The message quotes what the file holds.
    std::cerr << "quillet-host: " << platform::ShownText(error->message) << '\n';
    return kExitUnusable;
  }
  const ResultsTable& table = std::get<ResultsTable>(read);
  if (options.csv) {
    PrintResultsCsv(table, std::cout);
  } else {
    PrintResultsTable(table, std::cout, options.lcName.value_or("LC"));
  }
  std::cout.flush();
  if (!table.complete) {
    std::cerr << "quillet-host: " << options.resultsFile
              << ": incomplete: [Header] has no NumPeaks (the writer stopped early); the rows shown are the "
              << "whole Peak sections before that\n";
    return kExitMacroError;
  }
  return kExitOk;
}

// Who answers the plug-in's dialogs; null (said on stderr) when it cannot
// be made.
std::unique_ptr<platform::DialogFrontEnd> MakeFrontEnd(const UiChoice& ui) {
  using platform::ImmediateFrontEnd;
  switch (ui.mode) {
    case UiChoice::Mode::Ok:
      // Left out: windows when a display answers at the first dialog.
      if (!ui.given) return std::make_unique<DefaultFrontEnd>();
      return std::make_unique<ImmediateFrontEnd>(ImmediateFrontEnd::Press::Ok, std::cerr, "quillet-host: ");
    case UiChoice::Mode::Cancel:
      return std::make_unique<ImmediateFrontEnd>(ImmediateFrontEnd::Press::Cancel, std::cerr, "quillet-host: ");
    case UiChoice::Mode::Script: {
      std::string error;
      auto script = platform::ScriptedFrontEnd::FromFile(ui.scriptFile, &error);
      if (!script) std::cerr << "quillet-host: --ui script:" << platform::ShownText(error) << '\n';
      return script;
    }
    case UiChoice::Mode::Gui: return MakeGuiFrontEnd();
  }
  return nullptr;
}

// The run's session while a macro runs, for the end of a run whose display
// closed.
host::Session* runningSession = nullptr;

// The display closed under a window (called from inside Xlib): the run
// ends as at a failed statement, the plug-in's destroy-instance sent, and
// nothing returns to the windows or the plug-in's code below on the stack.
void DisplayClosed() {
  std::cout.flush();
  const std::string place = host::macro::RunningStatementPlace();
  std::cerr << platform::ShownText(place.empty() ? std::string("quillet-host") : place)
            << ": error: the display closed\n";
  std::cerr.flush();
  if (runningSession != nullptr && runningSession->plugin() != nullptr) runningSession->plugin()->DestroyInstance();
  platform::FlushProfiles();
  std::cout.flush();
  _exit(kExitMacroError);
}

// The plug-in to load: the one named, or the one beside quillet-host.
std::optional<std::string> PluginPath(const CliOptions& options) {
  if (options.plugin) {
    // Always a path with a folder: a bare file name would send the loader
    // down the library search path instead of to the file the user named.
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*options.plugin, ec);
    return ec ? *options.plugin : absolute.string();
  }
  if (auto found = FindPluginBesideExecutable()) return found->string();
  std::cerr << "quillet-host: libquillet.so not found beside quillet-host; give it with --plugin PATH\n";
  return std::nullopt;
}

// Host variables exist before the plug-in starts, as in the real host.
bool SetHostVariables(host::CommandProcessor& processor, const CliOptions& options) {
  for (const HostVariable& v : options.variables) {
    const hostapi::Status status =
        v.isText ? processor.SetTextVariable(v.name, v.text) : processor.SetNumberVariable(v.name, v.number);
    if (status != hostapi::kOk) {
      const char* text = host::HostStatusText(status);
      std::cerr << "quillet-host: --set " << v.name << ": " << (text ? text : "refused") << '\n';
      return false;
    }
  }
  return true;
}

// Loads and starts the plug-in; the exit status of a run that cannot go
// on, or nullopt.
std::optional<int> OpenPlugin(host::Session& session, const CliOptions& options, const std::string& pluginPath) {
  hostapi::Status started = hostapi::kOk;
  try {
    std::optional<hostapi::Revision> revision;
    if (options.interface) {
      revision = *options.interface == "older" ? hostapi::Revision::Older : hostapi::Revision::Current;
    }
    started = session.Open(pluginPath, revision);
  } catch (const host::PluginLoadError& error) {
    // The name as the user gave it, and where that led when it differs.
    const std::string named = options.plugin.value_or(pluginPath);
    std::cerr << "quillet-host: cannot load the plug-in " << named;
    if (named != pluginPath) std::cerr << " (" << pluginPath << ")";
    std::cerr << ": " << error.reason() << '\n';
    return kExitUnusable;
  }
  if (started != hostapi::kOk) {
    ReportStartFailure(session.processor(), started);
    return kExitMacroError;
  }
  return std::nullopt;
}

// The macro run, or the commands listed, once the plug-in has started.
int RunAction(host::CommandProcessor& processor, const CliOptions& options, platform::DialogFrontEnd* frontEnd) {
  if (options.action == Action::ListCommands) {
    host::macro::ListCommands(processor, std::cout);
    return kExitOk;
  }
  const int exitStatus = host::macro::RunMacroFile(processor, options.macroFile, std::cout, std::cerr);
  // Lines of a dialog script that no dialog used mean the script and the
  // macro do not fit together.
  if (auto* script = dynamic_cast<platform::ScriptedFrontEnd*>(frontEnd); script != nullptr && exitStatus == kExitOk) {
    if (std::optional<std::string> leftover = script->Leftover()) {
      std::cout.flush();
      std::cerr << "quillet-host: " << platform::ShownText(*leftover) << '\n';
      return kExitMacroError;
    }
  }
  return exitStatus;
}

// An interrupted run says so where it stopped, and exits with 128 plus the
// signal, as a shell reports a program the signal ended.
int ReportInterrupted(const host::Interrupted& stop) {
  const std::string place = stop.place.empty() ? std::string("quillet-host") : stop.place;
  std::cerr << platform::ShownText(place) << ": interrupted (" << SignalName(stop.signal) << ")\n";
  return 128 + stop.signal;
}

int Run(const CliOptions& options) {
  // Ctrl-C, SIGTERM and a closed terminal end the run at its next statement.
  if (!platform::NoteInterruptSignals()) std::cerr << "quillet-host: warning: interrupts cannot be caught\n";
  if (!CheckNamedPaths(options)) return kExitUnusable;
  if (options.language) platform::SetResourceLanguage(*options.language);
  if (options.iniDir) platform::SetProfileFolder(*options.iniDir);
  OnDisplayClosed(&DisplayClosed);
  std::unique_ptr<platform::DialogFrontEnd> frontEnd = MakeFrontEnd(options.ui);
  if (!frontEnd) return kExitUnusable;
  const platform::ScopedDialogFrontEnd installed(frontEnd.get());
  const std::optional<std::string> pluginPath = PluginPath(options);
  if (!pluginPath) return kExitUnusable;

  // SHOWPLOT's windows; whether a display is there is asked when one opens.
  ModulePlotWindows plotWindows;
  host::InstallPlotWindows(&plotWindows);
  struct Uninstall {
    ~Uninstall() { host::InstallPlotWindows(nullptr); }
  } uninstall;

  host::Session session;
  runningSession = &session;
  struct Forget {
    ~Forget() { runningSession = nullptr; }
  } forget;
  // The language of the run, for macros that print words of their own; the
  // host's, so no --set or macro changes it.
  session.processor().SetReadOnlyTextVariable("_LANG$", platform::ResourceLanguage());
  if (!SetHostVariables(session.processor(), options)) return kExitUnusable;
  if (std::optional<int> stopped = OpenPlugin(session, options, *pluginPath)) return *stopped;
  int exitStatus = kExitOk;
  std::optional<host::Interrupted> interrupted;
  try {
    exitStatus = RunAction(session.processor(), options, frontEnd.get());
  } catch (const host::Interrupted& stop) {
    // The macro's report files went with the interpreter, their temporary
    // files removed and the earlier files left as they were.
    interrupted = stop;
  }
  session.Close();
  platform::FlushProfiles();
  std::cout.flush();
  // A signal that came while a command ran, or as the macro ended, ends
  // the run as one that came between statements does.
  if (!interrupted && platform::PendingInterrupt() != 0) interrupted = host::Interrupted{platform::PendingInterrupt(), {}};
  if (interrupted) return ReportInterrupted(*interrupted);
  return exitStatus;
}

}  // namespace
}  // namespace quillet_host

namespace quillet_host {
namespace {

// Under an address-space limit so tight that the heap gives nothing, even
// the exception that would say so cannot be made, and the run would end by
// a signal. Such a run is refused in words before anything is allocated;
// the room asked for is more than the first steps need.
bool HasRoomToStart() {
  constexpr std::size_t kStartRoom = 256 * 1024;
  void* room = std::malloc(kStartRoom);
  if (room == nullptr) {
    static constexpr char kText[] = "quillet-host: out of memory\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kText, sizeof kText - 1);
    return false;
  }
  std::free(room);
  return true;
}

int Main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // A batch has a command line of its own.
  if (!args.empty() && args[0] == "batch") return batch::RunBatchCommand({args.begin() + 1, args.end()});
  if (!args.empty() && args[0] == "batch-task") return batch::RunBatchTask({args.begin() + 1, args.end()});
  auto parsed = ParseCommandLine(args);
  if (auto* error = std::get_if<UsageError>(&parsed)) {
    // One line that says what is wrong; the whole usage is one option away.
    std::cerr << "quillet-host: " << error->message << "; see quillet-host --help\n";
    return host::macro::kExitUnusable;
  }
  const CliOptions& options = std::get<CliOptions>(parsed);
  switch (options.action) {
    case Action::Help: std::cout << kUsageText << batch::kBatchUsageText; return host::macro::kExitOk;
    case Action::Version: std::cout << "quillet-host " << QUILLET_VERSION << '\n'; return host::macro::kExitOk;
    case Action::ShowResults: return ShowResults(options);
    case Action::ShowRun: return ShowRun(options.runFile, std::cout, std::cerr);
    default: return Run(options);  // run, commands: both load the plug-in
  }
}

}  // namespace
}  // namespace quillet_host

int main(int argc, char** argv) {
  if (!quillet_host::HasRoomToStart()) return host::macro::kExitMacroError;
  try {
    return quillet_host::Main(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "quillet-host: out of memory\n";
    return host::macro::kExitMacroError;
  } catch (const std::exception& error) {
    std::cerr << "quillet-host: " << error.what() << '\n';
    return host::macro::kExitMacroError;
  }
}
