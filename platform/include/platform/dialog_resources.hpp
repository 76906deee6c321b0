#pragma once
// Dialog templates as module resources. A module registers its templates per
// language when it is loaded, as it does its string tables; a dialog then
// finds its template by module and number in the current resource language,
// falling back to English.
//
// Places and sizes are in dialog units: a horizontal unit is a quarter of the
// dialog font's average character width, a vertical unit an eighth of its
// height.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

namespace platform {

// The id of a label or group box that no code addresses.
inline constexpr int kUnaddressedControl = -1;

enum class ControlKind : std::uint8_t {
  CheckBox,
  RadioButton,
  GroupBox,
  Label,
  EditBox,
  PushButton,
  DefaultPushButton,
};

namespace control_flags {
inline constexpr DWORD kNone = 0;
inline constexpr DWORD kHorizontalScroll = 0x0001;  // an edit box scrolls sideways instead of stopping at its width
inline constexpr DWORD kGroupStart = 0x0002;        // starts a group: auto radio buttons switch within their group
inline constexpr DWORD kTabStop = 0x0004;           // reached with the Tab key; also where the first focus goes
inline constexpr DWORD kStartsDisabled = 0x0008;
}  // namespace control_flags

namespace dialog_styles {
inline constexpr DWORD kPopup = 0x0001;
inline constexpr DWORD kCaption = 0x0002;
inline constexpr DWORD kSystemMenu = 0x0004;
inline constexpr DWORD kModalFrame = 0x0008;
}  // namespace dialog_styles

struct DialogControlResource {
  int id;  // kUnaddressedControl for labels and group boxes nobody addresses
  ControlKind kind;
  const char* text;  // UTF-8; "&" marks the access key, "&&" is a plain "&"
  short x;
  short y;
  short width;
  short height;
  DWORD flags;  // control_flags
};

struct DialogResource {
  UINT id;
  const char* caption;  // UTF-8
  short x;
  short y;
  short width;
  short height;
  DWORD style;  // dialog_styles
  const char* fontName;
  int fontPoints;
  const DialogControlResource* controls;  // in tab order
  std::size_t controlCount;
};

// Makes `resource` (kept by the caller for the module's lifetime) template
// `resource.id` of `module` in `language` ("en", "zh-CN").
PLATFORM_API void RegisterDialogTemplate(HINSTANCE module, std::string_view language, const DialogResource& resource);
PLATFORM_API void UnregisterDialogTemplates(HINSTANCE module);

// Template `id` of `module` in the current resource language (English when
// that language has none); null when the module has no such template.
PLATFORM_API const DialogResource* FindDialogTemplate(HINSTANCE module, UINT id);

// A control's text as shown: "&Browse..." gives "Browse...", "&&" gives "&".
PLATFORM_API std::string ShownText(std::string_view text);
// The access key of a text, upper-cased for ASCII letters; 0 when it has none.
PLATFORM_API char AccessKey(std::string_view text);

}  // namespace platform
