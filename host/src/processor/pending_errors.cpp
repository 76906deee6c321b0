#include "host/pending_errors.hpp"

#include <limits>
#include <utility>

#include "host/status.hpp"

namespace host {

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

// The index of the newest message with the returned number (the error
// itself), or the size when none has it.
std::size_t ErrorIndex(const std::vector<RaisedMessage>& raised, hostapi::Status returned) {
  if (returned == hostapi::kOk) return raised.size();
  for (std::size_t i = raised.size(); i-- > 0;) {
    if (raised[i].number == returned) return i;
  }
  return raised.size();
}

RaisedMessage DescribedError(const std::vector<RaisedMessage>& raised, std::size_t index, hostapi::Status returned) {
  if (index < raised.size()) return raised[index];
  if (const char* text = HostStatusText(returned)) return RaisedMessage{returned, text, RaisedKind::HostOperation};
  return RaisedMessage{returned, "status " + std::to_string(returned), RaisedKind::HostOperation};
}

}  // namespace

void PendingErrors::CountIn(std::uint16_t* count) {
  const std::uint16_t value = *count_;
  count_ = count;
  *count_ = value;
}

void PendingErrors::Bump() {
  if (*count_ < std::numeric_limits<std::uint16_t>::max()) ++*count_;
}

void PendingErrors::NoteWithdrawals(std::uint16_t bumped) {
  const std::uint16_t now = *count_ >= bumped ? *count_ - bumped : 0;
  if (countSeen_ > now) MarkWithdrawn(raised_, countSeen_ - now);
  countSeen_ = now;
}

void PendingErrors::Refused(std::string text, hostapi::Status status) {
  NoteWithdrawals(0);
  Bump();
  raised_.push_back(RaisedMessage{status, std::move(text), RaisedKind::HostOperation});
  countSeen_ = *count_;
}

void PendingErrors::Raised(hostapi::Status number, std::string_view text, bool counted) {
  // Counted first: the error stands even when its text cannot be noted.
  if (!counted) Bump();
  NoteWithdrawals(1);
  raised_.push_back(RaisedMessage{number, std::string(text), RaisedKind::Formatted});
  countSeen_ = *count_;
}

CommandReport PendingErrors::Report(hostapi::Status returned) const {
  CommandReport report;
  const std::size_t errorIndex = ErrorIndex(raised_, returned);
  if (returned != hostapi::kOk) report.error = DescribedError(raised_, errorIndex, returned);
  // Withdrawals since the last noted failure.
  std::vector<RaisedMessage> raised = raised_;
  if (countSeen_ > *count_) MarkWithdrawn(raised, countSeen_ - *count_);
  std::size_t formatted = 0;
  for (const RaisedMessage& m : raised) {
    if (m.kind == RaisedKind::Formatted) ++formatted;
  }
  // Host failures still pending beyond the formatted messages were neither
  // returned nor withdrawn by the plug-in; no more of them are reported
  // than the count still shows (the newest, where it shows fewer).
  std::size_t unwithdrawn = *count_ > formatted ? *count_ - formatted : 0;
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

}  // namespace host
