#include "platform/application.hpp"

#include "platform/module.hpp"
#include "platform/module_state.hpp"

namespace {
int g_liveApplications = 0;
}

CWinApp::CWinApp(const char* appName) : m_pszAppName(appName) {}

CWinApp::~CWinApp() = default;

BOOL CWinApp::InitInstance() { return 1; }

int CWinApp::ExitInstance() { return 0; }

namespace platform {

ModuleApplication::ModuleApplication(CWinApp& app, const void* addressInModule) : app_(app) {
  app_.m_hInstance = ModuleHandleOf(addressInModule);
  // The application's own initialisation runs with its module current, as
  // every later entry into the module does.
  ScopedModuleState state(AfxModuleStateOf(app_.m_hInstance));
  initialized_ = app_.InitInstance() != 0;
  ++g_liveApplications;
}

ModuleApplication::~ModuleApplication() {
  ScopedModuleState state(AfxModuleStateOf(app_.m_hInstance));
  app_.ExitInstance();
  --g_liveApplications;
}

int LiveApplications() { return g_liveApplications; }

}  // namespace platform
