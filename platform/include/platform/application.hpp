#pragma once
// The application object of a module. A module defines one global object
// derived from CWinApp and binds it with a ModuleApplication placed right
// after it (same translation unit): the binding runs InitInstance when the
// module is loaded and ExitInstance when it is unloaded.
#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

class PLATFORM_API CWinApp {
 public:
  explicit CWinApp(const char* appName = nullptr);
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance();
  virtual int ExitInstance();

  const char* m_pszAppName;
  HINSTANCE m_hInstance = nullptr;
};

namespace platform {

class PLATFORM_API ModuleApplication {
 public:
  // `addressInModule` names the module (any function or object of it).
  ModuleApplication(CWinApp& app, const void* addressInModule);
  ~ModuleApplication();
  ModuleApplication(const ModuleApplication&) = delete;
  ModuleApplication& operator=(const ModuleApplication&) = delete;

  bool initialized() const { return initialized_; }

 private:
  CWinApp& app_;
  bool initialized_ = false;
};

// How many application objects have run InitInstance and not yet ExitInstance.
PLATFORM_API int LiveApplications();

}  // namespace platform
