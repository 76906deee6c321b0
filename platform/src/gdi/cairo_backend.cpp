// The cairo back end: a real surface (PNG image, SVG or PDF document, or an
// image in memory that a window shows) with texts measured and drawn in real
// fonts.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cerrno>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gdi/device_context.hpp"
#include "gdi/font_setup.hpp"
#include "gdi/mapping.hpp"
#include "gdi/utf8_text.hpp"
#include "platform/faults.hpp"
#include "platform/gdi_surfaces.hpp"

namespace platform::gdi {

namespace {

// cairo and fontconfig keep font caches for the life of the process; they
// are given back when the library goes away (once no cairo DC is left), so
// leak checks see only what is really lost.
struct CairoCaches {
  int live = 0;
  // Set by the first backend built and left set, so a process that never used cairo doesn't tear
  // down its libraries at exit.
  bool used = false;
  bool kept = false;
  ~CairoCaches() {
    // A context still alive at exit holds cairo objects that would point into freed caches, so a
    // non-zero count leaves everything in place.
    if (used && live == 0 && !kept) {
      // cairo goes first, because its font caches can still hold fontconfig objects that FcFini
      // would free.
      cairo_debug_reset_static_data();
      FcFini();
    }
  }
};
CairoCaches caches;

thread_local SurfaceProblem lastProblem = SurfaceProblem::kNone;

// Keeps `problem` as the last one; true when there is none.
bool Report(SurfaceProblem problem) {
  lastProblem = problem;
  return problem == SurfaceProblem::kNone;
}

SurfaceProblem ProblemOf(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return SurfaceProblem::kNone;
  return status == CAIRO_STATUS_NO_MEMORY ? SurfaceProblem::kOutOfMemory : SurfaceProblem::kFailed;
}

// Writes a PNG file. libpng reports memory it could not get as its own
// error (and the file as unwritable when the stream cannot be opened):
// errno tells memory apart.
SurfaceProblem WrittenPng(cairo_surface_t* surface, const std::string& path) {
  errno = 0;
  const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
  if ((status == CAIRO_STATUS_PNG_ERROR || status == CAIRO_STATUS_WRITE_ERROR) && errno == ENOMEM) {
    return SurfaceProblem::kOutOfMemory;
  }
  return ProblemOf(status);
}

void SetColor(cairo_t* cr, COLORREF c) {
  // A COLORREF keeps red in its lowest byte and blue in its third: 0x0000FF gives (1, 0, 0), and
  // 0xFF0000 gives (0, 0, 1).
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

void ClipTo(cairo_t* cr, const RECT& clip) {
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  // cairo can only narrow a clip, so callers put this between cairo_save and cairo_restore;
  // otherwise each clip would cut into the ones after it.
  cairo_clip(cr);
}

class CairoBackend final : public Backend {
 public:
  // `keepTexts`: every text drawn is also kept, as a recording keeps it.
  CairoBackend(SurfaceKind kind, std::string path, cairo_surface_t* surface, bool keepTexts = false)
      : kind_(kind),
        path_(std::move(path)),
        surface_(surface),
        cr_(cairo_create(surface)),
        keepTexts_(keepTexts) {
    ++caches.live;
    caches.used = true;
    // An image surface starts out black, so the whole page is painted white before anything is
    // drawn.
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~CairoBackend() override {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
    --caches.live;
  }
  CairoBackend(const CairoBackend&) = delete;
  CairoBackend& operator=(const CairoBackend&) = delete;

  // The first failure of the context, the surface or the font in use; a
  // font that could not be had at all counts as memory run out (fontconfig
  // fails to set itself up for nothing else).
  SurfaceProblem Problem() const {
    if (faults::Enter("CairoStatus", path_)) return SurfaceProblem::kOutOfMemory;
    return CairoProblem();
  }
  SurfaceProblem CairoProblem() const {
    if (noFonts_) return SurfaceProblem::kOutOfMemory;
    SurfaceProblem problem = ProblemOf(cairo_status(cr_));
    if (problem == SurfaceProblem::kNone) problem = ProblemOf(cairo_surface_status(surface_));
    // Only once a font was chosen: asking for the font before would make one.
    if (problem == SurfaceProblem::kNone && !family_.empty()) {
      problem = ProblemOf(cairo_font_face_status(cairo_get_font_face(cr_)));
      if (problem == SurfaceProblem::kNone) problem = ProblemOf(cairo_scaled_font_status(cairo_get_scaled_font(cr_)));
    }
    return problem;
  }

  TextMetrics Measure(const DcState& state, std::string_view text) override {
    UseFont(state, text);
    // cairo wants a zero-terminated string, which a string_view doesn't promise, hence the copy.
    const std::string s(text);
    cairo_text_extents_t te;
    cairo_text_extents(cr_, s.c_str(), &te);
    // The advance is rounded up so the cell covers the whole text: 40.2 becomes 41. Height and
    // ascent are those UseFont last stored for this font.
    return {static_cast<int>(std::ceil(te.x_advance)), fontHeight_, fontAscent_};
  }

  void DrawText(const DcState& state, POINT cell, const TextMetrics& m, std::string_view text, POINT logical,
                POINT reference) override {
    if (finished_) return;
    if (keepTexts_) Keep(state, cell, m, text, logical, reference);
    // This has to come before cairo_save: cairo_restore would bring back the earlier font while
    // family_ and size_ still named the new one, and the next text would skip the selection and
    // come out in the wrong font.
    UseFont(state, text);
    cairo_save(cr_);
    ClipTo(cr_, state.clip);
    if (state.bkMode == 2 /* OPAQUE */ && m.width > 0) {
      SetColor(cr_, state.bkColor);
      cairo_rectangle(cr_, cell.x, cell.y, m.width, m.height);
      cairo_fill(cr_);
    }
    SetColor(cr_, state.textColor);
    // cairo places text by its baseline, not its top: a cell at y 100 with an ascent of 12 is
    // drawn at y 112.
    cairo_move_to(cr_, cell.x, cell.y + m.ascent);
    const std::string s(text);
    cairo_show_text(cr_, s.c_str());
    cairo_restore(cr_);
  }

  void DrawPolyline(const DcState& state, const POINT* points, int count) override {
    if (finished_ || count < 2) return;
    cairo_save(cr_);
    ClipTo(cr_, state.clip);
    SetColor(cr_, state.penColor);
    cairo_set_line_width(cr_, state.penWidth);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    // Odd widths sit on pixel centres, so a 1-unit line is one crisp pixel.
    const double offset = (state.penWidth % 2 == 1) ? 0.5 : 0.0;
    cairo_move_to(cr_, points[0].x + offset, points[0].y + offset);
    for (int i = 1; i < count; ++i) cairo_line_to(cr_, points[i].x + offset, points[i].y + offset);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

  void FillRect(const DcState&, const RECT& r, COLORREF color) override {
    if (finished_) return;
    // No save and restore is needed here, since the colour is all that changes and every drawing
    // method sets its own first.
    SetColor(cr_, color);
    cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr_);
  }

  // The flag doubles as the mark of an in-memory image, because CreateImageDC is the one creator
  // that sets it.
  bool isImage() const { return keepTexts_; }
  const std::vector<RecordedText>& texts() const { return texts_; }

  ImagePixels Pixels() {
    // Drawing may still be pending inside cairo; the flush brings the memory up to date before it
    // is read. The data belongs to the surface and goes when the context is deleted.
    cairo_surface_flush(surface_);
    return {cairo_image_surface_get_data(surface_), cairo_image_surface_get_width(surface_),
            cairo_image_surface_get_height(surface_), cairo_image_surface_get_stride(surface_)};
  }

  // A drawing that failed is never written: it would be blank or cut.
  bool WritePng(const std::string& path) {
    if (faults::Enter("WriteImagePng", path)) return Report(SurfaceProblem::kFailed);
    if (!Report(Problem())) return false;
    cairo_surface_flush(surface_);
    return Report(WrittenPng(surface_, path));
  }

  bool Finish() {
    if (finished_) return Report(SurfaceProblem::kFailed);
    finished_ = true;
    if (faults::Enter("FinishSurface")) return Report(SurfaceProblem::kFailed);
    if (!Report(Problem())) return false;
    cairo_surface_flush(surface_);
    if (kind_ == SurfaceKind::Png) return Report(WrittenPng(surface_, path_));
    cairo_surface_finish(surface_);
    return Report(ProblemOf(cairo_surface_status(surface_)));
  }

 private:
  // Selects the state's font, or the CJK family for texts that need it;
  // cairo is asked only when the font actually changes.
  void UseFont(const DcState& state, std::string_view text) {
    if (noFonts_ || !FontsReady()) {
      noFonts_ = true;
      return;
    }
    const bool cjk = CleanUtf8(text).hasCjk && !CjkFontFamily().empty();
    const std::string& family = cjk ? CjkFontFamily() : state.fontFamily;
    if (family == family_ && state.fontPixelHeight == size_) return;
    family_ = family;
    size_ = state.fontPixelHeight;
    cairo_select_font_face(cr_, family_.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr_, size_);
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    fontAscent_ = static_cast<int>(std::lround(fe.ascent));
    fontHeight_ = static_cast<int>(std::lround(fe.ascent + fe.descent));
  }

  void Keep(const DcState& state, POINT cell, const TextMetrics& m, std::string_view text, POINT logical,
            POINT reference) {
    const RECT bounds{cell.x, cell.y, cell.x + m.width, cell.y + m.height};
    // A text without width would have an empty box and count as invisible, so it is tested as one
    // unit wide: a cell at (10, 20) of height 16 becomes {10, 20, 11, 36}.
    const RECT ink = m.width > 0 ? bounds : RECT{cell.x, cell.y, cell.x + 1, cell.y + m.height};
    texts_.push_back(RecordedText{std::string(text), logical, reference, state.textAlign, state.textColor,
                                  state.bkMode, state.clip, bounds, !IsEmpty(Intersect(ink, state.clip))});
  }

  SurfaceKind kind_;
  std::string path_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
  bool keepTexts_;
  std::vector<RecordedText> texts_;
  bool finished_ = false;
  bool noFonts_ = false;  // fontconfig could not be set up: no font is asked for
  std::string family_;
  int size_ = 0;
  int fontAscent_ = 0;
  int fontHeight_ = 0;
};

cairo_surface_t* MakeSurface(SurfaceKind kind, const std::string& path, int width, int height) {
  switch (kind) {
    case SurfaceKind::Png: return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    case SurfaceKind::Svg: {
      // Sized in pixels, so a browser shows it as large as the PNG.
      cairo_surface_t* svg = cairo_svg_surface_create(path.c_str(), width, height);
      cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
      return svg;
    }
    case SurfaceKind::Pdf: return cairo_pdf_surface_create(path.c_str(), width, height);
  }
  // Reached only by a kind outside the cases above. cairo's own failures come back as a surface in
  // an error state, which usable() detects.
  return nullptr;
}

// The DC drawing on `surface` (which it then owns), or null, with the
// problem kept, when the surface or its context could not be made.
HDC Registered(SurfaceKind kind, const std::string& path, cairo_surface_t* surface, bool keepTexts, int width,
               int height) {
  std::unique_ptr<CairoBackend> backend;
  try {
    backend = std::make_unique<CairoBackend>(kind, path, surface, keepTexts);
  } catch (const std::bad_alloc&) {
    cairo_surface_destroy(surface);
    return Report(SurfaceProblem::kOutOfMemory), nullptr;
  }
  if (!Report(backend->CairoProblem())) return nullptr;
  try {
    return RegisterDeviceContext(std::make_unique<DeviceContext>(std::move(backend), width, height));
  } catch (const std::bad_alloc&) {
    return Report(SurfaceProblem::kOutOfMemory), nullptr;
  }
}

}  // namespace

void KeepFontCachesAtExit() { caches.kept = true; }

HDC CreateCairoDC(SurfaceKind kind, const std::string& path, int width, int height) {
  if (faults::Enter("CreateCairoDC", path)) return Report(SurfaceProblem::kFailed), nullptr;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || path.empty()) {
    return Report(SurfaceProblem::kFailed), nullptr;
  }
  cairo_surface_t* surface = MakeSurface(kind, path, width, height);
  if (surface == nullptr) return Report(SurfaceProblem::kFailed), nullptr;
  return Registered(kind, path, surface, false, width, height);
}

bool FinishSurface(HDC dc) {
  DeviceContext* d = FindDeviceContext(dc);
  auto* backend = d == nullptr ? nullptr : dynamic_cast<CairoBackend*>(&d->backend());
  if (backend == nullptr || backend->isImage()) return Report(SurfaceProblem::kFailed);
  return backend->Finish();
}

SurfaceProblem LastSurfaceProblem() { return lastProblem; }

SurfaceProblem DrawingProblem(HDC dc) {
  DeviceContext* d = FindDeviceContext(dc);
  auto* backend = d == nullptr ? nullptr : dynamic_cast<CairoBackend*>(&d->backend());
  return backend == nullptr ? SurfaceProblem::kFailed : backend->Problem();
}

namespace {

CairoBackend* ImageBackendOf(HDC dc) {
  DeviceContext* d = FindDeviceContext(dc);
  if (d == nullptr) return nullptr;
  auto* backend = dynamic_cast<CairoBackend*>(&d->backend());
  return backend != nullptr && backend->isImage() ? backend : nullptr;
}

}  // namespace

HDC CreateImageDC(int width, int height) {
  if (faults::Enter("CreateImageDC")) return Report(SurfaceProblem::kFailed), nullptr;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return Report(SurfaceProblem::kFailed), nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  return Registered(SurfaceKind::Png, std::string(), surface, true, width, height);
}

bool ImagePixelsOf(HDC dc, ImagePixels* pixels) {
  CairoBackend* backend = ImageBackendOf(dc);
  if (backend == nullptr || pixels == nullptr) return false;
  *pixels = backend->Pixels();
  return pixels->data != nullptr;
}

bool WriteImagePng(HDC dc, const std::string& path) {
  CairoBackend* backend = ImageBackendOf(dc);
  if (backend == nullptr || path.empty()) return Report(SurfaceProblem::kFailed);
  return backend->WritePng(path);
}

const std::vector<RecordedText>* TextsDrawnOn(HDC dc) {
  CairoBackend* backend = ImageBackendOf(dc);
  // The list lives inside the backend: it grows with later drawing and is gone once the context is
  // deleted.
  return backend == nullptr ? nullptr : &backend->texts();
}

}  // namespace platform::gdi
