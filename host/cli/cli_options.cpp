/*
 * Turns the words of the command line into a CliOptions, or into a UsageError with the message to
 * show. ParseCommandLine walks the words once, sends each option with its value through
 * ApplyOption and sets the other words aside. ApplyAction then reads those as the command and its
 * file, and checks options that fit only some commands. The first error found ends the parse.
 */
#include "cli_options.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "host/text_names.hpp"
#include "platform/shown_text.hpp"

namespace quillet_host {

const char* const kUsageText =
    "usage: quillet-host run MACRO [options]\n"
    "       quillet-host batch MACRO RUN... [batch options] [options]   (below)\n"
    "       quillet-host commands [--plugin PATH] [--interface REV] [--lang en|zh-CN]\n"
    "       quillet-host results FILE [--csv | --lc-name NAME]\n"
    "       quillet-host --help | --version\n"
    "\n"
    "  run MACRO          load the plug-in, run the macro file, unload the plug-in\n"
    "  commands           list every command and method the macro language offers,\n"
    "                     with its parameters and what it does\n"
    "  results FILE       show a results file (written by LCMS_WRITERESULTS) as a\n"
    "                     table, one row per peak; --csv writes the rows as CSV;\n"
    "                     --lc-name NAME titles the LC columns with what the LC\n"
    "                     chromatogram was (--lc-name BPC: 'BPC time', 'BPC area')\n"
    "\n"
    "options:\n"
    "  --plugin PATH      the plug-in library (default: libquillet.so beside quillet-host,\n"
    "                     or in ../lib after installation)\n"
    "  --set NAME=VALUE   set a host variable before the plug-in starts, e.g.\n"
    "                     --set _INSTNUM=1 --set '_HELPPATH$=/opt/help/' (a name ending\n"
    "                     in $ holds text, any other a number); may be repeated\n"
    "  --ini-dir DIR      folder where INI file names without a folder are found\n"
    "                     (default: the current directory)\n"
    "  --lang en|zh-CN    language of the plug-in's messages and dialogs (default: en)\n"
    "  --ui MODE          how modal dialogs are answered: gui, ok, cancel or\n"
    "                     script:FILE (default: gui when an X display answers,\n"
    "                     else ok, which says when it answers)\n"
    "  --interface REV    drive the plug-in through the current or the older host\n"
    "                     interface (default: the one the plug-in declares); a\n"
    "                     plug-in built for the other one is refused\n"
    "\n"
    "exit status: 0 done, 1 the macro stopped at an error, 2 syntax error, unknown\n"
    "command, unreadable file or bad command line, 128 plus the signal when\n"
    "SIGINT, SIGTERM or SIGHUP ended the run (before its next statement, its\n"
    "unfinished reports removed)\n";

namespace {

// A column title's first word: short, and nothing a terminal acts on.
bool IsColumnName(const std::string& text) {
  if (text.empty() || text.size() > 12) return false;
  for (char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    const bool digit = c >= '0' && c <= '9';
    if (!(letter || digit || c == '-' || c == '+')) return false;
  }
  return true;
}

// Splits at the first '=', so a text value may hold more of them: T$=a=b sets T$ to "a=b". The
// name is checked before the value is looked at.
std::variant<HostVariable, UsageError> ParseVariable(const std::string& text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) return UsageError{"--set needs NAME=VALUE, found '" + text + "'"};
  HostVariable v{text.substr(0, equals), false, 0.0, {}};
  const std::string value = text.substr(equals + 1);
  for (std::size_t i = 0; i < v.name.size(); ++i) {
    const char c = v.name[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    const bool digit = c >= '0' && c <= '9';
    // The dollar sign is allowed only as the last character and never alone: "A$" passes, while
    // "$" and "A$B" are refused.
    const bool dollarAtEnd = c == '$' && i + 1 == v.name.size() && i > 0;
    if (!(letter || (digit && i > 0) || dollarAtEnd)) return UsageError{"--set: '" + v.name + "' is not a variable name"};
  }
  // The name alone decides the type. Text is taken as it stands, and may be empty.
  if (host::IsTextName(v.name)) {
    v.isText = true;
    v.text = value;
    return v;
  }
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v.number);
  // The whole value must be one finite number: "1.5" passes; "1.5x", "+1" and an empty value do
  // not. from_chars also reads "inf" and "nan", so finiteness needs its own test.
  if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !std::isfinite(v.number)) {
    return UsageError{"--set: " + v.name + " holds a number, and '" + value +
                      "' is not one (names of text variables end in $)"};
  }
  return v;
}

std::variant<UiChoice, UsageError> ParseUi(const std::string& text) {
  UiChoice ui;
  // Marks a mode that was asked for, as distinct from the one that holds when --ui is left out.
  ui.given = true;
  if (text == "gui") {
    ui.mode = UiChoice::Mode::Gui;
  } else if (text == "ok") {
    ui.mode = UiChoice::Mode::Ok;
  } else if (text == "cancel") {
    ui.mode = UiChoice::Mode::Cancel;
  } else if (text.rfind("script:", 0) == 0 && text.size() > 7) {
    // The prefix "script:" is 7 characters long. With no file name after it the text fails the
    // length test and gets the error below.
    ui.mode = UiChoice::Mode::Script;
    ui.scriptFile = text.substr(7);
  } else {
    return UsageError{"--ui takes gui, ok, cancel or script:FILE, found '" + text + "'"};
  }
  return ui;
}

