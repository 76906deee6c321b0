/*
 * Decodes the encoded arrays of a record into vectors of doubles, and checks each point added to a
 * chromatogram. DecodeSpectrum goes through DecodeWithIntensities, which calls DecodeKind once for
 * each of its two arrays. A fault travels up as text that begins with the place it concerns, and
 * an empty optional means success.
 */
#include "runs/mzml/reader/record_arrays.hpp"

#include <algorithm>

#include "runs/mzml/reader/document_reader.hpp"
#include "runs/run_model.hpp"
#include "text/number_format.hpp"

namespace host::runs::mzml {

std::optional<std::string> DecodeKind(const std::vector<EncodedArray>& arrays, ArrayKind kind,
                                      std::size_t defaultLength, const std::string& place,
                                      std::vector<double>& values, DecodeScratch& scratch) {
  // Where several arrays are of this kind, the first one is used.
  const auto it = std::find_if(arrays.begin(), arrays.end(),
                               [&](const EncodedArray& a) { return a.encoding.kind == kind; });
  if (it == arrays.end()) {
    values.clear();
    // A missing array is accepted only when the default length is 0, and then gives empty values;
    // with a default length of 500 it is a fault.
    if (defaultLength == 0) return std::nullopt;
    return place + ": it has no " + ArrayName(kind);
  }
  // A length given on the array itself wins over the element's default.
  if (auto fault = DecodeArray(*it, it->arrayLength.value_or(defaultLength), values, scratch)) {
    return place + ": " + *fault;
  }
  return std::nullopt;
}

std::optional<std::string> DecodeWithIntensities(const SpectrumRecord& record, ArrayKind other,
                                                 std::vector<double>& values, std::vector<double>& intensities,
                                                 DecodeScratch& scratch) {
  const std::string place = SpectrumPlace(record.header.id);
  const std::size_t length = record.header.defaultArrayLength;
  if (auto fault = DecodeKind(record.arrays, ArrayKind::Intensity, length, place, intensities, scratch)) return fault;
  if (auto fault = DecodeKind(record.arrays, other, length, place, values, scratch)) return fault;
  // Each array may state its own length, so both can decode well and still not pair up point by
  // point.
  if (values.size() != intensities.size()) {
    // "its m/z and intensity arrays ...": the kind's name without its "array".
    std::string kind = ArrayName(other);
    // The name must contain " array", since erase throws when rfind finds nothing.
    kind.erase(kind.rfind(" array"));
    return place + ": its " + kind + " and intensity arrays differ in length";
  }
  return std::nullopt;
}

std::variant<RunSpectrum, std::string> DecodeSpectrum(const SpectrumRecord& record) {
  using Result = std::variant<RunSpectrum, std::string>;
  RunSpectrum spectrum;
  DecodeScratch scratch;
  if (auto fault = DecodeWithIntensities(record, ArrayKind::Mz, spectrum.mz, spectrum.intensities, scratch)) {
    return Result(std::in_place_index<1>, *fault);
  }
  spectrum.spectrumId = record.header.id;
  spectrum.scanMinutes = record.header.scanStartMinutes.value_or(0);
  spectrum.form = record.header.form;
  return spectrum;
}

std::optional<std::string> AppendPoint(std::vector<double>& minutes, std::vector<double>& values, double time,
                                       double value, const std::string& place) {
  if (time < 0) return place + ": its time " + FormatNumber(time) + " min is negative";
  // Equal times are accepted: after 5.3 another 5.3 passes, while 5.2 is refused.
  if (!minutes.empty() && time < minutes.back()) {
    return place + ": its time " + FormatNumber(time) + " min comes before the one before it (" +
           FormatNumber(minutes.back()) + " min)";
  }
  // Checked before either push, so a refused point leaves both vectors unchanged and equally long.
  if (minutes.size() >= kMostTracePoints) {
    return place + ": the chromatogram would have more than " + std::to_string(kMostTracePoints) + " points";
  }
  minutes.push_back(time);
  values.push_back(value);
  return std::nullopt;
}

}  // namespace host::runs::mzml
