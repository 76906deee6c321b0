#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/faults.hpp"

namespace platform::faults {
namespace {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

struct FunctionState {
  unsigned long calls = 0;
  unsigned long injected = 0;
  std::multiset<unsigned long> failingCalls;  // absolute call numbers that fail
  bool failAlways = false;
  std::set<std::string, std::less<>> failingArguments;
  bool recordArguments = false;
  std::vector<std::string> arguments;  // kept while recordArguments is set
};

struct Registry {
  std::unordered_map<std::string, FunctionState, StringHash, std::equal_to<>> functions;
  bool anyArmed = false;

  // Callers name their functions with literals, so the same name usually
  // arrives at the same address: a small cache with slots chosen by that
  // address spares hot calls (one per INI key, one per lock) the hashing.
  // The name itself is still compared, so a reused buffer holding another
  // name never finds the wrong entry. Map nodes do not move, so cached
  // entries stay valid until Reset clears the map.
  struct CacheEntry {
    const std::string* name = nullptr;
    FunctionState* state = nullptr;
  };
  static constexpr std::size_t kCacheSize = 64;
  CacheEntry cache[kCacheSize];

  FunctionState& state(std::string_view function) {
    const std::size_t slot = (reinterpret_cast<std::uintptr_t>(function.data()) >> 3) % kCacheSize;
    CacheEntry& entry = cache[slot];
    if (entry.name != nullptr && *entry.name == function) return *entry.state;
    auto it = functions.find(function);
    if (it == functions.end()) it = functions.emplace(std::string(function), FunctionState{}).first;
    entry = CacheEntry{&it->first, &it->second};
    return it->second;
  }

  void clear() {
    functions.clear();
    for (CacheEntry& entry : cache) entry = CacheEntry{};
    anyArmed = false;
  }
};

Registry& registry() {
  static Registry* r = new Registry;  // outlives every module's static destructors
  return *r;
}

}  // namespace

void FailNthCall(std::string_view function, unsigned long nth) {
  if (nth == 0) return;
  auto& s = registry().state(function);
  s.failingCalls.insert(s.calls + nth);
  registry().anyArmed = true;
}

void FailEveryCall(std::string_view function) {
  registry().state(function).failAlways = true;
  registry().anyArmed = true;
}

void FailCallWithArgument(std::string_view function, std::string_view argument) {
  registry().state(function).failingArguments.emplace(argument);
  registry().anyArmed = true;
}

unsigned long CallCount(std::string_view function) {
  auto& fns = registry().functions;
  auto it = fns.find(function);
  return it == fns.end() ? 0 : it->second.calls;
}

unsigned long InjectedFailures(std::string_view function) {
  auto& fns = registry().functions;
  auto it = fns.find(function);
  return it == fns.end() ? 0 : it->second.injected;
}

void RecordArguments(std::string_view function) { registry().state(function).recordArguments = true; }

std::vector<std::string> RecordedArguments(std::string_view function) {
  auto& fns = registry().functions;
  auto it = fns.find(function);
  return it == fns.end() ? std::vector<std::string>{} : it->second.arguments;
}

void Reset() { registry().clear(); }

namespace {
FunctionState& Count(std::string_view function, std::string_view argument) {
  auto& s = registry().state(function);
  ++s.calls;
  if (s.recordArguments) s.arguments.emplace_back(argument);
  return s;
}

bool EnterCounted(std::string_view function, std::string_view argument) {
  auto& s = Count(function, argument);
  const unsigned long call = s.calls;
  if (!registry().anyArmed) return false;
  bool fail = s.failAlways;
  if (auto it = s.failingCalls.find(call); it != s.failingCalls.end()) {
    s.failingCalls.erase(it);
    fail = true;
  }
  if (!fail && !s.failingArguments.empty() && s.failingArguments.count(argument) != 0) fail = true;
  if (fail) ++s.injected;
  return fail;
}

}  // namespace

bool Enter(std::string_view function, std::string_view argument) noexcept {
  // Called at the top of calls that must not throw (LocalAlloc, a handler's
  // allocation sites): when the registry itself cannot grow, the call is
  // simply not counted and not failed.
  try {
    return EnterCounted(function, argument);
  } catch (...) {
    return false;
  }
}

void Note(std::string_view function, std::string_view argument) noexcept {
  // Like Enter: a note the registry cannot take is simply not kept.
  try {
    Count(function, argument);
  } catch (...) {
  }
}

}  // namespace platform::faults
