// SAVEPLOT cgram, "file.png" [, width, height]: the chromatogram's plot as a
// PNG or SVG picture, or as a PDF page drawn the printer's way; for a
// spectrum, the spectrum's plot.
#include <cmath>
#include <string>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot/spectrum_plot.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/last_error.hpp"

namespace host::commands {

namespace {

constexpr int kMinimumSize = 200;
constexpr int kMaximumSize = plot::kLargestPictureSide;
// A4 landscape, in points.
constexpr int kPageWidth = 842;
constexpr int kPageHeight = 595;

// The size given at `index`, or `fallback` when left out; false when given
// but outside [kMinimumSize, kMaximumSize].
bool SizeArgument(std::span<hostapi::OBJ_BASECLASS* const> args, std::size_t index, int fallback, int* size) {
  if (index >= args.size() || args[index] == nullptr) {
    *size = fallback;
    return true;
  }
  const double v = AsNumber(args[index])->value;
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
  OwnedDC(const OwnedDC&) = delete;
  OwnedDC& operator=(const OwnedDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// The refusal of a picture that could not be written, with the system's
// reason where it gave one.
HostOutcome NotWritten(const char* what, const std::string& path) {
  const std::string reason = files::WhyNamedFileNotWritten(path, GetLastError());
  return HostOutcome::Refuse(std::string(what) + " \"" + path + "\"" + (reason.empty() ? "" : ": " + reason));
}

HostOutcome SavePlot(CommandContext& context, std::span<hostapi::OBJ_BASECLASS* const> args) {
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
  // The picture is made whole beside the old file and takes its place only
  // when it is complete: on any failure the old file stays as it was.
  SetLastError(ERROR_SUCCESS);
  OwnedDC dc(platform::gdi::CreateCairoDC(kind, path, page.width, page.height));
  if (dc.get() == nullptr) return NotWritten("cannot create", path);
  const hostapi::Status status = args[0]->typeId == kMsTypeId
                                     ? plot::RenderSpectrumPlot(context.processor(), args[0], dc.get(), page)
                                     : plot::RenderChromatogramPlot(context.processor(), args[0], dc.get(), page);
  // A plot whose labels could not all be drawn is no picture to keep: the
  // surface is dropped unfinished, which leaves the old file as it was.
  if (status != hostapi::kOk) return HostOutcome::Failed(status);
  if (!platform::gdi::FinishSurface(dc.get())) return NotWritten("cannot write", path);
  return HostOutcome::Ok();
}

}  // namespace

void RegisterSavePlot(HostCallTable& table) {
  table.AddCommand(
      {"SAVEPLOT",
       {DataObjectParam("what is plotted"), TextParam("file name"), NumberParam("width", false),
        NumberParam("height", false)},
       &SavePlot,
       "saves a chromatogram's plot with its labels, or a spectrum's: .png or .svg (screen), .pdf (printed page)"});
}

}  // namespace host::commands
