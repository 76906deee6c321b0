/*
 * Keeps the table of live device contexts and gives each new one its starting state. A handle is
 * the address of its context, but it is looked up in the table before use, never simply followed.
 * Registering hands ownership to the table, finding lends a plain pointer, and deleting destroys
 * the context with its backend, after which lent pointers are dead.
 */
#include "gdi/device_context.hpp"

#include <unordered_map>

namespace platform::gdi {

namespace {

// Handles are checked against this table, so a stale or foreign handle is a
// refused call instead of a wild pointer.
std::unordered_map<HDC, std::unique_ptr<DeviceContext>>& Registry() {
  // Never freed, so contexts left undeleted at exit are not destroyed.
  static auto* table = new std::unordered_map<HDC, std::unique_ptr<DeviceContext>>;
  return *table;
}

// Indexed by the value of Call, so the order must match that enum; the assertion below catches a
// wrong count, not a swapped pair.
constexpr const char* kCallNames[] = {
    "SaveDC", "RestoreDC", "IntersectClipRect", "SetMapMode", "SetWindowExtEx", "SetViewportExtEx",
    "SetWindowOrgEx", "SetViewportOrgEx", "SetTextColor", "SetBkColor", "SetTextAlign", "SetBkMode",
    "SetDCPenColor", "SetDCBrushColor", "SetPenWidth", "SetFont", "MoveToEx", "LineTo",
    "GetMapMode", "GetWindowExtEx", "GetViewportExtEx", "GetWindowOrgEx", "GetViewportOrgEx", "GetTextColor",
    "GetTextAlign", "GetBkMode", "GetTextExtentPointA", "LPtoDP", "DPtoLP"};
static_assert(std::size(kCallNames) == static_cast<std::size_t>(Call::Count));

}  // namespace

const char* CallName(Call call) { return kCallNames[static_cast<std::size_t>(call)]; }

DcState InitialState(int width, int height) {
  DcState s{};
  s.mapMode = 1;  // MM_TEXT
  s.windowExt = {1, 1};
  s.viewportExt = {1, 1};
  s.windowOrg = {0, 0};
  s.viewportOrg = {0, 0};
  // Drawing starts out clipped to the whole surface.
  s.clip = {0, 0, width, height};
  s.textColor = RGB(0, 0, 0);
  s.bkColor = RGB(255, 255, 255);
  s.textAlign = 0;
  s.bkMode = 2;  // OPAQUE
  s.penColor = RGB(0, 0, 0);
  s.brushColor = RGB(255, 255, 255);
  s.penWidth = 1;
  s.currentPosition = {0, 0};
  s.fontFamily = "DejaVu Sans";
  s.fontPixelHeight = 13;
  return s;
}

DeviceContext::DeviceContext(std::unique_ptr<Backend> backend, int w, int h)
    : state(InitialState(w, h)), width(w), height(h), backend_(std::move(backend)) {}

HDC RegisterDeviceContext(std::unique_ptr<DeviceContext> dc) {
  // Taken before the move below, which empties dc.
  auto* handle = reinterpret_cast<HDC>(dc.get());
  Registry().emplace(handle, std::move(dc));
  return handle;
}

DeviceContext* FindDeviceContext(HDC handle) {
  auto& table = Registry();
  const auto it = table.find(handle);
  return it == table.end() ? nullptr : it->second.get();
}

bool DeleteDeviceContext(HDC handle) { return Registry().erase(handle) > 0; }

}  // namespace platform::gdi
