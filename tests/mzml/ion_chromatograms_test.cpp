// Many extracted-ion chromatograms in one read of a run: each is the one a
// read of its own gives, whatever the windows' order or overlap, spectra
// whose m/z are not in ascending order included, and a window outside the
// run is all zeros with its own note.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "mzml_writer.hpp"
#include "read_results.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using mzml_test::Ok;

TEST(IonChromatograms, ManyInOneReadAreEachTheOneOfItsOwnRead) {
  mzml_test::RunShape shape;
  shape.startMinutes = 0.5;
  shape.endMinutes = 3.5;
  shape.noise = 20;
  shape.baseline = 50;
  mzml_test::Run run = mzml_test::MakeLcmsRun(
      {{301.141, 1.5, 3, 40000}, {301.151, 1.6, 3, 9000}, {445.12, 2.0, 3, 90000}, {612.305, 3.0, 3, 25000}}, shape,
      30);
  // One spectrum's points out of m/z order, as a writer might leave them.
  std::reverse(run.spectra[40].mz.begin(), run.spectra[40].mz.end());
  std::reverse(run.spectra[40].intensities.begin(), run.spectra[40].intensities.end());
  mzml_test::Style style;
  style.intensity = {mzml_test::Precision::Float64, mzml_test::Compression::Zlib};
  const std::string text = mzml_test::WriteMzml(run, style);
  const auto bytes = mzml::RunBytes::FromMemory(text);
  const std::vector<runs::IonWindow> windows = {{445.12, 0.01}, {301.141, 0.02}, {301.151, 0.005}, {2000, 0.01},
                                                {612.305, 0.5}, {445.12, 0.01},  {150, 400},       {500, 0.01}};
  const std::vector<runs::RunTrace> together = Ok(mzml::ReadIonChromatograms(*bytes, windows));
  ASSERT_EQ(together.size(), windows.size());
  for (std::size_t w = 0; w < windows.size(); ++w) {
    const runs::RunTrace alone = Ok(mzml::ReadIonChromatogram(*bytes, windows[w].mz, windows[w].tolerance));
    EXPECT_EQ(together[w].minutes, alone.minutes) << w;
    EXPECT_EQ(together[w].intensities, alone.intensities) << w;
    EXPECT_EQ(together[w].notes, alone.notes) << w;
    EXPECT_EQ(together[w].runId, "run-1");
  }
  // Each point is the sum of the spectrum's points within the window,
  // however they are ordered.
  for (std::size_t w = 0; w < windows.size(); ++w) {
    ASSERT_EQ(together[w].intensities.size(), run.spectra.size());
    for (std::size_t k = 0; k < run.spectra.size(); ++k) {
      const mzml_test::Spectrum& s = run.spectra[k];
      double expected = 0;
      for (std::size_t i = 0; i < s.mz.size(); ++i) {
        if (s.mz[i] >= windows[w].mz - windows[w].tolerance && s.mz[i] <= windows[w].mz + windows[w].tolerance) {
          expected += s.intensities[i];
        }
      }
      ASSERT_DOUBLE_EQ(together[w].intensities[k], expected) << w << " " << k;
    }
  }
  EXPECT_EQ(together[3].intensities, std::vector<double>(together[3].minutes.size(), 0.0));
  EXPECT_EQ(together[3].notes.size(), 1u);
  EXPECT_EQ(together[7].notes, std::vector<std::string>{});
}

}  // namespace
