#include "options/dialog_result.hpp"

#include "hostapi/host_variables.hpp"
#include "platform/faults.hpp"
#include "server/instance_data.hpp"

namespace quillet {

void WriteDialogResult(hostapi::CCpClient* client, std::intptr_t result) {
  // Whether the write succeeds is not looked at: the command has done its
  // work, and a refused write leaves _BUTTON as it was.
  platform::faults::BenignFailures notWritten;
  static_cast<void>(ProcessorOf(client)->SetNumericVariable(hostapi::kButtonVariable, static_cast<double>(result)));
}

}  // namespace quillet
