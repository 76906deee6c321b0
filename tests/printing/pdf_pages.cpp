/*
 * Runs poppler's programs through the shell and turns what they print into values a test can
 * compare. Each reader builds a command line and CommandOutput collects its standard output. Error
 * output is discarded and the exit status is not passed on, so a failed program shows up as empty
 * text or a default PdfInfo.
 */
#include "pdf_pages.hpp"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace quillet::test {

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

std::string CommandOutput(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  // Appending by count keeps zero bytes; a read of 0 ends the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

bool PopplerInstalled() {
  return std::system(
             "{ command -v pdfinfo && command -v pdftotext && command -v pdffonts && command -v pdftoppm; } "
             ">/dev/null 2>&1") == 0;
}

PdfInfo ReadPdfInfo(const std::string& pdf) {
  PdfInfo info;
  std::istringstream lines(CommandOutput("pdfinfo " + Quoted(pdf) + " 2>/dev/null"));
  for (std::string line; std::getline(lines, line);) {
    // For "Pages:   3" this skips the colon and the padding and gives "3".
    const auto value = [&] {
      const std::size_t colon = line.find(':');
      const std::size_t start = line.find_first_not_of(' ', colon + 1);
      return start == std::string::npos ? std::string() : line.substr(start);
    };
    if (line.rfind("Pages:", 0) == 0) info.pages = std::atoi(value().c_str());
    if (line.rfind("Page size:", 0) == 0) info.pageSize = value();
  }
  return info;
}

std::string PdfText(const std::string& pdf, int page, bool layout) {
  // Page 3 gives " -f 3 -l 3"; 0 leaves the range out.
  const std::string pages = page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : "";
  return CommandOutput(std::string("pdftotext -enc UTF-8") + (layout ? " -layout" : "") + pages + " " + Quoted(pdf) +
                       " - 2>/dev/null");
}

std::string PdfFonts(const std::string& pdf) { return CommandOutput("pdffonts " + Quoted(pdf) + " 2>/dev/null"); }

std::string PageAsPng(const std::string& pdf, int page, int dpi) {
  // With -singlefile pdftoppm adds only ".png" to the stem, so page 1 of x.pdf becomes
  // x.pdf-page1.png.
  const std::string stem = pdf + "-page" + std::to_string(page);
  CommandOutput("pdftoppm -png -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
                std::to_string(page) + " " + Quoted(pdf) + " " + Quoted(stem) + " 2>/dev/null");
  return stem + ".png";
}

}  // namespace quillet::test
