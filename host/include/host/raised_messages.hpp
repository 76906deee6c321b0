#pragma once
// The macro error model. During a command the plug-in raises messages
// through the error formatter (libpellimar), and host operations that fail
// note themselves too; afterwards the interpreter reports the status the
// command returned as the error and every other raised message as a warning.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostapi/status.hpp"

namespace host {

enum class RaisedKind {
  Formatted,       // raised by the error formatter: number = message number
  HostOperation,   // a refused host operation: number = the host status
};

struct RaisedMessage {
  hostapi::Status number;
  std::string text;
  RaisedKind kind;
  // A host failure the plug-in has since withdrawn from the pending count.
  bool withdrawn = false;
};

struct CommandReport {
  // Set when the command returned a non-zero status: that status and its text
  // (the raised text with that number, the host status text, or
  // "status NNNNN" when nothing describes it).
  std::optional<RaisedMessage> error;
  // Messages raised by the formatter and not returned, in raising order; and
  // host failures not withdrawn by the plug-in, unless one of them is the
  // returned status. A withdrawal lowers only a count, so it is taken to be
  // of the newest failure not yet withdrawn when the count dropped.
  std::vector<RaisedMessage> warnings;
};

}  // namespace host
