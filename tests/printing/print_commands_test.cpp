// The printing commands as a macro calls them: quillet-host runs the macro,
// and the PDF is read back with poppler's tools: its pages counted and
// sized, their text (the header's description and date, the footer's
// "page n of m", the paragraphs and plots in their order), its Chinese
// text and font, and the ink of a printed plot's labels and baselines.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "host/plot/chromatogram_plot.hpp"
#include "pdf_pages.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

class PrintCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!PopplerInstalled()) GTEST_SKIP() << "poppler's tools are not installed (package poppler-utils)";
    folder_ = fs::path(TempPath("printing")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "out");
    Write("peaks.csv", "rt_min,area,abundance\n2.5,1000,52000\n5.1,2000,120000\n8.2,900,40000\n");
    std::ostringstream trace;
    trace << "time_min,intensity\n";
    for (int i = 0; i <= 100; ++i) {
      const double t = i / 10.0;
      trace << t << ',' << 100 + 52000 * (i == 25) + 120000 * (i == 51) + 40000 * (i == 82) << '\n';
    }
    Write("trace.csv", trace.str());
    Write("spectrum.csv", "mz,abundance\n524.23,31200\n785.84,100000\n1570.68,20000\n");
    fs::create_symlink(fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "lcms-run.mzML", folder_ / "run.mzML");
  }

  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

  // Runs the macro (with `options`) in the output folder; the exit status.
  int Run(const std::string& macro, const std::string& options = "") {
    Write("print.mac", macro);
    const std::string command = "cd '" + (folder_ / "out").string() + "' && '" QUILLET_HOST_PATH "' run '" +
                                (folder_ / "print.mac").string() + "' " + options + " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Stderr() const {
    std::ifstream in(folder_ / "out" / "stderr.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  std::string Out(const std::string& name) const { return (folder_ / "out" / name).string(); }
  // What stands in the output folder besides the run's own output.
  std::vector<std::string> Written() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_ / "out")) {
      const std::string name = entry.path().filename().string();
      if (name != "stdout.txt" && name != "stderr.txt") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_;
};

// A4 unless US Letter is asked for; portrait unless landscape is.
TEST_F(PrintCommands, PagesHaveTheirPaperAndOrientation) {
  struct Case {
    const char* arguments;
    const char* pageSize;
  };
  for (const Case& c :
       {Case{"", "595 x 842 pts (A4)"}, Case{", 1", "595 x 842 pts (A4)"}, Case{", 2", "842 x 595 pts (A4)"},
        Case{", 1, \"LETTER\"", "612 x 792 pts (letter)"}, Case{", 2, \"letter\"", "792 x 612 pts (letter)"},
        Case{", , \"Letter\"", "612 x 792 pts (letter)"}}) {
    SCOPED_TRACE(c.arguments);
    ASSERT_EQ(Run(std::string("OPENPRINT \"paper.pdf\"") + c.arguments + "\nPRINTTEXT \"hello\"\nCLOSEPRINT\n"), 0)
        << Stderr();
    const PdfInfo info = ReadPdfInfo(Out("paper.pdf"));
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.pageSize, c.pageSize);
  }
}

