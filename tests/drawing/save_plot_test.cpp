// The host's chromatogram plot (SAVEPLOT): the picture files, and the plot
// drawn on a recording DC, where the plug-in's labels must sit over their
// peaks inside the plot area, on the screen and on the printed page alike.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "drawing_fixture.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot/plot_frame.hpp"
#include "platform/faults.hpp"
#include "png_file.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace quillet::test {
namespace {

// Checks the host's plot through what RenderChromatogramPlot leaves on a recording DC and through
// the files that the SAVEPLOT handler writes. LabelledRun builds the run that many of the tests
// share; RunSavePlot passes it to the command, while ExpectLabelsOverTheirPeaks renders it and
// matches label positions to peak marks. Other tests build special runs, draw labels straight onto
// a Cairo surface or call the frame calculation alone. Inside lets the right and bottom edges pass
// the outer ones by one, so a box ending at 101 still fits an area ending at 100.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.right <= outer.right + 1 && inner.top >= outer.top &&
         inner.bottom <= outer.bottom + 1;
}

class SavePlot : public DrawingTest {
 protected:
  // A run with two labelled peaks, one unlabelled, and a trace.
  host::ObjectRef LabelledRun() {
    auto cg = Chromatogram({{2.5, 1000, 52000}, {7.8, 800, 30000}, {12.3, 5000, 250000}}, "Run 7: TIC");
    host::PlotTrace trace;
    // Samples run from 0 to 15 minutes in steps of 0.01, so each peak time falls on a sample. The
    // peaks are too far apart to add to each other, so the trace at 2.5 is 3000 + 52000 = 55000,
    // the abundance given to the result there; at 12.3 it is 253000.
    for (int i = 0; i <= 1500; ++i) {
      const double t = i / 100.0;
      double y = 3000;
      for (const auto& [rt, a] : {std::pair{2.5, 52000.0}, {7.8, 30000.0}, {12.3, 250000.0}})
        y += a * std::exp(-(t - rt) * (t - rt) / 0.03);
      trace.times.push_back(t);
      trace.intensities.push_back(y);
    }
    processor().DataOf(cg.get())->set().trace = trace;
    AddLabelled(cg, 2.5, 55000, 945.67);
    EXPECT_EQ(AddResult(cg, 12.3, 253000), hostapi::kOk);
    // Two ions of abundance 50 and 10 give this result the label "445.1 I*". The peak at 7.8 gets
    // no result, hence three marks but two labels.
    EXPECT_EQ(AddIon(cg, 12.3, 445.12, 50), hostapi::kOk);
    EXPECT_EQ(AddIon(cg, 12.3, 300.1, 10), hostapi::kOk);
    return cg;
  }

  host::macro::HostOutcome RunSavePlot(const host::ObjectRef& cg, const std::string& name,
                                       std::vector<double> size = {}) {
    const host::macro::HostCommand* command = host::commands::HostCalls().FindCommand("saveplot");
    EXPECT_NE(command, nullptr);
    if (command == nullptr) return host::macro::HostOutcome::Refuse("no SAVEPLOT");
    std::vector<host::ObjectRef> keep;
    keep.push_back(processor().MakeString(name));
    for (double v : size) keep.push_back(processor().MakeNumber(v));
    std::vector<hostapi::OBJ_BASECLASS*> args{cg.get()};
    for (const auto& k : keep) args.push_back(k.get());
    args.resize(command->params.size(), nullptr);
    std::ostringstream out;
    host::commands::CommandContext context(processor(), std::filesystem::path(TempPath("x")).parent_path(), out);
    return command->handler(context, args);
  }

  // Caret apexes: the middle point of each peak's mark, drawn as two segments.
  static std::vector<POINT> CaretApexes(const platform::gdi::Recording& rec) {
    std::vector<POINT> apexes;
    for (std::size_t i = 0; i + 1 < rec.lines.size(); ++i) {
      if (rec.lines[i].color == host::plot::kPeakColor && rec.lines[i].to.x == rec.lines[i + 1].from.x &&
          rec.lines[i].to.y == rec.lines[i + 1].from.y && rec.lines[i + 1].color == host::plot::kPeakColor)
        apexes.push_back(rec.lines[i].to);
    }
    return apexes;
  }

