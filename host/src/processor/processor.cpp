#include "host/processor.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "host/status.hpp"
#include "hostapi/operators.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/faults.hpp"
#include "processor/older_interface.hpp"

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
  if (older_) pellimar::DetachErrorSink(older_.get());
}

void CommandProcessor::UseInterface(hostapi::Revision revision) {
  if (revision == hostapi::Revision::Older && !older_) {
    older_ = std::make_unique<OlderInterface>(*this);
    pellimar::AttachErrorSink(older_.get(), this, /*sinkCounts=*/true);
  }
  if (revision == revision_) return;
  const std::uint16_t pending = PendingCount();
  revision_ = revision;
  PendingCount() = pending;
  if (older_) older_->ownerWindow = ownerWindow;
  for (auto& [record, slot] : table_) {
    if (slot.host) slot.host->Lay(revision_);
  }
}

hostapi::Word CommandProcessor::InterfaceAddress() {
  if (revision_ == hostapi::Revision::Older) {
    return reinterpret_cast<hostapi::Word>(static_cast<hostapi::older::CCommandProcessor*>(older_.get()));
  }
  return reinterpret_cast<hostapi::Word>(static_cast<hostapi::CCommandProcessor*>(this));
}

std::uint16_t& CommandProcessor::PendingCount() {
  return revision_ == hostapi::Revision::Older ? older_->pendingErrorCount : pendingErrorCount;
}

std::uint16_t CommandProcessor::PendingCount() const {
  return revision_ == hostapi::Revision::Older ? older_->pendingErrorCount : pendingErrorCount;
}

void CommandProcessor::SetOwnerWindow(HWND window) {
  ownerWindow = window;
  if (older_) older_->ownerWindow = window;
}

hostapi::Status CommandProcessor::DrawObject(hostapi::OBJ_BASECLASS* object,
                                             const hostapi::LabelDrawRequest& request) {
  if (revision_ != hostapi::Revision::Older) {
    return CallOperator(object, hostapi::kOperatorDraw, reinterpret_cast<std::intptr_t>(&request), 0);
  }
  // The older request: the same fields, the visible limits in 32 bits.
  auto low32 = [](std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); };
  hostapi::older::LabelDrawRequest older{};
  older.kind = request.kind;
  older.printer = request.printer;
  older.unused1 = request.unused1;
  older.outputDC = request.outputDC;
  older.attributeDC = request.attributeDC;
  older.textColor = request.textColor;
  older.plot = request.plot;
  older.x0 = request.x0;
  older.y0 = request.y0;
  older.x1 = request.x1;
  older.y1 = request.y1;
  older.xmin = low32(request.xmin);
  older.ymin = low32(request.ymin);
  older.xmax = low32(request.xmax);
  older.ymax = low32(request.ymax);
  older.unused2 = request.unused2;
  older.timeScale = request.timeScale;
  older.unused3 = request.unused3;
  older.yShift = request.yShift;
  older.xShift = request.xShift;
  older.viewportWidth = request.viewportWidth;
  older.viewportHeight = request.viewportHeight;
  older.averageCharWidth = request.averageCharWidth;
  older.yOffset = request.yOffset;
  return CallOperator(object, hostapi::kOperatorDraw, reinterpret_cast<std::intptr_t>(&older), 0);
}

void CommandProcessor::BumpPending() {
  std::uint16_t& pending = PendingCount();
  if (pending < std::numeric_limits<std::uint16_t>::max()) ++pending;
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
  const std::uint16_t now = PendingCount() >= bumped ? PendingCount() - bumped : 0;
  if (countSeen_ > now) MarkWithdrawn(raised_, countSeen_ - now);
  countSeen_ = now;
}

hostapi::Status CommandProcessor::Refuse(std::string_view operation, hostapi::Status status) {
  NoteWithdrawals(0);
  BumpPending();
  std::string text(operation);
  text += ": ";
  const char* why = HostStatusText(status);
  text += why != nullptr ? why : "refused";
  raised_.push_back(RaisedMessage{status, std::move(text), RaisedKind::HostOperation});
  countSeen_ = PendingCount();
  return status;
}

hostapi::Status CommandProcessor::RefuseIfInjected(platform::faults::Site site, std::string_view argument) {
  if (!platform::faults::Enter(site, argument)) return hostapi::kOk;
  std::string_view operation = platform::faults::NameOf(site);
  if (operation.starts_with("host.")) operation.remove_prefix(5);
  return Refuse(operation, kInjectedFailure);
}

hostapi::Status CommandProcessor::RefuseIfInjected(platform::faults::Site site, long number) {
  if (!platform::faults::Watching()) return hostapi::kOk;
  return RefuseIfInjected(site, std::to_string(number));
}

void CommandProcessor::RaiseMessage(hostapi::Status number, std::string_view text) {
  // The formatter has counted a message raised on the current revision's
  // processor itself (it works on a bare processor too); the older face
  // leaves that to us. Counted first: the error stands even when its text
  // cannot be noted.
  if (revision_ == hostapi::Revision::Older) BumpPending();
  NoteWithdrawals(1);
  raised_.push_back(RaisedMessage{number, std::string(text), RaisedKind::Formatted});
  countSeen_ = PendingCount();
}

void CommandProcessor::Raise(hostapi::Status number, std::string_view text) {
  if (revision_ != hostapi::Revision::Older) BumpPending();
  RaiseMessage(number, text);
}

void CommandProcessor::BeginReport() {
  raised_.clear();
  PendingCount() = 0;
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
  if (countSeen_ > PendingCount()) MarkWithdrawn(raised, countSeen_ - PendingCount());
  std::size_t formatted = 0;
  for (const RaisedMessage& m : raised) {
    if (m.kind == RaisedKind::Formatted) ++formatted;
  }
  // Host failures still pending beyond the formatted messages were neither
  // returned nor withdrawn by the plug-in; no more of them are reported
  // than the count still shows (the newest, where it shows fewer).
  std::size_t unwithdrawn = PendingCount() > formatted ? PendingCount() - formatted : 0;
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