// Text flows down the pages in its order, a new page when one is full; a
// long paragraph wraps at the margin; a fixed-width line keeps its spaces;
// every page has the run's description and the date above, and its
// number of the whole below.
TEST_F(PrintCommands, TextFlowsOntoNewPagesEachWithItsHeaderAndFooter) {
  const std::string paragraph =
      "This paragraph is long enough to be wrapped at the right margin of the page more than once, so that "
      "its words come back on several lines of the printed page, each of them in the order written here.";
  std::string macro =
      "LOADCGRAM c, \"peaks.csv\", \"trace.csv\"\nLCMSDescription c, \"QC-03 ESI+ TIC\"\nOPENPRINT \"text.pdf\"\n"
      "PRINTTEXT \"" +
      paragraph +
      "\"\nPRINTTEXT \"peak     rt      area\", \"FIXED\"\n"
      "FOR i = 1 TO 150\n  PRINTTEXT \"Line \" + i + \" of the listing\"\nNEXT\nPRINTPLOT c\nCLOSEPRINT\n";
  ASSERT_EQ(Run(macro), 0) << Stderr();
  const std::string pdf = Out("text.pdf");
  const int pages = ReadPdfInfo(pdf).pages;
  ASSERT_GE(pages, 3);
  int expectedLine = 1;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const std::string text = PdfText(pdf, page);
    EXPECT_NE(text.find("QC-03 ESI+ TIC"), std::string::npos);
    EXPECT_NE(text.find(Today()), std::string::npos);
    EXPECT_EQ(Count(text, "page " + std::to_string(page) + " of " + std::to_string(pages)), 1);
    // The listing's lines go on where the page before left off.
    const int firstHere = expectedLine;
    std::size_t at = 0;
    for (std::size_t next;
         (next = text.find("Line " + std::to_string(expectedLine) + " of", at)) != std::string::npos;) {
      at = next;
      ++expectedLine;
    }
    if (page < pages) {
      EXPECT_GT(expectedLine, firstHere) << "a full page with no line of the listing";
    }
  }
  EXPECT_EQ(expectedLine, 151);
  // The plot comes after the last line, on the last page.
  const std::string last = PdfText(pdf, pages);
  EXPECT_LT(last.find("Line 150 of"), last.find("Time (min)"));
  const std::string first = PdfText(pdf, 1);
  // The paragraph's words, in their order, over several lines.
  std::istringstream words(paragraph);
  std::size_t at = 0;
  for (std::string word; words >> word;) {
    const std::size_t found = first.find(word, at);
    ASSERT_NE(found, std::string::npos) << word;
    at = found + word.size();
  }
  const std::size_t start = first.find("This paragraph"), end = first.find("written here.");
  EXPECT_GE(Count(first.substr(start, end - start), "\n"), 2);
  // The table's row on one line, in the fixed-width font.
  const std::string laidOut = PdfText(pdf, 1, true);
  const std::size_t row = laidOut.find("peak");
  ASSERT_NE(row, std::string::npos);
  const std::string rowLine = laidOut.substr(row, laidOut.find('\n', row) - row);
  EXPECT_NE(rowLine.find(" rt "), std::string::npos) << rowLine;
  EXPECT_TRUE(rowLine.ends_with(" area")) << rowLine;
  EXPECT_NE(PdfFonts(pdf).find("DejaVuSansMono"), std::string::npos) << PdfFonts(pdf);
}

// The header names the run by the first printed plot's description, or by
// what PRINTHEADER gives, on every page, those before it too; a document
// of text alone without PRINTHEADER has the date alone.
TEST_F(PrintCommands, PrintHeaderNamesTheRunOnEveryPage) {
  struct Case {
    const char* what;
    const char* header;  // the macro's PRINTHEADER line, or none
    bool plot;           // whether the chromatogram is printed after the text
    const char* named;   // what every page's header names, before the date
  };
  for (const Case& c : {Case{"text alone", nullptr, false, ""}, Case{"a plot", nullptr, true, "QC-03 ESI+ TIC"},
                        Case{"text and PRINTHEADER", "PRINTHEADER c.DESCRIPTION$()", false, "QC-03 ESI+ TIC"},
                        Case{"PRINTHEADER before a plot", "PRINTHEADER \"样品 QC-03, batch 7\"", true,
                             "样品 QC-03, batch 7"},
                        Case{"an empty PRINTHEADER", "PRINTHEADER \"\"", true, ""}}) {
    SCOPED_TRACE(c.what);
    std::string macro =
        "LOADCGRAM c, \"peaks.csv\", \"trace.csv\"\nLCMSDescription c, \"QC-03 ESI+ TIC\"\nOPENPRINT \"head.pdf\"\n"
        "FOR i = 1 TO 90\n  PRINTTEXT \"Line \" + i\nNEXT\n";
    if (c.header != nullptr) macro += std::string(c.header) + "\n";
    if (c.plot) macro += "PRINTPLOT c\n";
    ASSERT_EQ(Run(macro + "CLOSEPRINT\n"), 0) << Stderr();
    const std::string pdf = Out("head.pdf");
    const int pages = ReadPdfInfo(pdf).pages;
    ASSERT_GE(pages, 2);
    for (int page = 1; page <= pages; ++page) {
      const std::string text = PdfText(pdf, page, true);
      const std::string header = text.substr(0, text.find('\n'));
      const std::string expected = std::string(c.named) + (*c.named != '\0' ? " " : "") + Today();
      std::string words;  // the header's words, one space apart
      std::istringstream in(header);
      for (std::string word; in >> word;) words += (words.empty() ? "" : " ") + word;
      EXPECT_EQ(words, expected) << "page " << page;
    }
  }
}

