#pragma once
// Which of a run's stored chromatograms a choice (runs/run_model.hpp)
// takes, offered their headers one at a time in document order: the first
// of the kind asked for, or the one of that id, or the one at that place.
// It remembers enough of the others (how many, the first ids) to say why
// none was taken.
#include <cstddef>
#include <string>
#include <vector>

#include "runs/mzml/reader/records.hpp"
#include "runs/run_model.hpp"

namespace host::runs::mzml {

class StoredChoice {
 public:
  explicit StoredChoice(const ChromatogramChoice& choice) : choice_(choice) {}

  // Whether this chromatogram, the next of the document, is taken (the
  // first fit wins, so later ones are not).
  bool Offer(const ChromatogramHeader& header);
  bool taken() const { return taken_; }
  // Whether the choice can only be a stored chromatogram (by id or place),
  // not one made from the spectra.
  bool StoredOnly() const;
  // Why no stored chromatogram was taken, for a choice that takes only one.
  std::string Refusal() const;

 private:
  bool Fits(const ChromatogramHeader& header) const;

  ChromatogramChoice choice_;
  bool taken_ = false;
  std::size_t seen_ = 0;
  std::vector<std::string> firstIds_;
};

// "total ion current", "selected reaction monitoring", ... as a person
// reads the kind; "of no kind named" for Other.
const char* ChromatogramKindName(ChromatogramKind kind);

}  // namespace host::runs::mzml
