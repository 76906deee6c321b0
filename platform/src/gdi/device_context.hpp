#pragma once
// One device context: its current state, its saved states, the back end that
// draws, and how often each call reached it.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "gdi/backend.hpp"
#include "hostapi/win_types.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

// Every call that reaches a device context, for the counts of a recording.
enum class Call {
  SaveDC, RestoreDC, IntersectClipRect, SetMapMode, SetWindowExtEx, SetViewportExtEx, SetWindowOrgEx,
  SetViewportOrgEx, SetTextColor, SetBkColor, SetTextAlign, SetBkMode, SetDCPenColor, SetDCBrushColor,
  SetPenWidth, SetFont, MoveToEx, LineTo,
  // Reading calls from here on.
  GetMapMode, GetWindowExtEx, GetViewportExtEx, GetWindowOrgEx, GetViewportOrgEx, GetTextColor, GetTextAlign,
  GetBkMode, GetTextExtentPointA, LPtoDP, DPtoLP,
  Count
};
inline constexpr int kFirstReadingCall = static_cast<int>(Call::GetMapMode);
const char* CallName(Call call);

class DeviceContext {
 public:
  DeviceContext(std::unique_ptr<Backend> backend, int width, int height);

  DcState state;
  std::vector<DcState> saved;
  std::array<int, static_cast<std::size_t>(Call::Count)> calls{};
  int width;
  int height;

  Backend& backend() { return *backend_; }
  void Note(Call call) { ++calls[static_cast<std::size_t>(call)]; }

 private:
  std::unique_ptr<Backend> backend_;
};

// The state of a fresh device context of `width` x `height` device units.
DcState InitialState(int width, int height);

// Makes `dc` known and gives its handle; the registry owns it until DeleteDC.
HDC RegisterDeviceContext(std::unique_ptr<DeviceContext> dc);
// The device context of a handle, or null for a handle that names none.
DeviceContext* FindDeviceContext(HDC handle);
bool DeleteDeviceContext(HDC handle);

// The shape of most state calls: set one field of the current state and
// give back the value it had, or `failed` for a handle that names no
// device context.
template <typename T>
T ExchangeState(HDC handle, Call call, T DcState::*field, T value, T failed) {
  DeviceContext* d = FindDeviceContext(handle);
  if (d == nullptr) return failed;
  d->Note(call);
  return std::exchange(d->state.*field, value);
}

// The reading counterpart: one field of the current state, or `failed`.
template <typename T>
T ReadState(HDC handle, Call call, T DcState::*field, T failed) {
  DeviceContext* d = FindDeviceContext(handle);
  if (d == nullptr) return failed;
  d->Note(call);
  return d->state.*field;
}

}  // namespace platform::gdi
