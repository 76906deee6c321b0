// LCMSGetRptOptions: the orientation into a number variable and a new report
// options array into a variable, each when named. A refused write or array
// ends the command with the host's status; an array that cannot be stored
// into its variable is released and reported as allocation failure 24.
#include "hostapi/processor.hpp"
#include "options/report_options_array.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

QUILLET_EXPORT hostapi::Status LCMS_GetRptOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  const INSTDATA& instance = *InstanceOf(client);

  if (const char* variable = in.OptVariable(1)) {
    if (const hostapi::Status status = cp->SetNumericVariable(variable, instance.reportOptions.orientation);
        status != hostapi::kOk)
      return status;
  }

  const char* arrayVariable = in.OptVariable(2);
  if (arrayVariable == nullptr) return hostapi::kOk;

  const std::array<double, kReportArrayElements> values = ReportArrayValues(instance.reportOptions);
  const hostapi::ArrayValues data{values.data(), static_cast<std::uint32_t>(values.size())};
  hostapi::OBJ_BASECLASS* array = nullptr;
  if (const hostapi::Status status =
          cp->CreateValueObject(instance.arrayTypeId, hostapi::kValueObjectMode, &data, &array);
      status != hostapi::kOk)
    return status;
  if (cp->AssignVariableObject(arrayVariable, array) == 0) {
    const hostapi::Status status = ReportAllocationFailure(cp, locator::kRptOptionsArrayAssign);
    cp->ObjectOperation(array, hostapi::kOpRelease, 0, 0);
    return status;
  }
  return hostapi::kOk;
}
