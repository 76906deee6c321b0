#pragma once
// The server entry's block and the client record. Their words are
// pointer-sized: the interface was described in 32-bit words, and on a 64-bit
// build a word has to hold an address.
#include <cstdint>

#include "hostapi/status.hpp"

namespace hostapi {

using Word = std::uintptr_t;

inline constexpr std::uint16_t kMsgCreateClient = 2;
inline constexpr std::uint16_t kMsgCreateInstance = 3;
inline constexpr std::uint16_t kMsgDestroyInstance = 6;

// Words 1, 2 and 5 go in; Quillet writes words 3 (its server entry) and 4
// (the new client record).
struct ServerBlock {
  Word word[6];
};
inline constexpr int kBlockHostValueA = 1;    // copied to client word 1
inline constexpr int kBlockHostValueB = 2;    // copied to client word 0
inline constexpr int kBlockServerEntry = 3;
inline constexpr int kBlockClientRecord = 4;
inline constexpr int kBlockProcessor = 5;

struct CCpClient {
  Word word[4];
};
inline constexpr int kClientHostValueB = 0;
inline constexpr int kClientHostValueA = 1;
inline constexpr int kClientInstanceData = 2;
inline constexpr int kClientProcessor = 3;

// The message a server entry's 32-bit message word names: only its low 16
// bits count.
constexpr std::uint16_t MessageOf(std::uint32_t message) { return static_cast<std::uint16_t>(message & 0xFFFFu); }

// The server entry: the client record, the message word (see MessageOf), the block.
using ServerEntry = Status (*)(CCpClient* client, std::uint32_t message, ServerBlock* block);
inline constexpr const char* kServerEntryName = "OOCPSRV";

}  // namespace hostapi
