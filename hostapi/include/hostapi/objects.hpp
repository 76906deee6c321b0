#pragma once
// Host objects as the plug-in sees them. Every object begins with two header
// bytes, the second being its type id; what follows depends on the type.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "hostapi/revision.hpp"
#include "hostapi/status.hpp"

namespace hostapi {

struct OBJ_BASECLASS {
  std::uint8_t header;
  std::uint8_t typeId;
};

// Type ids the host gives its scalar objects. Spectra, chromatograms, arrays
// and registered types get ids the host assigns at run time.
inline constexpr std::uint8_t kNumberTypeId = 0;
inline constexpr std::uint8_t kStringTypeId = 1;
inline constexpr std::uint8_t kVarNameTypeId = 254;
inline constexpr std::uint8_t kNoTypeId = 255;

// A text owned by the host: `length` bytes of UTF-8 at `text`, followed by a
// terminating zero.
struct HostString {
  const char* text;
  std::size_t length;
};

struct NumberObject : OBJ_BASECLASS {
  double value;
};

namespace current {
// A string or a variable name: the text is the host's, held by a member.
struct TextObject : OBJ_BASECLASS {
  HostString string;
  const char* Text() const { return string.text; }
  std::string_view View() const {
    return string.text != nullptr ? std::string_view(string.text, string.length) : std::string_view();
  }
};
}  // namespace current

namespace older {
// A string or a variable name in the older revision: the text, terminated,
// stands inline in the object right after the two header bytes (the host
// makes the object as long as its text needs).
struct TextObject : OBJ_BASECLASS {
  char text[2];
  const char* Text() const { return text; }
  std::string_view View() const { return std::string_view(Text()); }
};
inline constexpr std::size_t kInlineTextOffset = 2;
}  // namespace older

inline constexpr std::uint16_t kArrayElementDouble = 8;

struct ArrayObject : OBJ_BASECLASS {
  std::uint16_t elementKind;  // 8: 64-bit floats
  std::uint32_t count;
  void* elements;
};

// The 128-byte peak record. Its fields lie at unaligned offsets and are read
// and written byte-exact.
struct PeakRecord {
  unsigned char bytes[128];
};
inline constexpr std::size_t kPeakPositionOffset = 4;    // int32: ms (chromatogram) or 1/20 units (spectrum)
inline constexpr std::size_t kPeakAreaOffset = 21;       // double
inline constexpr std::size_t kPeakAbundanceOffset = 37;  // double

inline std::int32_t PeakPosition(const PeakRecord& r) {
  std::int32_t v;
  std::memcpy(&v, r.bytes + kPeakPositionOffset, sizeof v);
  return v;
}
inline double PeakArea(const PeakRecord& r) {
  double v;
  std::memcpy(&v, r.bytes + kPeakAreaOffset, sizeof v);
  return v;
}
inline double PeakAbundance(const PeakRecord& r) {
  double v;
  std::memcpy(&v, r.bytes + kPeakAbundanceOffset, sizeof v);
  return v;
}
inline void SetPeakPosition(PeakRecord& r, std::int32_t v) { std::memcpy(r.bytes + kPeakPositionOffset, &v, sizeof v); }
inline void SetPeakArea(PeakRecord& r, double v) { std::memcpy(r.bytes + kPeakAreaOffset, &v, sizeof v); }
inline void SetPeakAbundance(PeakRecord& r, double v) { std::memcpy(r.bytes + kPeakAbundanceOffset, &v, sizeof v); }

namespace current {
// The data behind a spectrum or chromatogram: its integration results and
// its description. Operations in the host's table order.
class CDataObject {
 public:
  // Number of integrated peaks; 0 when there are no integration results.
  virtual std::uint16_t GetPeakCount() const = 0;
  // Copies peak `number` (from 1) into `record`; non-zero status when there is no such peak.
  virtual Status GetPeak(std::uint16_t number, PeakRecord* record) const = 0;
  virtual void SetDescription(const char* text) = 0;

 protected:
  ~CDataObject() = default;
};

// A spectrum ("MS") or chromatogram ("CGRAM").
struct DataObjectRef : OBJ_BASECLASS {
  CDataObject* data;
};
}  // namespace current

namespace older {
// The same operations; set-description stands first in this revision's table.
class CDataObject {
 public:
  virtual void SetDescription(const char* text) = 0;
  virtual std::uint16_t GetPeakCount() const = 0;
  virtual Status GetPeak(std::uint16_t number, PeakRecord* record) const = 0;

 protected:
  ~CDataObject() = default;
};

struct DataObjectRef : OBJ_BASECLASS {
  CDataObject* data;
};
}  // namespace older

using selected::CDataObject;
using selected::DataObjectRef;
using selected::TextObject;

}  // namespace hostapi
