#include "host/processor.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "host/fault_sites.hpp"
#include "host/status.hpp"
#include "hostapi/operators.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/faults.hpp"
#include "processor/processor_face.hpp"

namespace host {

CommandProcessor::CommandProcessor()
    : current_(std::make_unique<CurrentInterface>(*this)), errors_(&current_->pendingErrorCount) {
  // The processor's window owns the plug-in's dialogs, also those made
  // without an owner of their own, and they are centred over it.
  platform::PlaceWindow(ownerWindow_, kOwnerWindowRect);
  platform::SetMainWindow(ownerWindow_);
  pellimar::AttachErrorSink(current_.get(), this);
}

CommandProcessor::~CommandProcessor() {
  DestroyEverything();
  pellimar::DetachErrorSink(current_.get());
  if (platform::MainWindow() == ownerWindow_) platform::SetMainWindow(nullptr);
  if (older_) pellimar::DetachErrorSink(older_.get());
}

void CommandProcessor::UseInterface(hostapi::Revision revision) {
  if (revision == hostapi::Revision::Older && !older_) {
    older_ = std::make_unique<OlderInterface>(*this);
    pellimar::AttachErrorSink(older_.get(), this, /*sinkCounts=*/true);
  }
  if (revision == revision_) return;
  revision_ = revision;
  errors_.CountIn(revision_ == hostapi::Revision::Older ? &older_->pendingErrorCount : &current_->pendingErrorCount);
  if (older_) older_->ownerWindow = ownerWindow_;
  // A text laid out again stands elsewhere: the places found through texts go.
  namedPlaces_.clear();
  recentNamedPlaces_ = {};
  for (auto& [record, slot] : table_) {
    if (slot.host) slot.host->Lay(revision_);
  }
}

hostapi::Word CommandProcessor::InterfaceAddress() {
  if (revision_ == hostapi::Revision::Older) {
    return reinterpret_cast<hostapi::Word>(static_cast<hostapi::older::CCommandProcessor*>(older_.get()));
  }
  return reinterpret_cast<hostapi::Word>(static_cast<hostapi::current::CCommandProcessor*>(current_.get()));
}

hostapi::current::CCommandProcessor& CommandProcessor::CurrentFace() { return *current_; }

std::uint16_t& CommandProcessor::PendingCount() {
  return revision_ == hostapi::Revision::Older ? older_->pendingErrorCount : current_->pendingErrorCount;
}

std::uint16_t CommandProcessor::PendingCount() const {
  return revision_ == hostapi::Revision::Older ? older_->pendingErrorCount : current_->pendingErrorCount;
}

void CommandProcessor::SetOwnerWindow(HWND window) {
  ownerWindow_ = window;
  current_->ownerWindow = window;
  if (older_) older_->ownerWindow = window;
}

hostapi::Status CommandProcessor::DrawObject(hostapi::OBJ_BASECLASS* object,
                                             const hostapi::LabelDrawRequest& request) {
  if (revision_ != hostapi::Revision::Older) {
    return CallOperator(object, hostapi::kOperatorDraw, reinterpret_cast<std::intptr_t>(&request), 0);
  }
  const hostapi::older::LabelDrawRequest older(request);
  return CallOperator(object, hostapi::kOperatorDraw, reinterpret_cast<std::intptr_t>(&older), 0);
}

hostapi::Status CommandProcessor::Refuse(std::string_view operation, hostapi::Status status) {
  std::string text(operation);
  text += ": ";
  const char* why = HostStatusText(status);
  text += why != nullptr ? why : "refused";
  errors_.Refused(std::move(text), status);
  return status;
}

hostapi::Status CommandProcessor::RefuseIfWatchedInjected(FaultSite site, std::string_view argument) {
  const platform::faults::SiteId id = SiteIdOf(site);
  if (!platform::faults::detail::EnterWatched(id, argument)) return hostapi::kOk;
  std::string_view operation = platform::faults::NameOf(id);
  if (operation.starts_with("host.")) operation.remove_prefix(5);
  return Refuse(operation, kInjectedFailure);
}

hostapi::Status CommandProcessor::RefuseIfInjected(FaultSite site, long number) {
  if (!platform::faults::Watching()) return hostapi::kOk;
  return RefuseIfInjected(site, std::to_string(number));
}

void CommandProcessor::RaiseMessage(hostapi::Status number, std::string_view text) {
  // The formatter has counted a message raised on the current revision's
  // face itself (it works on a bare processor too); the older face leaves
  // that to us.
  errors_.Raised(number, text, /*counted=*/revision_ != hostapi::Revision::Older);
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
    case kReadOnlyVariable: return "the variable is read-only";
    default: return nullptr;
  }
}

}  // namespace host
