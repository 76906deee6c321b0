#pragma once
// A dialog template written once for both delivered languages: each control
// with its id, kind, place, size and flags, and its English and Simplified
// Chinese texts side by side. The two templates the platform receives are
// made from it at compile time, so they cannot drift apart; where the
// Chinese set places a control differently, the row says so itself.
#include <array>
#include <cstddef>

#include "hostapi/win_types.hpp"
#include "platform/dialog_resources.hpp"

namespace quillet::resources {

enum class Language { English, SimplifiedChinese };

// A place and size in dialog units; all zero means "as in English".
struct DialogBox {
  short x = 0;
  short y = 0;
  short width = 0;
  short height = 0;
  constexpr bool Given() const { return x != 0 || y != 0 || width != 0 || height != 0; }
};

struct BilingualControl {
  int id;
  platform::ControlKind kind;
  const char* english;  // UTF-8; "&" marks the access key
  const char* chinese;
  DialogBox box;
  DWORD flags;
  DialogBox chineseBox = {};
};

struct BilingualFrame {
  UINT id;
  const char* englishCaption;
  const char* chineseCaption;
  DialogBox box;
  DWORD style;
};

template <std::size_t N>
constexpr std::array<platform::DialogControlResource, N> ControlsIn(const BilingualControl (&rows)[N],
                                                                    Language language) {
  std::array<platform::DialogControlResource, N> controls{};
  for (std::size_t i = 0; i < N; ++i) {
    const BilingualControl& row = rows[i];
    const bool chinese = language == Language::SimplifiedChinese;
    const DialogBox& box = chinese && row.chineseBox.Given() ? row.chineseBox : row.box;
    controls[i] = {row.id,  row.kind,  chinese ? row.chinese : row.english, box.x, box.y, box.width,
                   box.height, row.flags};
  }
  return controls;
}

template <std::size_t N>
constexpr platform::DialogResource DialogIn(const BilingualFrame& frame, Language language,
                                            const std::array<platform::DialogControlResource, N>& controls) {
  const bool chinese = language == Language::SimplifiedChinese;
  return {frame.id,         chinese ? frame.chineseCaption : frame.englishCaption,
          frame.box.x,      frame.box.y,
          frame.box.width,  frame.box.height,
          frame.style,      chinese ? "SimSun" : "MS Sans Serif",
          chinese ? 9 : 8,  controls.data(),
          controls.size()};
}

// The English and the Simplified Chinese template of one dialog, made from
// its rows and frame.
template <const auto& rows, const BilingualFrame& frame>
struct BilingualTemplates {
  static constexpr auto englishControls = ControlsIn(rows, Language::English);
  static constexpr auto chineseControls = ControlsIn(rows, Language::SimplifiedChinese);
  static constexpr platform::DialogResource english = DialogIn(frame, Language::English, englishControls);
  static constexpr platform::DialogResource chinese = DialogIn(frame, Language::SimplifiedChinese, chineseControls);
};

inline constexpr DWORD kModalDialogStyle = platform::dialog_styles::kPopup | platform::dialog_styles::kCaption |
                                           platform::dialog_styles::kSystemMenu |
                                           platform::dialog_styles::kModalFrame;

}  // namespace quillet::resources
