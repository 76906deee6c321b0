#pragma once
// What plug-ins registered with the command processor, kept with their
// signatures so the host can list them and build argument arrays for them.
#include <cstdint>
#include <string>
#include <vector>

#include "hostapi/server.hpp"
#include "hostapi/signature.hpp"

namespace host {

struct ObjectTypeInfo {
  std::string name;
  std::uint8_t typeId;
  hostapi::OperatorEntry entry;
  hostapi::CCpClient* owner;
};

struct MethodInfo {
  std::string name;
  std::uint8_t ownerType;              // first code of the registration
  std::vector<std::uint8_t> params;    // the method's own parameters (after the object)
  hostapi::MethodHandler handler;
  hostapi::CCpClient* owner;
};

enum class SignatureForm { Packed, Array };

struct CommandInfo {
  std::string name;
  std::vector<std::uint8_t> params;    // parameter codes in order (no 255)
  hostapi::CommandHandler handler;
  hostapi::CCpClient* owner;
  SignatureForm form;
  std::uint32_t packedWord;            // the packed form's word as given; 0 for the array form
  std::string helpText;                // the array form's help text
};

}  // namespace host
