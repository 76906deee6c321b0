// SAVEPLOT cgram, "file.png" [, width, height]: the chromatogram's plot as a
// PNG or SVG picture, or as a PDF page drawn the printer's way.
#include <cmath>
#include <filesystem>
#include <string>

#include "host/objects.hpp"
#include "macro/host_command.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "plot/chromatogram_plot.hpp"

namespace host::macro {

namespace {

constexpr int kMinimumSize = 200;
constexpr int kMaximumSize = plot::kLargestPictureSide;
// A4 landscape, in points.
constexpr int kPageWidth = 842;
constexpr int kPageHeight = 595;

// The size given at `index`, or `fallback` when left out; false when given
// but outside [kMinimumSize, kMaximumSize].
bool SizeArgument(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t index, int fallback, int* size) {
  // A null entry counts as left out, just like a list that ends early.
  if (index >= args.size() || args[index] == nullptr) {
    *size = fallback;
    return true;
  }
  const double v = AsNumber(args[index])->value;
  // Checked before rounding, so 199.6 is refused instead of becoming 200. NaN needs the isfinite
  // test because both comparisons are false for it.
  if (!std::isfinite(v) || v < kMinimumSize || v > kMaximumSize) return false;
  *size = static_cast<int>(std::lround(v));
  return true;
}

// Deletes the device context on every way out.
class OwnedDC {
 public:
  explicit OwnedDC(HDC dc) : dc_(dc) {}
  ~OwnedDC() {
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  // A copy would delete the same device context twice.
  OwnedDC(const OwnedDC&) = delete;
  OwnedDC& operator=(const OwnedDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The refusal for a picture that could not be made, drawn or written. A
// file the surface had begun (an SVG or PDF surface writes from the start,
// a PNG one at the end) is removed: a picture is whole or not there.
HostOutcome Unsaved(const std::string& path, const char* doing, bool begun) {
  const platform::gdi::SurfaceProblem problem = platform::gdi::LastSurfaceProblem();
  if (begun) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
  if (problem == platform::gdi::SurfaceProblem::kOutOfMemory) {
    return HostOutcome::Refuse("out of memory while drawing \"" + path + "\"; nothing was written");
  }
  return HostOutcome::Refuse(std::string("cannot ") + doing + " \"" + path + "\"");
}

HostOutcome SavePlot(HostCommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
  const std::string name(TextOf(args[1]).value_or(""));
  platform::gdi::SurfaceKind kind{};
  if (!platform::gdi::SurfaceKindForPath(name, &kind)) {
    return HostOutcome::Refuse("\"" + name + "\": the file name must end in .png, .svg or .pdf");
  }
  const bool printer = kind == platform::gdi::SurfaceKind::Pdf;
  plot::PlotPage page;
  if (!SizeArgument(args, 2, printer ? kPageWidth : page.width, &page.width) ||
      !SizeArgument(args, 3, printer ? kPageHeight : page.height, &page.height)) {
    return HostOutcome::Refuse("width and height must lie between " + std::to_string(kMinimumSize) + " and " +
                               std::to_string(kMaximumSize));
  }
  page.printer = printer;

  const std::string path = context.ResolveOutputPath(name).string();
  // A surface not made may not have touched the file: it stays as it is.
  OwnedDC dc(platform::gdi::CreateCairoDC(kind, path, page.width, page.height));
  if (dc.get() == nullptr) return Unsaved(path, "create", false);
  const hostapi::Status status = plot::RenderChromatogramPlot(context.processor(), args[0], dc.get(), page);
  if (!platform::gdi::FinishSurface(dc.get())) return Unsaved(path, "write", true);
  return status == hostapi::kOk ? HostOutcome::Ok() : HostOutcome::Failed(status);
}

}  // namespace

void RegisterSavePlot(HostCommandTable& table) {
  table.Add({"SAVEPLOT",
             {ObjectParam(kCgramTypeId, "chromatogram"), TextParam("file name"), NumberParam("width", false),
              NumberParam("height", false)},
             &SavePlot,
             "saves a chromatogram's plot with its labels: .png or .svg (screen), .pdf (printed page)"});
}

}  // namespace host::macro
