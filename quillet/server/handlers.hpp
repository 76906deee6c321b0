#pragma once
// Every entry the host reaches in the plug-in, under its exported plain name.
// The registration table binds the macro names to these; a subsystem that
// brings a handler defines it with exactly the signature declared here.
#include "hostapi/objects.hpp"
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"
#include "server/export.hpp"

// The server entry.
QUILLET_EXPORT hostapi::Status OOCPSRV(hostapi::CCpClient* client, std::uint32_t message, hostapi::ServerBlock* block);

// Operator entry of the object type "GCLAB".
QUILLET_EXPORT hostapi::Status GCMSLabelObjOpCall(hostapi::OBJ_BASECLASS* object, std::uint16_t operatorCode,
                                                  std::intptr_t a, std::intptr_t b, hostapi::CCpClient* client);

// Type methods: args[0] is the object the method is called on.
QUILLET_EXPORT hostapi::Status ms_GetNumPeaks(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                              hostapi::OBJ_BASECLASS** result);
QUILLET_EXPORT hostapi::Status chro_GetNumPeaks(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                                hostapi::OBJ_BASECLASS** result);
QUILLET_EXPORT hostapi::Status NumRetResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                             hostapi::OBJ_BASECLASS** result);
QUILLET_EXPORT hostapi::Status GetMWItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                         hostapi::OBJ_BASECLASS** result);
QUILLET_EXPORT hostapi::Status GetIonItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                          hostapi::OBJ_BASECLASS** result);
QUILLET_EXPORT hostapi::Status GetClosestPeak(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                              hostapi::OBJ_BASECLASS** result);

// Commands: one argument entry per declared parameter, null where left out.
QUILLET_EXPORT hostapi::Status GetPeakVal(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status AddMWItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status AddIonItem(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status AddRetResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status GetRetResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status ClearRetResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_WriteResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_Description(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_GetRptOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_SetRptOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_GetRunOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_SetRunOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_SetPkAlign(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_GetPkAlign(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);
QUILLET_EXPORT hostapi::Status LCMS_Help(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args);

#if defined(HOSTAPI_OLDER_REVISION)
// The older-host variant's dialog procedures, run with the client record as
// their creation parameter (options/dialog_procedures.hpp).
#include <cstdint>

#include "hostapi/win_types.hpp"
QUILLET_EXPORT std::intptr_t PkAlignDlg(HWND dialog, UINT message, std::uintptr_t wParam, std::intptr_t lParam);
QUILLET_EXPORT std::intptr_t RptDlg(HWND dialog, UINT message, std::uintptr_t wParam, std::intptr_t lParam);
#endif
