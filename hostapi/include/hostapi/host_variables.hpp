#pragma once
// Macro variables of the host that a plug-in reads or writes by name.
namespace hostapi {

inline constexpr const char* kHelpPathVariable = "_HELPPATH$";  // folder of the help files, with its separator
inline constexpr const char* kExePathVariable = "_EXEPATH$";    // folder of the host's program, with its separator
inline constexpr const char* kAppNameVariable = "_APPNAME$";    // the host application's name
inline constexpr const char* kInstrumentNumberVariable = "_INSTNUM";  // the number of the instrument in use
inline constexpr const char* kButtonVariable = "_BUTTON";  // the button that closed a plug-in's dialog

}  // namespace hostapi
