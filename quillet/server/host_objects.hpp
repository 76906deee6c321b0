#pragma once
// Reading the argument objects the host hands to a handler. Each accessor
// takes an entry that the handler has already found to be present.
#include "hostapi/objects.hpp"

namespace quillet {

// The value of a number argument.
inline double NumberValue(const hostapi::OBJ_BASECLASS* object) {
  return static_cast<const hostapi::NumberObject*>(object)->value;
}

// The text of a string or variable-name argument.
inline const char* TextOf(const hostapi::OBJ_BASECLASS* object) {
  return static_cast<const hostapi::TextObject*>(object)->Text();
}

// The data object behind a spectrum or chromatogram argument.
inline hostapi::CDataObject* DataOf(const hostapi::OBJ_BASECLASS* object) {
  return static_cast<const hostapi::DataObjectRef*>(object)->data;
}

}  // namespace quillet
