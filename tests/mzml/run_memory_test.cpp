// A run is read for its catalog once while a macro runs: later commands
// take it from the host's memory of the file, a file that changed is read
// again, the memory holds a few files and no more, and each warning about a
// file is given once, however the macro names it.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <variant>

#include "mzml_commands_fixture.hpp"
#include "mzml_writer.hpp"
#include "runs/run_memory.hpp"
#include "runs/run_sources.hpp"

namespace quillet::test {
namespace {

namespace runs = host::runs;

mzml_test::Run FiveMs1Spectra() {
  mzml_test::Run run;
  for (int i = 0; i < 5; ++i) {
    mzml_test::Spectrum s;
    s.scanMinutes = 1.0 + i;
    s.mz = {100.25 + i, 250.5};
    s.intensities = {1000.0, 52.5};
    run.spectra.push_back(s);
  }
  return run;
}

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The id of the spectrum LOADMS takes nearest `minutes`, or the refusal.
std::string Nearest(const std::string& path, runs::RunMemory& memory, double minutes) {
  runs::RunRequest request;
  request.command = "LOADMS";
  request.variable = "s";
  request.fileName = "run.mzML";
  request.path = path;
  request.memory = &memory;
  runs::SpectrumAsk ask;
  ask.at = minutes;
  runs::Loaded loaded = runs::MzmlRuns().Spectrum(request, ask);
  if (auto* refusal = std::get_if<std::string>(&loaded)) return *refusal;
  const host::DataSet& set = std::get<runs::LoadedSet>(loaded).set;
  return std::to_string(set.spectrumPeaks.front().position);
}

TEST(RunMemory, TheCatalogIsKeptAgainstTheFilesIdentity) {
  profile_test::TempFolder folder;
  const std::string path = folder.File("run.mzML");
  const std::string original = mzml_test::WriteMzml(FiveMs1Spectra());
  WriteText(path, original);
  struct stat first {};
  ASSERT_EQ(::stat(path.c_str(), &first), 0);
  runs::RunMemory memory;
  EXPECT_EQ(Nearest(path, memory, 3.0), std::to_string(102.25));

  // The same bytes but scan=3 now at 9 min, written in place with the
  // modification time set back: to the system it is the same file, so the
  // catalog read before is taken, and the spectrum where it said is not
  // the one it found, which is refused.
  std::string moved = original;
  const std::size_t at = moved.find("value=\"3\"", moved.find("id=\"scan=3\""));
  moved.replace(at, 9, "value=\"9\"");
  WriteText(path, moved);
  const timespec times[2] = {first.st_atim, first.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  EXPECT_EQ(Nearest(path, memory, 3.0), "run.mzML: it changed while it was read: the element at byte " +
                                            std::to_string(original.find("<spectrum index=\"2\"")) +
                                            " is not the one found there before");

  // A new modification time is another file: read again, 3 min is as near
  // scan=2 (2 min) as scan=4 (4 min), and the earlier is taken.
  const timespec later[2] = {first.st_atim, {first.st_mtim.tv_sec + 10, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_EQ(Nearest(path, memory, 3.0), std::to_string(101.25));
  // A file of the same size and modification time put in its place (a
  // new inode) is another file too, and is read again.
  const std::string other = folder.File("other.mzML");
  WriteText(path, original);
  WriteText(other, moved);
  struct stat now {};
  ASSERT_EQ(::stat(path.c_str(), &now), 0);
  EXPECT_EQ(Nearest(path, memory, 3.0), std::to_string(102.25));
  const timespec same[2] = {now.st_atim, now.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, other.c_str(), same, 0), 0);
  ASSERT_EQ(::rename(other.c_str(), path.c_str()), 0);
  EXPECT_EQ(Nearest(path, memory, 3.0), std::to_string(101.25));
  // Without the host's memory nothing is kept: each read finds its own.
  runs::RunMemory fresh;
  EXPECT_EQ(Nearest(path, fresh, 9.0), std::to_string(102.25));
}

TEST(RunMemory, KeepsTheFilesLastReadAndGivesEachNoteOnce) {
  runs::RunMemory memory;
  const auto file = [](std::uint64_t inode) { return runs::FileIdentity{1, inode, 100, 5}; };
  for (std::uint64_t i = 1; i <= runs::RunMemory::kFilesKept + 1; ++i) {
    memory.Slot("mzML", file(i)) = std::make_shared<int>(static_cast<int>(i));
    // The first file is read again as the others come, and stays.
    if (i > 1) {
      EXPECT_TRUE(memory.Slot("mzML", file(1))) << i;
    }
  }
  // The least recently read of them, the second, gave way to the last.
  EXPECT_FALSE(memory.Slot("mzML", file(2)));
  EXPECT_EQ(*std::static_pointer_cast<int>(memory.Slot("mzML", file(runs::RunMemory::kFilesKept + 1))),
            static_cast<int>(runs::RunMemory::kFilesKept + 1));
  // Another source's slot for the same file is its own.
  EXPECT_FALSE(memory.Slot("CSV", file(1)));
  EXPECT_TRUE(memory.FirstTold(file(1), "note"));
  EXPECT_FALSE(memory.FirstTold(file(1), "note"));
  EXPECT_TRUE(memory.FirstTold(file(2), "note"));
}

// A run whose index does not fit, read by twelve commands under two names:
// one warning, with the document's true count.
TEST_F(MzmlCommands, AnIndexWarningIsGivenOncePerFile) {
  std::string text = mzml_test::WriteMzml(FiveMs1Spectra());
  const std::size_t at = text.find("<offset idRef=\"scan=4\">");
  text.erase(at, text.find('\n', at) + 1 - at);
  WriteText("run.mzML", text);
  std::string macro;
  for (int i = 0; i < 10; ++i) macro += "LOADMS s, \"run.mzML\", " + std::to_string(1 + i % 5) + "\n";
  macro += "LOADMS s, \"./run.mzML\", 2.5, 3.5\nLOADCGRAM c, \"run.mzML\"\nPRINT s.GETNUMPEAKS()\n";
  ASSERT_EQ(Run(macro), 0) << err_;
  EXPECT_EQ(out_, "2\n");
  EXPECT_EQ(err_,
            "m.mac:1: warning: LOADMS: run.mzML: its index lists 4 spectra where the document has 5, so it was "
            "read in order\n");
}

}  // namespace
}  // namespace quillet::test