  // A label inside the plot area, over the caret nearest to it and a little above it.
  static void ExpectOverItsPeak(const platform::gdi::RecordedText& t, const std::vector<POINT>& apexes,
                                const RECT& area) {
    EXPECT_TRUE(Inside(t.bounds, area)) << t.text;
    const POINT* nearest = &apexes[0];
    for (const POINT& p : apexes)
      if (std::abs(p.x - t.device.x) < std::abs(nearest->x - t.device.x)) nearest = &p;
    EXPECT_LE(std::abs(nearest->x - t.device.x), 2) << t.text;
    EXPECT_LT(t.bounds.bottom, nearest->y) << t.text << " lies over its peak";
    EXPECT_GT(t.bounds.bottom, nearest->y - 4 * platform::gdi::kRecordingCellHeight) << t.text;
  }

  // Every label on a recording of the plot, with the caret of the peak
  // mark nearest to it.
  void ExpectLabelsOverTheirPeaks(const host::plot::PlotPage& page, std::size_t labels) {
    auto cg = LabelledRun();
    ScopedDC dc(platform::gdi::CreateRecordingDC(page.width, page.height));
    ASSERT_EQ(host::plot::RenderChromatogramPlot(processor(), cg.get(), dc.get(), page), hostapi::kOk);
    const auto& rec = RecordingOf(dc.get());
    const RECT area = host::plot::PlotArea(page);
    const std::vector<POINT> apexes = CaretApexes(rec);
    ASSERT_EQ(apexes.size(), 3u);
    std::size_t found = 0;
    for (const auto& t : rec.texts) {
      if (t.color != host::plot::kLabelColor) continue;
      ++found;
      ExpectOverItsPeak(t, apexes, area);
      EXPECT_EQ(t.align, TA_BOTTOM | TA_CENTER);
    }
    EXPECT_EQ(found, labels);
    std::vector<std::string> texts;
    for (const auto& t : rec.texts) texts.push_back(t.text);
    for (const char* expected : {"945.7 M", "445.1 I*", "Run 7: TIC", "Time (min)", "0", "10"})
      EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
  }
};

TEST_F(SavePlot, ScreenPlotPutsEachLabelOverItsPeak) { ExpectLabelsOverTheirPeaks({}, 2); }

TEST_F(SavePlot, PrintedPagePutsEachLabelOverItsPeak) {
  host::plot::PlotPage page;
  page.width = 842;
  page.height = 595;
  page.printer = true;
  ExpectLabelsOverTheirPeaks(page, 2);
}

// A plot printed on a part of a larger page (the DC's origin moved to the
// part's top left, its texts and margins smaller, as a printed document
// draws it): the labels still stand over their peaks, inside the part's
// plot area, and nothing is drawn outside the part.
TEST_F(SavePlot, APlotPrintedOnAPartOfAPagePutsEachLabelOverItsPeak) {
  auto cg = LabelledRun();
  host::plot::PlotPage page;
  page.width = 495;
  page.height = 297;
  page.printer = true;
  page.scale = 0.75;
  const POINT origin{50, 400};
  ScopedDC dc(platform::gdi::CreateRecordingDC(595, 842));
  SetViewportOrgEx(dc.get(), origin.x, origin.y, nullptr);
  ASSERT_EQ(host::plot::RenderChromatogramPlot(processor(), cg.get(), dc.get(), page), hostapi::kOk);
  const auto& rec = RecordingOf(dc.get());
  RECT area = host::plot::PlotArea(page);
  EXPECT_EQ(area.left, 63);  // 84 at full size
  area = {area.left + origin.x, area.top + origin.y, area.right + origin.x, area.bottom + origin.y};
  const std::vector<POINT> apexes = CaretApexes(rec);
  ASSERT_EQ(apexes.size(), 3u);
  int labels = 0;
  for (const auto& t : rec.texts) {
    EXPECT_GE(t.bounds.left, origin.x) << t.text;
    EXPECT_GE(t.bounds.top, origin.y) << t.text;
    EXPECT_LE(t.bounds.right, origin.x + page.width) << t.text;
    EXPECT_LE(t.bounds.bottom, origin.y + page.height) << t.text;
    if (t.color != host::plot::kLabelColor) continue;
    ++labels;
    ExpectOverItsPeak(t, apexes, area);
  }
  EXPECT_EQ(labels, 2);
}

