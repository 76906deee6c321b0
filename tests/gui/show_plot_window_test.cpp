// SHOWPLOT in a real window on a virtual display: the macro opens the
// window, synthetic mouse and key input zooms, moves and saves the view,
// and each drawing carries the labels of exactly the results in its range.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "host/gui/display.hpp"
#include "host/gui/plot_windows.hpp"
#include "host/macro/run_macro.hpp"
#include "host/plot/chromatogram_plot.hpp"
#include "host/plot_windows.hpp"
#include "platform/faults.hpp"
#include "platform/gdi.hpp"
#include "png_file.hpp"
#include "quillet_fixture.hpp"
#include "xvfb_display.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;
using host::gui::DrawnFrame;
using host::gui::ShownStatus;
using namespace std::chrono_literals;

struct Result {
  double minutes;
  double abundance;
  std::string label;
};

// Four labelled results spread over the run; the box zoom below takes in
// the two in the middle.
const std::vector<Result> kResults = {
    {2.0, 50000, "500.3 M"}, {4.0, 80000, "612.3 M"}, {4.6, 60000, "445.1 I"}, {7.0, 120000, "945.7 M"}};

// What the window drew (its frames, its status lines), handed from the
// window's thread to the one that drives the input.
template <typename Shown>
class ShownLog {
 public:
  void Add(const Shown& frame) {
    std::lock_guard lock(mutex_);
    frames_.push_back(frame);
    changed_.notify_all();
  }
  // Waits until one after the first `seen` ones satisfies `wanted`.
  bool WaitFor(std::size_t seen, const std::function<bool(const Shown&)>& wanted, Shown* found) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] {
      for (std::size_t i = seen; i < frames_.size(); ++i) {
        if (wanted(frames_[i])) {
          *found = frames_[i];
          return true;
        }
      }
      return false;
    });
  }
  std::size_t size() {
    std::lock_guard lock(mutex_);
    return frames_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Shown> frames_;
};
using FrameLog = ShownLog<DrawnFrame>;

std::multiset<std::string> LabelsOf(const DrawnFrame& frame) {
  std::multiset<std::string> texts;
  for (const auto& t : frame.labels) texts.insert(t.text);
  return texts;
}

// The labels that must be drawn for this range: each result whose time,
// cut to whole units, and abundance lie inside it.
std::multiset<std::string> ExpectedLabels(const DrawnFrame& frame) {
  std::multiset<std::string> texts;
  for (const Result& r : kResults) {
    const auto t = static_cast<std::int64_t>(static_cast<std::int32_t>(r.minutes * frame.timeScale));
    if (t >= frame.xmin && t <= frame.xmax && r.abundance >= static_cast<double>(frame.ymin) &&
        r.abundance <= static_cast<double>(frame.ymax))
      texts.insert(r.label);
  }
  return texts;
}

int DeviceX(const DrawnFrame& f, double minutes) {
  const RECT& a = f.plotArea;
  return a.left + static_cast<int>((minutes - f.startMinutes) / (f.endMinutes - f.startMinutes) * (a.right - a.left));
}
int DeviceY(const DrawnFrame& f, double abundance) {
  const RECT& a = f.plotArea;
  return a.bottom -
         static_cast<int>((abundance - f.lowAbundance) / (f.highAbundance - f.lowAbundance) * (a.bottom - a.top));
}

