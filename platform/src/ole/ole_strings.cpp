/*
 * Makes, measures and frees length-prefixed strings, each a single malloc block, and counts those
 * still alive. SysAllocString finds the length and leaves the allocation to SysAllocStringLen;
 * freeing and measuring step back from the character pointer to the prefix, so they accept only
 * null or a pointer made here.
 */
#include "platform/ole_strings.hpp"

#include <cstdlib>
#include <cstring>

#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"

// Layout: a 32-bit byte count, then the characters, then a zero character.
// The pointer handed out points at the first character.
namespace {
std::size_t g_liveStrings = 0;

std::uint32_t* PrefixOf(BSTR text) { return reinterpret_cast<std::uint32_t*>(text) - 1; }
}  // namespace

extern "C" {

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  if (platform::faults::Enter(platform::faults::Site::SysAllocString)) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(length) * sizeof(OLECHAR);
  // The prefix holds the byte count in 32 bits, so a larger count could not be stored.
  if (bytes > 0xFFFFFFF0u) return nullptr;
  void* raw = std::malloc(sizeof(std::uint32_t) + bytes + sizeof(OLECHAR));
  if (raw == nullptr) return nullptr;
  auto* prefix = static_cast<std::uint32_t*>(raw);
  *prefix = static_cast<std::uint32_t>(bytes);
  auto* chars = reinterpret_cast<OLECHAR*>(prefix + 1);
  // Copies exactly the given length, zeros inside the text included; without a text the characters
  // are zeroed.
  if (text != nullptr && length != 0) std::memcpy(chars, text, bytes);
  else if (length != 0) std::memset(chars, 0, bytes);
  chars[length] = 0;
  ++g_liveStrings;
  return chars;
}

BSTR SysAllocString(const OLECHAR* text) {
  if (text == nullptr) return nullptr;
  UINT length = 0;
  while (text[length] != 0) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text == nullptr) return;
  // The block begins at the prefix, so that address is the one to free.
  std::free(PrefixOf(text));
  --g_liveStrings;
}

UINT SysStringLen(BSTR text) {
  if (text == nullptr) return 0;
  return *PrefixOf(text) / static_cast<UINT>(sizeof(OLECHAR));
}

}  // extern "C"

namespace platform {
std::size_t LiveOleStrings() { return g_liveStrings; }
}  // namespace platform
