#include "host/processor.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "host/status.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/faults.hpp"

namespace host {

CommandProcessor::CommandProcessor() {
  ownerWindow = kDefaultOwnerWindow;
  // The processor's window owns the plug-in's dialogs, also those made
  // without an owner of their own, and they are centred over it.
  platform::PlaceWindow(ownerWindow, kOwnerWindowRect);
  platform::SetMainWindow(ownerWindow);
  pellimar::AttachErrorSink(this, this);
}

CommandProcessor::~CommandProcessor() {
  DestroyEverything();
  pellimar::DetachErrorSink(this);
  if (platform::MainWindow() == ownerWindow) platform::SetMainWindow(nullptr);
}

void CommandProcessor::BumpPending() {
  if (pendingErrorCount < std::numeric_limits<std::uint16_t>::max()) ++pendingErrorCount;
}

namespace {
// The newest `count` host failures not yet withdrawn become withdrawn.
void MarkWithdrawn(std::vector<RaisedMessage>& raised, std::size_t count) {
  for (std::size_t i = raised.size(); count > 0 && i-- > 0;) {
    if (raised[i].kind == RaisedKind::HostOperation && !raised[i].withdrawn) {
      raised[i].withdrawn = true;
      --count;
    }
  }
}
}  // namespace

void CommandProcessor::NoteWithdrawals(std::uint16_t bumped) {
  const std::uint16_t now = pendingErrorCount >= bumped ? pendingErrorCount - bumped : 0;
  if (countSeen_ > now) MarkWithdrawn(raised_, countSeen_ - now);
  countSeen_ = now;
}

bool CommandProcessor::Injected(std::string_view operation, std::string_view argument) {
  std::string function = "host.";
  function += operation;
  return platform::faults::Enter(function, argument);
}

hostapi::Status CommandProcessor::Refuse(std::string_view operation, hostapi::Status status) {
  NoteWithdrawals(0);
  BumpPending();
  std::string text(operation);
  text += ": ";
  const char* why = HostStatusText(status);
  text += why != nullptr ? why : "refused";
  raised_.push_back(RaisedMessage{status, std::move(text), RaisedKind::HostOperation});
  countSeen_ = pendingErrorCount;
  return status;
}

hostapi::Status CommandProcessor::RefuseIfInjected(std::string_view operation, std::string_view argument) {
  return Injected(operation, argument) ? Refuse(operation, kInjectedFailure) : hostapi::kOk;
}

void CommandProcessor::RaiseMessage(hostapi::Status number, std::string_view text) {
  // The formatter has raised the pending count itself (it works on the bare
  // processor too); only the text is noted here.
  NoteWithdrawals(1);
  raised_.push_back(RaisedMessage{number, std::string(text), RaisedKind::Formatted});
  countSeen_ = pendingErrorCount;
}

void CommandProcessor::Raise(hostapi::Status number, std::string_view text) {
  BumpPending();
  RaiseMessage(number, text);
}

void CommandProcessor::BeginReport() {
  raised_.clear();
  pendingErrorCount = 0;
  countSeen_ = 0;
}

CommandReport CommandProcessor::Report(hostapi::Status returned) const {
  CommandReport report;
  // The newest raised message with the returned number is the error itself.
  std::size_t errorIndex = raised_.size();
  if (returned != hostapi::kOk) {
    for (std::size_t i = raised_.size(); i-- > 0;) {
      if (raised_[i].number == returned) {
        errorIndex = i;
        break;
      }
    }
    if (errorIndex < raised_.size()) {
      report.error = raised_[errorIndex];
    } else if (const char* text = HostStatusText(returned)) {
      report.error = RaisedMessage{returned, text, RaisedKind::HostOperation};
    } else {
      report.error = RaisedMessage{returned, "status " + std::to_string(returned), RaisedKind::HostOperation};
    }
  }
  // Withdrawals since the last noted failure.
  std::vector<RaisedMessage> raised = raised_;
  if (countSeen_ > pendingErrorCount) MarkWithdrawn(raised, countSeen_ - pendingErrorCount);
  std::size_t formatted = 0;
  for (const RaisedMessage& m : raised) {
    if (m.kind == RaisedKind::Formatted) ++formatted;
  }
  // Host failures still pending beyond the formatted messages were neither
  // returned nor withdrawn by the plug-in; no more of them are reported
  // than the count still shows (the newest, where it shows fewer).
  std::size_t unwithdrawn = pendingErrorCount > formatted ? pendingErrorCount - formatted : 0;
  std::vector<bool> keep(raised.size(), false);
  for (std::size_t i = raised.size(); i-- > 0;) {
    if (raised[i].kind == RaisedKind::Formatted) {
      keep[i] = true;
    } else if (!raised[i].withdrawn && unwithdrawn > 0) {
      keep[i] = true;
      --unwithdrawn;
    }
  }
  for (std::size_t i = 0; i < raised.size(); ++i) {
    if (keep[i] && i != errorIndex) report.warnings.push_back(raised[i]);
  }
  return report;
}

const char* HostStatusText(hostapi::Status status) {
  switch (status) {
    case kInjectedFailure: return "host call refused (failure injected)";
    case kUnknownVariable: return "no such variable";
    case kWrongVariableKind: return "the variable holds another kind of value";
    case kUnknownName: return "no such type, command or method";
    case kBadArgument: return "bad argument to a host call";
    case kDuplicateName: return "already registered";
    case kUnknownObject: return "unknown object";
    case kUnsupportedOperation: return "operation not supported for this object";
    case kNoTypeIdLeft: return "no type id left";
    case kPluginProtocol: return "the plug-in answered the create-client message wrongly";
    case kBadMessageNumber: return "message number out of range";
    case kNotAttached: return "the object is not attached there";
    default: return nullptr;
  }
}

}  // namespace host
