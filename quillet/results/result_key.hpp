#pragma once
// The key that identifies a result: its retention time in hundredths of a
// minute, rounded by the host's Round (halves go away from zero). Two
// retention times with the same key are the same result.
#include <cstdint>

#include "server/variant.hpp"

namespace quillet {

// The older-host variant has no integer key: there the key is the retention
// time itself, and the store decides which times are the same result
// (results/result_store_array.hpp).
using ResultKey = variant::Policy::ResultKey;

// Retention times beyond what a 32-bit key can hold are clamped: above
// 2147483647 / 100 minutes (and +inf) to INT32_MAX, below the negative
// bound (and -inf) to INT32_MIN; NaN gives key 0. So every retention time
// has a key and no conversion is undefined.
// In the older-host variant: the retention time as it is.
ResultKey MakeResultKey(double retentionTime);

}  // namespace quillet