// One option with its value ("--name" and VALUE, or "--name=VALUE") put
// into the options; nullopt when it fits.
std::optional<UsageError> ApplyOption(const std::string& name, const std::string& value, CliOptions& options) {
  // A repeated option replaces its earlier value, except --set, which adds a variable each time.
  if (name == "--plugin") {
    options.plugin = value;
  } else if (name == "--set") {
    auto v = ParseVariable(value);
    if (auto* error = std::get_if<UsageError>(&v)) return *error;
    options.variables.push_back(std::get<HostVariable>(v));
  } else if (name == "--ini-dir") {
    options.iniDir = value;
  } else if (name == "--lang") {
    if (value != "en" && value != "zh-CN") return UsageError{"--lang takes en or zh-CN, found '" + value + "'"};
    options.language = value;
  } else if (name == "--lc-name") {
    if (!IsColumnName(value)) {
      return UsageError{
          "--lc-name takes a name of 1 to 12 letters, digits, '-' or '+' for the LC columns "
          "(e.g. BPC), found '" +
          platform::ShownText(value) + "'"};
    }
    options.lcName = value;
  } else if (name == "--interface") {
    if (value != "current" && value != "older") {
      return UsageError{"--interface takes current or older, found '" + value + "'"};
    }
    options.interface = value;
  } else {
    // This branch is --ui by elimination, because TakesValue has already refused unknown names. A
    // new option added there needs a branch above, or its value would be read as a dialog mode.
    auto ui = ParseUi(value);
    if (auto* error = std::get_if<UsageError>(&ui)) return *error;
    options.ui = std::get<UiChoice>(ui);
  }
  return std::nullopt;
}

// Asked before a value is fetched, so an unknown option is reported as unknown rather than as
// lacking its value.
bool TakesValue(const std::string& name) {
  return name == "--plugin" || name == "--set" || name == "--ini-dir" || name == "--lang" || name == "--ui" ||
         name == "--interface" || name == "--lc-name";
}

// The words that are not options: what to do, and its file.
std::optional<UsageError> ApplyAction(const std::vector<std::string>& positional, CliOptions& options) {
  if (positional.empty()) return UsageError{"nothing to do: give 'run MACRO', 'commands' or 'results FILE'"};
  if (positional[0] == "run") {
    if (positional.size() != 2) return UsageError{"'run' takes one macro file"};
    options.action = Action::Run;
    options.macroFile = positional[1];
  } else if (positional[0] == "results") {
    if (positional.size() != 2) return UsageError{"'results' takes one results file"};
    options.action = Action::ShowResults;
    options.resultsFile = positional[1];
  } else if (positional[0] == "commands") {
    if (positional.size() != 1) return UsageError{"'commands' takes no file"};
    options.action = Action::ListCommands;
  } else if (positional[0] == "batch") {
    // This parser does not carry out 'batch'; a command line that brings it here is answered with
    // the word order it needs.
    return UsageError{"'batch' comes first: quillet-host batch MACRO RUN... [options]"};
  } else {
    return UsageError{"unknown command '" + positional[0] + "' (use 'run', 'batch', 'commands' or 'results')"};
  }
  // These checks wait until the action is known, since options may stand before the command:
  // "--csv results FILE" is as good as the other order.
  if (options.csv && options.action != Action::ShowResults) return UsageError{"--csv goes with 'results' only"};
  if (options.lcName && options.action != Action::ShowResults) return UsageError{"--lc-name goes with 'results' only"};
  if (options.lcName && options.csv) {
    return UsageError{"--lc-name titles the table's columns; the CSV keeps its lc_ columns, so give one of them"};
  }
  return std::nullopt;
}

}  // namespace

// An option's value is consumed along with the option, so a word is judged by the tests below only
// when it is not such a value.
std::variant<CliOptions, UsageError> ParseCommandLine(const std::vector<std::string>& args) {
  CliOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // Returns at once, so words after it are not checked; an error in an earlier word has already
    // been reported by then.
    if (arg == "--help" || arg == "-h") {
      options.action = Action::Help;
      return options;
    }
    if (arg == "--version") {
      // Alone: "quillet-host --version extra" is a slip, not a request.
      if (args.size() != 1) {
        // Names a word other than --version itself: the second when --version comes first,
        // otherwise the first.
        const std::string& other = args[i == 0 ? 1 : 0];
        return UsageError{"--version takes nothing else, found '" + other + "'"};
      }
      options.action = Action::Version;
      return options;
    }
    // A word with a single dash, or "--" alone, counts as positional, so "-x" ends up as an
    // unknown command or a surplus file.
    if (arg.rfind("--", 0) != 0 || arg == "--") {
      positional.push_back(arg);
      continue;
    }
    // Only the bare word matches. "--csv=1" goes on to the split below and is refused there, since
    // --csv takes no value.
    if (arg == "--csv") {
      options.csv = true;
      continue;
    }
    // --name VALUE or --name=VALUE
    std::string value;
    bool haveValue = false;
    // Only the first '=' splits, so --set=A=1 gives the name --set and the value "A=1".
    // `haveValue` tells "--plugin=", an empty value, from "--plugin", which takes the next word.
    if (const std::size_t equals = arg.find('='); equals != std::string::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      haveValue = true;
    }
    if (!TakesValue(arg)) return UsageError{"unknown option " + arg};
    if (!haveValue) {
      if (i + 1 >= args.size()) return UsageError{arg + " needs a value"};
      // The next word is taken whatever it looks like, even if it begins with "--"; moving `i` on
      // keeps it from being read again as an option.
      value = args[++i];
    }
    if (auto error = ApplyOption(arg, value, options)) return *error;
  }
  // Must come last: the positional words and the flags it compares are complete only after the
  // whole line has been read.
  if (auto error = ApplyAction(positional, options)) return *error;
  return options;
}

}  // namespace quillet_host