TEST_F(SavePlot, WritesPicturesOfTheRequestedSize) {
  auto cg = LabelledRun();
  struct Case {
    std::vector<double> size;
    std::uint32_t width, height;
  };
  for (const Case& c : {Case{{}, 900, 560}, Case{{640, 400}, 640, 400}}) {
    const std::string path = TempPath("plot.png");
    // Both cases write the same path, so a picture left by the one before could otherwise pass for
    // the new one.
    std::filesystem::remove(path);
    const auto outcome = RunSavePlot(cg, path, c.size);
    ASSERT_FALSE(outcome.failed()) << outcome.refusal;
    const PngHeader header = ReadPngHeader(path);
    ASSERT_TRUE(header.valid);
    EXPECT_EQ(header.width, c.width);
    EXPECT_EQ(header.height, c.height);
    PngPixels png(path);
    ASSERT_TRUE(png.loaded());
    EXPECT_GT(png.ColorIn(RECT{0, 0, png.width(), png.height()}, host::plot::kLabelColor), 30);
  }
  for (const char* name : {"plot.svg", "plot.pdf"}) {
    ASSERT_FALSE(RunSavePlot(cg, TempPath(name)).failed()) << name;
    std::ifstream in(TempPath(name), std::ios::binary);
    // If the file cannot be opened, the five NUL characters stay in place and the comparison
    // fails.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, std::string(name).ends_with("pdf") ? "%PDF-" : "<?xml");
  }
}

TEST_F(SavePlot, RefusesOtherFileKindsAndSizes) {
  auto cg = LabelledRun();
  EXPECT_NE(RunSavePlot(cg, TempPath("plot.bmp")).refusal, "");
  // Only the width can be the cause here, since a height of 400 is accepted in the test above.
  EXPECT_NE(RunSavePlot(cg, TempPath("plot.png"), {50, 400}).refusal, "");
  EXPECT_NE(RunSavePlot(cg, TempPath("no-such-folder/plot.png")).refusal, "");
}

// A drawing cairo could not finish (memory ran out on the way, here as the
// "CairoStatus" fault site reports it) is never saved: SAVEPLOT says memory
// ran out, and the earlier picture of that name stays as it was, with
// nothing beside it.
TEST_F(SavePlot, ADrawingThatRanOutOfMemoryIsRefusedAndKeepsTheEarlierPicture) {
  auto cg = LabelledRun();
  for (const char* name : {"oom.png", "oom.svg", "oom.pdf"}) {
    SCOPED_TRACE(name);
    const std::string folder = TempPath(std::string("oom-") + name);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    ASSERT_FALSE(RunSavePlot(cg, path, {200, 200}).failed());
    const std::string earlier = profile_test::ReadBytes(path);
    platform::faults::FailEveryCall("CairoStatus");
    const host::macro::HostOutcome outcome = RunSavePlot(cg, path);
    EXPECT_GT(platform::faults::InjectedFailures("CairoStatus"), 0u);
    platform::faults::Reset();
    EXPECT_EQ(outcome.refusal, "cannot write \"" + path + "\": out of memory");
    EXPECT_EQ(profile_test::ReadBytes(path), earlier);
    EXPECT_EQ(profile_test::FolderListing(folder), std::string(name) + " ");  // nothing beside it
    // The same drawing with memory to spare is saved.
    EXPECT_FALSE(RunSavePlot(cg, path).failed());
    EXPECT_NE(profile_test::ReadBytes(path), earlier);
  }
}

