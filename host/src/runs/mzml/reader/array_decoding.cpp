#include "runs/mzml/reader/array_decoding.hpp"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "libmsnumpress/MSNumpress.hpp"
#include "runs/mzml/reader/base64.hpp"

namespace host::runs::mzml {
namespace {

namespace numpress = ms::numpress::MSNumpress;

// Zero bytes past the end of what libmsnumpress is given: its slof decoder
// reads one byte past an odd-sized input, which must land in our buffer.
constexpr std::size_t kNumpressSlack = 16;

using InflatedBytes = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

std::string Named(const EncodedArray& array, const std::string& what) {
  return std::string("the ") + ArrayName(array.encoding.kind) + " " + what;
}

std::string WrongCount(const EncodedArray& array, std::size_t count, std::size_t expected) {
  return "holds " + std::to_string(count) + " values where " +
         (array.arrayLength ? "its arrayLength" : "defaultArrayLength") + " is " + std::to_string(expected);
}

// The most bytes an array of `count` values takes once unpacked from zlib.
// MS-Numpress keeps an integer in at most nine half-bytes; linear keeps an
// 8-byte fixed point and its first two values in 4 bytes each before them,
// slof the fixed point and 2 bytes a value.
std::size_t MostUnpackedBytes(const ArrayEncoding& encoding, std::size_t count) {
  switch (encoding.numpress) {
    case Numpress::None: return count * static_cast<std::size_t>(encoding.bits / 8);
    case Numpress::Slof: return 8 + 2 * count;
    case Numpress::Linear: return 16 + (9 * count + 1) / 2;
    case Numpress::Pic: return (9 * count + 1) / 2;
  }
  return 0;
}

struct Inflated {
  std::optional<std::string> fault;
  std::size_t kept = 0;  // the bytes unpacked, followed by kNumpressSlack zero bytes
  // It unpacks to more than it may: to `total` bytes, where that was
  // counted (up to twice what it may).
  bool tooLong = false;
  std::optional<std::size_t> total;
};

// Arrays that may unpack to more than this are unpacked twice: first only
// counted, so that data that unpacks past its length takes no memory.
constexpr std::size_t kOnePassBytes = std::size_t{1} << 24;

struct InflatePass {
  int status = Z_OK;
  std::size_t total = 0;  // the bytes it unpacked to, kept or counted
  std::string message;
};

// Unpacks `in`: its first `room` bytes into `out`, the rest counted, not
// kept, up to `countUpTo` in all.
InflatePass Unpack(const std::vector<unsigned char>& in, unsigned char* out, std::size_t room, std::size_t countUpTo) {
  InflatePass pass;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    pass.status = Z_MEM_ERROR;
    return pass;
  }
  z.next_in = const_cast<unsigned char*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  unsigned char sink[1 << 14];
  while (pass.status == Z_OK && z.total_out <= countUpTo) {
    if (z.total_out < room) {
      z.next_out = out + z.total_out;
      z.avail_out = static_cast<uInt>(std::min<std::size_t>(room - z.total_out, std::size_t{1} << 30));
    } else {
      z.next_out = sink;
      z.avail_out = static_cast<uInt>(std::min<std::size_t>(sizeof sink, countUpTo + 1 - z.total_out));
    }
    pass.status = inflate(&z, Z_NO_FLUSH);
  }
  pass.total = z.total_out;
  if (z.msg != nullptr) pass.message = z.msg;
  inflateEnd(&z);
  return pass;
}

// What a pass found that had room to keep `room` bytes.
Inflated Judge(const InflatePass& pass, std::size_t room) {
  Inflated result;
  if (pass.total > room) {
    result.tooLong = true;
    if (pass.status == Z_STREAM_END) result.total = pass.total;
  } else if (pass.status == Z_STREAM_END) {
    result.kept = pass.total;
  } else if (pass.status == Z_DATA_ERROR || pass.status == Z_NEED_DICT) {
    result.fault = "has damaged zlib data" + (pass.message.empty() ? std::string() : " (" + pass.message + ")");
  } else if (pass.status == Z_MEM_ERROR) {
    result.fault = "cannot be unpacked: not enough memory";
  } else {
    result.fault = "has zlib data that ends early";
  }
  return result;
}

// Inflates `in` into `out`, which takes at most `most` bytes and zeroed
// slack after them (`out` is that much longer than what was unpacked);
// what the data holds beyond is counted, not kept. Where `most` is large,
// the bytes are counted first and `out` takes only as many.
Inflated Inflate(const std::vector<unsigned char>& in, std::size_t most, InflatedBytes& out) {
  // The base64 text is bounded far below this (MostBase64Text).
  if (in.size() > UINT_MAX) {
    Inflated result;
    result.fault = "is too long to unpack";
    return result;
  }
  const std::size_t countUpTo = 2 * most + 64;
  std::size_t room = most;
  if (most > kOnePassBytes) {
    const InflatePass counted = Unpack(in, nullptr, 0, countUpTo);
    if (counted.status != Z_STREAM_END || counted.total > most) return Judge(counted, most);
    room = counted.total;
  }
  out.resize(room + kNumpressSlack);
  Inflated result = Judge(Unpack(in, out.data(), room, countUpTo), room);
  if (!result.fault && !result.tooLong) {
    out.resize(result.kept + kNumpressSlack);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(result.kept), out.end(), 0);
  }
  return result;
}

