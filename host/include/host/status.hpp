#pragma once
// Statuses the stand-in host itself answers with. They all lie in 0x7E00 to
// 0x7EFF, far from the plug-in's message numbers (11001 and up), so a test or
// the macro interpreter can tell a refused host call from a plug-in message.
#include "hostapi/status.hpp"

namespace host {

// The operation was made to fail on demand (platform::faults "host.<Operation>").
inline constexpr hostapi::Status kInjectedFailure = 0x7E01;
// No variable of that name.
inline constexpr hostapi::Status kUnknownVariable = 0x7E02;
// The variable holds another kind of value than the one asked for, or the
// name's "$" does not fit the value ("$" names hold texts only).
inline constexpr hostapi::Status kWrongVariableKind = 0x7E03;
// No type, command or method of that name.
inline constexpr hostapi::Status kUnknownName = 0x7E04;
// A null pointer, a bad count, a bad mode or a malformed signature.
inline constexpr hostapi::Status kBadArgument = 0x7E05;
// A type, command or method of that name is already registered.
inline constexpr hostapi::Status kDuplicateName = 0x7E06;
// The object is not one the host knows.
inline constexpr hostapi::Status kUnknownObject = 0x7E07;
// The operation code does not apply to that object.
inline constexpr hostapi::Status kUnsupportedOperation = 0x7E08;
// Every type id a registration could get is taken.
inline constexpr hostapi::Status kNoTypeIdLeft = 0x7E09;
// The plug-in's server entry answered the create-client message wrongly.
inline constexpr hostapi::Status kPluginProtocol = 0x7E0A;
// The error formatter was given a message number that cannot be a status
// (0 would read as success; above 0xFFFF does not fit).
inline constexpr hostapi::Status kBadMessageNumber = 0x7E0B;
// Detach of an object that is not attached there.
inline constexpr hostapi::Status kNotAttached = 0x7E0C;
// The variable is one the host keeps for itself (_LANG$): read, never set.
inline constexpr hostapi::Status kReadOnlyVariable = 0x7E0D;

// Short English text of a host status, or null when `status` is not one.
const char* HostStatusText(hostapi::Status status);

}  // namespace host
