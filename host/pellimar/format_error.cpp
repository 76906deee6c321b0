// The error formatter: a message of the calling module's string table is
// raised on the processor as the macro error, and its number comes back as
// the status.
#include <array>
#include <limits>
#include <string>

#include "error_sinks.hpp"
#include "host/status.hpp"
#include "hostapi/pellimar.hpp"
#include "hostapi/processor.hpp"
#include "platform/module.hpp"

namespace {

constexpr std::size_t kMessageBufferSize = 4096;

std::string LoadMessage(HINSTANCE module, UINT id) {
  std::array<char, kMessageBufferSize> buffer{};
  const int stored = LoadStringA(module, id, buffer.data(), static_cast<int>(buffer.size()));
  if (stored <= 0) return "message " + std::to_string(id) + " (no text)";
  return std::string(buffer.data(), static_cast<std::size_t>(stored));
}

// Puts `number` in place of the first "%d"; the text itself is never used as
// a format, so any other '%' stays as it is.
std::string WithNumber(std::string text, std::int32_t number) {
  const std::size_t at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(number));
  return text;
}

hostapi::Status RaiseText(hostapi::CCommandProcessor* cp, UINT id, const std::string& text) {
  // Message number 0 would read as success and numbers above 0xFFFF do not
  // fit a status: such a request is still an error, under the host's status.
  const hostapi::Status status = (id == 0 || id > std::numeric_limits<hostapi::Status>::max())
                                     ? host::kBadMessageNumber
                                     : static_cast<hostapi::Status>(id);
  if (cp != nullptr) {
    // A processor of the older revision is the host's face, whose sink does
    // the counting; any other is of the current revision and counted here.
    if (!pellimar::SinkCounts(cp) && cp->pendingErrorCount < std::numeric_limits<std::uint16_t>::max()) {
      ++cp->pendingErrorCount;
    }
    // The callers are plug-in handlers, which must not throw: when the host
    // cannot note the text, the error still stands in the pending count and
    // in the status.
    try {
      if (pellimar::ErrorSink* sink = pellimar::SinkOf(cp)) sink->RaiseMessage(status, text);
    } catch (...) {
    }
  }
  return status;
}

// The text of `id`, with `number` in it when given; empty when even that
// cannot be built.
std::string MessageText(HINSTANCE module, UINT id, const std::int32_t* number) noexcept {
  try {
    std::string text = LoadMessage(module, id);
    return number != nullptr ? WithNumber(std::move(text), *number) : text;
  } catch (...) {
    return std::string();
  }
}

}  // namespace

extern "C" {

hostapi::Status FormatErrorEx(HINSTANCE module, hostapi::CCommandProcessor* cp, UINT id) {
  return RaiseText(cp, id, MessageText(module, id, nullptr));
}

hostapi::Status FormatErrorNumEx(HINSTANCE module, hostapi::CCommandProcessor* cp, UINT id, std::int32_t number) {
  return RaiseText(cp, id, MessageText(module, id, &number));
}

int GetStringEx(HINSTANCE module, char* buffer, int size, UINT id) {
  if (buffer == nullptr || size <= 0) return 0;
  return LoadStringA(module, id, buffer, size);
}

}  // extern "C"
