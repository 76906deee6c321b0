#pragma once
// A PDF read back as a reader would: its pages counted and sized (pdfinfo),
// their text (pdftotext), its fonts (pdffonts), a page as a picture
// (pdftoppm). The programs are poppler's (package poppler-utils).
#include <string>

namespace quillet::test {

// Whether the programs are installed.
bool PopplerInstalled();

struct PdfInfo {
  int pages = 0;
  std::string pageSize;  // as pdfinfo says it: "595 x 842 pts (A4)"
};
PdfInfo ReadPdfInfo(const std::string& pdf);
// The text of page `page` (from 1), or of every page (0), in reading
// order; `layout`: its lines as they stand on the page.
std::string PdfText(const std::string& pdf, int page = 0, bool layout = false);
// pdffonts' table of the fonts the document embeds.
std::string PdfFonts(const std::string& pdf);
// Page `page` as a PNG picture at `dpi`, written beside the PDF; its path.
std::string PageAsPng(const std::string& pdf, int page, int dpi);

// The standard output of a shell command.
std::string CommandOutput(const std::string& command);

}  // namespace quillet::test
