/*
 * Scores each stored chromatogram offered against the choice and keeps the best score, not the
 * chromatogram itself: a true from Offer tells the caller to take the current one in place of any
 * earlier one. The count and first ids gathered on the way feed Refusal, so its numbers cover just
 * the headers offered so far.
 */
#include "runs/mzml/reader/stored_choice.hpp"

#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

// How many ids a refusal names.
constexpr std::size_t kIdsNamed = 10;

}  // namespace

int StoredChoice::Fit(const ChromatogramHeader& header) const {
  using By = ChromatogramChoice::By;
  switch (choice_.by) {
    case By::TotalIon: return header.kind == ChromatogramKind::TotalIon ? 1 : 0;
    case By::BasePeak: return header.kind == ChromatogramKind::BasePeak ? 1 : 0;
    case By::Id: return header.id == choice_.id ? 1 : 0;
    // Offer has already counted this header, so the first one compares as 1 and a position of 0
    // matches none.
    case By::Position: return seen_ == choice_.position ? 1 : 0;
    case By::Ultraviolet:
      // At a wavelength the trace is made of the diode-array spectra.
      if (choice_.nanometres) return 0;
      // Absorption outranks radiation whatever their order: a radiation trace offered first is
      // taken with 1, a later absorption one replaces it with 2, and a second absorption one no
      // longer does.
      if (header.kind == ChromatogramKind::Absorption) return 2;
      return header.kind == ChromatogramKind::Radiation ? 1 : 0;
  }
  return 0;
}

bool StoredChoice::Offer(const ChromatogramHeader& header) {
  ++seen_;
  if (firstIds_.size() < kIdsNamed) firstIds_.push_back(header.id);
  const int fit = Fit(header);
  // Since `best_` starts at 0, a fit of 0 is never taken, and a tie keeps the earlier
  // chromatogram.
  if (fit <= best_) return false;
  best_ = fit;
  return true;
}

bool StoredChoice::StoredOnly() const {
  using By = ChromatogramChoice::By;
  return choice_.by == By::Id || choice_.by == By::Position || (choice_.by == By::Ultraviolet && !choice_.nanometres);
}

std::string StoredChoice::Refusal() const {
  if (choice_.by == ChromatogramChoice::By::Ultraviolet) {
    return "it stores no absorption or electromagnetic radiation chromatogram for \"UV\"";
  }
  if (choice_.by == ChromatogramChoice::By::Position) {
    const std::string asked = "#" + std::to_string(choice_.position);
    if (seen_ == 0) return "it stores no chromatograms, so there is no " + asked;
    return "it stores " + std::to_string(seen_) + (seen_ == 1 ? " chromatogram" : " chromatograms") +
           ", so there is no " + asked;
  }
  std::string reason = "it stores no chromatogram of the id " + QuotedField(choice_.id);
  if (seen_ == 0) return reason + "; it stores no chromatograms at all";
  // With 10 stored, all ids are listed; with 11, the text says "the first ten" and lists 10. That
  // word is fixed, so it must change along with kIdsNamed.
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
  // Other leaves the switch to arrive here.
  return "of no kind named";
}

}  // namespace host::runs::mzml