// A portrait page holds two plots one above the other, a landscape page
// one; the next plot that does not fit goes to the top of a new page.
TEST_F(PrintCommands, PlotsTakeTheNextFreeSpace) {
  struct Case {
    int orientation;
    int pages;
  };
  for (const Case& c : {Case{1, 3}, Case{2, 5}}) {
    SCOPED_TRACE(c.orientation);
    ASSERT_EQ(Run("LOADCGRAM c, \"peaks.csv\", \"trace.csv\"\nOPENPRINT \"plots.pdf\", " +
                  std::to_string(c.orientation) + "\nFOR i = 1 TO 5\n  PRINTPLOT c\nNEXT\nCLOSEPRINT\n"),
              0)
        << Stderr();
    const std::string pdf = Out("plots.pdf");
    ASSERT_EQ(ReadPdfInfo(pdf).pages, c.pages);
    int plots = 0;
    for (int page = 1; page <= c.pages; ++page) plots += Count(PdfText(pdf, page), "Time (min)");
    EXPECT_EQ(plots, 5);
    EXPECT_EQ(Count(PdfText(pdf, 1), "Time (min)"), c.orientation == 1 ? 2 : 1);
  }
}

// NEWPAGE starts a page unless the page is still empty: no blank pages. A
// document with nothing printed is one page with its header and footer.
TEST_F(PrintCommands, NewPageLeavesNoBlankPage) {
  ASSERT_EQ(Run("OPENPRINT \"pages.pdf\"\nNEWPAGE\nPRINTTEXT \"first\"\nNEWPAGE\nNEWPAGE\nPRINTTEXT \"second\"\n"
                "CLOSEPRINT\nOPENPRINT \"empty.pdf\"\nCLOSEPRINT\n"),
            0)
      << Stderr();
  ASSERT_EQ(ReadPdfInfo(Out("pages.pdf")).pages, 2);
  EXPECT_NE(PdfText(Out("pages.pdf"), 1).find("first"), std::string::npos);
  EXPECT_NE(PdfText(Out("pages.pdf"), 2).find("second"), std::string::npos);
  EXPECT_EQ(PdfText(Out("pages.pdf"), 2).find("first"), std::string::npos);
  ASSERT_EQ(ReadPdfInfo(Out("empty.pdf")).pages, 1);
  EXPECT_NE(PdfText(Out("empty.pdf")).find("page 1 of 1"), std::string::npos);
  EXPECT_NE(PdfText(Out("empty.pdf")).find(Today()), std::string::npos);
}

// A printed chromatogram over a time range: the ticks of that range, the
// labels of the results inside it (drawn through the plug-in, the
// printer's way) and not those outside, and the baselines of the peaks.
TEST_F(PrintCommands, APrintedPlotShowsItsRangeItsLabelsAndItsBaselines) {
  ASSERT_EQ(Run("LOADCGRAM m, \"run.mzML\"\n"
                "ADDRETRESULT m, m.PEAKTIME(2), 200000\nADDMWITEM m, m.PEAKTIME(2), 512.3, 1, 1, 10\n"
                "ADDRETRESULT m, 9.5, 200000\nADDMWITEM m, 9.5, 777.7, 1, 1, 10\n"
                "OPENPRINT \"range.pdf\", 2\nPRINTPLOT m, 2, 7\nCLOSEPRINT\n"),
            0)
      << Stderr();
  const std::string pdf = Out("range.pdf");
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("512.3 M"), std::string::npos) << text;
  EXPECT_EQ(text.find("777.7 M"), std::string::npos) << text;
  for (const char* tick : {"2\n", "3\n", "6\n", "7\n"}) EXPECT_NE(text.find(tick), std::string::npos) << tick;
  EXPECT_EQ(text.find("\n8\n"), std::string::npos) << text;
  PngPixels page(PageAsPng(pdf, 1, 144));
  ASSERT_TRUE(page.loaded());
  const RECT all{0, 0, page.width(), page.height()};
  EXPECT_GT(page.ColorIn(all, host::plot::kBaselineColor), 100);
  EXPECT_GT(page.ColorIn(all, host::plot::kLabelColor), 30);
  EXPECT_GT(page.ColorIn(all, host::plot::kTraceColor), 300);
}

// A printed spectrum is the one SAVEPLOT draws: its largest peaks labelled
// with their m/z, over the whole spectrum or over the range given.
TEST_F(PrintCommands, APrintedSpectrumIsLabelledOverItsRange) {
  ASSERT_EQ(Run("LOADMS s, \"spectrum.csv\"\nOPENPRINT \"spectrum.pdf\"\nPRINTSPECTRUM s\nNEWPAGE\n"
                "PRINTSPECTRUM s, 700, 900\nCLOSEPRINT\n"),
            0)
      << Stderr();
  const std::string pdf = Out("spectrum.pdf");
  ASSERT_EQ(ReadPdfInfo(pdf).pages, 2);
  const std::string whole = PdfText(pdf, 1), window = PdfText(pdf, 2);
  for (const char* label : {"785.8400", "524.2300", "1570.6800", "m/z"})
    EXPECT_NE(whole.find(label), std::string::npos) << label;
  EXPECT_NE(window.find("785.8400"), std::string::npos);
  EXPECT_EQ(window.find("1570.68"), std::string::npos);
  EXPECT_EQ(window.find("524.23"), std::string::npos);
}

