// The function-key inhibitor. The host's function keys are blocked while
// any inhibitor lives; the host reads the depth.
#include "host/pellimar_hooks.hpp"

namespace {
int inhibitDepth = 0;
}

namespace pellimar {
int FunctionKeyInhibitDepth() { return inhibitDepth; }
}  // namespace pellimar

// The state handed to an inhibitor: 1 while the function keys are free.
extern "C" int _iscfr() { return inhibitDepth == 0 ? 1 : 0; }

CMyFunctionKeyInhibitor::CMyFunctionKeyInhibitor(int state) : state_(state) { ++inhibitDepth; }

CMyFunctionKeyInhibitor::~CMyFunctionKeyInhibitor() {
  // The keys are blocked by depth alone; the state the caller read is kept
  // only for its own information.
  static_cast<void>(state_);
  if (inhibitDepth > 0) --inhibitDepth;
}
