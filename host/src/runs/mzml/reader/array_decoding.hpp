#pragma once
// An encoded binary array turned into its values: base64, then zlib where
// it is compressed, then MS-Numpress (through libmsnumpress) or the plain
// little-endian 32- or 64-bit floats. Nothing is taken for more values than
// the array's length says, and no length above kMostArrayValues is taken:
// zlib may unpack no more bytes than that many values take, and the values
// of Numpress data are counted before they are decoded.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "runs/mzml/reader/records.hpp"
#include "runs/mzml/reader/uninitialized_allocator.hpp"

namespace host::runs::mzml {

// Buffers kept from one array to the next, so a run's arrays reuse them.
struct DecodeScratch {
  std::vector<unsigned char> bytes;
  // Sized for the most an array may unpack to, of which only what zlib
  // writes takes memory.
  std::vector<unsigned char, UninitializedAllocator<unsigned char>> inflated;
};

// Decodes `array` into `values` (replacing what they held): exactly
// `expected` finite values, or the reason ("the intensity array ...").
std::optional<std::string> DecodeArray(const EncodedArray& array, std::size_t expected, std::vector<double>& values,
                                       DecodeScratch& scratch);

// Why an array of this encoding cannot be read (an unknown compression or
// type), or nothing.
std::optional<std::string> EncodingFault(const ArrayEncoding& encoding);

// The most base64 text (blanks left out) an array of `count` values in
// `encoding` may hold: twice the bytes its values take, and a little, so
// that a length a little wrong is told by the count the array holds.
std::size_t MostBase64Text(const ArrayEncoding& encoding, std::size_t count);

// "m/z array", "intensity array", "time array", "array".
const char* ArrayName(ArrayKind kind);

}  // namespace host::runs::mzml
