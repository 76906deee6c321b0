#pragma once
// What a drawing back end does for a device context: measure and draw texts
// and lines in device units. The device context does the mapping, the
// alignment and the bookkeeping; a back end only puts ink (or records it).
// The back ends with a surface (cairo's, in its own module) also answer the
// surface calls; a recording has no surface and refuses them.
#include <string>
#include <string_view>
#include <vector>

#include "hostapi/win_types.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

struct TextMetrics {
  int width;   // advance of the whole text
  int height;  // the cell: ascent + descent
  int ascent;  // baseline below the cell's top
};

class Backend {
 public:
  virtual ~Backend() = default;
  // `text` is valid UTF-8.
  virtual TextMetrics Measure(const DcState& state, std::string_view text) = 0;
  // Draws `text` with its cell's top-left corner at `cell` (device units),
  // clipped to state.clip.
  virtual void DrawText(const DcState& state, POINT cell, const TextMetrics& metrics, std::string_view text,
                        POINT logical, POINT reference) = 0;
  virtual void DrawPolyline(const DcState& state, const POINT* devicePoints, int count) = 0;
  virtual void FillRect(const DcState& state, const RECT& deviceRect, COLORREF color) = 0;

  // A surface written to a file (FinishSurface), or an image kept in memory
  // for a window (ImagePixelsOf, WriteImagePng, TextsDrawnOn).
  virtual bool IsFileSurface() const { return false; }
  virtual bool IsImage() const { return false; }
  // The calls of platform/gdi_surfaces.hpp on a DC of this back end, which
  // the library checks to be of the right kind first.
  virtual bool Finish() { return false; }
  virtual bool WritePng(const std::string& /*path*/, bool /*replaceExisting*/) { return false; }
  virtual bool Pixels(ImagePixels* /*pixels*/) { return false; }
  virtual const std::vector<RecordedText>* Texts() const { return nullptr; }
  // A document of pages (CreatePdfDocumentDC): a page added and drawn on
  // (its number, 0 when it cannot be), a page drawn on again, the count.
  virtual int AddPage() { return 0; }
  virtual bool SelectPage(int /*number*/) { return false; }
  virtual int PageCount() const { return 0; }
  // Whether the drawing failed so far, the last-error value set when it did.
  virtual bool Failed() { return true; }
};

}  // namespace platform::gdi
