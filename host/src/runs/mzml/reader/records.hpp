#pragma once
// What the mzML reader hands on of a spectrum or chromatogram: the header
// read from its attributes and CV parameters, and its binary arrays still
// encoded, so a caller decodes only the arrays it keeps.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runs/run_model.hpp"

namespace host::runs::mzml {

// The values a chromatogram of a quantity other than intensity holds
// (pressure, flow rate, temperature) are its "values" here.
enum class ArrayKind { Other, Mz, Intensity, Time, Pressure, FlowRate, Temperature, Wavelength };

// The arrays a caller wants kept, as bits.
enum ArrayWants : unsigned {
  kWantNothing = 0,
  kWantMz = 1u << 0,
  kWantIntensity = 1u << 1,
  kWantTime = 1u << 2,
  // A chromatogram's pressure, flow rate or temperature array.
  kWantQuantity = 1u << 4,
  // A diode-array spectrum's wavelengths.
  kWantWavelength = 1u << 5,
  // Stop reading the document here (after the header, before the arrays).
  kStopReading = 1u << 3,
};

enum class Numpress { None, Linear, Pic, Slof };

// How one array is stored, from its CV parameters.
struct ArrayEncoding {
  ArrayKind kind = ArrayKind::Other;
  int bits = 0;  // 32 or 64 (floats); 0 when no known type was named
  bool zlib = false;
  Numpress numpress = Numpress::None;
  bool compressionNamed = false;  // a compression term (or "no compression") was given
  std::string unreadCompression;  // a compression this reader does not read, as the file names it
  std::string unreadType;         // a data type other than 32- or 64-bit float
  double timeToMinutes = 0;       // time arrays: the unit's factor to minutes (0: unknown unit)
  std::string timeUnit;           // time arrays: the unit as the file names it
};

struct EncodedArray {
  ArrayEncoding encoding;
  std::optional<std::size_t> arrayLength;  // its own length, where it overrides the default
  std::string text;                        // the base64 text, blanks removed
};

struct SpectrumHeader {
  std::string id;
  std::size_t defaultArrayLength = 0;
  int msLevel = 0;  // 0 when not given
  bool ms1Term = false;
  SpectrumForm form = SpectrumForm::Unstated;
  // An absorption or electromagnetic radiation spectrum (a diode array's
  // UV spectrum), over wavelengths, not m/z.
  bool radiation = false;
  std::optional<double> scanStartMinutes;
  std::string scanTimeFault;  // why the scan start time could not be read, if it was given

  bool IsMs1() const { return !radiation && (msLevel == 1 || (msLevel == 0 && ms1Term)); }
};

// The kinds of chromatogram the vocabulary names (MS:1000626 chromatogram
// type and its children); Other for one that names none of them.
enum class ChromatogramKind {
  Other,
  TotalIon,
  BasePeak,
  SelectedIonCurrent,
  SelectedIonMonitoring,
  SelectedReactionMonitoring,
  ConsecutiveReactionMonitoring,
  PrecursorIonCurrent,
  IonCurrent,
  Radiation,
  Absorption,
  Emission,
  Temperature,
  Pressure,
  FlowRate,
};

struct ChromatogramHeader {
  std::string id;
  std::size_t defaultArrayLength = 0;
  ChromatogramKind kind = ChromatogramKind::Other;
};

// A spectrum or chromatogram with the arrays that were wanted.
struct SpectrumRecord {
  SpectrumHeader header;
  std::vector<EncodedArray> arrays;
};
struct ChromatogramRecord {
  ChromatogramHeader header;
  std::vector<EncodedArray> arrays;
};

// The largest array read: larger declared lengths are refused before any
// memory is taken for them.
inline constexpr std::size_t kMostArrayValues = std::size_t{1} << 24;

}  // namespace host::runs::mzml
