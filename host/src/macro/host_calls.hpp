#pragma once
// The host's own commands (LOADCGRAM, SAVEPLOT, ...) and methods
// (c.PEAKTIME(i), ...), as the language sees them: a table of names, each
// with its declared parameters and its handler. The language knows nothing
// of what they do: whoever starts a run hands the interpreter the table and
// the context the handlers are given (both are the commands room's,
// commands/command_table.hpp), and the interpreter passes that context on
// unopened.
//
// The interpreter checks every given argument against the declared kind and
// refuses a missing required one before the handler runs, so a handler may
// rely on the kinds: a number parameter holds a hostapi::NumberObject, a
// text or variable-name parameter a TextObject (read with host::TextOf), an
// object parameter an object of the declared type, a number-or-array
// parameter a NumberObject or an ARRAY, and a method's `self` an object of
// the method's type. Optional parameters left out are null.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/objects.hpp"
#include "hostapi/status.hpp"

namespace host::commands {
// What a host command's or method's handler can reach (the macro's folder,
// its output, the run's settings), defined by the commands room.
class CommandContext;
}  // namespace host::commands

namespace host::macro {

enum class ParamKind {
  Number,
  Text,
  VariableName,
  Object,      // an object of `typeId`
  DataObject,  // a spectrum or a chromatogram
  // A number, or an ARRAY of numbers (a command's list form: LOADXIC's m/z).
  NumberOrArray,
};

struct ParamDecl {
  ParamKind kind = ParamKind::Number;
  std::uint8_t typeId = hostapi::kNoTypeId;  // for ParamKind::Object
  bool required = true;
  std::string label;  // "file name": shown in refusals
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
inline ParamDecl NumberOrArrayParam(std::string label, bool required = true) {
  return {ParamKind::NumberOrArray, hostapi::kNoTypeId, required, std::move(label)};
}
inline ParamDecl DataObjectParam(std::string label, bool required = true) {
  return {ParamKind::DataObject, hostapi::kNoTypeId, required, std::move(label)};
}

// How a host command ended. A non-empty `refusal` is the host's own reason
// ("LOADCGRAM: data.csv:4: expected 3 values, found 2"); otherwise a non-zero
// `status` is reported with the messages raised during the command (as for a
// plug-in command), e.g. a failed copy of a plug-in object. A `warning`
// is written as "FILE:LINE: warning: TEXT" and the macro goes on; each of
// its lines is a warning of its own.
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

// How a host method ended: its value (a number, or a text where
// `isText`), or the host's reason for refusing ("argument 1: there is no
// peak 9: the chromatogram has 8 peaks"). A method that gives a text is
// named with a final '$', as a text variable is.
struct HostMethodOutcome {
  double value = 0;
  std::string refusal;
  std::string text;
  bool isText = false;

  static HostMethodOutcome Of(double v) { return {v, {}, {}, false}; }
  static HostMethodOutcome OfText(std::string t) { return {0, {}, std::move(t), true}; }
  static HostMethodOutcome Refuse(std::string reason) { return {0, std::move(reason), {}, false}; }
};

// `args` holds one entry per declared parameter (null where left out).
using HostCommandHandler = HostOutcome (*)(commands::CommandContext& context,
                                           std::span<hostapi::OBJ_BASECLASS* const> args);
using HostMethodHandler = HostMethodOutcome (*)(commands::CommandContext& context, hostapi::OBJ_BASECLASS* self,
                                                std::span<hostapi::OBJ_BASECLASS* const> args);

struct HostCommand {
  std::string name;  // upper case
  std::vector<ParamDecl> params;
  HostCommandHandler handler = nullptr;
  std::string summary;  // one line for `quillet-host commands`
};

struct HostMethod {
  std::string name;  // upper case
  std::uint8_t ownerType = hostapi::kNoTypeId;
  std::vector<ParamDecl> params;
  HostMethodHandler handler = nullptr;
  std::string summary;  // one line for `quillet-host commands`
};

// The host's commands and methods, each kind in the order it was added.
// Names are not case-sensitive.
class HostCallTable {
 public:
  void AddCommand(HostCommand command) { commands_.push_back(std::move(command)); }
  void AddMethod(HostMethod method) { methods_.push_back(std::move(method)); }

  const HostCommand* FindCommand(std::string_view name) const;
  const HostMethod* FindMethod(std::string_view name, std::uint8_t ownerType) const;
  // A method of that name for some type.
  bool KnowsMethod(std::string_view name) const;

  const std::vector<HostCommand>& commands() const { return commands_; }
  const std::vector<HostMethod>& methods() const { return methods_; }

 private:
  std::vector<HostCommand> commands_;
  std::vector<HostMethod> methods_;
};

}  // namespace host::macro
