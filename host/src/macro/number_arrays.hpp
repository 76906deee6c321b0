#pragma once
// Arrays as the language reads and sets their elements: which objects are
// arrays of numbers, where the element of an index stands, how many
// elements an array has. The evaluator, the element assignment and the
// numeric fast path ask here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "hostapi/objects.hpp"

namespace host::macro {

// The array of numbers `object` is, or null for any other object (an array
// of texts, one of another element kind, a spectrum) and for none.
inline const hostapi::ArrayObject* NumberArrayOf(const hostapi::OBJ_BASECLASS* object) {
  if (object == nullptr || object->typeId != kArrayTypeId) return nullptr;
  const auto* array = static_cast<const hostapi::ArrayObject*>(object);
  return array->elementKind == hostapi::kArrayElementDouble ? array : nullptr;
}

// The position (from 0) of the element `index` (from 1) of an array of
// `count` elements: `index` is a whole number from 1 to `count`. Nothing
// for any other index.
inline std::optional<std::size_t> ElementPosition(double index, std::uint32_t count) {
  if (!(index >= 1 && index <= static_cast<double>(count))) return std::nullopt;
  const auto whole = static_cast<std::size_t>(index);
  if (static_cast<double>(whole) != index) return std::nullopt;
  return whole - 1;
}

// How many elements the array `object` has, an array of numbers or of texts;
// nothing for any other object.
inline std::optional<std::size_t> ElementCount(const hostapi::OBJ_BASECLASS* object) {
  if (const hostapi::ArrayObject* array = object != nullptr && object->typeId == kArrayTypeId
                                              ? static_cast<const hostapi::ArrayObject*>(object)
                                              : nullptr) {
    return array->count;
  }
  if (const std::vector<std::string>* texts = TextsOf(object)) return texts->size();
  return std::nullopt;
}

}  // namespace host::macro