// The values libmsnumpress decodes from these bytes, counted without
// decoding them, from the layout of MS-Numpress (Teleman et al., "Numerical
// compression schemes for proteomics mass spectrometry data", Mol. Cell.
// Proteomics 13(6), 2014): an integer is a head half-byte h and then 8 - h
// half-bytes (h <= 8) or 16 - h (h > 8); a last half-byte of 0 fills the
// last byte. Linear begins after its fixed point and two 4-byte values,
// pic at once; slof is its fixed point and 2 bytes a value. Nothing when the
// bytes do not hold whole values (the decoder would refuse them too).
std::optional<std::size_t> CountNumpressValues(Numpress kind, const unsigned char* data, std::size_t size) {
  if (kind == Numpress::Slof) {
    if (size < 8) return std::nullopt;
    return (size - 8 + 1) / 2;
  }
  std::size_t count = 0, at = 0;
  if (kind == Numpress::Linear) {
    if (size == 8) return 0;
    if (size == 12) return 1;
    if (size < 16) return std::nullopt;
    count = 2;
    at = 32;
  }
  const std::size_t halves = 2 * size;
  const auto half = [&](std::size_t i) -> unsigned { return i % 2 == 0 ? data[i / 2] >> 4 : data[i / 2] & 0xF; };
  while (at < halves) {
    const unsigned head = half(at);
    if (at == halves - 1 && head == 0) break;
    const std::size_t rest = head <= 8 ? 8 - head : 16 - head;
    if (at + 1 + rest > halves) return std::nullopt;
    at += 1 + rest;
    ++count;
  }
  return count;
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
// `data` has kNumpressSlack zero bytes after its `size`. The values are
// counted first, so no room is taken for more than the array's length.
std::optional<std::string> DecodeNumpress(const EncodedArray& array, const unsigned char* data, std::size_t size,
                                          std::size_t expected, std::vector<double>& values) {
  const auto counted = CountNumpressValues(array.encoding.numpress, data, size);
  if (!counted) return std::string("has damaged MS-Numpress data");
  if (*counted != expected) return WrongCount(array, *counted, expected);
  // Room for one value more than counted, as a decoder may take a last
  // half-byte for one.
  values.resize(expected + 1);
  std::size_t count = 0;
  try {
    switch (array.encoding.numpress) {
      case Numpress::Linear: count = numpress::decodeLinear(data, size, values.data()); break;
      case Numpress::Pic: count = numpress::decodePic(data, size, values.data()); break;
      case Numpress::Slof: count = numpress::decodeSlof(data, size, values.data()); break;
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

// Plain floats: as many bytes as `expected` values take.
std::optional<std::string> DecodeFloats(const EncodedArray& array, const unsigned char* data, std::size_t size,
                                        std::size_t expected, std::vector<double>& values) {
  const auto width = static_cast<std::size_t>(array.encoding.bits / 8);
  if (size % width != 0) {
    return "holds " + std::to_string(size) + " bytes, not a whole number of " + std::to_string(array.encoding.bits) +
           "-bit values";
  }
  if (size / width != expected) return WrongCount(array, size / width, expected);
  if (width == 4) {
    ReadFloats<float>(data, expected, values);
  } else {
    ReadFloats<double>(data, expected, values);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> EncodingFault(const ArrayEncoding& encoding) {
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

std::size_t MostBase64Text(const ArrayEncoding& encoding, std::size_t count) {
  const std::size_t bytes = 2 * MostUnpackedBytes(encoding, std::min(count, kMostArrayValues)) + 1024;
  return (bytes + 2) / 3 * 4;
}

const char* ArrayName(ArrayKind kind) {
  switch (kind) {
    case ArrayKind::Mz: return "m/z array";
    case ArrayKind::Intensity: return "intensity array";
    case ArrayKind::Time: return "time array";
    case ArrayKind::Other: break;
  }
  return "array";
}

std::optional<std::string> DecodeArray(const EncodedArray& array, std::size_t expected, std::vector<double>& values,
                                       DecodeScratch& scratch) {
  const ArrayEncoding& encoding = array.encoding;
  if (auto fault = EncodingFault(encoding)) return Named(array, *fault);
  if (expected > kMostArrayValues) {
    return Named(array, "has a length of " + std::to_string(expected) + ", more than the " +
                            std::to_string(kMostArrayValues) + " values this reader takes");
  }
  if (auto fault = DecodeBase64(array.text, scratch.bytes)) return Named(array, *fault);
  const unsigned char* data = scratch.bytes.data();
  std::size_t size = scratch.bytes.size();
  if (encoding.zlib) {
    const std::size_t most = MostUnpackedBytes(encoding, expected);
    Inflated inflated = Inflate(scratch.bytes, most, scratch.inflated);
    if (inflated.fault) return Named(array, *inflated.fault);
    if (inflated.tooLong) {
      // Plain floats are told by the count they hold, where it was counted.
      if (encoding.numpress == Numpress::None && inflated.total) {
        const auto width = static_cast<std::size_t>(encoding.bits / 8);
        if (*inflated.total % width == 0) return Named(array, WrongCount(array, *inflated.total / width, expected));
      }
      return Named(array, "unpacks to more bytes than its length of " + std::to_string(expected) + " values takes");
    }
    data = scratch.inflated.data();
    size = inflated.kept;
  }
  if (encoding.numpress != Numpress::None) {
    if (!encoding.zlib) {
      scratch.bytes.resize(size + kNumpressSlack, 0);
      data = scratch.bytes.data();
    }
    if (auto fault = DecodeNumpress(array, data, size, expected, values)) return Named(array, *fault);
  } else if (auto fault = DecodeFloats(array, data, size, expected, values)) {
    return Named(array, *fault);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) {
      return Named(array, "holds a value that is not a finite number (value " + std::to_string(i + 1) + ")");
    }
  }
  return std::nullopt;
}

}  // namespace host::runs::mzml
