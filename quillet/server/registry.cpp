/*
 * Walks the registration table in order and turns each row into one call on the client's command
 * processor. A row's symbolic parameter codes are first replaced by this instance's type ids, then
 * its kind picks the call. The MS, CGRAM and ARRAY ids must therefore be in the instance before
 * RegisterAll runs, while an ObjectType row has labelTypeId filled through a pointer.
 */
#include "server/registry.hpp"

#include <array>
#include <cstring>
#include <span>

namespace quillet::registry {

std::uint8_t Resolve(Code code, const INSTDATA& instance) {
  switch (code.of) {
    case Code::Of::Ms:
      return instance.msTypeId;
    case Code::Of::Cgram:
      return instance.cgramTypeId;
    case Code::Of::Array:
      return instance.arrayTypeId;
    case Code::Of::Fixed:
      break;
  }
  return code.value;
}

namespace {

// Only the first `count` bytes form the signature; the rest stay 0, so callers pass the count
// along with the bytes.
struct ResolvedCodes {
  std::array<std::uint8_t, kMaxCodes> bytes{};
  int count = 0;
};

// With msTypeId 130, the list {MS, N} gives bytes {130, kParamNumber} and count 2. The list's
// count must stay within kMaxCodes, the size of both arrays.
ResolvedCodes ResolveAll(const CodeList& list, const INSTDATA& instance) {
  ResolvedCodes out;
  for (std::uint8_t i = 0; i < list.count; ++i) out.bytes[i] = Resolve(list.code[i], instance);
  out.count = list.count;
  return out;
}

// The signature-array registration of each revision: the current one takes
// host strings and an empty help text, the older one plain text and null.
[[maybe_unused]] hostapi::Status RegisterArray(hostapi::current::CCommandProcessor* cp, hostapi::CCpClient* client, const Row& row,
                              const ResolvedCodes& codes) {
  const hostapi::HostString name{row.name, std::strlen(row.name)};
  const hostapi::HostString noHelpText{"", 0};
  return cp->RegisterArrayCommand(name, row.command, 0, codes.count, codes.bytes.data(), noHelpText, client);
}
[[maybe_unused]] hostapi::Status RegisterArray(hostapi::older::CCommandProcessor* cp, hostapi::CCpClient* client, const Row& row,
                              const ResolvedCodes& codes) {
  return cp->RegisterArrayCommand(row.name, row.command, 0, codes.count, codes.bytes.data(), nullptr, client);
}

hostapi::Status RegisterRow(hostapi::CCommandProcessor* cp, hostapi::CCpClient* client, INSTDATA& instance,
                            const Row& row) {
  // These bytes live in this frame, so the pointers handed on below hold only until the call
  // returns.
  const ResolvedCodes codes = ResolveAll(row.codes, instance);
  switch (row.kind) {
    case Kind::ObjectType:
      return cp->RegisterObjectType(row.name, row.operatorEntry, client, &instance.labelTypeId);
    case Kind::Method:
      return cp->RegisterTypeMethod(row.name, row.method, codes.count, codes.bytes.data(), client);
    case Kind::Packed:
      return cp->RegisterPackedCommand(row.name, row.command, hostapi::PackSignature(std::span(codes.bytes.data(), static_cast<std::size_t>(codes.count))), client);
    case Kind::Array:
      // The static type of `cp` picks the overload, leaving the other uncalled in this build.
      return RegisterArray(cp, client, row, codes);
  }
  return hostapi::kOk;
}

}  // namespace

hostapi::Status RegisterAll(hostapi::CCpClient* client, INSTDATA& instance) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  for (const Row& row : Table()) {
    const hostapi::Status status = RegisterRow(cp, client, instance, row);
    // Later rows are not tried, and rows already registered are not withdrawn here.
    if (status != hostapi::kOk) return status;
  }
  return hostapi::kOk;
}

}  // namespace quillet::registry
