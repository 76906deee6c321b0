// The cairo back end: a real surface (PNG image, SVG or PDF document, or an
// image in memory that a window shows) with texts measured and drawn in real
// fonts. Part of the platform's cairo module.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "cairo_backend.hpp"
#include "font_setup.hpp"
#include "gdi/utf8_text.hpp"
#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "platform/last_error.hpp"
#include "platform/whole_file_writer.hpp"

namespace platform::gdi {

namespace {

// cairo and fontconfig keep font caches for the life of the process; they
// are given back when the library goes away (once no cairo DC is left), so
// leak checks see only what is really lost.
struct CairoCaches {
  int live = 0;
  bool used = false;
  bool kept = false;
  ~CairoCaches() {
    if (used && live == 0 && !kept) {
      cairo_debug_reset_static_data();
      FcFini();
    }
  }
};
CairoCaches caches;

void SetColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// cairo's output goes into a whole-file writer: a picture is written whole
// beside its name and renamed over it, or not at all.
cairo_status_t WriteToFile(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<files::WholeFileWriter*>(closure);
  const std::string_view bytes(reinterpret_cast<const char*>(data), length);
  return file->Write(bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// A drawing that cairo could not make is said as such, unless the file's
// own failure has been said already.
bool DrawingMade(cairo_status_t status) {
  if (status == CAIRO_STATUS_SUCCESS) return true;
  SetLastError(status == CAIRO_STATUS_NO_MEMORY ? ERROR_NOT_ENOUGH_MEMORY : ERROR_WRITE_FAULT);
  return false;
}

// Writes the image of `surface` as a PNG file at `path`. libpng reports
// memory it could not get as an error of its own: errno tells it apart.
bool WritePngFile(cairo_surface_t* surface, const std::string& path, files::WholeFileWriter::Existing existing) {
  files::WholeFileWriter file(path, existing);
  if (!file.Open()) return false;
  cairo_surface_flush(surface);
  errno = 0;
  cairo_status_t status = cairo_surface_write_to_png_stream(surface, &WriteToFile, &file);
  if (status == CAIRO_STATUS_PNG_ERROR && errno == ENOMEM) status = CAIRO_STATUS_NO_MEMORY;
  if (status != CAIRO_STATUS_WRITE_ERROR && !DrawingMade(status)) return false;
  return status == CAIRO_STATUS_SUCCESS && file.Commit();
}

// Whether any of `cell` lies inside `clip` (right and bottom edges outside).
bool Overlaps(const RECT& cell, const RECT& clip) {
  return std::max(cell.left, clip.left) < std::min(cell.right, clip.right) &&
         std::max(cell.top, clip.top) < std::min(cell.bottom, clip.bottom);
}

void ClipTo(cairo_t* cr, const RECT& clip) {
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
}

// A page of a document as it is drawn: cairo keeps what is drawn on it, to
// be played into the document when it is finished.
cairo_surface_t* NewPage(int width, int height) {
  const cairo_rectangle_t extents{0, 0, static_cast<double>(width), static_cast<double>(height)};
  return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
}

class CairoBackend final : public Backend {
 public:
  // `keepTexts`: every text drawn is also kept, as a recording keeps it.
  // `file`: where a document surface streams its output.
  CairoBackend(SurfaceKind kind, std::string path, cairo_surface_t* surface, bool keepTexts = false,
               std::unique_ptr<files::WholeFileWriter> file = nullptr)
      : kind_(kind),
        path_(std::move(path)),
        file_(std::move(file)),
        surface_(surface),
        cr_(cairo_create(surface)),
        keepTexts_(keepTexts) {
    ++caches.live;
    PaintWhite();
  }
  // A PDF document of pages of `width` x `height` points, streamed into
  // `file` when it is finished; it begins with one page.
  CairoBackend(std::string path, int width, int height, std::unique_ptr<files::WholeFileWriter> file)
      : CairoBackend(SurfaceKind::Pdf, std::move(path), NewPage(width, height), false, std::move(file)) {
    pages_.push_back(surface_);
    width_ = width;
    height_ = height;
  }
  ~CairoBackend() override {
    cairo_destroy(cr_);
    if (pages_.empty()) cairo_surface_destroy(surface_);
    for (cairo_surface_t* page : pages_) cairo_surface_destroy(page);
    --caches.live;
  }
  CairoBackend(const CairoBackend&) = delete;
  CairoBackend& operator=(const CairoBackend&) = delete;

  // The first failure of the context, the surface or the font in use, as
  // cairo keeps it: after one, every drawing call does nothing, so what is
  // drawn is blank or cut. Fault site "CairoStatus" (argument: the file
  // name) stands for memory running out. CAIRO_STATUS_SUCCESS when none.
  cairo_status_t Status() const {
    if (faults::Enter(faults::Site::CairoStatus, path_)) return CAIRO_STATUS_NO_MEMORY;
    return CairoStatus();
  }
  // The same without the fault site: a font that could not be had at all
  // counts as memory run out (fontconfig fails to set itself up for
  // nothing else).
  cairo_status_t CairoStatus() const {
    if (noFonts_) return CAIRO_STATUS_NO_MEMORY;
    // A page drawn on before keeps its failure when another is drawn on.
    if (pageFailure_ != CAIRO_STATUS_SUCCESS) return pageFailure_;
    cairo_status_t status = cairo_status(cr_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
    // Only once a font was chosen: asking for the font before would make one.
    if (status == CAIRO_STATUS_SUCCESS && !family_.empty()) {
      status = cairo_font_face_status(cairo_get_font_face(cr_));
      if (status == CAIRO_STATUS_SUCCESS) status = cairo_scaled_font_status(cairo_get_scaled_font(cr_));
    }
    return status;
  }

  TextMetrics Measure(const DcState& state, std::string_view text) override {
    UseFont(state, text);
    const std::string s(text);
    cairo_text_extents_t te;
    cairo_text_extents(cr_, s.c_str(), &te);
    return {static_cast<int>(std::ceil(te.x_advance)), fontHeight_, fontAscent_};
  }

  void DrawText(const DcState& state, POINT cell, const TextMetrics& m, std::string_view text, POINT logical,
                POINT reference) override {
    if (finished_) return;
    if (keepTexts_) Keep(state, cell, m, text, logical, reference);
    UseFont(state, text);
    cairo_save(cr_);
    ClipTo(cr_, state.clip);
    if (state.bkMode == 2 /* OPAQUE */ && m.width > 0) {
      SetColor(cr_, state.bkColor);
      cairo_rectangle(cr_, cell.x, cell.y, m.width, m.height);
      cairo_fill(cr_);
    }
    SetColor(cr_, state.textColor);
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
    SetColor(cr_, color);
    cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr_);
  }

  bool IsFileSurface() const override { return !keepTexts_; }
  bool IsImage() const override { return keepTexts_; }
  const std::vector<RecordedText>* Texts() const override { return &texts_; }

  bool Pixels(ImagePixels* pixels) override {
    cairo_surface_flush(surface_);
    *pixels = {cairo_image_surface_get_data(surface_), cairo_image_surface_get_width(surface_),
               cairo_image_surface_get_height(surface_), cairo_image_surface_get_stride(surface_)};
    return pixels->data != nullptr;
  }

  bool Failed() override { return !DrawingMade(Status()); }

  // A drawing that failed is never written: it would be blank or cut.
  bool WritePng(const std::string& path, bool replaceExisting) override {
    if (faults::Enter(faults::Site::WriteImagePng, path)) return false;
    if (!DrawingMade(Status())) return false;
    return WritePngFile(surface_, path,
                        replaceExisting ? files::WholeFileWriter::Existing::kReplace
                                        : files::WholeFileWriter::Existing::kRefuse);
  }

  // The picture whole in its file, or the old file as it was.
  bool Finish() override {
    if (finished_) return false;
    finished_ = true;
    if (faults::Enter(faults::Site::FinishSurface)) return false;
    if (!DrawingMade(Status())) return false;
    if (kind_ == SurfaceKind::Png) return WritePngFile(surface_, path_, files::WholeFileWriter::Existing::kReplace);
    if (!pages_.empty()) return FinishDocument();
    cairo_surface_finish(surface_);
    return Written(cairo_surface_status(surface_));
  }

  int AddPage() override {
    if (pages_.empty() || finished_ || !DrawingMade(Status())) return 0;
    cairo_surface_t* page = NewPage(width_, height_);
    pages_.push_back(page);
    DrawOn(page);
    PaintWhite();
    return static_cast<int>(pages_.size());
  }

  bool SelectPage(int number) override {
    if (finished_ || number < 1 || static_cast<std::size_t>(number) > pages_.size()) return false;
    DrawOn(pages_[static_cast<std::size_t>(number) - 1]);
    return true;
  }

  int PageCount() const override { return static_cast<int>(pages_.size()); }

 private:
  void PaintWhite() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }

  // Draws on `page` of the document from now on, keeping the failure of
  // the page drawn on until now. The new context has no font yet.
  void DrawOn(cairo_surface_t* page) {
    if (pageFailure_ == CAIRO_STATUS_SUCCESS) pageFailure_ = cairo_status(cr_);
    if (pageFailure_ == CAIRO_STATUS_SUCCESS) pageFailure_ = cairo_surface_status(surface_);
    cairo_destroy(cr_);
    surface_ = page;
    cr_ = cairo_create(page);
    family_.clear();
    size_ = 0;
  }

  // The document made of its pages, in their order, streamed into its file.
  bool FinishDocument() {
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(&WriteToFile, file_.get(), width_, height_);
    cairo_t* cr = cairo_create(pdf);
    for (cairo_surface_t* page : pages_) {
      cairo_set_source_surface(cr, page, 0, 0);
      cairo_paint(cr);
      cairo_show_page(cr);
    }
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(pdf);
    cairo_surface_destroy(pdf);
    return Written(status);
  }

  // Whether a finished document surface is in its file: a failure to write
  // has been said by the file; any other is said here.
  bool Written(cairo_status_t status) {
    if (status != CAIRO_STATUS_WRITE_ERROR && !DrawingMade(status)) return false;
    return status == CAIRO_STATUS_SUCCESS && file_->Commit();
  }

  // Selects the state's font, or the CJK family for texts that need it;
  // cairo is asked only when the font actually changes.
  void UseFont(const DcState& state, std::string_view text) {
    if (noFonts_ || !FontsReady()) {
      noFonts_ = true;
      return;
    }
    const bool cjk = CleanUtf8(text).hasCjk && !CjkFamily().empty();
    const std::string& family = cjk ? CjkFamily() : state.fontFamily;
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
    const RECT ink = m.width > 0 ? bounds : RECT{cell.x, cell.y, cell.x + 1, cell.y + m.height};
    texts_.push_back(RecordedText{std::string(text), logical, reference, state.textAlign, state.textColor,
                                  state.bkMode, state.clip, bounds, Overlaps(ink, state.clip)});
  }

  SurfaceKind kind_;
  std::string path_;
  std::unique_ptr<files::WholeFileWriter> file_;  // outlives the surface that writes into it
  cairo_surface_t* surface_;
  cairo_t* cr_;
  bool keepTexts_;
  std::vector<RecordedText> texts_;
  bool finished_ = false;
  bool noFonts_ = false;  // fontconfig could not be set up: no font is asked for
  // A document's pages (owned here; surface_ is the one drawn on), their
  // size, and the first failure of a page no longer drawn on.
  std::vector<cairo_surface_t*> pages_;
  int width_ = 0;
  int height_ = 0;
  cairo_status_t pageFailure_ = CAIRO_STATUS_SUCCESS;
  std::string family_;
  int size_ = 0;
  int fontAscent_ = 0;
  int fontHeight_ = 0;
};

// A PNG is drawn in memory and written at the end; an SVG or PDF document
// streams into `file` as it is made.
cairo_surface_t* MakeSurface(SurfaceKind kind, files::WholeFileWriter* file, int width, int height) {
  switch (kind) {
    case SurfaceKind::Png: return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    case SurfaceKind::Svg: {
      // Sized in pixels, so a browser shows it as large as the PNG.
      cairo_surface_t* svg = cairo_svg_surface_create_for_stream(&WriteToFile, file, width, height);
      cairo_svg_surface_set_document_unit(svg, CAIRO_SVG_UNIT_PX);
      return svg;
    }
    case SurfaceKind::Pdf: return cairo_pdf_surface_create_for_stream(&WriteToFile, file, width, height);
  }
  return nullptr;
}

// A fresh back end, or null, with the last-error value set, when its
// surface or context could not be made.
std::unique_ptr<Backend> Made(std::unique_ptr<CairoBackend> backend) {
  if (!DrawingMade(backend->CairoStatus())) return nullptr;
  return backend;
}

}  // namespace

void KeepCachesAtExit() { caches.kept = true; }

void UseCaches() { caches.used = true; }

std::unique_ptr<Backend> MakeFileSurface(SurfaceKind kind, const std::string& path, int width, int height) {
  std::unique_ptr<files::WholeFileWriter> file;
  if (kind != SurfaceKind::Png) {
    file = std::make_unique<files::WholeFileWriter>(path);
    if (!file->Open()) return nullptr;
  }
  cairo_surface_t* surface = MakeSurface(kind, file.get(), width, height);
  if (surface == nullptr) return nullptr;
  return Made(std::make_unique<CairoBackend>(kind, path, surface, false, std::move(file)));
}

std::unique_ptr<Backend> MakeDocument(const std::string& path, int width, int height) {
  auto file = std::make_unique<files::WholeFileWriter>(path);
  if (!file->Open()) return nullptr;
  return Made(std::make_unique<CairoBackend>(path, width, height, std::move(file)));
}

std::unique_ptr<Backend> MakeImage(int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  return Made(std::make_unique<CairoBackend>(SurfaceKind::Png, std::string(), surface, true));
}

}  // namespace platform::gdi
