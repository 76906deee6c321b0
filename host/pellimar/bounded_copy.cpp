// The bounded copy of the older interface.
#include <cstring>

#include "hostapi/pellimar.hpp"

// dest needs room for limit + 1 bytes: with limit 3, "abcd" stores "abc" and the terminator at
// dest[3].
extern "C" char* lstrncpyz(char* dest, const char* source, int limit) {
  if (dest == nullptr || limit < 0) return dest;
  const char* from = source != nullptr ? source : "";
  const std::size_t length = strnlen(from, static_cast<std::size_t>(limit));
  std::memmove(dest, from, length);
  dest[length] = '\0';
  return dest;
}
