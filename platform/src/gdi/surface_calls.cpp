// The calls that make and use the surfaces of device contexts (PNG, SVG and
// PDF files, images for windows): the back ends come from the cairo module,
// opened on the first such call; the device contexts are the platform's own.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gdi/cairo_module.hpp"
#include "gdi/device_context.hpp"
#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/last_error.hpp"

namespace platform::gdi {

namespace {

// Both limits are inclusive: 32767 by 1 passes, while 32768 by 1 and 0 by 10 are refused.
bool Fits(int width, int height) { return width > 0 && height > 0 && width <= 32767 && height <= 32767; }

// Takes ownership of the back end and hands it on to a new device context. A null back end, as
// when the cairo module could not make the surface, simply becomes a null handle, and no last
// error is set here.
HDC Registered(std::unique_ptr<Backend> backend, int width, int height) {
  if (backend == nullptr) return nullptr;
  try {
    // Only running out of memory is turned into a null handle here. The back end was made in the
    // caller's argument list, so an exception thrown while making it does not pass through this
    // handler.
    return RegisterDeviceContext(std::make_unique<DeviceContext>(std::move(backend), width, height));
  } catch (const std::bad_alloc&) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
}

// The pointer is borrowed from the device context, so it must not be kept beyond the call. Null
// means the handle names no context.
Backend* BackendOf(HDC dc) {
  DeviceContext* d = FindDeviceContext(dc);
  return d == nullptr ? nullptr : &d->backend();
}

// A context whose back end is not an image gives the same null as an unknown handle, so the
// callers need a single test for both.
Backend* ImageBackendOf(HDC dc) {
  Backend* backend = BackendOf(dc);
  return backend != nullptr && backend->IsImage() ? backend : nullptr;
}

}  // namespace

HDC CreateCairoDC(SurfaceKind kind, const std::string& path, int width, int height) {
  if (faults::Enter(faults::Site::CreateCairoDC, path)) return nullptr;
  // The arguments are tested before Cairo() is asked, so a refused call never causes the module to
  // be opened.
  if (!Fits(width, height) || path.empty()) return nullptr;
  const CairoModule* cairo = Cairo();
  if (cairo == nullptr) return nullptr;
  return Registered(cairo->makeFileSurface(kind, path, width, height), width, height);
}

HDC CreatePdfDocumentDC(const std::string& path, int width, int height) {
  // The fault site is the one CreateCairoDC uses, so a fault set there can stop either call.
  if (faults::Enter(faults::Site::CreateCairoDC, path)) return nullptr;
  if (!Fits(width, height) || path.empty()) return nullptr;
  const CairoModule* cairo = Cairo();
  if (cairo == nullptr) return nullptr;
  return Registered(cairo->makeDocument(path, width, height), width, height);
}

int AddDocumentPage(HDC dc) {
  Backend* backend = BackendOf(dc);
  return backend == nullptr ? 0 : backend->AddPage();
}

bool SelectDocumentPage(HDC dc, int number) {
  Backend* backend = BackendOf(dc);
  return backend != nullptr && backend->SelectPage(number);
}

int DocumentPageCount(HDC dc) {
  Backend* backend = BackendOf(dc);
  return backend == nullptr ? 0 : backend->PageCount();
}

bool FinishSurface(HDC dc) {
  Backend* backend = BackendOf(dc);
  // The order matters: Finish runs only once the back end is known to be a file surface. For an
  // image the answer is false and nothing is finished.
  return backend != nullptr && backend->IsFileSurface() && backend->Finish();
}

bool DrawingFailed(HDC dc) {
  Backend* backend = BackendOf(dc);
  // A handle without a context counts as failed, so a caller that checks only this result does not
  // take lost output for a good drawing. The comma sets the last error first, then returns true.
  if (backend == nullptr) return SetLastError(ERROR_WRITE_FAULT), true;
  return backend->Failed();
}

HDC CreateImageDC(int width, int height) {
  if (faults::Enter(faults::Site::CreateImageDC)) return nullptr;
  if (!Fits(width, height)) return nullptr;
  const CairoModule* cairo = Cairo();
  if (cairo == nullptr) return nullptr;
  return Registered(cairo->makeImage(width, height), width, height);
}

bool ImagePixelsOf(HDC dc, ImagePixels* pixels) {
  Backend* backend = ImageBackendOf(dc);
  // A null destination is refused before the back end would have to fill it.
  return backend != nullptr && pixels != nullptr && backend->Pixels(pixels);
}

bool WriteImagePng(HDC dc, const std::string& path, bool replaceExisting) {
  Backend* backend = ImageBackendOf(dc);
  return backend != nullptr && !path.empty() && backend->WritePng(path, replaceExisting);
}

const std::vector<RecordedText>* TextsDrawnOn(HDC dc) {
  Backend* backend = ImageBackendOf(dc);
  return backend == nullptr ? nullptr : backend->Texts();
}

bool PrepareFonts() {
  const CairoModule* cairo = Cairo();
  // Opens the cairo module if no earlier call has done so; false covers both a module that is not
  // available and fonts that could not be prepared.
  return cairo != nullptr && cairo->prepareFonts();
}

void KeepFontCachesAtExit() { KeepCairoCachesAtExit(); }

std::string CjkFontFamily() {
  const CairoModule* cairo = Cairo();
  return cairo == nullptr ? std::string() : cairo->cjkFontFamily();
}

}  // namespace platform::gdi
