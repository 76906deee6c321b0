#pragma once
// What a sweep runs an operation on, and everything it compares before and
// after a failed run: the stored results (read back whole through the
// plug-in), the objects attached to the chromatogram, the live local-memory
// blocks, OLE strings and host objects, the instance's options, and the
// files in the sweep's folder.
#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include "host/pellimar_hooks.hpp"
#include "results_fixture.hpp"

namespace quillet::test {

struct Snapshot {
  StoreDump results;
  std::size_t attached = 0;
  std::size_t localBlocks = 0;
  std::size_t oleStrings = 0;
  std::size_t hostObjects = 0;
  std::string options;
  std::string button;  // _BUTTON, which the dialogs' results go to
  std::map<std::string, std::string> files;
  bool operator==(const Snapshot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Snapshot& s);

class SweepTest;

// The objects an operation works on: a chromatogram `cg` that carries the
// results, an LC chromatogram `lc` and a spectrum `ms`, each with peaks, and
// a folder of the test's own with a results file written before.
struct World {
  host::ObjectRef cg, lc, ms;
  std::filesystem::path folder;
  std::filesystem::path resultsFile;
};

class SweepTest : public ResultsTest {
 public:
  using ResultsTest::AddIon;
  using ResultsTest::AddMw;
  using ResultsTest::AddResult;
  using ResultsTest::Call;
  using ResultsTest::CallMethod;
  using ResultsTest::LabelOf;
  using ResultsTest::Var;
  using ResultsTest::Array;
  using ResultsTest::Chromatogram;
  using ResultsTest::Spectrum;
  using ResultsTest::Attached;
  host::CommandProcessor& Processor() { return processor(); }
  std::string Plugin() const { return PluginPath(); }
  // A plug-in loaded afresh and not yet connected (for the server messages).
  void ReloadUnconnected();
  hostapi::Status ConnectNow() { return Connect(); }

  // Fresh objects and a fresh folder holding an earlier results file.
  World MakeWorld();
  // `withResults` false: the plug-in may not be connected (a server
  // message's run), so neither results nor options are read.
  Snapshot Take(const World& world, bool withResults);

 protected:
  void SetUp() override;
  void TearDown() override;
  std::filesystem::path root_;
  int worlds_ = 0;
  // The help command is run in turn with every failure: it tells no one.
  pellimar::ScopedQuietHelp quietHelp_;
};

}  // namespace quillet::test
