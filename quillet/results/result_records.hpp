#pragma once
// The records of one retention-time result and of its two item lists. They
// are plain data: a result is copied by value, and its lists live in
// moveable local-memory blocks named by the handles it holds.
#include <cstdint>

#include "hostapi/win_types.hpp"

namespace quillet {

// One molecular weight of a result, with the charge states it was seen in.
struct MWItem {
  double molecularWeight;
  std::int32_t abundance;   // whole number, 0 when the macro gave none
  std::int32_t lowCharge;   // 0 or more
  std::int32_t highCharge;  // never below lowCharge
};

// One ion of a result.
struct IonItem {
  double ionMass;
  std::int32_t abundance;  // whole number, 0 when the macro gave none
};

// One result. A list without elements has no block (null handle, count 0).
// The blocks belong to the record that holds their handles; a copy of a
// result must get blocks of its own (CopyItemList).
struct RetResult {
  HLOCAL mwItems = nullptr;     // MWItem[mwCount], descending molecular weight
  std::int32_t mwCount = 0;
  HLOCAL ionItems = nullptr;    // IonItem[ionCount], descending ion mass
  std::int32_t ionCount = 0;
  double retentionTime = 0.0;   // minutes, exactly as the macro passed it
  double abundance = 0.0;       // whole number from 0 to 2147483647
};

}  // namespace quillet
