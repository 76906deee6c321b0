#pragma once
// The plug-in's application object: created when the library is loaded, it
// makes the library's own module instance handle known process-wide and
// gives the module its string tables.
#include "platform/application.hpp"
#include "platform/module_state.hpp"

namespace quillet {

class CQuilletDLL : public CWinApp {
 public:
  CQuilletDLL();

  BOOL InitInstance() override;
  int ExitInstance() override;
};

// The module state of the plug-in's instance, the one every entry makes
// current (see entry_guard.hpp).
AFX_MODULE_STATE* ModuleState();

}  // namespace quillet
