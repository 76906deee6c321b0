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

  // The instance data the client record holds, or null.
  const void* Instance() const {
    return reinterpret_cast<const void*>(plugin_->client()->word[hostapi::kClientInstanceData]);
  }
  // Calls `read` with the instance data as the plug-in under test lays it
  // out: the older-host variant keeps its Sorvex file in a fixed field, which
  // moves every field after it.
  template <typename Read>
  void ReadInstance(Read&& read) const {
    const void* data = Instance();
    ASSERT_NE(data, nullptr);
    if (OlderHost()) {
      read(*static_cast<const quillet::InstanceDataLayout<true>*>(data));
    } else {
      read(*static_cast<const quillet::InstanceDataLayout<false>*>(data));
    }
  }
};

}  // namespace server_test
