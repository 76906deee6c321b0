#pragma once
// A printed document: a PDF of pages that a macro fills from the top down
// (text, plots), each page with a header (the run's description and the
// date) and a footer ("page n of m"). The pages are kept as they are drawn
// and the document is written whole only when it is closed: then the
// pages are counted, each is given its header and footer, and the file is
// written as every file of the host is (a temporary file beside it,
// flushed, renamed over the old one). A document not closed is not written
// and leaves any old file of its name as it was.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/plot/chromatogram_plot.hpp"
#include "hostapi/status.hpp"
#include "hostapi/win_types.hpp"
#include "printing/page_layout.hpp"

namespace host::printing {

class PrintDocument {
 public:
  // Draws a plot on `dc` for `page` (from the DC's origin, the printer way):
  // the first failing status of an attached object's draw operator, or 0.
  using PlotDrawing = std::function<hostapi::Status(HDC dc, const plot::PlotPage& page)>;

  // Begins a document at `path`; null, with the system's reason in
  // `error`, when its file cannot be begun. `openedAt` names the statement
  // that opened it ("FILE:LINE").
  static std::unique_ptr<PrintDocument> Open(const std::string& path, Paper paper, Orientation orientation,
                                             std::string openedAt, std::string& error);
  ~PrintDocument();
  PrintDocument(const PrintDocument&) = delete;
  PrintDocument& operator=(const PrintDocument&) = delete;

  const std::string& path() const { return path_; }
  const std::string& openedAt() const { return openedAt_; }

  // Prints `text` as a paragraph, wrapped at the margin; `fixedWidth`: as
  // one line in a fixed-width font (a table's row), cut at the margin.
  // A page that is full is followed by a new one.
  bool PrintText(std::string_view text, bool fixedWidth, std::string& error);
  // Prints a plot the body's width across, in the next free space: on this
  // page when it fits below what is there, else at the top of a new one.
  // `description` names the run for the pages' headers (the first one
  // given is kept, unless NameRun named it). `status` is what `draw` gave.
  bool PrintPlot(const PlotDrawing& draw, const std::string& description, hostapi::Status* status, std::string& error);
  // Names the run in every page's header, those printed already too, in
  // place of the first printed plot's description ("" leaves the date
  // alone there).
  void NameRun(std::string description);
  // What follows goes on a new page, unless nothing is on this one yet.
  bool NewPage(std::string& error);
  // Gives every page its header and footer and writes the document; the
  // document is done either way.
  bool Close(std::string& error);

 private:
  PrintDocument(HDC dc, std::string path, PageLayout layout, std::string openedAt);
  // Room for `height` points below what is on the page, on a new page
  // where it does not fit (unless the page is still empty).
  bool MakeRoom(int height, std::string& error);
  bool StartPage(std::string& error);
  // Whether the drawing so far is whole; when not, `error` says why.
  bool DrawingWhole(std::string& error) const;
  void DrawHeaderAndFooter(int page, int pages) const;

  HDC dc_;
  std::string path_;
  PageLayout layout_;
  std::string openedAt_;
  std::string description_;
  bool named_ = false;  // NameRun chose the headers' description
  std::string date_;
  int cursor_;  // the top of the next free space
  bool pageEmpty_ = true;
};

}  // namespace host::printing
