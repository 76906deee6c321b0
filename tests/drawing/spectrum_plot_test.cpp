// The host's spectrum plot (SAVEPLOT and SHOWPLOT of a spectrum), drawn on a
// recording DC: a stick at each centroid, the profile as a line where the
// spectrum keeps one, the largest peaks labelled with their m/z or mass
// right over them, no label crossed by ink or by another label, and axes
// named after what the spectrum's positions are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_context.hpp"
#include "commands/command_table.hpp"
#include "drawing_fixture.hpp"
#include "host/plot/spectrum_plot.hpp"
#include "png_file.hpp"
#include "temp_folder.hpp"

namespace quillet::test {
namespace {

using platform::gdi::RecordedLine;
using platform::gdi::RecordedText;

struct Peak {
  double position;
  double abundance;
};

class SpectrumPlot : public DrawingTest {
 protected:
  // A spectrum whose peaks the host keeps exactly (as spectra from runs and
  // deconvolutions are kept), or by their records alone.
  host::ObjectRef Made(const std::vector<Peak>& peaks, bool exact = true,
                       host::SpectrumAxis axis = host::SpectrumAxis::MassToCharge) {
    std::vector<SpectrumRow> rows;
    for (const Peak& p : peaks) rows.push_back({p.position, p.abundance});
    host::ObjectRef s = Spectrum(rows);
    host::DataSet& set = processor().DataOf(s.get())->set();
    set.axis = axis;
    if (exact)
      for (const Peak& p : peaks) set.spectrumPeaks.push_back({p.position, 0, 0});
    return s;
  }

  const platform::gdi::Recording& Render(const host::ObjectRef& s, const host::plot::PlotRange* range = nullptr) {
    dc_ = std::make_unique<ScopedDC>(platform::gdi::CreateRecordingDC(page_.width, page_.height));
    EXPECT_EQ(host::plot::RenderSpectrumPlot(processor(), s.get(), dc_->get(), page_, range), hostapi::kOk);
    return RecordingOf(dc_->get());
  }

  static std::vector<RecordedText> Labels(const platform::gdi::Recording& rec) {
    std::vector<RecordedText> labels;
    for (const auto& t : rec.texts)
      if (t.color == host::plot::kLabelColor) labels.push_back(t);
    return labels;
  }
  static std::vector<RecordedLine> Sticks(const platform::gdi::Recording& rec) {
    std::vector<RecordedLine> sticks;
    for (const auto& l : rec.lines)
      if (l.color == host::plot::kTraceColor && l.from.x == l.to.x) sticks.push_back(l);
    return sticks;
  }
  static bool HasText(const platform::gdi::Recording& rec, const std::string& text) {
    return std::any_of(rec.texts.begin(), rec.texts.end(), [&](const RecordedText& t) { return t.text == text; });
  }

