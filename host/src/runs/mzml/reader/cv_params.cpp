/*
 * Turns the controlled-vocabulary parameters of a spectrum, chromatogram or binary array into the
 * fields the reader keeps. The three Apply functions each take one parameter and change the header
 * or encoding they are given, so the result depends on the order of the calls: for some fields the
 * first parameter decides, for the others the last. KeepDecidingParams works on a whole list
 * beforehand and drops the parameters that cannot affect that result. It relies on FieldsOf, which
 * restates as bits what the Apply functions set, so the two must change together.
 */
#include "runs/mzml/reader/cv_params.hpp"

#include <charconv>
#include <cmath>

#include "runs/mzml/reader/cv_terms.hpp"
#include "text/nearest_double.hpp"
#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

// The whole text must be the number: "1.5 " or "1.5min" gives nothing, as does an empty text.
// Infinity and NaN can still come through, so callers test for them.
std::optional<double> ParseDouble(std::string_view text) {
  double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = FromCharsNearest(text.data(), end, value);
  if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

// "MS:1003780 (zstd compression)", as a message names a term of the file.
std::string Shown(const CvParamView& param) {
  std::string out = ShownField(param.accession);
  if (!param.name.empty()) out += " (" + ShownField(param.name) + ")";
  return out;
}

// Stores either a time in minutes or a fault, never both, and whichever comes first stays: a good
// time after a faulty one is not taken. A factor of 0 stands for a unit that cannot be converted;
// with a factor of 1/60, a value of 90 is stored as 1.5.
void ReadScanTime(const CvParamView& param, SpectrumHeader& header) {
  // A spectrum of several scans is placed by its first.
  if (header.scanStartMinutes || !header.scanTimeFault.empty()) return;
  const double perUnit = MinutesPerUnit(param.unitAccession);
  const auto value = ParseDouble(param.value);
  if (!value) {
    header.scanTimeFault = "its scan start time " + QuotedField(param.value) + " is not a number";
  } else if (!std::isfinite(*value)) {
    // NaN would pass every comparison of times, and place the spectrum nowhere.
    header.scanTimeFault = "its scan start time " + QuotedField(param.value) + " is not a finite number";
  } else if (perUnit == 0) {
    header.scanTimeFault = "its scan start time is in " +
                           (param.unitAccession.empty() ? std::string("no unit") : QuotedField(param.unitAccession)) +
                           ", not in seconds or minutes";
  } else {
    header.scanStartMinutes = *value * perUnit;
  }
}

// `level` may be written even when this gives false: "2x" leaves 2 in it and "0" leaves 0, so it
// is to be used only after true.
bool IsMsLevel(std::string_view value, int& level) {
  const char* end = value.data() + value.size();
  const auto [stop, ec] = std::from_chars(value.data(), end, level);
  return ec == std::errc() && stop == end && level >= 1;
}

// Adds to what earlier terms set and never clears it, so zlib followed by linear, or linear
// followed by zlib, both end as zlib with linear.
void SetCompression(ArrayEncoding& encoding, bool zlib, Numpress numpress) {
  encoding.compressionNamed = true;
  // Older writers name numpress and zlib as two terms; they mean both.
  encoding.zlib = encoding.zlib || zlib;
  if (numpress != Numpress::None) encoding.numpress = numpress;
}

}  // namespace

// Only a bad ms level is returned as a reason, and it leaves header.msLevel as it was. A bad scan
// time is kept in header.scanTimeFault instead, and the call still gives nothing.
std::optional<std::string> ApplyToSpectrum(const CvParamView& param, SpectrumHeader& header) {
  switch (LookUpTerm(param.accession)) {
    case Term::MsLevel: {
      int level = 0;
      if (!IsMsLevel(param.value, level)) {
        return "its ms level " + QuotedField(param.value) + " is not a whole number from 1";
      }
      header.msLevel = level;
      break;
    }
    case Term::Ms1Spectrum: header.ms1Term = true; break;
    case Term::CentroidSpectrum: header.form = SpectrumForm::Centroid; break;
    case Term::ProfileSpectrum: header.form = SpectrumForm::Profile; break;
    case Term::ScanStartTime: ReadScanTime(param, header); break;
    default: break;
  }
  return std::nullopt;
}

void ApplyToChromatogram(const CvParamView& param, ChromatogramHeader& header) {
  const Term term = LookUpTerm(param.accession);
  if (term == Term::TotalIonChromatogram) header.kind = ChromatogramKind::TotalIon;
  if (term == Term::BasePeakChromatogram) header.kind = ChromatogramKind::BasePeak;
}

