#pragma once
// Where device contexts come from: a cairo surface written to a PNG, SVG or
// PDF file, or a recording that keeps every call for tests to read back.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

namespace platform::gdi {

enum class SurfaceKind { Png, Svg, Pdf };

// The file kind that a name's extension asks for (".png", ".svg", ".pdf",
// any case); false for any other name.
PLATFORM_API bool SurfaceKindForPath(const std::string& path, SurfaceKind* kind);

// A device context drawing on a white page of `width` x `height` device
// units (pixels for PNG and SVG; points for PDF) that is written to `path`
// by FinishSurface. Null when the surface cannot be made (for an SVG or PDF
// document, whose file is begun at once, when its temporary file cannot be
// made: see the last-error value). Texts are measured with the font's real
// metrics: DejaVu Sans by default, and the first installed CJK family for
// texts with Chinese characters.
// Every picture file is written as platform/whole_file_writer.hpp writes:
// whole, beside its name, renamed over the old file only once complete and
// on disk; a DC deleted before FinishSurface, or a FinishSurface that
// fails, leaves the old file byte for byte and nothing beside it.
PLATFORM_API HDC CreateCairoDC(SurfaceKind kind, const std::string& path, int width, int height);
// A device context drawing on the pages of a PDF document, each `width` x
// `height` points, written to `path` by FinishSurface as the whole
// document, as CreateCairoDC's files are written (its temporary file is
// begun at once; null with the last-error value when it cannot be made;
// fault site "CreateCairoDC"). It begins with one page. Each page is kept
// as it is drawn and the document is made of them only when it is
// finished, so a page drawn before may still be drawn on: a footer that
// names the number of pages goes on each page once they are all there.
PLATFORM_API HDC CreatePdfDocumentDC(const std::string& path, int width, int height);
// Adds a page at the end of a document DC and draws on it from now on;
// gives its number (from 1), or 0 when `dc` is no document DC or its
// drawing has failed.
PLATFORM_API int AddDocumentPage(HDC dc);
// Draws on page `number` (from 1) of a document DC from now on; false when
// there is no such page. The DC's state (mapping, clip, colours, font)
// stays as it is.
PLATFORM_API bool SelectDocumentPage(HDC dc, int number);
// The pages of a document DC so far; 0 for any other DC.
PLATFORM_API int DocumentPageCount(HDC dc);
// Writes the file of a cairo DC (PNG) or completes it (SVG, PDF). False when
// the file cannot be written (the last-error value says why; a drawing
// cairo could not make for lack of memory is ERROR_NOT_ENOUGH_MEMORY) or
// `dc` is not a cairo DC. cairo keeps the first failure of a drawing (of
// its context, its surface or its font) and ignores every drawing call
// after it; such a drawing is never written, as it would be blank or cut.
// The DC is still deleted with DeleteDC afterwards.
PLATFORM_API bool FinishSurface(HDC dc);
// Whether the drawing on a cairo or image DC failed so far (true for
// another DC), with the last-error value set as FinishSurface sets it. Fault
// site "CairoStatus" (argument: the DC's file name) makes a drawing fail as
// if memory had run out.
PLATFORM_API bool DrawingFailed(HDC dc);
// A device context drawing on a white image of `width` x `height` pixels
// kept in memory, for a window to show: its pixels are read with
// ImagePixelsOf and may be written to a PNG file with WriteImagePng. Every
// text drawn on it is also kept (TextsDrawnOn), so a test can read back
// what a window showed. Null when the image cannot be made.
PLATFORM_API HDC CreateImageDC(int width, int height);

// The pixels of an image DC: rows of `width` 32-bit words, `stride` bytes
// apart, each word 0x00RRGGBB in the machine's byte order. Valid until the
// DC is drawn on again or deleted.
struct ImagePixels {
  const unsigned char* data = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
};
// False when `dc` is not an image DC.
PLATFORM_API bool ImagePixelsOf(HDC dc, ImagePixels* pixels);
// Writes the image of an image DC as PNG, whole (as FinishSurface does);
// false when its drawing failed or it cannot be written (see the last-error
// value) or `dc` is not an image DC. Without `replaceExisting`, a file (or a link, even one to
// nothing) already at `path` is left alone and the write fails with
// ERROR_ALREADY_EXISTS. The DC stays usable.
PLATFORM_API bool WriteImagePng(HDC dc, const std::string& path, bool replaceExisting = true);

// Sets fontconfig up (its configuration and font list), once, with memory
// the platform held back for it since it was loaded; false when that
// failed. Every drawing with fonts calls it first; a window toolkit that
// uses fontconfig too calls it before it opens its display.
PLATFORM_API bool PrepareFonts();

// The font caches are given back when the platform library goes away,
// unless another user of fontconfig in the process (a window toolkit) may
// still hold them: then it calls this once and the caches stay.
PLATFORM_API void KeepFontCachesAtExit();
// The font family chosen for CJK texts ("" when none is installed).
PLATFORM_API std::string CjkFontFamily();

// Text metrics of a recording DC: every character (UTF-8 code point) is one
// cell of this size in device units, and the baseline lies kRecordingAscent
// below the top of the cell.
inline constexpr int kRecordingCellWidth = 8;
inline constexpr int kRecordingCellHeight = 16;
inline constexpr int kRecordingAscent = 12;

// A recording DC of a `width` x `height` device surface.
PLATFORM_API HDC CreateRecordingDC(int width, int height);

// Everything the DC state holds, comparable as a whole.
struct DcState {
  int mapMode;
  SIZE windowExt;
  SIZE viewportExt;
  POINT windowOrg;
  POINT viewportOrg;
  RECT clip;  // device units, right and bottom outside
  COLORREF textColor;
  COLORREF bkColor;
  UINT textAlign;
  int bkMode;
  COLORREF penColor;
  COLORREF brushColor;
  int penWidth;
  POINT currentPosition;  // logical
  std::string fontFamily;
  int fontPixelHeight;
};

inline bool operator==(const DcState& a, const DcState& b) {
  auto same = [](auto p, auto q) { return std::memcmp(&p, &q, sizeof p) == 0; };
  return a.mapMode == b.mapMode && same(a.windowExt, b.windowExt) && same(a.viewportExt, b.viewportExt) &&
         same(a.windowOrg, b.windowOrg) && same(a.viewportOrg, b.viewportOrg) && same(a.clip, b.clip) &&
         a.textColor == b.textColor && a.bkColor == b.bkColor && a.textAlign == b.textAlign &&
         a.bkMode == b.bkMode && a.penColor == b.penColor && a.brushColor == b.brushColor &&
         a.penWidth == b.penWidth && same(a.currentPosition, b.currentPosition) && a.fontFamily == b.fontFamily &&
         a.fontPixelHeight == b.fontPixelHeight;
}

struct RecordedText {
  std::string text;
  POINT logical;  // the point TextOutA was given
  POINT device;   // the reference point in device units
  UINT align;
  COLORREF color;
  int bkMode;
  RECT clip;      // the clip in force, device units
  RECT bounds;    // the text's cell in device units, before clipping
  bool visible;   // some part of the cell lies inside the clip
};

struct RecordedLine {
  POINT from;  // device units
  POINT to;
  COLORREF color;
};

struct Recording {
  std::vector<RecordedText> texts;
  std::vector<RecordedLine> lines;
  // Calls that changed (or may have changed) the state, by function name
  // ("SaveDC", "SetTextAlign", ...), and their sum. Reading calls
  // (Get*, GetTextExtentPointA, LPtoDP) are counted in `reads`.
  std::map<std::string, int> stateCalls;
  int stateChanges = 0;
  std::map<std::string, int> reads;
  int saveDepth = 0;
  DcState state;
};

// The texts drawn so far on an image DC, in the order drawn; null for any
// other DC.
PLATFORM_API const std::vector<RecordedText>* TextsDrawnOn(HDC dc);

// What a recording DC has seen so far; null for any other DC.
PLATFORM_API const Recording* RecordingOf(HDC dc);
// The current state of any DC (false for a bad DC).
PLATFORM_API bool CurrentState(HDC dc, DcState* state);

}  // namespace platform::gdi
