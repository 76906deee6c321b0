#include "server/application.hpp"

#include "platform/dialog_resources.hpp"
#include "platform/module.hpp"
#include "resources/dialog_templates.hpp"
#include "resources/string_tables.hpp"
#include "server/client_list.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

namespace quillet {
namespace {
// Written once at load and once at unload, on the loading thread, before and
// after the host can call any entry.
HINSTANCE gModuleInstance = nullptr;
// Its module state, asked for once: every entry makes it current.
AFX_MODULE_STATE* gModuleState = nullptr;
}  // namespace

HINSTANCE ModuleInstance() { return gModuleInstance; }

AFX_MODULE_STATE* ModuleState() {
  // Null only when the state could not be made at load: asked for again.
  return gModuleState != nullptr ? gModuleState : AfxModuleStateOf(gModuleInstance);
}

CQuilletDLL::CQuilletDLL() : CWinApp(nullptr) {}

BOOL CQuilletDLL::InitInstance() {
  // The binding below has set the handle of the module this object lives in.
  gModuleInstance = m_hInstance != nullptr ? m_hInstance : platform::ModuleHandleOf(this);
  gModuleState = AfxModuleStateOf(gModuleInstance);
  RegisterStringTables(gModuleInstance);
  RegisterDialogTemplates(gModuleInstance);
  // Without its list the older-host variant can make no client record; the
  // create-client message then fails.
  if constexpr (variant::Policy::kPluginFreesClientRecords) clients::Create();
  return CWinApp::InitInstance();
}

int CQuilletDLL::ExitInstance() {
  const int result = CWinApp::ExitInstance();
  if constexpr (variant::Policy::kPluginFreesClientRecords) clients::Destroy();
  platform::UnregisterStringTables(gModuleInstance);
  platform::UnregisterDialogTemplates(gModuleInstance);
  gModuleInstance = nullptr;
  gModuleState = nullptr;
  return result;
}

namespace {
CQuilletDLL theApp;
// Runs InitInstance now, at load, and ExitInstance at unload.
platform::ModuleApplication theAppBinding(theApp, &theApp);
}  // namespace

}  // namespace quillet
