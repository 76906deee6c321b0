#include "printing/print_document.hpp"

#include <ctime>
#include <utility>
#include <vector>

#include "files/macro_file_paths.hpp"
#include "platform/gdi.hpp"
#include "platform/gdi_surfaces.hpp"
#include "platform/last_error.hpp"
#include "platform/module.hpp"
#include "text/fitted_text.hpp"

namespace host::printing {

namespace {

// The plots' fonts: text as their captions are, a table's rows in the
// family's fixed-width face; Chinese in the CJK family, as on the plots.
constexpr const char* kTextFont = "DejaVu Sans";
constexpr const char* kFixedFont = "DejaVu Sans Mono";
constexpr int kTextSize = 10;
constexpr int kFixedSize = 9;
constexpr int kFurnitureSize = 8;
constexpr int kLeading = 2;     // between the lines of text
constexpr int kAfterPlot = 10;  // below a plot
// A printed plot's texts beside the document's: its title 11 points, its
// ticks 8, its labels 9.
constexpr double kPlotScale = 0.75;
constexpr COLORREF kTextColor = RGB(0, 0, 0);
constexpr COLORREF kFurnitureColor = RGB(90, 90, 90);
constexpr COLORREF kRuleColor = RGB(170, 170, 170);

// "cannot write r.pdf: disk full (No space left on device)": the last
// error as it stands (set to 0 before the call that failed).
std::string Failure(const char* what, const std::string& path) {
  const std::string reason = files::WhyNamedFileNotWritten(path, GetLastError());
  return std::string(what) + " " + path + (reason.empty() ? "" : ": " + reason);
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char text[32] = "";
  if (localtime_r(&now, &local) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// "page 2 of 5", in the language of the run's messages.
std::string PageOf(int page, int pages) {
  if (platform::ResourceLanguage() == "zh-CN")
    return "\u7B2C " + std::to_string(page) + " \u9875\uFF0C\u5171 " + std::to_string(pages) + " \u9875";
  return "page " + std::to_string(page) + " of " + std::to_string(pages);
}

SIZE Extent(HDC dc, const std::string& text) {
  SIZE size{};
  GetTextExtentPointA(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size;
}

void TextAt(HDC dc, int x, int y, UINT align, const std::string& text) {
  SetTextAlign(dc, align);
  TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

std::unique_ptr<PrintDocument> PrintDocument::Open(const std::string& path, Paper paper, Orientation orientation,
                                                   std::string openedAt, std::string& error) {
  const PageLayout layout = LayoutOf(paper, orientation);
  SetLastError(ERROR_SUCCESS);
  HDC dc = platform::gdi::CreatePdfDocumentDC(path, layout.width, layout.height);
  if (dc == nullptr) {
    error = Failure("cannot create", path);
    return nullptr;
  }
  return std::unique_ptr<PrintDocument>(new PrintDocument(dc, path, layout, std::move(openedAt)));
}

PrintDocument::PrintDocument(HDC dc, std::string path, PageLayout layout, std::string openedAt)
    : dc_(dc),
      path_(std::move(path)),
      layout_(layout),
      openedAt_(std::move(openedAt)),
      date_(Today()),
      cursor_(layout.top) {
  SetBkMode(dc_, TRANSPARENT);
}

PrintDocument::~PrintDocument() {
  // Not closed: its temporary file goes, an old file stays.
  if (dc_ != nullptr) DeleteDC(dc_);
}

bool PrintDocument::DrawingWhole(std::string& error) const {
  SetLastError(ERROR_SUCCESS);
  if (!platform::gdi::DrawingFailed(dc_)) return true;
  error = Failure("cannot draw", path_);
  return false;
}

bool PrintDocument::StartPage(std::string& error) {
  if (platform::gdi::AddDocumentPage(dc_) == 0) return DrawingWhole(error);
  cursor_ = layout_.top;
  pageEmpty_ = true;
  return true;
}

bool PrintDocument::MakeRoom(int height, std::string& error) {
  if (pageEmpty_ || cursor_ + height <= layout_.bottom) return true;
  return StartPage(error);
}

bool PrintDocument::NewPage(std::string& error) { return pageEmpty_ || StartPage(error); }

bool PrintDocument::PrintText(std::string_view text, bool fixedWidth, std::string& error) {
  platform::SetFont(dc_, fixedWidth ? kFixedFont : kTextFont, fixedWidth ? kFixedSize : kTextSize);
  SetTextColor(dc_, kTextColor);
  const auto measure = [this](const std::string& t) { return static_cast<int>(Extent(dc_, t).cx); };
  const int width = layout_.bodyWidth();
  std::vector<std::string> lines;
  if (fixedWidth) {
    // A row as it is, its columns where they stand: never wrapped, cut at the margin.
    for (const std::string& line : WrapToWidth(text, 1 << 30, measure))
      lines.push_back(FitWithEllipsis(line, width, measure));
  } else {
    lines = WrapToWidth(text, width, measure);
  }
  const int lineHeight = static_cast<int>(Extent(dc_, "Ag").cy) + kLeading;
  for (const std::string& line : lines) {
    if (!MakeRoom(lineHeight, error)) return false;
    TextAt(dc_, layout_.left, cursor_, TA_LEFT | TA_TOP, line);
    cursor_ += lineHeight;
    pageEmpty_ = false;
  }
  return DrawingWhole(error);
}

bool PrintDocument::PrintPlot(const PlotDrawing& draw, const std::string& description, hostapi::Status* status,
                              std::string& error) {
  const int height = layout_.plotHeight();
  if (!MakeRoom(height, error)) return false;
  if (!named_ && description_.empty()) description_ = description;
  plot::PlotPage page;
  page.width = layout_.bodyWidth();
  page.height = height;
  page.printer = true;
  page.scale = kPlotScale;
  SaveDC(dc_);
  // The plot is drawn as on a page of its own whose top left is here.
  SetViewportOrgEx(dc_, layout_.left, cursor_, nullptr);
  IntersectClipRect(dc_, 0, 0, page.width, page.height);
  *status = draw(dc_, page);
  RestoreDC(dc_, -1);
  cursor_ += height + kAfterPlot;
  pageEmpty_ = false;
  return DrawingWhole(error);
}

void PrintDocument::NameRun(std::string description) {
  description_ = std::move(description);
  named_ = true;
}

void PrintDocument::DrawHeaderAndFooter(int page, int pages) const {
  SaveDC(dc_);
  platform::SetFont(dc_, kTextFont, kFurnitureSize);
  SetTextColor(dc_, kFurnitureColor);
  const auto measure = [this](const std::string& t) { return static_cast<int>(Extent(dc_, t).cx); };
  const int dateWidth = measure(date_);
  TextAt(dc_, layout_.right, layout_.headerBaseline, TA_RIGHT | TA_BASELINE, date_);
  const int room = layout_.bodyWidth() - dateWidth - 3 * kFurnitureSize;
  if (!description_.empty() && room > 0)
    TextAt(dc_, layout_.left, layout_.headerBaseline, TA_LEFT | TA_BASELINE,
           FitWithEllipsis(description_, room, measure));
  SetDCPenColor(dc_, kRuleColor);
  platform::SetPenWidth(dc_, 1);
  MoveToEx(dc_, layout_.left, layout_.headerRule, nullptr);
  LineTo(dc_, layout_.right, layout_.headerRule);
  TextAt(dc_, layout_.width / 2, layout_.footerBaseline, TA_CENTER | TA_BASELINE, PageOf(page, pages));
  RestoreDC(dc_, -1);
}

bool PrintDocument::Close(std::string& error) {
  const int pages = platform::gdi::DocumentPageCount(dc_);
  for (int page = 1; page <= pages; ++page) {
    platform::gdi::SelectDocumentPage(dc_, page);
    DrawHeaderAndFooter(page, pages);
  }
  SetLastError(ERROR_SUCCESS);
  const bool written = platform::gdi::FinishSurface(dc_);
  if (!written) error = Failure("cannot write", path_);
  DeleteDC(std::exchange(dc_, nullptr));
  return written;
}

}  // namespace host::printing
