#pragma once
// Commands of the host itself (LOADCGRAM, COPYOBJ, SAVEPLOT, ...), called
// from macros exactly like the plug-in's commands. Each lives in a small
// file of its own that defines one registration function, named in
// macro/host_commands.inc:
//
//   // host/src/plot/save_plot_command.cpp
//   namespace host::macro {
//   void RegisterSavePlot(HostCommandTable& table) {
//     table.Add({"SAVEPLOT", {ObjectParam(kCgramTypeId, "chromatogram"), TextParam("file name")},
//                &SavePlot, "saves a chromatogram's plot as PNG, SVG or PDF"});
//   }
//   }
//
// and one line `HOST_COMMAND(RegisterSavePlot)` in host_commands.inc.
//
// The interpreter checks every given argument against the declared kind and
// refuses a missing required one before the handler runs, so a handler may
// rely on the kinds: a number parameter holds a hostapi::NumberObject, a
// text or variable-name parameter a TextObject (read with host::TextOf), an
// object parameter an object of the declared type. Optional parameters left
// out are null.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/integration/chromatogram_integration.hpp"
#include "host/processor.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/status.hpp"

namespace host::macro {

enum class ParamKind {
  Number,
  Text,
  VariableName,
  Object,      // an object of `typeId`
  DataObject,  // a spectrum or a chromatogram
};

struct ParamDecl {
  ParamKind kind = ParamKind::Number;
  std::uint8_t typeId = hostapi::kNoTypeId;  // for ParamKind::Object
  bool required = true;
  std::string label;  // "file name": shown in refusals and in `quillet-host commands`
};

inline ParamDecl NumberParam(std::string label, bool required = true) {
  return {ParamKind::Number, hostapi::kNoTypeId, required, std::move(label)};
}
inline ParamDecl TextParam(std::string label, bool required = true) {
  return {ParamKind::Text, hostapi::kNoTypeId, required, std::move(label)};
}
inline ParamDecl VariableParam(std::string label, bool required = true) {
  return {ParamKind::VariableName, hostapi::kNoTypeId, required, std::move(label)};
}
inline ParamDecl ObjectParam(std::uint8_t typeId, std::string label, bool required = true) {
  return {ParamKind::Object, typeId, required, std::move(label)};
}
inline ParamDecl DataObjectParam(std::string label, bool required = true) {
  return {ParamKind::DataObject, hostapi::kNoTypeId, required, std::move(label)};
}

// What a host command's handler can reach.
class HostCommandContext {
 public:
  HostCommandContext(CommandProcessor& processor, std::filesystem::path macroFolder, std::ostream& out)
      : processor_(processor), macroFolder_(std::move(macroFolder)), out_(out) {}

  CommandProcessor& processor() { return processor_; }
  // Where the macro's PRINT lines go, for what a command tells the user
  // while it runs (the name of a file it saved).
  std::ostream& out() { return out_; }
  // The folder of the macro file.
  const std::filesystem::path& macroFolder() const { return macroFolder_; }
  // True the first time a command asks with this key during the run, so a
  // notice that holds for the whole run is given once.
  bool FirstTime(std::string_view key) { return notedKeys_.emplace(key).second; }
  // A file the macro reads (a data table): a relative name is taken
  // relative to the folder of the macro file, so a macro and its data move
  // together.
  std::filesystem::path ResolvePath(std::string_view name) const {
    std::filesystem::path path(name);
    return path.is_absolute() ? path : macroFolder_ / path;
  }
  // A file the macro writes (a plot): a relative name is taken from the
  // current directory, where the plug-in's own files (results files) go too.
  std::filesystem::path ResolveOutputPath(std::string_view name) const { return std::filesystem::path(name); }
  // How chromatograms loaded from runs are integrated: SETINTEGRATION
  // changes it for the rest of the run.
  data::integration::IntegrationSettings& integration() { return integration_; }

 private:
  CommandProcessor& processor_;
  std::filesystem::path macroFolder_;
  std::ostream& out_;
  std::set<std::string, std::less<>> notedKeys_;
  data::integration::IntegrationSettings integration_;
};

// How a host command ended. A non-empty `refusal` is the host's own reason
// ("LOADCGRAM: data.csv:4: expected 3 values, found 2"); otherwise a non-zero
// `status` is reported with the messages raised during the command (as for a
// plug-in command), e.g. a failed copy of a plug-in object. A `warning`
// is written as "FILE:LINE: warning: TEXT" and the macro goes on.
struct HostOutcome {
  hostapi::Status status = hostapi::kOk;
  std::string refusal;
  std::string warning;

  static HostOutcome Ok() { return {}; }
  static HostOutcome Refuse(std::string reason) { return {hostapi::kOk, std::move(reason), {}}; }
  static HostOutcome Failed(hostapi::Status status) { return {status, {}, {}}; }
  static HostOutcome Warn(std::string text) { return {hostapi::kOk, {}, std::move(text)}; }
  bool failed() const { return status != hostapi::kOk || !refusal.empty(); }
};

// `args` holds one entry per declared parameter (null where left out).
using HostCommandHandler = HostOutcome (*)(HostCommandContext& context,
                                           std::span<hostapi::OBJ_BASECLASS* const> args);

struct HostCommand {
  std::string name;  // upper case
  std::vector<ParamDecl> params;
  HostCommandHandler handler = nullptr;
  std::string summary;  // one line for `quillet-host commands`
};

class HostCommandTable {
 public:
  void Add(HostCommand command) { commands_.push_back(std::move(command)); }
  // Names are not case-sensitive.
  const HostCommand* Find(std::string_view name) const;
  const std::vector<HostCommand>& all() const { return commands_; }

 private:
  std::vector<HostCommand> commands_;
};

// Every host command named in host_commands.inc, in that order.
const HostCommandTable& HostCommands();

}  // namespace host::macro
