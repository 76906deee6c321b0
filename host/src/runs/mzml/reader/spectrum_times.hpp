#pragma once
// The scan start time that places a spectrum in a run. A spectrum that
// gives none is passed over (real runs hold a few, a calibration scan
// say), and the read tells of them once; one whose time cannot be read is
// a fault of the file.
#include <cstddef>
#include <optional>
#include <string>

#include "runs/mzml/reader/records.hpp"

namespace host::runs::mzml {

// Why the spectrum's scan start time, given, cannot place it (not a
// number, an unknown unit, negative), naming the spectrum; nothing when it
// can or when none is given.
std::optional<std::string> ScanTimeFault(const SpectrumHeader& header);

// Whether the spectrum gives no scan start time at all.
inline bool LacksScanTime(const SpectrumHeader& header) {
  return !header.scanStartMinutes && header.scanTimeFault.empty();
}

// The spectra a read passed over for want of a scan start time.
class UntimedSpectra {
 public:
  void Count(const SpectrumHeader& header) {
    if (count_++ == 0) first_ = header.id;
  }
  std::size_t count() const { return count_; }
  // The note that tells of them ("spectrum 'scan=3' has no scan start time
  // and was passed over"); empty when there were none.
  std::string Note() const;

 private:
  std::size_t count_ = 0;
  std::string first_;
};

// Whether a read takes the spectrum for its time: not when its time is a
// fault (kept in `fault`, which ends the read) or when it has none (counted
// in `untimed`).
bool Placed(const SpectrumHeader& header, UntimedSpectra& untimed, std::string& fault);

// Why a run in which a read placed no MS1 spectrum gives none: its MS1
// spectra, `untimedMs1` of them, all lack a time, or it has none.
std::string NoPlacedMs1(const UntimedSpectra& untimedMs1);

}  // namespace host::runs::mzml
