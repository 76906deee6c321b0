#pragma once
// The registrations the plug-in makes at the create-instance message, as one
// ordered table of rows (registry_table.cpp), and the run that hands them to
// the command processor.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "hostapi/processor.hpp"
#include "hostapi/signature.hpp"
#include "server/instance_data.hpp"

namespace quillet::registry {

// A parameter code as the table writes it: a fixed code, or the host type id
// of "MS", "CGRAM" or "ARRAY", known only after the look-ups of the instance.
struct Code {
  enum class Of : std::uint8_t { Fixed, Ms, Cgram, Array };
  Of of = Of::Fixed;
  std::uint8_t value = 0;
};
inline constexpr Code N{Code::Of::Fixed, hostapi::kParamNumber};
inline constexpr Code S{Code::Of::Fixed, hostapi::kParamString};
inline constexpr Code V{Code::Of::Fixed, hostapi::kParamVarName};
inline constexpr Code MS{Code::Of::Ms, 0};
inline constexpr Code CGRAM{Code::Of::Cgram, 0};
inline constexpr Code ARRAY{Code::Of::Array, 0};

// The longest signature of any registration ("LCMSSetRunOptions").
inline constexpr std::size_t kMaxCodes = 13;

struct CodeList {
  std::array<Code, kMaxCodes> code{};
  std::uint8_t count = 0;

  constexpr CodeList() = default;
  constexpr CodeList(std::initializer_list<Code> codes) {
    for (const Code& c : codes) code[count++] = c;
  }
  // `n` copies of `c`: "V twelve times".
  static constexpr CodeList Repeat(Code c, std::uint8_t n) {
    CodeList list;
    for (std::uint8_t i = 0; i < n; ++i) list.code[list.count++] = c;
    return list;
  }
};

enum class Kind : std::uint8_t { ObjectType, Method, Packed, Array };

struct Row {
  int number;  // place in the sequence; the table is in ascending order
  const char* name;
  Kind kind;
  hostapi::OperatorEntry operatorEntry = nullptr;  // Kind::ObjectType
  hostapi::MethodHandler method = nullptr;         // Kind::Method
  hostapi::CommandHandler command = nullptr;       // Kind::Packed, Kind::Array
  CodeList codes{};  // a method's first code is its owning type; packed: no end code
};

// One row of each kind. A packed row lists its parameters only: the end code
// 255 after the last one is added when the word is packed.
constexpr Row ObjectType(int number, const char* name, hostapi::OperatorEntry entry) {
  return Row{number, name, Kind::ObjectType, entry, nullptr, nullptr, {}};
}
constexpr Row Method(int number, const char* name, hostapi::MethodHandler handler, CodeList codes) {
  return Row{number, name, Kind::Method, nullptr, handler, nullptr, codes};
}
constexpr Row Packed(int number, const char* name, hostapi::CommandHandler handler, CodeList codes) {
  return Row{number, name, Kind::Packed, nullptr, nullptr, handler, codes};
}
constexpr Row Array(int number, const char* name, hostapi::CommandHandler handler, CodeList codes) {
  return Row{number, name, Kind::Array, nullptr, nullptr, handler, codes};
}

// The registrations in the order they are made.
std::span<const Row> Table();

// The byte of `code` for this instance.
std::uint8_t Resolve(Code code, const INSTDATA& instance);

// Makes every registration of the table with `client` as owner; stops at the
// first status that is not 0 and gives it back unchanged.
hostapi::Status RegisterAll(hostapi::CCpClient* client, INSTDATA& instance);

}  // namespace quillet::registry
