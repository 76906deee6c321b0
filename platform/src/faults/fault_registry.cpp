#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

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
};

struct Registry {
  std::unordered_map<std::string, FunctionState, StringHash, std::equal_to<>> functions;
  bool anyArmed = false;

  FunctionState& state(std::string_view function) {
    auto it = functions.find(function);
    if (it == functions.end()) it = functions.emplace(std::string(function), FunctionState{}).first;
    return it->second;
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

void Reset() {
  registry().functions.clear();
  registry().anyArmed = false;
}

bool Enter(std::string_view function, std::string_view argument) {
  auto& s = registry().state(function);
  const unsigned long call = ++s.calls;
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

}  // namespace platform::faults
