/*
 * Converts an optional argument only after Given has found its entry non-null, so the fallback
 * path never touches an object. Positions are not checked against the array's length.
 */
#include "server/command_arguments.hpp"

#include "server/host_objects.hpp"
#include "server/messages.hpp"

namespace quillet {

hostapi::Status CommandArguments::Missing(UINT missing) const { return Report(cp_, missing); }

double CommandArguments::OptNumber(int position, double fallback) const {
  return Given(position) ? NumberValue(At(position)) : fallback;
}

std::int32_t CommandArguments::OptFlag(int position, std::int32_t fallback) const {
  if (!Given(position)) return fallback;
  // 0.5 gives 1, while -0.0 compares equal to zero and gives 0.
  return NumberValue(At(position)) != 0.0 ? 1 : 0;
}

std::string_view CommandArguments::OptText(int position, std::string_view fallback) const {
  if (!Given(position)) return fallback;
  // The cast is unchecked and relies on the host having matched the argument's kind.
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