class ShowPlotWindow : public PluginTest {
 protected:
  // One display for all tests of the process: the toolkit keeps its
  // connection to the first display it opened.
  static void SetUpTestSuite() {
    if (!XvfbDisplay::Installed() || !XvfbDisplay::ToolInstalled("xdotool")) return;
    display_ = new XvfbDisplay;
    if (!display_->Start()) return;
    setenv("DISPLAY", display_->name().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
  }
  static void TearDownTestSuite() {
    host::gui::CloseDisplay();
    delete display_;  // stops the server
    display_ = nullptr;
  }

  void SetUp() override {
    if (!XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
    if (!XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
    ASSERT_NE(display_, nullptr);
    ASSERT_FALSE(display_->name().empty()) << display_->error();
    PluginTest::SetUp();
    windows_.SetFrameObserver([this](const DrawnFrame& frame) { log_.Add(frame); });
    host::InstallPlotWindows(&windows_);

    folder_ = fs::path(TempPath("showplot")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "peaks.csv") << "rt_min,area,abundance\n2.0,1,50000\n4.0,1,80000\n4.6,1,60000\n7.0,1,120000\n";
    std::ofstream trace(folder_ / "trace.csv");
    trace << "time_min,intensity\n";
    for (int i = 0; i <= 90; ++i) {
      const double t = i / 10.0;
      double v = 500;
      for (const Result& r : kResults) v += r.abundance * std::exp(-(t - r.minutes) * (t - r.minutes) / 0.02);
      trace << t << ',' << v << '\n';
    }
  }

  void TearDown() override {
    host::InstallPlotWindows(nullptr);
    PluginTest::TearDown();
  }

  // Runs the macro on this thread (windows need it) while `drive` sends
  // input from another; the exit status.
  // The macro runs in its folder, where the views it saves go.
  int RunWhileDriving(const std::string& macro, const std::function<void()>& drive) {
    struct InFolder {
      explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
      ~InFolder() { fs::current_path(before); }
      fs::path before = fs::current_path();
    } inFolder(folder_);
    std::thread driver(drive);
    const int status = host::macro::RunMacroText(processor(), macro, "show.mac", folder_, out_, err_);
    driver.join();
    return status;
  }

  std::string Tool(const std::vector<std::string>& argv) { return RunTool(*display_, argv); }
  // The id of the shown window with this title, waiting for it to appear.
  std::string WindowNamed(const std::string& title) {
    std::string id =
        Tool({"timeout", "10", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    return id.substr(0, id.find('\n'));
  }
  void Key(const std::string& window, const std::string& key) { Tool({"xdotool", "key", "--window", window, key}); }
  // When a step fails: every window closed, so the macro can end.
  void CloseEveryWindow() {
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(200ms);
      std::stringstream ids(Tool({"xdotool", "search", "--onlyvisible", "--name", "."}));
      std::string id;
      bool any = false;
      while (ids >> id) any = true, Key(id, "q");
      if (!any) return;
    }
  }

  bool WaitForFile(const fs::path& path) {
    for (int i = 0; i < 100 && !fs::exists(path); ++i) std::this_thread::sleep_for(100ms);
    return fs::exists(path);
  }

  std::string Macro(const std::string& body) const {
    std::string m = "LOADCGRAM cg, \"peaks.csv\", \"trace.csv\"\n";
    m += "ADDRETRESULT cg, 2.0, 50000\nADDMWITEM cg, 2.0, 500.3, 1, 1, 10\n";
    m += "ADDRETRESULT cg, 4.0, 80000\nADDMWITEM cg, 4.0, 612.3, 1, 1, 10\n";
    m += "ADDRETRESULT cg, 4.6, 60000\nADDIONITEM cg, 4.6, 445.12, 100\n";
    m += "ADDRETRESULT cg, 7.0, 120000\nADDMWITEM cg, 7.0, 945.67, 1, 1, 10\n";
    return m + body;
  }

  static inline XvfbDisplay* display_ = nullptr;
  host::gui::FltkPlotWindows windows_;
  FrameLog log_;
  fs::path folder_;
  std::ostringstream out_, err_;
};

TEST_F(ShowPlotWindow, ABoxZoomDrawsExactlyTheLabelsInItsRangeAndTheSavedViewShowsThem) {
  DrawnFrame whole, zoomed;
  bool sawWhole = false, sawZoom = false, savedFailed = false, savedFile = false;
  const fs::path saved = folder_ / "plot-view-1.png";
  const int status = RunWhileDriving(
      Macro("SHOWPLOT cg, \"Zoom test\"\nPRINT \"between\"\nSHOWPLOT cg, \"Second window\"\nPRINT \"after\"\n"), [&] {
        const std::string w = WindowNamed("Zoom test");
        sawWhole = log_.WaitFor(0, [](const DrawnFrame&) { return true; }, &whole);
        if (!sawWhole) return CloseEveryWindow();
        // A box from 3.5 to 5.0 minutes, from above the tallest of the two
        // peaks down to the axis: the results at 4.0 and 4.6 minutes.
        const std::size_t seen = log_.size();
        const std::string x0 = std::to_string(DeviceX(whole, 3.5)), x1 = std::to_string(DeviceX(whole, 5.0));
        const std::string y0 = std::to_string(DeviceY(whole, 100000)), y1 = std::to_string(whole.plotArea.bottom - 2);
        Tool({"xdotool", "mousemove", "--window", w, x0, y0, "mousedown", "1", "mousemove", "--window", w,
              std::to_string((DeviceX(whole, 3.5) + DeviceX(whole, 5.0)) / 2), y1, "mousemove", "--window", w, x1,
              y1, "mouseup", "1"});
        sawZoom = log_.WaitFor(seen, [&](const DrawnFrame& f) { return f.startMinutes > whole.startMinutes + 1; },
                               &zoomed);
        if (!sawZoom) return CloseEveryWindow();
        // The first save cannot write its file and says so; the second one does.
        platform::faults::FailNthCall("WriteImagePng", 1);
        Key(w, "s");
        for (int i = 0; i < 50 && out_.str().find("cannot write") == std::string::npos; ++i)
          std::this_thread::sleep_for(100ms);
        savedFailed = !fs::exists(saved);
        Key(w, "s");
        savedFile = WaitForFile(saved);
        Key(w, "q");
        Key(WindowNamed("Second window"), "Escape");
        CloseEveryWindow();  // none is left unless a step above missed
      });
  ASSERT_EQ(status, 0) << err_.str();
  ASSERT_TRUE(sawWhole);
  ASSERT_TRUE(sawZoom);

  // The whole run shows every label; the zoomed range only the two inside it.
  EXPECT_EQ(LabelsOf(whole), ExpectedLabels(whole));
  EXPECT_EQ(LabelsOf(whole).size(), kResults.size());
  EXPECT_EQ(LabelsOf(zoomed), ExpectedLabels(zoomed));
  EXPECT_EQ(LabelsOf(zoomed), (std::multiset<std::string>{"612.3 M", "445.1 I"}));
  EXPECT_LT(zoomed.startMinutes, 4.0);
  EXPECT_GT(zoomed.endMinutes, 4.6);
  EXPECT_LT(zoomed.endMinutes, 7.0);
  // Each drawn whole, inside the plot area.
  for (const auto& label : zoomed.labels) {
    EXPECT_TRUE(label.visible) << label.text;
    EXPECT_GE(label.bounds.left, zoomed.plotArea.left) << label.text;
    EXPECT_LE(label.bounds.right, zoomed.plotArea.right + 1) << label.text;
    EXPECT_GE(label.bounds.top, zoomed.plotArea.top) << label.text;
  }

  // The saved view is the zoomed drawing, its labels in their colour.
  EXPECT_TRUE(savedFailed);
  ASSERT_TRUE(savedFile);
  EXPECT_NE(out_.str().find("SHOWPLOT: cannot write " + saved.string()), std::string::npos) << out_.str();
  EXPECT_NE(out_.str().find("SHOWPLOT: saved the view as " + saved.string()), std::string::npos) << out_.str();
  PngPixels png(saved.string());
  ASSERT_TRUE(png.loaded());
  EXPECT_EQ(png.width(), zoomed.width);
  EXPECT_EQ(png.height(), zoomed.height);
  for (const auto& label : zoomed.labels) EXPECT_GT(png.ColorIn(label.bounds, host::plot::kLabelColor), 0) << label.text;

  // The whole run's labels are those SAVEPLOT draws on a page of the
  // window's size: the same texts at the same points, in the same order.
  host::plot::PlotPage page;
  page.width = whole.width;
  page.height = whole.height;
  HDC picture = platform::gdi::CreateImageDC(page.width, page.height);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(host::plot::RenderChromatogramPlot(processor(), ObjectVar("cg"), picture, page), hostapi::kOk);
  std::vector<std::pair<std::string, std::pair<LONG, LONG>>> onPicture, shown;
  for (const auto& t : *platform::gdi::TextsDrawnOn(picture))
    if (t.color == host::plot::kLabelColor) onPicture.push_back({t.text, {t.device.x, t.device.y}});
  for (const auto& t : whole.labels) shown.push_back({t.text, {t.device.x, t.device.y}});
  DeleteDC(picture);
  EXPECT_EQ(shown, onPicture);
  EXPECT_EQ(shown.size(), kResults.size());

  // Both windows were closed and the macro went on after each.
  EXPECT_NE(out_.str().find("between\n"), std::string::npos);
  EXPECT_NE(out_.str().find("after\n"), std::string::npos);
}

// A name is free only where nothing stands at it: a link to nothing is no
// free name (writing there would make the file it points to), and a file
// is never replaced. The view goes to the first name with nothing there.
TEST_F(ShowPlotWindow, ASavedViewTakesOnlyANameWhereNothingStands) {
  const fs::path pointedAt = folder_ / "elsewhere.png";
  fs::create_symlink(pointedAt, folder_ / "plot-view-1.png");
  std::ofstream(folder_ / "plot-view-2.png") << "an earlier view";
  const fs::path expected = folder_ / "plot-view-3.png";
  bool savedFile = false;
  const int status = RunWhileDriving(Macro("SHOWPLOT cg, \"Save\"\n"), [&] {
    const std::string w = WindowNamed("Save");
    DrawnFrame first;
    if (log_.WaitFor(0, [](const DrawnFrame&) { return true; }, &first)) {
      Key(w, "s");
      savedFile = WaitForFile(expected);
    }
    Key(w, "q");
    CloseEveryWindow();
  });
  ASSERT_EQ(status, 0) << err_.str();
  ASSERT_TRUE(savedFile) << out_.str();
  EXPECT_NE(out_.str().find("SHOWPLOT: saved the view as " + expected.string()), std::string::npos) << out_.str();
  EXPECT_FALSE(fs::exists(fs::symlink_status(pointedAt)));
  EXPECT_TRUE(fs::is_symlink(folder_ / "plot-view-1.png"));
  std::ifstream earlier(folder_ / "plot-view-2.png");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(earlier)), std::istreambuf_iterator<char>()), "an earlier view");
  PngPixels png(expected.string());
  EXPECT_TRUE(png.loaded());
  // Nothing left beside the views.
  for (const auto& entry : fs::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// The status line fits its width, in a window of the default size and in
// the smallest, with the pointer's reading before the hints: the close key
// is always among them, and at first, with nothing read, all of them are.
TEST_F(ShowPlotWindow, TheStatusLineFitsTheWindowAndAlwaysNamesTheCloseKey) {
  ShownLog<ShownStatus> statuses;
  windows_.SetStatusObserver([&](const ShownStatus& shown) { statuses.Add(shown); });
  auto reading = [](const ShownStatus& shown) { return shown.text.find(" min,  abundance ") != std::string::npos; };
  ShownStatus start, pointed, small;
  bool sawStart = false, sawPointed = false, sawSmall = false;
  const int status = RunWhileDriving(Macro("SHOWPLOT cg, \"Status\"\n"), [&] {
    const std::string w = WindowNamed("Status");
    const auto any = [](const ShownStatus&) { return true; };
    sawStart = statuses.WaitFor(0, any, &start);
    std::size_t seen = statuses.size();
    // Near the top right corner: the longest reading the run gives.
    Tool({"xdotool", "mousemove", "--window", w, "880", "60"});
    sawPointed = statuses.WaitFor(seen, reading, &pointed);
    seen = statuses.size();
    Tool({"xdotool", "windowsize", w, "420", "300"});
    Tool({"xdotool", "mousemove", "--window", w, "400", "40"});
    sawSmall = statuses.WaitFor(
        seen, [&](const ShownStatus& shown) { return shown.room < 420 && reading(shown); }, &small);
    Key(w, "q");
    CloseEveryWindow();
  });
  windows_.SetStatusObserver(nullptr);
  ASSERT_EQ(status, 0) << err_.str();
  ASSERT_TRUE(sawStart && sawPointed && sawSmall);
  EXPECT_EQ(
      start.text,
      "  drag, wheel: zoom   Shift+wheel: abundance   right drag, arrows: move   Home: whole run   s: save   q: close");
  for (const ShownStatus& shown : {start, pointed, small}) {
    EXPECT_LE(shown.textWidth, shown.room) << shown.text;
    EXPECT_TRUE(shown.text.ends_with("q: close")) << shown.text;
  }
}

// A spectrum in the window: its largest peaks labelled with their m/z, the
// wheel zooms in around the pointer (the labels of the peaks that leave
// the view go with them), and the status line names the m/z under it.
TEST_F(ShowPlotWindow, ASpectrumShowsItsLabelledPeaksAndTheWheelZoomsItsMz) {
  std::ofstream(folder_ / "spectrum.csv") << "mz,abundance\n524.25,31200\n785.85,100000\n796.85,12100\n1570.70,20000\n";
  ShownLog<ShownStatus> statuses;
  windows_.SetStatusObserver([&](const ShownStatus& shown) { statuses.Add(shown); });
  DrawnFrame whole, zoomed;
  ShownStatus pointed;
  bool sawWhole = false, sawZoom = false, sawPointed = false;
  const int status = RunWhileDriving("LOADMS s, \"spectrum.csv\"\nSHOWPLOT s, \"Spectrum test\"\n", [&] {
    const std::string w = WindowNamed("Spectrum test");
    sawWhole = log_.WaitFor(
        0, [](const DrawnFrame&) { return true; }, &whole);
    if (!sawWhole) return CloseEveryWindow();
    std::size_t seen = statuses.size();
    Tool({"xdotool", "mousemove", "--window", w, std::to_string(DeviceX(whole, 790)),
          std::to_string(DeviceY(whole, 50000))});
    sawPointed = statuses.WaitFor(
        seen, [](const ShownStatus& shown) { return shown.text.find("m/z 7") != std::string::npos; }, &pointed);
    for (int click = 0; click < 12 && !sawZoom; ++click) {
      seen = log_.size();
      Tool({"xdotool", "click", "4"});
      DrawnFrame after;
      if (!log_.WaitFor(
              seen, [](const DrawnFrame&) { return true; }, &after))
        break;
      zoomed = after;
      sawZoom = zoomed.endMinutes < 1000;
    }
    Key(w, "q");
    CloseEveryWindow();
  });
  windows_.SetStatusObserver(nullptr);
  ASSERT_EQ(status, 0) << err_.str();
  ASSERT_TRUE(sawWhole && sawPointed && sawZoom);
  EXPECT_EQ(LabelsOf(whole), (std::multiset<std::string>{"785.8500", "524.2500", "1570.7000", "796.8500"}));
  EXPECT_NE(pointed.text.find(",  abundance "), std::string::npos) << pointed.text;
  // Zoomed around m/z 790: the two peaks there keep their labels, the others are gone.
  EXPECT_GT(zoomed.startMinutes, 524.25);
  EXPECT_LT(zoomed.endMinutes, 1570.70);
  EXPECT_EQ(LabelsOf(zoomed), (std::multiset<std::string>{"785.8500", "796.8500"}));
  for (const auto& label : zoomed.labels) {
    EXPECT_GE(label.bounds.left, zoomed.plotArea.left) << label.text;
    EXPECT_LE(label.bounds.right, zoomed.plotArea.right) << label.text;
  }
}

// A window made larger than the largest picture (SAVEPLOT's 8000 pixels)
// draws the plot at that size in its top left, and `s` saves no larger. A
// drawing that ran out of memory is not saved, and `s` says why.
TEST_F(ShowPlotWindow, AViewIsDrawnAndSavedAtMostAsLargeAsTheLargestPicture) {
  DrawnFrame wide;
  bool sawWide = false, refusedSave = false, saved = false;
  const fs::path path = folder_ / "plot-view-1.png";
  const int status = RunWhileDriving(Macro("SHOWPLOT cg, \"Wide\"\n"), [&] {
    const std::string w = WindowNamed("Wide");
    const std::size_t seen = log_.size();
    Tool({"xdotool", "windowsize", w, "8100", "400"});
    sawWide = log_.WaitFor(seen, [](const DrawnFrame& f) { return f.width == host::plot::kLargestPictureSide; }, &wide);
    platform::faults::FailEveryCall("CairoStatus");
    Key(w, "s");
    for (int i = 0; i < 50 && out_.str().find("out of memory") == std::string::npos; ++i)
      std::this_thread::sleep_for(100ms);
    platform::faults::Reset();
    refusedSave = !fs::exists(path);
    Key(w, "s");
    saved = WaitForFile(path);
    Key(w, "q");
    CloseEveryWindow();
  });
  ASSERT_EQ(status, 0) << err_.str();
  ASSERT_TRUE(sawWide);
  EXPECT_EQ(wide.height, 400 - 24);  // the window less its status line
  EXPECT_TRUE(refusedSave);
  // "cannot write PATH: out of memory", or, when the window was drawn again
  // meanwhile, "the view cannot be drawn: out of memory; nothing was written".
  EXPECT_NE(out_.str().find(": out of memory"), std::string::npos) << out_.str();
  ASSERT_TRUE(saved);
  const PngHeader header = ReadPngHeader(path.string());
  EXPECT_EQ(header.width, static_cast<std::uint32_t>(host::plot::kLargestPictureSide));
  EXPECT_EQ(header.height, 376u);
}

// Two results 0.08 min apart at one abundance: their labels overlap on
// the whole run (each stands centred over its result), and the wheel,
// zooming the time around them, parts them while both stay in view.
TEST_F(ShowPlotWindow, TheWheelPartsTheLabelsOfTwoResultsCloseInTime) {
  const auto find = [](const DrawnFrame& f, const std::string& text) -> const platform::gdi::RecordedText* {
    for (const auto& t : f.labels)
      if (t.text == text) return &t;
    return nullptr;
  };
  const auto apart = [&](const DrawnFrame& f) {
    const auto* a = find(f, "800.1 M");
    const auto* b = find(f, "801.2 M");
    return a != nullptr && b != nullptr && a->visible && b->visible &&
           (a->bounds.right <= b->bounds.left || b->bounds.right <= a->bounds.left);
  };
  DrawnFrame whole, parted;
  bool parts = false;
  const std::string macro = Macro(
      "ADDRETRESULT cg, 5.5, 70000\nADDMWITEM cg, 5.5, 800.1, 1, 1, 10\n"
      "ADDRETRESULT cg, 5.58, 70000\nADDMWITEM cg, 5.58, 801.2, 1, 1, 10\nSHOWPLOT cg, \"Close\"\n");
  const int status = RunWhileDriving(macro, [&] {
    const std::string w = WindowNamed("Close");
    if (log_.WaitFor(0, [](const DrawnFrame&) { return true; }, &whole)) {
      Tool({"xdotool", "mousemove", "--window", w, std::to_string(DeviceX(whole, 5.54)),
            std::to_string(DeviceY(whole, 30000))});
      for (int click = 0; click < 15 && !parts; ++click) {
        const std::size_t seen = log_.size();
        Tool({"xdotool", "click", "4"});
        DrawnFrame after;
        if (!log_.WaitFor(seen, [](const DrawnFrame&) { return true; }, &after)) break;
        parts = apart(after);
        parted = after;
      }
    }
    Key(w, "q");
    CloseEveryWindow();
  });
  ASSERT_EQ(status, 0) << err_.str();
  EXPECT_FALSE(apart(whole));
  EXPECT_TRUE(parts) << parted.startMinutes << " to " << parted.endMinutes;
  EXPECT_EQ(parted.ymax, whole.ymax);  // the abundance stayed
}

TEST_F(ShowPlotWindow, TheWheelArrowsRightDragHomeAndResizingEachDrawTheirRangesLabels) {
  using Input = std::function<std::vector<std::string>(const std::string& window, const DrawnFrame& before)>;
  struct Step {
    const char* what;
    Input input;  // the xdotool command
    std::function<bool(const DrawnFrame& before, const DrawnFrame& after)> holds;
  };
  auto span = [](const DrawnFrame& f) { return f.endMinutes - f.startMinutes; };
  auto near = [](double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; };
  auto key = [](const char* name) -> Input {
    return [name](const std::string& w, const DrawnFrame&) {
      return std::vector<std::string>{"xdotool", "key", "--window", w, name};
    };
  };
  constexpr double kPointer = 4.3;  // minutes under the pointer for the wheel
  DrawnFrame whole;
  const std::vector<Step> steps = {
      {"wheel up zooms the time in around the pointer and keeps the abundance",
       [](const std::string&, const DrawnFrame&) { return std::vector<std::string>{"xdotool", "click", "4"}; },
       [&](const DrawnFrame& b, const DrawnFrame& a) {
         return span(a) < span(b) * 0.9 &&
                near((kPointer - a.startMinutes) / span(a), (kPointer - b.startMinutes) / span(b), 0.01) &&
                a.ymin == b.ymin && a.ymax == b.ymax;
       }},
      {"Shift and the wheel zoom the abundance alone",
       [](const std::string&, const DrawnFrame&) {
         return std::vector<std::string>{"xdotool", "keydown", "shift", "click", "4", "keyup", "shift"};
       },
       [&](const DrawnFrame& b, const DrawnFrame& a) {
         return a.highAbundance - a.lowAbundance < (b.highAbundance - b.lowAbundance) * 0.9 && a.xmin == b.xmin &&
                a.xmax == b.xmax;
       }},
      {"the right arrow moves a tenth later", key("Right"),
       [&](const DrawnFrame& b, const DrawnFrame& a) {
         return near(a.startMinutes - b.startMinutes, span(b) * 0.1, 0.01) && near(span(a), span(b), 0.01);
       }},
      {"the up arrow moves a tenth higher", key("Up"),
       [&](const DrawnFrame& b, const DrawnFrame& a) {
         return a.lowAbundance > b.lowAbundance && near(a.startMinutes, b.startMinutes, 1e-9);
       }},
      {"a right-button drag to the left moves the view later by as much",
       [](const std::string& w, const DrawnFrame& b) {
         const std::string y = std::to_string((b.plotArea.top + b.plotArea.bottom) / 2);
         return std::vector<std::string>{"xdotool", "mousemove", "--window", w, "500", y, "mousedown", "3",
                                         "mousemove", "--window", w, "400", y, "mouseup", "3"};
       },
       [&](const DrawnFrame& b, const DrawnFrame& a) {
         const double moved = 100.0 / (b.plotArea.right - b.plotArea.left) * span(b);
         return near(a.startMinutes - b.startMinutes, moved, span(b) * 0.01) && near(span(a), span(b), 0.01);
       }},
      {"Home shows the whole run", key("Home"),
       [&](const DrawnFrame&, const DrawnFrame& a) {
         return a.xmin == whole.xmin && a.xmax == whole.xmax && a.ymax == whole.ymax;
       }},
      {"a smaller window draws the plot afresh at its size",
       [](const std::string& w, const DrawnFrame&) {
         return std::vector<std::string>{"xdotool", "windowsize", w, "700", "450"};
       },
       [&](const DrawnFrame&, const DrawnFrame& a) { return a.width == 700 && a.xmin == whole.xmin; }},
  };
  std::vector<std::string> failures;
  std::vector<DrawnFrame> shown;
  const int status = RunWhileDriving(Macro("SHOWPLOT cg, \"Keys\"\nPRINT \"after\"\n"), [&] {
    const std::string w = WindowNamed("Keys");
    if (!log_.WaitFor(0, [](const DrawnFrame&) { return true; }, &whole)) {
      failures.push_back("no first frame");
      return CloseEveryWindow();
    }
    Tool({"xdotool", "mousemove", "--window", w, std::to_string(DeviceX(whole, kPointer)),
          std::to_string(DeviceY(whole, 40000))});
    DrawnFrame before = whole;
    for (const Step& step : steps) {
      const std::size_t seen = log_.size();
      Tool(step.input(w, before));
      DrawnFrame after;
      if (!log_.WaitFor(seen, [&](const DrawnFrame& f) { return step.holds(before, f); }, &after)) {
        failures.push_back(step.what);
        break;
      }
      shown.push_back(after);
      before = after;
    }
    Key(w, "q");
    CloseEveryWindow();
  });
  ASSERT_EQ(status, 0) << err_.str();
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
  // Whatever the range, the labels are those of the results inside it.
  for (const DrawnFrame& f : shown) EXPECT_EQ(LabelsOf(f), ExpectedLabels(f));
  EXPECT_NE(out_.str().find("after\n"), std::string::npos);
}

}  // namespace
}  // namespace quillet::test