// Chinese text: a paragraph, the run's description in the header, and
// under --lang zh-CN the footer, all in the CJK font, which the document
// embeds.
TEST_F(PrintCommands, ChineseTextIsPrintedInTheCjkFont) {
  ASSERT_EQ(
      Run("LOADCGRAM c, \"peaks.csv\", \"trace.csv\"\nLCMSDescription c, \"样品 QC-03 总离子流\"\n"
          "OPENPRINT \"chinese.pdf\"\nPRINTPLOT c\nPRINTTEXT \"色谱图和质谱图的报告。这一段很长，长到要在页边换行，"
          "所以它一直写下去，写到第二行为止，中间没有空格也要换行。\"\nCLOSEPRINT\n",
          "--lang zh-CN"),
      0)
      << Stderr();
  const std::string pdf = Out("chinese.pdf");
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("样品 QC-03 总离子流"), std::string::npos) << text;
  // The paragraph wraps between its characters, none lost.
  std::string joined;
  for (char ch : text.substr(text.find("色谱图")))
    if (ch != '\n') joined += ch;
  EXPECT_EQ(joined.find("色谱图和质谱图的报告。这一段很长，长到要在页边换行，所以它一直写下去，写到第二行为止，中间没有"
                        "空格也要换行。"),
            0u)
      << text;
  EXPECT_GE(Count(text.substr(text.find("色谱图"), text.find("换行。") - text.find("色谱图")), "\n"), 1);
  EXPECT_NE(text.find("第 1 页，共 1 页"), std::string::npos) << text;
  EXPECT_NE(PdfFonts(pdf).find("WenQuanYi"), std::string::npos) << PdfFonts(pdf);
}

// A document is written only by CLOSEPRINT: a run that stops at an error
// with a document open writes nothing, and one that ends without closing
// it is told so; the file of that name stays as it was, with nothing beside it.
TEST_F(PrintCommands, ADocumentNotClosedIsNotWritten) {
  struct Case {
    const char* what;
    const char* macro;
    int exit;
    const char* said;
  };
  for (const Case& c : {
           Case{"an error",
                "OPENPRINT \"report.pdf\"\nPRINTTEXT \"new\"\nLOADCGRAM c, \"/nowhere/missing.csv\"\nCLOSEPRINT\n", 1,
                "print.mac:3: error: LOADCGRAM: /nowhere/missing.csv: no such file\n"},
           Case{"no CLOSEPRINT", "OPENPRINT \"report.pdf\"\nPRINTTEXT \"new\"\n", 0,
                "print.mac:1: warning: OPENPRINT: the document report.pdf was not closed with CLOSEPRINT; it is not "
                "written\n"},
       }) {
    SCOPED_TRACE(c.what);
    { std::ofstream(Out("report.pdf")) << "the old report"; }
    EXPECT_EQ(Run(c.macro), c.exit);
    const std::string said = Stderr();
    EXPECT_TRUE(said.ends_with(c.said)) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    std::ifstream in(Out("report.pdf"));
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "the old report");
    EXPECT_EQ(Written(), std::vector<std::string>{"report.pdf"});
  }
}

// An error that a TRY catches does not end the document: it is written
// when it is closed. A printing command's own failure caught so gives the
// document up, and the next printing command says that none is open.
TEST_F(PrintCommands, ACaughtErrorLeavesTheDocumentOpen) {
  ASSERT_EQ(Run("OPENPRINT \"caught.pdf\"\nPRINTTEXT \"before\"\nTRY\n  LOADCGRAM c, \"missing.csv\"\nCATCH\n"
                "  PRINTTEXT \"caught: \" + ERRTEXT$()\nENDTRY\nCLOSEPRINT\nTRY\n  PRINTTEXT \"after\"\nCATCH\n"
                "  PRINT ERRTEXT$()\nENDTRY\n"),
            0)
      << Stderr();
  const std::string text = PdfText(Out("caught.pdf"));
  EXPECT_NE(text.find("before"), std::string::npos) << text;
  EXPECT_NE(text.find("caught: LOADCGRAM: missing.csv: no such file"), std::string::npos) << text;
  std::ifstream out(folder_ / "out" / "stdout.txt");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>()),
            "PRINTTEXT: no document is open (OPENPRINT starts one)\n");
}

}  // namespace
}  // namespace quillet::test
