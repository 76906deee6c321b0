#pragma once
// The test face of the platform: any named call can be made to fail on
// demand, and every call is counted. Names are the function names
// ("LocalAlloc", "LocalLock", ...) or named sites of a caller
// ("quillet.client-record"); the host uses the same registry for its own
// operations ("host.SetNumericVariable", ...).
#include <string>
#include <string_view>
#include <vector>

#include "platform/export.hpp"

namespace platform::faults {

// The n-th call of `function` from now on fails (1 is the very next call).
// Several arms of the same function add up.
PLATFORM_API void FailNthCall(std::string_view function, unsigned long nth);
// Every call of `function` from now on fails, until Reset.
PLATFORM_API void FailEveryCall(std::string_view function);
// Calls of `function` whose argument text equals `argument` fail, until Reset.
PLATFORM_API void FailCallWithArgument(std::string_view function, std::string_view argument);
// Calls of `function` counted since the last Reset.
PLATFORM_API unsigned long CallCount(std::string_view function);
// Calls that failed by injection since the last Reset.
PLATFORM_API unsigned long InjectedFailures(std::string_view function);
// From now on the argument of every counted call of `function` is kept, in
// the order of the calls, until Reset.
PLATFORM_API void RecordArguments(std::string_view function);
// The arguments kept for `function` since RecordArguments, oldest first.
PLATFORM_API std::vector<std::string> RecordedArguments(std::string_view function);
// Forgets every arm, every count and every kept argument.
PLATFORM_API void Reset();

// Called at the entry of every faultable call: counts it and answers
// whether this call must fail. Never throws: a call that cannot be counted
// is not failed.
PLATFORM_API bool Enter(std::string_view function, std::string_view argument = {}) noexcept;
// Called where something happens that cannot fail (a release, say): counts
// it like Enter and keeps its argument when asked to, and fails nothing.
PLATFORM_API void Note(std::string_view function, std::string_view argument = {}) noexcept;

}  // namespace platform::faults