  host::plot::PlotPage page_;
  std::unique_ptr<ScopedDC> dc_;
};

TEST_F(SpectrumPlot, CentroidsAreSticksWithTheLargestLabelledOverThem) {
  // A base peak, two isotopes, an adduct, a small peak under the labelling
  // share, and one at the far right edge.
  auto s = Made(
      {{524.2311, 31200}, {785.8421, 100000}, {786.3437, 54300}, {796.8309, 12100}, {900.5, 4000}, {1570.6801, 20000}});
  const auto& rec = Render(s);
  const auto sticks = Sticks(rec);
  ASSERT_EQ(sticks.size(), 6u);
  const auto labels = Labels(rec);
  std::vector<std::string> texts;
  for (const auto& l : labels) texts.push_back(l.text);
  // Tallest first; 786.3437 stands right beside the base peak's stick, so
  // any label of it would be crossed by that stick; 796.8309's starts at
  // its stick, clear of the base peak's; 900.5 lies under a twentieth of
  // the base peak.
  EXPECT_EQ(texts, (std::vector<std::string>{"785.8421", "524.2311", "1570.6801", "796.8309"}));
  const RECT area = host::plot::PlotArea(page_);
  for (const auto& label : labels) {
    SCOPED_TRACE(label.text);
    // Over the top of its own stick, a few units above it, and inside the area.
    const auto own = std::min_element(sticks.begin(), sticks.end(), [&](const RecordedLine& a, const RecordedLine& b) {
      return std::abs(a.from.x - label.device.x) < std::abs(b.from.x - label.device.x);
    });
    EXPECT_LE(std::abs(own->from.x - label.device.x), 0);
    const LONG top = std::min(own->from.y, own->to.y);
    EXPECT_LT(label.bounds.bottom, top);
    EXPECT_GE(label.bounds.bottom, top - 6);
    EXPECT_GE(label.bounds.left, area.left);
    EXPECT_LE(label.bounds.right, area.right);
    EXPECT_GE(label.bounds.top, area.top);
    // No stick runs through it.
    for (const auto& stick : sticks) {
      if (stick.from.x < label.bounds.left || stick.from.x > label.bounds.right) continue;
      EXPECT_GE(std::min(stick.from.y, stick.to.y), label.bounds.bottom) << "stick at " << stick.from.x;
    }
  }
  // The label at the right edge grows inwards, as does the one beside the
  // taller base peak.
  EXPECT_EQ(labels[2].align, TA_BOTTOM | TA_RIGHT);
  EXPECT_EQ(labels[3].align, TA_BOTTOM | TA_LEFT);
  EXPECT_EQ(labels[0].align, TA_BOTTOM | TA_CENTER);
  EXPECT_TRUE(HasText(rec, "m/z"));
  EXPECT_TRUE(HasText(rec, "Spectrum"));
  EXPECT_TRUE(std::any_of(rec.texts.begin(), rec.texts.end(),
                          [](const RecordedText& t) { return t.text.starts_with("Abundance (\u00D710"); }));
}

// What a label says, and what the axis is called, by what the spectrum's
// positions are and whether the host keeps them exactly.
TEST_F(SpectrumPlot, LabelsAndAxisFollowWhatThePositionsAre) {
  struct Case {
    const char* what;
    bool exact;
    host::SpectrumAxis axis;
    double position;
    const char* label;
    const char* axisName;
    const char* title;
  };
  for (const Case& c : {
           Case{"m/z kept exactly", true, host::SpectrumAxis::MassToCharge, 445.12343, "445.1234", "m/z", "Spectrum"},
           Case{"m/z kept exactly, as a table wrote it", true, host::SpectrumAxis::MassToCharge, 445.1, "445.1000", "m/z",
                "Spectrum"},
           Case{"m/z of the record alone", false, host::SpectrumAxis::MassToCharge, 445.12003, "445.10", "m/z",
                "Spectrum"},
           Case{"a deconvoluted mass", true, host::SpectrumAxis::NeutralMass, 16951.4917, "16951.49", "Mass (Da)",
                "Deconvoluted spectrum"},
       }) {
    SCOPED_TRACE(c.what);
    auto s = Made({{c.position, 5000}}, c.exact, c.axis);
    const auto& rec = Render(s);
    const auto labels = Labels(rec);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0].text, c.label);
    EXPECT_TRUE(HasText(rec, c.axisName));
    EXPECT_TRUE(HasText(rec, c.title));
  }
}

// Every label of one spectrum has the same decimals: a charge state whose
// centroid falls on 659.85 is labelled 659.8500 beside 857.4929, not 659.85;
// the masses of a deconvoluted spectrum all have 2.
TEST_F(SpectrumPlot, EveryLabelOfOneSpectrumHasTheSameDecimals) {
  struct Case {
    host::SpectrumAxis axis;
    std::vector<std::string> labels;
  };
  for (const Case& c : {Case{host::SpectrumAxis::MassToCharge, {"857.4929", "1071.6000", "659.8500"}},
                        Case{host::SpectrumAxis::NeutralMass, {"857.49", "1071.60", "659.85"}}}) {
    auto s = Made({{659.85, 11000}, {857.4929, 31000}, {1071.6, 26000}}, true, c.axis);
    std::vector<std::string> texts;
    for (const auto& l : Labels(Render(s))) texts.push_back(l.text);
    EXPECT_EQ(texts, c.labels);
  }
}

// Many peaks of one height: at most ten labels, none over another, and
// the sticks of a column drawn as one.
TEST_F(SpectrumPlot, ACrowdedSpectrumHasTenLabelsAtMostAndOneStickAColumn) {
  std::vector<Peak> peaks;
  for (int i = 0; i < 50000; ++i) peaks.push_back({100 + i * 0.02, 1000.0 + (i % 97) * 10});
  auto s = Made(peaks);
  const auto& rec = Render(s);
  const RECT area = host::plot::PlotArea(page_);
  EXPECT_LE(Sticks(rec).size(), static_cast<std::size_t>(area.right - area.left + 1));
  EXPECT_GT(Sticks(rec).size(), static_cast<std::size_t>(area.right - area.left) / 2);
  const auto labels = Labels(rec);
  EXPECT_LE(labels.size(), static_cast<std::size_t>(host::plot::kMostSpectrumLabels));
  for (std::size_t i = 0; i < labels.size(); ++i)
    for (std::size_t j = i + 1; j < labels.size(); ++j) {
      const RECT& a = labels[i].bounds;
      const RECT& b = labels[j].bounds;
      EXPECT_TRUE(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top)
          << labels[i].text << " and " << labels[j].text;
    }
}

