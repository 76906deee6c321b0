// Replaces the global operator new and delete of the test binary (and, as
// the plug-in is loaded into it, of the plug-in too). Allocations go to
// malloc; every form of new and delete is replaced so that pairs match.
#include "failing_allocator.hpp"

#include <dlfcn.h>
#include <execinfo.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string_view>

#include "platform/fault_site_list.hpp"
#include "platform/faults.hpp"

namespace {

// The allocator's own fault site: it makes the calls, on the plug-in's
// behalf. Declared as the binary starts, before any test arms it.
enum class AllocatorSite : std::uint16_t { PluginOperatorNew };
constexpr platform::faults::SiteDeclaration kSites[] = {
    {quillet::test::kPluginOperatorNew, platform::faults::SiteKind::Allocation}};
const auto& Declared() { return platform::faults::ListOf<AllocatorSite>("the tests' allocator", kSites); }
[[maybe_unused]] const auto& declaredAtLoad = Declared();

platform::faults::SiteId SiteIdOf(AllocatorSite site) noexcept { return Declared()[site]; }

std::atomic<std::size_t> refuseFrom{0};  // 0: refuse nothing
std::atomic<std::size_t> refused{0};
std::atomic<std::size_t> made{0};
std::atomic<std::size_t> g_failIn{0};  // 0: none; n: the n-th allocation from now fails
std::atomic<bool> g_failReached{false};
std::atomic<bool> g_pluginArmed{false};
const void* g_pluginBase = nullptr;
thread_local bool t_inside = false;  // the fault registry allocates too

bool InCppRuntime(const char* file) {
  if (file == nullptr) return false;
  const std::string_view name(file);
  return name.find("libstdc++") != std::string_view::npos || name.find("libgcc") != std::string_view::npos ||
         name.find("libasan") != std::string_view::npos || name.find("libubsan") != std::string_view::npos;
}

// `caller` is the return address of operator new itself, so the frames of
// the allocator (inlined or tail-called as the optimiser likes) are never
// mistaken for a caller's.
__attribute__((noinline)) bool OnPluginsBehalf(void* caller) {
  void* frames[12];
  int n = backtrace(frames, 12);
  int first = 0;
  while (first < n && frames[first] != caller) ++first;
  if (first == n) {  // not found on the stack: the caller alone decides
    frames[0] = caller;
    first = 0;
    n = 1;
  }
  for (int i = first; i < n; ++i) {
    Dl_info info{};
    if (dladdr(frames[i], &info) == 0) return false;
    if (InCppRuntime(info.dli_fname)) continue;
    return info.dli_fbase == g_pluginBase;
  }
  return false;
}

void* Allocate(std::size_t bytes, void* caller) {
  made.fetch_add(1, std::memory_order_relaxed);
  const std::size_t limit = refuseFrom.load();
  if (limit != 0 && bytes >= limit) {
    ++refused;
    throw std::bad_alloc();
  }
  if (g_failIn.load() != 0 && --g_failIn == 0) {
    g_failReached = true;
    throw std::bad_alloc();
  }
  if (g_pluginArmed.load(std::memory_order_relaxed) && !t_inside) {
    t_inside = true;
    const bool fail = OnPluginsBehalf(caller) && platform::faults::Enter(AllocatorSite::PluginOperatorNew);
    t_inside = false;
    if (fail) throw std::bad_alloc();
  }
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateOrNull(std::size_t bytes, void* caller) noexcept {
  try {
    return Allocate(bytes, caller);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Kept from being a tail call, so that the return address is the caller's.
void* Kept(void* p) {
  asm volatile("" : : "r"(p) : "memory");
  return p;
}

}  // namespace

__attribute__((noinline)) void* operator new(std::size_t bytes) {
  return Kept(Allocate(bytes, __builtin_return_address(0)));
}
__attribute__((noinline)) void* operator new[](std::size_t bytes) {
  return Kept(Allocate(bytes, __builtin_return_address(0)));
}
__attribute__((noinline)) void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept {
  return Kept(AllocateOrNull(bytes, __builtin_return_address(0)));
}
__attribute__((noinline)) void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept {
  return Kept(AllocateOrNull(bytes, __builtin_return_address(0)));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace quillet::test {

RefuseAllocationsFrom::RefuseAllocationsFrom(std::size_t bytes) { refuseFrom = bytes; }
RefuseAllocationsFrom::~RefuseAllocationsFrom() { refuseFrom = 0; }

std::size_t RefusedAllocations() { return refused.load(); }
std::size_t AllocationsMade() { return made.load(); }

FailNthAllocation::FailNthAllocation(std::size_t n) {
  g_failReached = false;
  g_failIn = n;
}
FailNthAllocation::~FailNthAllocation() { g_failIn = 0; }
bool FailNthAllocation::reached() const { return g_failReached.load(); }

void WatchPluginAllocations(const void* entry) {
  Dl_info info{};
  if (dladdr(entry, &info) != 0) g_pluginBase = info.dli_fbase;
  void* warm[2];
  backtrace(warm, 2);  // the first call loads the unwinder, which allocates
}

ArmPluginAllocations::ArmPluginAllocations() { g_pluginArmed = true; }
ArmPluginAllocations::~ArmPluginAllocations() { g_pluginArmed = false; }

}  // namespace quillet::test
