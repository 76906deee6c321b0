#include "server/command_arguments.hpp"

#include "server/host_objects.hpp"
#include "server/messages.hpp"

namespace quillet {

hostapi::Status CommandArguments::CheckObject(int position, UINT missing, hostapi::OBJ_BASECLASS*& object) const {
  if (!Given(position)) return Report(cp_, missing);
  object = At(position);
  return hostapi::kOk;
}

hostapi::Status CommandArguments::CheckData(int position, UINT missing, hostapi::CDataObject*& data) const {
  if (!Given(position) || DataOf(At(position)) == nullptr) return Report(cp_, missing);
  data = DataOf(At(position));
  return hostapi::kOk;
}

hostapi::Status CommandArguments::CheckNumber(int position, UINT missing, double& value) const {
  if (!Given(position)) return Report(cp_, missing);
  value = NumberValue(At(position));
  return hostapi::kOk;
}

hostapi::Status CommandArguments::CheckText(int position, UINT missing, const char*& text) const {
  if (!Given(position)) return Report(cp_, missing);
  text = TextOf(At(position));
  return hostapi::kOk;
}

hostapi::Status CommandArguments::CheckVariable(int position, UINT missing, const char*& name) const {
  return CheckText(position, missing, name);
}

double CommandArguments::OptNumber(int position, double fallback) const {
  return Given(position) ? NumberValue(At(position)) : fallback;
}

std::int32_t CommandArguments::OptFlag(int position, std::int32_t fallback) const {
  if (!Given(position)) return fallback;
  return NumberValue(At(position)) != 0.0 ? 1 : 0;
}

std::string_view CommandArguments::OptText(int position, std::string_view fallback) const {
  if (!Given(position)) return fallback;
  const auto* text = static_cast<const hostapi::TextObject*>(At(position));
  return text->View();
}

const char* CommandArguments::OptVariable(int position) const {
  return Given(position) ? TextOf(At(position)) : nullptr;
}

const hostapi::ArrayObject* CommandArguments::OptArray(int position) const {
  return Given(position) ? static_cast<const hostapi::ArrayObject*>(At(position)) : nullptr;
}

}  // namespace quillet
