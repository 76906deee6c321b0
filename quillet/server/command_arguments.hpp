#pragma once
// Reading a command's argument array position by position, in the manner of
// a scripting language's argument checks: a required argument that is left
// out raises its message, an optional one falls back to a value the handler
// names. Positions count from 1, as the commands' documentation does, so a
// handler's body reads as the list of its parameters, in the order it
// checks them.
//
//   const CommandArguments in(client, args);
//   double time = 0.0;
//   if (const auto status = in.CheckNumber(2, msg::kExpectedRetentionTimeParam2, time); status != kOk)
//     return status;
//   options.useLcAndMs = in.OptFlag(1, options.useLcAndMs);
//   options.rtWindow = in.OptNumber(2, options.rtWindow);
//   if (const char* name = in.OptVariable(1)) ...
//
// The host has already checked that each given argument is of the kind its
// parameter declares, so the helpers only tell a given argument from a left
// out one.
#include <cstdint>
#include <string_view>

#include "hostapi/client_processor.hpp"
#include "hostapi/objects.hpp"
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"
#include "server/host_objects.hpp"

namespace quillet {

class CommandArguments {
 public:
  CommandArguments(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args)
      : cp_(hostapi::ProcessorOf(client)), args_(args) {}

  // True when the macro gave position `position`.
  bool Given(int position) const { return At(position) != nullptr; }
  // The raw entry at `position`, null when left out.
  hostapi::OBJ_BASECLASS* At(int position) const { return args_[position - 1]; }

  // ---- Required: a left-out argument raises `missing` and gives its status ----
  // Inline, since every command checks its arguments on every call; only
  // the raising of the message is a call.
  hostapi::Status CheckObject(int position, UINT missing, hostapi::OBJ_BASECLASS*& object) const {
    if (!Given(position)) return Missing(missing);
    object = At(position);
    return hostapi::kOk;
  }
  // A spectrum or chromatogram; one without data behind it counts as left out.
  hostapi::Status CheckData(int position, UINT missing, hostapi::CDataObject*& data) const {
    if (!Given(position) || DataOf(At(position)) == nullptr) return Missing(missing);
    data = DataOf(At(position));
    return hostapi::kOk;
  }
  hostapi::Status CheckNumber(int position, UINT missing, double& value) const {
    if (!Given(position)) return Missing(missing);
    value = NumberValue(At(position));
    return hostapi::kOk;
  }
  hostapi::Status CheckText(int position, UINT missing, const char*& text) const {
    if (!Given(position)) return Missing(missing);
    text = TextOf(At(position));
    return hostapi::kOk;
  }
  hostapi::Status CheckVariable(int position, UINT missing, const char*& name) const {
    return CheckText(position, missing, name);
  }

  // ---- Optional: `fallback` when left out ----
  double OptNumber(int position, double fallback) const;
  // A flag: 1 when the number is not zero (NaN included), 0 when it is zero.
  std::int32_t OptFlag(int position, std::int32_t fallback) const;
  // The whole text of a string argument; it lives as long as the call.
  std::string_view OptText(int position, std::string_view fallback) const;
  // The name a variable-name argument gives, or null when left out.
  const char* OptVariable(int position) const;
  // An ARRAY argument, or null when left out.
  const hostapi::ArrayObject* OptArray(int position) const;

 private:
  // Raises message `missing` for a left-out argument; its status.
  hostapi::Status Missing(UINT missing) const;

  hostapi::CCommandProcessor* cp_;
  hostapi::OBJ_BASECLASS** const args_;
};

}  // namespace quillet
