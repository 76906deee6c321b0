#pragma once
#include <cstdint>

#include "hostapi/objects.hpp"
#include "hostapi/processor.hpp"
#include "hostapi/server.hpp"
#include "options/peak_alignment.hpp"
#include "options/report_options.hpp"
#include "options/run_options.hpp"

namespace quillet {

// Everything one plug-in instance keeps; it belongs to the client record
// from the create-instance message to the destroy-instance message.
class INSTDATA {
 public:
  INSTDATA() = default;
  virtual ~INSTDATA() = default;
  INSTDATA(const INSTDATA&) = delete;
  INSTDATA& operator=(const INSTDATA&) = delete;

  std::uint8_t labelTypeId = hostapi::kNoTypeId;
  ReportOptions reportOptions;
  RunOptions runOptions;
  PeakAlignment peakAlignment;
  std::uint8_t msTypeId = 0;
  std::uint8_t cgramTypeId = 0;
  std::uint8_t arrayTypeId = 0;
};

inline INSTDATA* InstanceOf(const hostapi::CCpClient* client) {
  return reinterpret_cast<INSTDATA*>(client->word[hostapi::kClientInstanceData]);
}
using hostapi::ProcessorOf;

}  // namespace quillet