// A picture that cannot be written whole leaves the earlier one byte for
// byte and nothing beside it, and the refusal gives the system's reason.
struct PictureFailure {
  const char* name;
  // Readies the failure for the picture at `path` (in its own folder).
  void (*arm)(const std::string& path);
  const char* reason;
};
void PrintTo(const PictureFailure& c, std::ostream* os) { *os << c.name; }

class PictureNotWritten : public SavePlot,
                          public ::testing::WithParamInterface<std::tuple<PictureFailure, const char*>> {
 protected:
  void TearDown() override {
    platform::faults::Reset();
    if (readOnly_) ::mount(nullptr, disk_->path().c_str(), nullptr, MS_REMOUNT, nullptr);
    disk_.reset();
    SavePlot::TearDown();
  }
  std::unique_ptr<profile_test::SmallDisk> disk_;
  bool readOnly_ = false;
};

TEST_P(PictureNotWritten, KeepsTheEarlierPictureAndSaysWhy) {
  const auto& [failure, extension] = GetParam();
  auto cg = LabelledRun();
  const std::string folder = TempPath(std::string("disk-") + failure.name + extension);
  std::filesystem::create_directories(folder);
  disk_ = std::make_unique<profile_test::SmallDisk>(folder + "/disk", 64 * 1024);
  if (!disk_->available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  const std::string path = disk_->File(std::string("x") + extension);
  // A small earlier picture, as a good one of the same name.
  ASSERT_FALSE(RunSavePlot(cg, path, {200, 200}).failed());
  const std::string earlier = profile_test::ReadBytes(path);
  ASSERT_FALSE(earlier.empty());

  failure.arm(path);
  readOnly_ = std::string(failure.name) == "ReadOnlyFileSystem";
  const std::string listing = profile_test::FolderListing(disk_->path());
  const auto outcome = RunSavePlot(cg, path, {8000, 8000});
  ASSERT_TRUE(outcome.failed());
  EXPECT_NE(outcome.refusal.find("\"" + path + "\": " + failure.reason), std::string::npos) << outcome.refusal;
  EXPECT_EQ(profile_test::ReadBytes(path), earlier);
  EXPECT_EQ(profile_test::FolderListing(disk_->path()), listing);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PictureNotWritten,
    ::testing::Combine(
        ::testing::Values(
            // The disk filled to its last block by another file.
            PictureFailure{"FullDisk",
                           [](const std::string& path) {
                             std::ofstream filler(path.substr(0, path.rfind('/')) + "/filler", std::ios::binary);
                             const std::string block(4096, 'f');
                             for (int k = 0; k < 32 && filler; ++k) filler << block << std::flush;
                           },
                           "disk full (No space left on device)"},
            PictureFailure{"WriteFailsPartWay",
                           [](const std::string& path) { platform::faults::FailCallWithArgument("platform.write-file", path); },
                           "disk full (No space left on device)"},
            PictureFailure{"ReadOnlyFileSystem",
                           [](const std::string& path) {
                             const std::string folder = path.substr(0, path.rfind('/'));
                             ASSERT_EQ(::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
                           },
                           "read-only file system"}),
        ::testing::Values(".png", ".svg", ".pdf")),
    [](const auto& param) {
      return std::string(std::get<0>(param.param).name) + "_" + (std::get<1>(param.param) + 1);
    });

TEST_F(SavePlot, AMissingFolderIsNamed) {
  auto cg = LabelledRun();
  const std::string folder = TempPath("nodir");
  for (const char* name : {"x.png", "x.svg", "x.pdf"}) {
    const std::string path = folder + "/" + name;
    const auto outcome = RunSavePlot(cg, path);
    EXPECT_NE(outcome.refusal.find("\"" + path + "\": the folder " + folder + " does not exist"), std::string::npos)
        << outcome.refusal;
  }
}

TEST_F(SavePlot, PlotsAChromatogramWithoutTraceOrLabels) {
  auto cg = Chromatogram({{1.0, 10, 500}, {3.0, 10, 800}});
  ScopedDC dc(platform::gdi::CreateRecordingDC(900, 560));
  ASSERT_EQ(host::plot::RenderChromatogramPlot(processor(), cg.get(), dc.get(), {}), hostapi::kOk);
  const auto& rec = RecordingOf(dc.get());
  // With no trace to follow, a peak is drawn as a vertical stick, recognised by equal x at both
  // ends.
  const auto sticks = std::count_if(rec.lines.begin(), rec.lines.end(), [](const platform::gdi::RecordedLine& l) {
    return l.color == host::plot::kPeakColor && l.from.x == l.to.x;
  });
  EXPECT_EQ(sticks, 2);
  // Zero means that each saved DC state was restored by the time rendering ended.
  EXPECT_EQ(rec.saveDepth, 0);
  EXPECT_NE(std::find_if(rec.texts.begin(), rec.texts.end(), [](const auto& t) { return t.text == "Chromatogram"; }),
            rec.texts.end());
}

// A baseline-subtracted trace dips below 0: the axis starts below its
// lowest point, and every point of the trace lies inside the plot area.
TEST_F(SavePlot, TheAbundanceAxisTakesValuesBelowZero) {
  auto cg = Chromatogram({{2.0, 10, 40000}, {5.0, 10, -2000}});
  host::PlotTrace trace;
  for (int i = 0; i <= 80; ++i) {
    trace.times.push_back(i / 10.0);
    // The lowest trace point, -9000 at 6 minutes, lies below the lowest peak abundance of -2000,
    // so a range taken from the peaks alone would fail.
    trace.intensities.push_back(i == 50 ? -2000 : (i == 60 ? -9000 : (i == 20 ? 40000 : 100)));
  }
  processor().DataOf(cg.get())->set().trace = trace;
  const host::plot::PlotPage page;
  ScopedDC dc(platform::gdi::CreateRecordingDC(page.width, page.height));
  const host::plot::PlotRange range = host::plot::WholeRunRange(processor().DataOf(cg.get())->set(), page, dc.get());
  EXPECT_LE(range.low, -9000);
  EXPECT_GE(range.high, 40000);
  ASSERT_EQ(host::plot::RenderChromatogramPlot(processor(), cg.get(), dc.get(), page), hostapi::kOk);
  const RECT area = host::plot::PlotArea(page);
  int traceSegments = 0;
  for (const auto& line : RecordingOf(dc.get()).lines) {
    if (line.color != host::plot::kTraceColor) continue;
    ++traceSegments;
    EXPECT_LE(line.to.y, area.bottom);
    EXPECT_GE(line.to.y, area.top);
  }
  // 81 points are joined by 80 segments; the count also shows that no segment was dropped instead
  // of being drawn inside the area.
  EXPECT_EQ(traceSegments, 80);
  // A run with nothing below 0 still starts at 0.
  auto positive = Chromatogram({{1.0, 10, 500}});
  EXPECT_EQ(host::plot::WholeRunRange(processor().DataOf(positive.get())->set(), page, dc.get()).low, 0);
}

// The time axis covers the trace and every peak, one beyond the trace's end
// among them, with the same margin on both sides, with a trace and without:
// every peak's whole mark lies inside the plot area.
TEST_F(SavePlot, TheTimeAxisCoversTraceAndPeaksWithEqualMargins) {
  struct Case {
    const char* what;
    bool traced;
    double first, last;  // what the axis must cover
  };
  for (const Case& c : {Case{"peak past the trace", true, 0.0, 15.0}, Case{"peaks alone", false, 0.0, 15.0}}) {
    SCOPED_TRACE(c.what);
    auto cg = Chromatogram({{4.0, 10, 50000}, {15.0, 10, 20000}});
    if (c.traced) {
      host::PlotTrace trace;
      for (int i = 0; i <= 100; ++i) {
        trace.times.push_back(i / 10.0);
        trace.intensities.push_back(i == 40 ? 50000 : 1000);
      }
      processor().DataOf(cg.get())->set().trace = trace;
    }
    const host::plot::PlotPage page;
    ScopedDC dc(platform::gdi::CreateRecordingDC(page.width, page.height));
    const host::plot::PlotRange range = host::plot::WholeRunRange(processor().DataOf(cg.get())->set(), page, dc.get());
    EXPECT_LT(range.start, c.first);
    EXPECT_GT(range.end, c.last);
    EXPECT_NEAR(c.first - range.start, range.end - c.last, 1e-9);
    ASSERT_EQ(host::plot::RenderChromatogramPlot(processor(), cg.get(), dc.get(), page), hostapi::kOk);
    const RECT area = host::plot::PlotArea(page);
    int markLines = 0;
    for (const auto& line : RecordingOf(dc.get()).lines) {
      if (line.color != host::plot::kPeakColor) continue;
      ++markLines;
      for (const POINT& p : {line.from, line.to}) {
        EXPECT_GT(p.x, area.left) << p.x;
        EXPECT_LT(p.x, area.right) << p.x;
      }
    }
    EXPECT_EQ(markLines, c.traced ? 4 : 2);
  }
}

TEST_F(SavePlot, ALongDescriptionIsShortenedWithAnEllipsis) {
  const host::plot::PlotPage page;
  struct Case {
    std::string description;
    bool shortened;
  };
  const std::string longText = "QC-03 " + std::string(200, 'x') + " end";
  // The outer characters take three bytes each in UTF-8, so the text has 162 bytes but only 154
  // characters, and a cut by bytes may split one.
  const std::string chinese = "样品" + std::string(150, 'y') + "结束";
  for (const Case& c : {Case{"Run 7: TIC", false}, Case{longText, true}, Case{chinese, true}}) {
    auto cg = Chromatogram({{1.0, 10, 500}}, c.description);
    ScopedDC dc(platform::gdi::CreateRecordingDC(page.width, page.height));
    ASSERT_EQ(host::plot::RenderChromatogramPlot(processor(), cg.get(), dc.get(), page), hostapi::kOk);
    const auto& texts = RecordingOf(dc.get()).texts;
    ASSERT_FALSE(texts.empty());
    // Relies on the title being the first text the plot draws.
    const auto& title = texts.front();
    if (!c.shortened) {
      EXPECT_EQ(title.text, c.description);
      continue;
    }
    // The beginning kept, whole characters only, the ellipsis at the end,
    // and all of it on the page.
    ASSERT_TRUE(title.text.ends_with("\u2026")) << title.text;
    const std::string kept = title.text.substr(0, title.text.size() - std::string("\u2026").size());
    // Searching backwards from position 0 can match only there, so the result is 0 exactly when
    // the description begins with the kept part.
    EXPECT_EQ(c.description.rfind(kept, 0), 0u) << title.text;
    // Counted in bytes; a title cut down to little more than the ellipsis would pass the prefix
    // check but fails here.
    EXPECT_GT(kept.size(), 50u);
    EXPECT_GE(title.bounds.left, 0);
    EXPECT_LE(title.bounds.right, page.width);
  }
}

TEST_F(SavePlot, SvgIsSizedInPixels) {
  auto cg = LabelledRun();
  const std::string path = TempPath("pixels.svg");
  ASSERT_FALSE(RunSavePlot(cg, path, {640, 400}).failed());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("width=\"640px\" height=\"400px\""), std::string::npos) << text.str().substr(0, 300);
}

// The plug-in's labels on a real surface: ink where a label was drawn,
// none where a label was skipped.
TEST_F(SavePlot, CairoSurfaceHasInkOnlyWhereLabelsWereDrawn) {
  const std::string path = TempPath("labels.png");
  auto cg = Chromatogram({});
  AddLabelled(cg, 2.0, 100, 945.67);  // lx 100, ly 100: drawn
  AddLabelled(cg, 4.0, 250, 512.3);   // lx 300, ly 250: above ymax, skipped
  // Declared outside the block because the measured size is needed after the DC is gone.
  SIZE text{};
  {
    ScopedDC dc(platform::gdi::CreateCairoDC(platform::gdi::SurfaceKind::Png, path, 500, 400));
    ASSERT_NE(dc.get(), nullptr);
    // Measured on the DC that draws the label, so the box below follows the font in use.
    ASSERT_TRUE(GetTextExtentPointA(dc.get(), "945.7 M", 7, &text));
    hostapi::LabelDrawRequest r = ScreenRequest(dc.get());
    r.ymax = 200;
    ASSERT_EQ(Draw(cg, r), hostapi::kOk);
    ASSERT_TRUE(platform::gdi::FinishSurface(dc.get()));
  }
  PngPixels png(path);
  ASSERT_TRUE(png.loaded());
  // Turns the label's logical height into a device row: y is flipped from the plot's bottom, and
  // the label's foot stands one text height above the point.
  const LONG footA = kPlot.bottom - 100 - text.cy;
  // The box is centred on the point with 2 pixels to spare at each side. For a text 50 wide and 12
  // high it spans left + 73 to left + 127 and bottom - 124 to bottom - 111.
  const RECT drawn{kPlot.left + 100 - text.cx / 2 - 2, footA - text.cy, kPlot.left + 100 + text.cx / 2 + 2, footA + 1};
  EXPECT_GT(png.ColorIn(drawn, kTextColor), 20);
  const int all = png.InkIn(RECT{0, 0, 500, 400});
  EXPECT_EQ(png.InkIn(drawn), all);  // and nowhere else, so not at the skipped one's place
  const LONG footB = kPlot.bottom - 250 - text.cy;
  EXPECT_EQ(png.InkIn(RECT{kPlot.left + 300 - 40, footB - text.cy - 4, kPlot.left + 340, footB + 4}), 0);
}

TEST(PlotFrame, FarOffTimesGiveAFrameWithinTheLabelsTimeRange) {
  // Times read from a data file can be anything finite; the frame must stay
  // where a result's time, cut to 32 bits, can still be compared with it.
  struct Case {
    double start, end;
  };
  // The pairs cover overflow at both ends, at either end alone, a run of zero length far out, and
  // an ordinary run.
  for (const Case& c : {Case{-1e300, 1e300}, Case{0, 1e300}, Case{-1e300, 0}, Case{1e300, 1e300}, Case{0, 12}}) {
    const host::plot::PlotFrame f = host::plot::MakePlotFrame(c.start, c.end, 0, 100);
    EXPECT_GE(f.timeScale, 1) << c.start << " to " << c.end;
    // Has to hold even when start and end are equal, as with 1e300 twice, or the frame would have
    // no width.
    EXPECT_LT(f.xmin, f.xmax) << c.start << " to " << c.end;
    EXPECT_GE(f.xmin, std::numeric_limits<std::int32_t>::min()) << c.start << " to " << c.end;
    EXPECT_LE(f.xmax, std::numeric_limits<std::int32_t>::max()) << c.start << " to " << c.end;
    // The accepted widths, 8192 to 16383, are exactly the numbers that need 14 bits.
    EXPECT_GE(f.logicalWidth, 8192) << c.start << " to " << c.end;
    EXPECT_LE(f.logicalWidth, 16383) << c.start << " to " << c.end;
    // The frame may not start after the run does, unless the run starts before -1e9 minutes: for
    // -1e300 the bound is -1e9, for 0 it is 0.
    EXPECT_LE(f.startMinutes, std::max(c.start, -1e9)) << c.start << " to " << c.end;
  }
}

}  // namespace
}  // namespace quillet::test
