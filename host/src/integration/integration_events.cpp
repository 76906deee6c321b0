// The names INTEGRATIONEVENT gives the kinds of events.
#include <array>

#include "host/names.hpp"
#include "integration/chromatogram_integration.hpp"

namespace host::integration {
namespace {

struct Named {
  const char* name;
  EventKind kind;
};
constexpr std::array<Named, 4> kKinds = {{
    {"OFF", EventKind::Off},
    {"SN", EventKind::SignalToNoise},
    {"VALLEY", EventKind::ValleyToValley},
    {"SKIM", EventKind::Skim},
}};

}  // namespace

// `kind` is written only on a match, so after false the caller's value is unchanged.
bool EventKindNamed(std::string_view name, EventKind& kind) {
  for (const Named& k : kKinds) {
    if (SameName(name, k.name)) {
      kind = k.kind;
      return true;
    }
  }
  return false;
}

// The pointer is to a string literal, so it stays valid and is not freed; a kind without a row
// gives "", not null.
const char* EventKindName(EventKind kind) {
  for (const Named& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "";
}

}  // namespace host::integration