// A profile spectrum is drawn as its line, not as sticks, and its centroids
// are labelled above the line's top.
TEST_F(SpectrumPlot, AProfileIsALineWithItsCentroidsLabelled) {
  auto s = Made({{600.3, 80000}, {640.8, 30000}});
  host::PlotTrace profile;
  for (int i = 0; i <= 2000; ++i) {
    const double mz = 580 + i * 0.04;
    profile.times.push_back(mz);
    profile.intensities.push_back(90000 * std::exp(-(mz - 600.3) * (mz - 600.3) / 0.02) +
                                  31000 * std::exp(-(mz - 640.8) * (mz - 640.8) / 0.02) + 200);
  }
  processor().DataOf(s.get())->set().trace = profile;
  const auto& rec = Render(s);
  int lineSegments = 0;
  LONG highest = 1 << 20;
  for (const auto& l : rec.lines) {
    if (l.color != host::plot::kTraceColor) continue;
    ++lineSegments;
    highest = std::min({highest, l.from.y, l.to.y});
  }
  EXPECT_GT(lineSegments, 50);
  const auto labels = Labels(rec);
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0].text, "600.3000");
  // Above the profile's top (90000 + 200), which is higher than the centroid's 80000.
  EXPECT_LT(labels[0].bounds.bottom, highest);
  EXPECT_GE(labels[0].bounds.bottom, highest - 6);
}

// The whole spectrum has room on both sides; a window shows its positions
// exactly with the abundances found there.
TEST_F(SpectrumPlot, RangesCoverTheSpectrumOrTheWindow) {
  auto s = Made({{300, 2000}, {500, 100000}, {700, 8000}});
  const host::DataSet& set = processor().DataOf(s.get())->set();
  ScopedDC dc(platform::gdi::CreateRecordingDC(page_.width, page_.height));
  const host::plot::PlotRange whole = host::plot::WholeSpectrumRange(set, page_, dc.get());
  EXPECT_LT(whole.start, 300);
  EXPECT_GT(whole.end, 700);
  EXPECT_NEAR(300 - whole.start, whole.end - 700, 1e-9);
  EXPECT_EQ(whole.low, 0);
  EXPECT_GT(whole.high, 100000);
  const host::plot::PlotRange window = host::plot::SpectrumWindowRange(set, 600, 800, page_, dc.get());
  EXPECT_EQ(window.start, 600);
  EXPECT_EQ(window.end, 800);
  EXPECT_GT(window.high, 8000);
  EXPECT_LT(window.high, 20000);
  // Drawn over the window, only the peak inside it is labelled.
  const auto& rec = Render(s, &window);
  const auto labels = Labels(rec);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "700.0000");
  // A spectrum of one peak still has an axis around it, and one of none a plot.
  auto one = Made({{445.12, 10}});
  const host::plot::PlotRange single =
      host::plot::WholeSpectrumRange(processor().DataOf(one.get())->set(), page_, dc.get());
  EXPECT_LT(single.start, 445.12);
  EXPECT_GT(single.end, 445.12);
  auto none = Made({});
  EXPECT_FALSE(Render(none).texts.empty());
}

// SAVEPLOT takes a spectrum as it takes a chromatogram, in each file kind.
TEST_F(SpectrumPlot, SavePlotWritesEachFileKind) {
  auto s = Made({{524.2311, 31200}, {785.8421, 100000}});
  const host::macro::HostCommand* command = host::commands::HostCalls().FindCommand("SAVEPLOT");
  ASSERT_NE(command, nullptr);
  for (const char* name : {"spectrum.png", "spectrum.svg", "spectrum.pdf"}) {
    SCOPED_TRACE(name);
    const std::string path = TempPath(name);
    host::ObjectRef file = processor().MakeString(path);
    std::vector<hostapi::OBJ_BASECLASS*> args{s.get(), file.get(), nullptr, nullptr};
    std::ostringstream out;
    host::commands::CommandContext context(processor(), std::filesystem::path(path).parent_path(), out);
    const auto outcome = command->handler(context, args);
    ASSERT_FALSE(outcome.failed()) << outcome.refusal;
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, std::string(name).ends_with("pdf")   ? "%PDF-"
                    : std::string(name).ends_with("svg") ? "<?xml"
                                                         : "\x89PNG\r");
  }
  PngPixels png(TempPath("spectrum.png"));
  ASSERT_TRUE(png.loaded());
  EXPECT_GT(png.ColorIn(RECT{0, 0, png.width(), png.height()}, host::plot::kLabelColor), 30);
}

}  // namespace
}  // namespace quillet::test
