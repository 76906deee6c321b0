#pragma once
// The loaded plug-in as the server tests drive it: the harness's processor
// and plug-in, no message sent yet, and a look at the instance data.
#include <dlfcn.h>

#include "platform/faults.hpp"
#include "quillet_fixture.hpp"
#include "server/instance_data.hpp"

namespace server_test {

class PluginUnderTest : public quillet::test::PluginTest {
 protected:
  bool ConnectOnSetUp() const override { return false; }

  // The address of an exported name of the plug-in.
  void* Export(const char* name) const { return dlsym(plugin_->library(), name); }

  const quillet::INSTDATA* Instance() const {
    return reinterpret_cast<const quillet::INSTDATA*>(plugin_->client()->word[hostapi::kClientInstanceData]);
  }
};

}  // namespace server_test
