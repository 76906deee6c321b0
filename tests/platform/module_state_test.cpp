/*
 * Checks that a module's state becomes current for a scope and that the caller's state returns
 * afterwards. The application binding builds on this: it runs InitInstance on construction and
 * ExitInstance on destruction.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/application.hpp"
#include "platform/module.hpp"
#include "platform/module_state.hpp"

namespace {

// Only its address matters: it identifies the module that contains it.
int g_anchor = 0;

TEST(ModuleState, TheGuardRestoresTheCallersStateOnEveryWayOut) {
  AFX_MODULE_STATE* outer = AfxGetModuleState();
  HINSTANCE module = platform::ModuleHandleOf(&g_anchor);
  AFX_MODULE_STATE* mine = AfxModuleStateOf(module);
  EXPECT_EQ(AfxModuleStateOf(module), mine);  // one state per module
  {
    platform::ScopedModuleState guard(mine);
    EXPECT_EQ(AfxGetModuleState(), mine);
    EXPECT_EQ(AfxGetInstanceHandle(), module);
  }
  EXPECT_EQ(AfxGetModuleState(), outer);

  try {
    // Leaving by exception has to restore the state through the guard's destructor.
    platform::ScopedModuleState guard(mine);
    throw std::runtime_error("leave early");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(AfxGetModuleState(), outer);
}

// Init adds 1 and exit adds 10 to the caller's counter, so a total of 11 means that each ran once.
struct RecordingApp : CWinApp {
  int* events;
  explicit RecordingApp(int* e) : events(e) {}
  BOOL InitInstance() override {
    *events += 1;
    // Recorded during the call, because the module is current only then.
    seenInstance = AfxGetInstanceHandle();
    return 1;
  }
  int ExitInstance() override {
    *events += 10;
    return 0;
  }
  HINSTANCE seenInstance = nullptr;
};

TEST(Application, TheBindingRunsInitAndExitWithTheModuleCurrent) {
  int events = 0;
  RecordingApp app(&events);
  const int before = platform::LiveApplications();
  {
    platform::ModuleApplication binding(app, &g_anchor);
    EXPECT_TRUE(binding.initialized());
    EXPECT_EQ(events, 1);
    EXPECT_EQ(app.m_hInstance, platform::ModuleHandleOf(&g_anchor));
    EXPECT_EQ(app.seenInstance, app.m_hInstance);
    EXPECT_EQ(platform::LiveApplications(), before + 1);
  }
  EXPECT_EQ(events, 11);
  EXPECT_EQ(platform::LiveApplications(), before);
}

}  // namespace
