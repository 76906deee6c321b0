#pragma once
// An encoded binary array turned into its values: base64, then zlib where
// it is compressed, then MS-Numpress (through libmsnumpress) or the plain
// little-endian 32- or 64-bit floats.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runs/mzml/reader/records.hpp"

namespace host::runs::mzml {

// Buffers kept from one array to the next, so a run's arrays reuse them.
struct DecodeScratch {
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> inflated;
};

// Decodes `array` into `values` (replacing what they held): exactly
// `expected` finite values, or the reason ("the intensity array ...").
std::optional<std::string> DecodeArray(const EncodedArray& array, std::size_t expected, std::vector<double>& values,
                                       DecodeScratch& scratch);

// "m/z array", "intensity array", "time array", "array".
const char* ArrayName(ArrayKind kind);

}  // namespace host::runs::mzml
