// LCMSHelp: opens the help file at its contents.
#include "hostapi/pellimar.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/help.hpp"

QUILLET_EXPORT hostapi::Status LCMS_Help(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const /*args*/) {
  quillet::EntryGuard guard;
  quillet::ShowHelp(client, HELP_CONTENTS, 0);
  return hostapi::kOk;
}
