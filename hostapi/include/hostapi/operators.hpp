#pragma once
// What the host asks of an object of a plug-in's registered type, through
// the type's operator entry (`OperatorEntry`): the operator code, and what
// the entry's `a` carries. A type answers every other code as undefined.
#include <cstdint>

namespace hostapi {

inline constexpr std::uint16_t kOperatorDestroy = 0;      // free the object and everything it owns
inline constexpr std::uint16_t kOperatorDisplayName = 1;  // `a`: BSTR* receiving the type's display name
inline constexpr std::uint16_t kOperatorCopy = 2;         // `a`: OBJ_BASECLASS** receiving an independent copy
inline constexpr std::uint16_t kOperatorDraw = 9;         // `a`: the LabelDrawRequest* (may be null)

}  // namespace hostapi
