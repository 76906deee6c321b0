#pragma once
// Which of a run's stored chromatograms a choice (runs/run_model.hpp)
// takes, offered their headers one at a time in document order: the first
// of the kind asked for, or the one of that id, or the one at that place;
// for the UV trace, the first absorption chromatogram, else the first
// electromagnetic radiation one. It remembers enough of the others (how
// many, the first ids) to say why none was taken.
#include <cstddef>
#include <string>
#include <vector>

#include "runs/mzml/reader/records.hpp"
#include "runs/run_model.hpp"

namespace host::runs::mzml {

class StoredChoice {
 public:
  explicit StoredChoice(const ChromatogramChoice& choice) : choice_(choice) {}

  // Whether this chromatogram, the next of the document, is the best taken
  // so far (the first of the best fit wins).
  bool Offer(const ChromatogramHeader& header);
  bool taken() const { return best_ > 0; }
  // Whether no later chromatogram can be a better one.
  bool Settled() const { return best_ == Highest(); }
  // Whether the choice can only be a stored chromatogram (by id or place),
  // not one made from the spectra.
  bool StoredOnly() const;
  // Why no stored chromatogram was taken, for a choice that takes only one.
  std::string Refusal() const;

 private:
  // How well the chromatogram fits: 0 not at all, up to Highest().
  int Fit(const ChromatogramHeader& header) const;
  int Highest() const { return choice_.by == ChromatogramChoice::By::Ultraviolet ? 2 : 1; }

  ChromatogramChoice choice_;
  int best_ = 0;
  std::size_t seen_ = 0;
  std::vector<std::string> firstIds_;
};

// "total ion current", "selected reaction monitoring", ... as a person
// reads the kind; "of no kind named" for Other.
const char* ChromatogramKindName(ChromatogramKind kind);

}  // namespace host::runs::mzml
