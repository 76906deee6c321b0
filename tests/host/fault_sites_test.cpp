// The plug-in's fault sites as the host's process meets them: declared when
// the plug-in is loaded (this binary links none of its code), kept when it
// is unloaded, the same again when it is loaded again, and shared by its
// two builds loaded side by side.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <memory>
#include <stdexcept>
#include <string_view>

#include "host/plugin.hpp"
#include "host/processor.hpp"
#include "platform/faults.hpp"

namespace {

namespace f = platform::faults;

constexpr const char* kInstanceData = "quillet.instance-data";

// SiteNamed throws for a name no loaded module has declared, so the exception itself is the
// answer.
bool Declared(std::string_view name) {
  try {
    f::SiteNamed(name);
    return true;
  } catch (const std::invalid_argument&) {
    return false;
  }
}

// Counts entries rather than stopping at the first, so a site declared twice under one name would
// give 2.
std::size_t TimesListed(std::string_view name) {
  std::size_t n = 0;
  for (const f::SiteInfo& info : f::Sites()) n += info.name == name ? 1 : 0;
  return n;
}

TEST(PluginFaultSites, AreDeclaredAsThePluginIsLoaded) {
  // Sites outlast the plug-in that declared them, so after an earlier load in this process the
  // check below would pass without proving anything.
  if (Declared(kInstanceData)) GTEST_SKIP() << "a plug-in was loaded earlier in this process";
  host::CommandProcessor processor;
  host::Plugin plugin(processor, QUILLET_PLUGIN_PATH);
  ASSERT_TRUE(Declared(kInstanceData));
  // A site's id is also its index in the list Sites() returns.
  EXPECT_EQ(f::Sites()[static_cast<std::size_t>(f::SiteNamed(kInstanceData))].kind, f::SiteKind::Allocation);
  EXPECT_TRUE(Declared("quillet.client-record-freed"));
}

TEST(PluginFaultSites, AnArmHoldsWhileThePluginIsUnloadedAndLoadedAgain) {
  f::Reset();
  host::CommandProcessor processor;
  auto plugin = std::make_unique<host::Plugin>(processor, QUILLET_PLUGIN_PATH);
  const f::SiteId id = f::SiteNamed(kInstanceData);
  f::FailNthCall(kInstanceData, 1);
  plugin.reset();
  // RTLD_NOLOAD only finds a library that is still resident. Null proves the unload; without it
  // the second load below would test nothing.
  ASSERT_EQ(dlopen(QUILLET_PLUGIN_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the plug-in stayed loaded";
  EXPECT_EQ(f::SiteNamed(kInstanceData), id);
  EXPECT_EQ(f::CallCount(kInstanceData), 0u);

  plugin = std::make_unique<host::Plugin>(processor, QUILLET_PLUGIN_PATH);
  EXPECT_EQ(f::SiteNamed(kInstanceData), id);
  EXPECT_EQ(TimesListed(kInstanceData), 1u);
  ASSERT_EQ(plugin->CreateClient(), hostapi::kOk);
  // The arm set before the unload meets the first call of the freshly loaded plug-in.
  EXPECT_EQ(plugin->CreateInstance(), 11077);
  EXPECT_EQ(f::InjectedFailures(kInstanceData), 1u);
  f::Reset();
}

TEST(PluginFaultSites, BothBuildsLoadedTogetherShareTheirSites) {
  f::Reset();
  host::CommandProcessor current, older;
  host::Plugin currentPlugin(current, QUILLET_PLUGIN_PATH);
  host::Plugin olderPlugin(older, QUILLET_OLDHOST_PLUGIN_PATH);
  EXPECT_EQ(TimesListed(kInstanceData), 1u);
  ASSERT_EQ(currentPlugin.CreateClient(), hostapi::kOk);
  ASSERT_EQ(olderPlugin.CreateClient(), hostapi::kOk);
  // Armed once, after both clients exist. Each build then fails one CreateInstance, and the shared
  // count reads 2, not 1 for each.
  f::FailEveryCall(kInstanceData);
  EXPECT_EQ(currentPlugin.CreateInstance(), 11077);
  EXPECT_EQ(olderPlugin.CreateInstance(), 11077);
  EXPECT_EQ(f::InjectedFailures(kInstanceData), 2u);
  f::Reset();
}

}  // namespace
