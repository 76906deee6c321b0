#pragma once
// The bookkeeping behind a command's errors: the messages raised while it
// runs, the host operations refused, and the plug-in's withdrawals of the
// failures it tolerates. The count itself lives where the plug-in reads and
// lowers it (the pending-error count of the processor face it was given),
// so a withdrawal is only a lower count; it is taken to be of the newest
// failure not yet withdrawn when the count dropped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/raised_messages.hpp"
#include "hostapi/status.hpp"

namespace host {

class PendingErrors {
 public:
  // `count` is the pending-error count the plug-in sees; it must outlive
  // the ledger or be replaced through CountIn first.
  explicit PendingErrors(std::uint16_t* count) : count_(count) {}

  // The count moves to another place (a face of the other interface
  // revision), keeping its value.
  void CountIn(std::uint16_t* count);
  std::uint16_t Count() const { return *count_; }

  // A command starts: nothing raised, nothing pending.
  void Begin() {
    raised_.clear();
    *count_ = 0;
    countSeen_ = 0;
  }
  // A host operation refused with `status`, described by `text`: one more
  // failure pending.
  void Refused(std::string text, hostapi::Status status);
  // Message `number` raised with `text`. `counted`: whoever raised it has
  // counted it already (the error formatter does, on the current revision).
  void Raised(hostapi::Status number, std::string_view text, bool counted);

  // Everything raised since Begin, withdrawals marked as far as they were
  // noted when the last failure came.
  const std::vector<RaisedMessage>& Messages() const { return raised_; }
  // The error and warnings the command leaves when it returned `returned`.
  CommandReport Report(hostapi::Status returned) const;

 private:
  void Bump();
  // Marks the failures withdrawn since the count was last seen; `bumped` is
  // how much the count has risen since then for a failure not yet noted.
  void NoteWithdrawals(std::uint16_t bumped);

  std::uint16_t* count_;
  std::vector<RaisedMessage> raised_;
  std::uint16_t countSeen_ = 0;  // the count as the raised messages account for it
};

}  // namespace host
