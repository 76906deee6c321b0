#pragma once
// The command line of quillet-host.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace quillet_host {

enum class Action { Run, ListCommands, ShowResults, ShowRun, Help, Version };

// How a modal dialog is answered: by a real window, by pressing OK or
// Cancel at once, or by a script of clicks and keys.
struct UiChoice {
  enum class Mode { Gui, Ok, Cancel, Script };
  Mode mode = Mode::Ok;
  bool given = false;       // false: the default (answer OK, and say so)
  std::string scriptFile;   // Mode::Script
};

struct HostVariable {
  std::string name;
  bool isText;
  double number;
  std::string text;
};

struct CliOptions {
  Action action = Action::Help;
  std::string macroFile;                // Action::Run
  std::string resultsFile;              // Action::ShowResults
  std::string runFile;                  // Action::ShowRun
  bool csv = false;                     // --csv: the results as CSV
  std::optional<std::string> lcName;    // --lc-name NAME: what the table's LC columns hold
  std::optional<std::string> plugin;    // --plugin PATH
  std::vector<HostVariable> variables;  // --set NAME=VALUE, in order
  std::optional<std::string> iniDir;    // --ini-dir DIR
  std::optional<std::string> language;  // --lang en|zh-CN
  UiChoice ui;                          // --ui ...
  std::optional<std::string> interface; // --interface current|older
};

struct UsageError {
  std::string message;
};

std::variant<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsageText;

}  // namespace quillet_host
