#pragma once
#include <cstdint>

#include "hostapi/client_processor.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/server.hpp"
#include "options/peak_alignment.hpp"
#include "options/report_options.hpp"
#include "options/run_options.hpp"
#include "server/variant.hpp"

namespace quillet {

// Everything one plug-in instance keeps; it belongs to the client record
// from the create-instance message to the destroy-instance message. The two
// builds lay it out alike but for the run options' Sorvex file; both
// layouts are declared, so that a test built once can read the instance data
// of either plug-in, and each build uses its own (INSTDATA).
template <bool OlderHost>
class InstanceDataLayout {
 public:
  InstanceDataLayout() = default;
  virtual ~InstanceDataLayout() = default;
  InstanceDataLayout(const InstanceDataLayout&) = delete;
  InstanceDataLayout& operator=(const InstanceDataLayout&) = delete;

  std::uint8_t labelTypeId = hostapi::kNoTypeId;
  ReportOptions reportOptions;
  RunOptionsLayout<OlderHost> runOptions;
  PeakAlignment peakAlignment;
  std::uint8_t msTypeId = 0;
  std::uint8_t cgramTypeId = 0;
  std::uint8_t arrayTypeId = 0;
};

using INSTDATA = InstanceDataLayout<variant::kOlderHost>;

inline INSTDATA* InstanceOf(const hostapi::CCpClient* client) {
  return reinterpret_cast<INSTDATA*>(client->word[hostapi::kClientInstanceData]);
}
using hostapi::ProcessorOf;

}  // namespace quillet
