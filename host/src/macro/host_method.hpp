#pragma once
// Methods of the host itself on its own object types (c.PEAKTIME(i),
// s.PEAKMZ(i), ...), called from macros exactly like the plug-in's methods.
// Each group of them lives in a small file of its own that defines one
// registration function, named in macro/host_methods.inc (see
// macro/host_command.hpp for the commands, which work the same way).
//
// The interpreter checks the arguments against the declared parameters
// before the handler runs, so the handler may rely on their kinds; `self` is
// an object of the method's type.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macro/host_command.hpp"

namespace host::macro {

// How a host method ended: its value, or the host's reason for refusing
// ("argument 1: there is no peak 9: the chromatogram has 8 peaks").
struct HostMethodOutcome {
  double value = 0;
  std::string refusal;

  static HostMethodOutcome Of(double v) { return {v, {}}; }
  static HostMethodOutcome Refuse(std::string reason) { return {0, std::move(reason)}; }
};

using HostMethodHandler = HostMethodOutcome (*)(HostCommandContext& context, hostapi::OBJ_BASECLASS* self,
                                                std::span<hostapi::OBJ_BASECLASS* const> args);

struct HostMethod {
  std::string name;  // upper case
  std::uint8_t ownerType = hostapi::kNoTypeId;
  std::vector<ParamDecl> params;
  HostMethodHandler handler = nullptr;
  std::string summary;  // one line for `quillet-host commands`
};

class HostMethodTable {
 public:
  void Add(HostMethod method) { methods_.push_back(std::move(method)); }
  // Names are not case-sensitive.
  const HostMethod* Find(std::string_view name, std::uint8_t ownerType) const;
  bool Knows(std::string_view name) const;
  const std::vector<HostMethod>& all() const { return methods_; }

 private:
  std::vector<HostMethod> methods_;
};

// Every host method registered by the functions named in host_methods.inc.
const HostMethodTable& HostMethods();

}  // namespace host::macro