void ApplyToArray(const CvParamView& param, ArrayEncoding& encoding) {
  switch (LookUpTerm(param.accession)) {
    case Term::MzArray: encoding.kind = ArrayKind::Mz; break;
    case Term::IntensityArray: encoding.kind = ArrayKind::Intensity; break;
    case Term::TimeArray:
      encoding.kind = ArrayKind::Time;
      // The unit's text is kept beside the factor, so that a unit without a conversion can still
      // be named.
      encoding.timeToMinutes = MinutesPerUnit(param.unitAccession);
      encoding.timeUnit = param.unitAccession.empty() ? std::string("no unit") : QuotedField(param.unitAccession);
      break;
    case Term::Float32: encoding.bits = 32; break;
    case Term::Float64: encoding.bits = 64; break;
    case Term::OtherDataType: encoding.unreadType = Shown(param); break;
    case Term::NoCompression: SetCompression(encoding, false, Numpress::None); break;
    case Term::Zlib: SetCompression(encoding, true, Numpress::None); break;
    case Term::NumpressLinear: SetCompression(encoding, false, Numpress::Linear); break;
    case Term::NumpressPic: SetCompression(encoding, false, Numpress::Pic); break;
    case Term::NumpressSlof: SetCompression(encoding, false, Numpress::Slof); break;
    case Term::NumpressLinearZlib: SetCompression(encoding, true, Numpress::Linear); break;
    case Term::NumpressPicZlib: SetCompression(encoding, true, Numpress::Pic); break;
    case Term::NumpressSlofZlib: SetCompression(encoding, true, Numpress::Slof); break;
    case Term::OtherCompression:
      encoding.compressionNamed = true;
      encoding.unreadCompression = Shown(param);
      break;
    case Term::Unknown:
      // A compression newer than this vocabulary is still known by its name.
      if (param.name.find("compression") != std::string_view::npos) {
        encoding.compressionNamed = true;
        encoding.unreadCompression = Shown(param);
      }
      break;
    default: break;
  }
}

namespace {

// What a parameter sets of what the reader keeps, as bits. The first that
// sets a kFirstDecides bit decides it; of every other bit, the last.
enum Field : unsigned {
  kMsLevel = 1u << 0,
  kMsLevelFault = 1u << 1,
  kMs1 = 1u << 2,
  kForm = 1u << 3,
  kScanTime = 1u << 4,
  kChromatogramKind = 1u << 5,
  kArrayKind = 1u << 6,
  kTimeUnit = 1u << 7,
  kBits = 1u << 8,
  kUnreadType = 1u << 9,
  kCompressionNamed = 1u << 10,
  kZlib = 1u << 11,
  kNumpress = 1u << 12,
  kUnreadCompression = 1u << 13,
};
// ReadScanTime ignores every scan time after the first, good or faulty, and the first bad ms level
// is the first reason ApplyToSpectrum returns. A valid level has its own bit, since there a later
// one overwrites an earlier one.
constexpr unsigned kFirstDecides = kMsLevelFault | kScanTime;

// Mirrors ApplyToSpectrum, ApplyToChromatogram and ApplyToArray: zlib is
// only ever switched on, so the terms that switch it on set it.
unsigned FieldsOf(const CvParam& param) {
  constexpr unsigned kCompression = kCompressionNamed;
  switch (LookUpTerm(param.accession)) {
    case Term::MsLevel: {
      int level = 0;
      return IsMsLevel(param.value, level) ? kMsLevel : kMsLevelFault;
    }
    case Term::Ms1Spectrum: return kMs1;
    case Term::CentroidSpectrum:
    case Term::ProfileSpectrum: return kForm;
    case Term::ScanStartTime: return kScanTime;
    case Term::TotalIonChromatogram:
    case Term::BasePeakChromatogram: return kChromatogramKind;
    case Term::MzArray:
    case Term::IntensityArray: return kArrayKind;
    case Term::TimeArray: return kArrayKind | kTimeUnit;
    case Term::Float32:
    case Term::Float64: return kBits;
    case Term::OtherDataType: return kUnreadType;
    case Term::NoCompression: return kCompression;
    case Term::Zlib: return kCompression | kZlib;
    case Term::NumpressLinear:
    case Term::NumpressPic:
    case Term::NumpressSlof: return kCompression | kNumpress;
    case Term::NumpressLinearZlib:
    case Term::NumpressPicZlib:
    case Term::NumpressSlofZlib: return kCompression | kZlib | kNumpress;
    case Term::OtherCompression: return kCompression | kUnreadCompression;
    case Term::Unknown:
      return param.name.find("compression") != std::string::npos ? kCompression | kUnreadCompression : 0u;
  }
  // A parameter with no bits is dropped by KeepDecidingParams, so a term newly handled in an Apply
  // function needs its case here too, or its parameter is lost before it is applied.
  return 0;
}

}  // namespace

// Applying the parameters left, in order, sets the same fields as applying them all. One pass from
// the end finds those that decide last, one from the start those that decide first; a parameter
// stays if either pass wants it.
void KeepDecidingParams(std::vector<CvParam>& params) {
  std::vector<unsigned> fields(params.size());
  for (std::size_t i = 0; i < params.size(); ++i) fields[i] = FieldsOf(params[i]);
  std::vector<bool> keep(params.size(), false);
  unsigned taken = 0;
  for (std::size_t i = params.size(); i-- > 0;) {
    const unsigned lastDecides = fields[i] & ~kFirstDecides;
    // One bit not yet claimed is enough to stay. With a time array term and then an m/z array
    // term, the second claims kArrayKind, but the first stays for kTimeUnit; of two zlib terms
    // only the later stays.
    if ((lastDecides & ~taken) != 0) keep[i] = true;
    taken |= lastDecides;
  }
  // The two passes claim separate sets of bits, so the second starts afresh.
  taken = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    const unsigned firstDecides = fields[i] & kFirstDecides;
    if ((firstDecides & ~taken) != 0) keep[i] = true;
    taken |= firstDecides;
  }
  // Closes the gaps in place and keeps the order, on which both rules depend. The test of `kept`
  // against `i` avoids moving an element onto itself.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (!keep[i]) continue;
    if (kept != i) params[kept] = std::move(params[i]);
    ++kept;
  }
  params.resize(kept);
}

}  // namespace host::runs::mzml
