#include "runs/mzml/reader/stored_choice.hpp"

#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

// How many ids a refusal names.
constexpr std::size_t kIdsNamed = 10;

}  // namespace

bool StoredChoice::Fits(const ChromatogramHeader& header) const {
  using By = ChromatogramChoice::By;
  switch (choice_.by) {
    case By::TotalIon: return header.kind == ChromatogramKind::TotalIon;
    case By::BasePeak: return header.kind == ChromatogramKind::BasePeak;
    case By::Id: return header.id == choice_.id;
    case By::Position: return seen_ == choice_.position;
  }
  return false;
}

bool StoredChoice::Offer(const ChromatogramHeader& header) {
  ++seen_;
  if (firstIds_.size() < kIdsNamed) firstIds_.push_back(header.id);
  if (taken_ || !Fits(header)) return false;
  taken_ = true;
  return true;
}

bool StoredChoice::StoredOnly() const {
  return choice_.by == ChromatogramChoice::By::Id || choice_.by == ChromatogramChoice::By::Position;
}

std::string StoredChoice::Refusal() const {
  if (choice_.by == ChromatogramChoice::By::Position) {
    const std::string asked = "#" + std::to_string(choice_.position);
    if (seen_ == 0) return "it stores no chromatograms, so there is no " + asked;
    return "it stores " + std::to_string(seen_) + (seen_ == 1 ? " chromatogram" : " chromatograms") +
           ", so there is no " + asked;
  }
  std::string reason = "it stores no chromatogram of the id " + QuotedField(choice_.id);
  if (seen_ == 0) return reason + "; it stores no chromatograms at all";
  reason += seen_ <= kIdsNamed ? "; it stores " + std::to_string(seen_) + ": "
                               : "; it stores " + std::to_string(seen_) + ", the first ten: ";
  for (std::size_t i = 0; i < firstIds_.size(); ++i) reason += (i == 0 ? "" : ", ") + QuotedField(firstIds_[i]);
  return reason;
}

const char* ChromatogramKindName(ChromatogramKind kind) {
  switch (kind) {
    case ChromatogramKind::TotalIon: return "total ion current";
    case ChromatogramKind::BasePeak: return "base peak";
    case ChromatogramKind::SelectedIonCurrent: return "selected ion current";
    case ChromatogramKind::SelectedIonMonitoring: return "selected ion monitoring";
    case ChromatogramKind::SelectedReactionMonitoring: return "selected reaction monitoring";
    case ChromatogramKind::ConsecutiveReactionMonitoring: return "consecutive reaction monitoring";
    case ChromatogramKind::PrecursorIonCurrent: return "precursor ion current";
    case ChromatogramKind::IonCurrent: return "ion current";
    case ChromatogramKind::Radiation: return "electromagnetic radiation";
    case ChromatogramKind::Absorption: return "absorption";
    case ChromatogramKind::Emission: return "emission";
    case ChromatogramKind::Temperature: return "temperature";
    case ChromatogramKind::Pressure: return "pressure";
    case ChromatogramKind::FlowRate: return "flow rate";
    case ChromatogramKind::Other: break;
  }
  return "of no kind named";
}

}  // namespace host::runs::mzml
