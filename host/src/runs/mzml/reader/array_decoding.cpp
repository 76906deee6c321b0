#include "runs/mzml/reader/array_decoding.hpp"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "libmsnumpress/MSNumpress.hpp"
#include "runs/mzml/reader/base64.hpp"

namespace host::runs::mzml {
namespace {

namespace numpress = ms::numpress::MSNumpress;

// Zero bytes past the end of what libmsnumpress is given: its slof decoder
// reads one byte past an odd-sized input, which must land in our buffer.
constexpr std::size_t kNumpressSlack = 16;

std::string Named(const EncodedArray& array, const std::string& what) {
  return std::string("the ") + ArrayName(array.encoding.kind) + " " + what;
}

std::string WrongCount(const EncodedArray& array, std::size_t count, std::size_t expected) {
  return "holds " + std::to_string(count) + " values where " +
         (array.arrayLength ? "its arrayLength" : "defaultArrayLength") + " is " + std::to_string(expected);
}

// Inflates `in` into `out`; more than `most` bytes is an error.
std::optional<std::string> Inflate(const std::vector<unsigned char>& in, std::size_t most,
                                   std::vector<unsigned char>& out) {
  out.resize(most + 1 + kNumpressSlack);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::string("cannot start zlib");
  z.next_in = const_cast<unsigned char*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(most + 1);
  const int status = inflate(&z, Z_FINISH);
  const std::size_t produced = z.total_out;
  const char* message = z.msg;
  inflateEnd(&z);
  if (status == Z_STREAM_END && produced <= most) {
    out.resize(produced);
    return std::nullopt;
  }
  if (produced > most) return std::string("unpacks to far more bytes than its length takes");
  if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
    return std::string("has damaged zlib data") + (message != nullptr ? std::string(" (") + message + ")" : "");
  }
  return std::string("has zlib data that ends early");
}

// The most bytes an array of `count` values takes once unpacked from zlib.
std::size_t MostUnpackedBytes(const ArrayEncoding& encoding, std::size_t count) {
  switch (encoding.numpress) {
    case Numpress::None: return count * static_cast<std::size_t>(encoding.bits / 8);
    case Numpress::Slof: return 8 + 2 * count;
    // Linear and pic keep each value in at most nine half-bytes.
    case Numpress::Linear: return 16 + 5 * count;
    case Numpress::Pic: return 5 * count + 1;
  }
  return 0;
}

template <typename Float>
void ReadFloats(const unsigned char* bytes, std::size_t count, std::vector<double>& values) {
  values.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    unsigned char word[sizeof(Float)];
    std::memcpy(word, bytes + i * sizeof(Float), sizeof(Float));
    // mzML stores its values little-endian.
    if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(word), std::end(word));
    Float v;
    std::memcpy(&v, word, sizeof(Float));
    values[i] = static_cast<double>(v);
  }
}

// Numpress through libmsnumpress, which reports corrupt data by throwing.
std::optional<std::string> DecodeNumpress(const EncodedArray& array, std::vector<unsigned char>& bytes,
                                          std::size_t expected, std::vector<double>& values) {
  const std::size_t size = bytes.size();
  bytes.resize(size + kNumpressSlack, 0);
  // Room for as many values as the library can write for this many bytes.
  values.resize(2 * size + 4);
  std::size_t count = 0;
  try {
    switch (array.encoding.numpress) {
      case Numpress::Linear: count = numpress::decodeLinear(bytes.data(), size, values.data()); break;
      case Numpress::Pic: count = numpress::decodePic(bytes.data(), size, values.data()); break;
      case Numpress::Slof: count = numpress::decodeSlof(bytes.data(), size, values.data()); break;
      case Numpress::None: break;
    }
  } catch (...) {
    return std::string("has damaged MS-Numpress data");
  }
  if (count > values.size()) return std::string("has damaged MS-Numpress data");
  values.resize(count);
  if (count != expected) return WrongCount(array, count, expected);
  return std::nullopt;
}

std::optional<std::string> CheckEncoding(const ArrayEncoding& encoding) {
  if (!encoding.unreadCompression.empty()) {
    return "uses " + encoding.unreadCompression + ", a compression this reader does not read";
  }
  if (!encoding.compressionNamed) return std::string("names no compression (not even \"no compression\")");
  if (encoding.numpress != Numpress::None) return std::nullopt;
  if (!encoding.unreadType.empty()) {
    return "holds " + encoding.unreadType + " values; only 32- and 64-bit floats are read";
  }
  if (encoding.bits == 0) return std::string("names no data type (32- or 64-bit float)");
  return std::nullopt;
}

}  // namespace

const char* ArrayName(ArrayKind kind) {
  switch (kind) {
    case ArrayKind::Mz: return "m/z array";
    case ArrayKind::Intensity: return "intensity array";
    case ArrayKind::Time: return "time array";
    case ArrayKind::Pressure: return "pressure array";
    case ArrayKind::FlowRate: return "flow rate array";
    case ArrayKind::Temperature: return "temperature array";
    case ArrayKind::Wavelength: return "wavelength array";
    case ArrayKind::Other: break;
  }
  return "array";
}

std::optional<std::string> DecodeArray(const EncodedArray& array, std::size_t expected, std::vector<double>& values,
                                       DecodeScratch& scratch) {
  const ArrayEncoding& encoding = array.encoding;
  if (auto fault = CheckEncoding(encoding)) return Named(array, *fault);
  if (auto fault = DecodeBase64(array.text, scratch.bytes)) return Named(array, *fault);
  std::vector<unsigned char>* bytes = &scratch.bytes;
  if (encoding.zlib) {
    // Room for twice the bytes its length takes, so a wrong length is told
    // by the count it holds.
    const std::size_t most = 2 * MostUnpackedBytes(encoding, expected) + 64;
    if (auto fault = Inflate(scratch.bytes, most, scratch.inflated)) {
      return Named(array, *fault);
    }
    bytes = &scratch.inflated;
  }
  if (encoding.numpress != Numpress::None) {
    if (auto fault = DecodeNumpress(array, *bytes, expected, values)) return Named(array, *fault);
  } else {
    const std::size_t width = static_cast<std::size_t>(encoding.bits / 8);
    if (bytes->size() % width != 0) {
      return Named(array, "holds " + std::to_string(bytes->size()) + " bytes, not a whole number of " +
                              std::to_string(encoding.bits) + "-bit values");
    }
    if (bytes->size() / width != expected) return Named(array, WrongCount(array, bytes->size() / width, expected));
    if (width == 4) {
      ReadFloats<float>(bytes->data(), expected, values);
    } else {
      ReadFloats<double>(bytes->data(), expected, values);
    }
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) {
      return Named(array, "holds a value that is not a finite number (value " + std::to_string(i + 1) + ")");
    }
  }
  return std::nullopt;
}

}  // namespace host::runs::mzml
