// The recording back end: nothing is drawn, everything is kept. Texts are
// measured in fixed cells so that tests know every size in advance.
#include <memory>

#include "gdi/device_context.hpp"
#include "gdi/mapping.hpp"
#include "gdi/utf8_text.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

namespace {

class RecordingBackend final : public Backend {
 public:
  TextMetrics Measure(const DcState&, std::string_view text) override {
    const auto characters = static_cast<int>(CleanUtf8(text).characters);
    return {characters * kRecordingCellWidth, kRecordingCellHeight, kRecordingAscent};
  }

  void DrawText(const DcState& state, POINT cell, const TextMetrics& m, std::string_view text, POINT logical,
                POINT reference) override {
    const RECT bounds{cell.x, cell.y, cell.x + m.width, cell.y + m.height};
    // An empty text has no ink but still counts as drawn where its point lies.
    const RECT ink = m.width > 0 ? bounds : RECT{cell.x, cell.y, cell.x + 1, cell.y + m.height};
    recording.texts.push_back(RecordedText{std::string(text), logical, reference, state.textAlign,
                                           state.textColor, state.bkMode, state.clip, bounds,
                                           !IsEmpty(Intersect(ink, state.clip))});
  }

  void DrawPolyline(const DcState& state, const POINT* points, int count) override {
    for (int i = 1; i < count; ++i) recording.lines.push_back(RecordedLine{points[i - 1], points[i], state.penColor});
  }

  void FillRect(const DcState&, const RECT&, COLORREF) override {}

  Recording recording;
};

}  // namespace

HDC CreateRecordingDC(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return RegisterDeviceContext(std::make_unique<DeviceContext>(std::make_unique<RecordingBackend>(), width, height));
}

const Recording* RecordingOf(HDC dc) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return nullptr;
  auto* backend = dynamic_cast<RecordingBackend*>(&d->backend());
  if (backend == nullptr) return nullptr;
  // The counts are kept as plain numbers while drawing; they are put into
  // named form only when a test reads them.
  Recording& r = backend->recording;
  r.stateCalls.clear();
  r.reads.clear();
  r.stateChanges = 0;
  for (int i = 0; i < static_cast<int>(Call::Count); ++i) {
    const int n = d->calls[static_cast<std::size_t>(i)];
    if (n == 0) continue;
    if (i < kFirstReadingCall) {
      r.stateCalls[CallName(static_cast<Call>(i))] = n;
      r.stateChanges += n;
    } else {
      r.reads[CallName(static_cast<Call>(i))] = n;
    }
  }
  r.saveDepth = static_cast<int>(d->saved.size());
  r.state = d->state;
  return &r;
}

}  // namespace platform::gdi
