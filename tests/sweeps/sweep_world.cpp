#include "sweep_world.hpp"

#include <fstream>
#include <sstream>
#include <unistd.h>

#include "failing_allocator.hpp"
#include "option_records.hpp"
#include "platform/local_memory.hpp"
#include "platform/ole_strings.hpp"
#include "platform/profile.hpp"
#include "server/instance_data.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  // Binary mode keeps CRLF pairs as they are on disk, so a changed line ending counts as a changed
  // file. A file that cannot be opened yields an empty string.
  std::ifstream in(path, std::ios::binary);
  std::string text;
  // The last, short chunk makes read() fail but still leaves its length in gcount(). A 5000-byte
  // file gives 4096 bytes, then a failed read with 904, and the next attempt gives 0 and ends the
  // loop.
  char buffer[4096];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
  return text;
}

// The options as the instance data of the plug-in under test holds them,
// read in that plug-in's layout (the older-host variant keeps its Sorvex
// file in a fixed field, which moves every field after it).
template <bool OlderHost>
std::string DescribeOptionsOf(const InstanceDataLayout<OlderHost>& instance) {
  std::ostringstream os;
  PrintTo(instance.reportOptions, &os);
  os << "; ";
  PrintTo(instance.runOptions, &os);
  os << "; ";
  PrintTo(instance.peakAlignment, &os);
  return os.str();
}

// The instance pointer is stored as an integer word and cast without a check, so `olderLayout`
// must match the loaded plug-in or the fields are read at wrong offsets. The two fallback texts
// keep a missing client and a missing instance distinct when compared.
std::string DescribeOptions(const hostapi::CCpClient* client, bool olderLayout) {
  if (client == nullptr) return "no client";
  const void* data = reinterpret_cast<const void*>(client->word[hostapi::kClientInstanceData]);
  if (data == nullptr) return "no instance";
  if (olderLayout) return DescribeOptionsOf(*static_cast<const InstanceDataLayout<true>*>(data));
  return DescribeOptionsOf(*static_cast<const InstanceDataLayout<false>*>(data));
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Snapshot& s) {
  os << "{" << s.results.size() << " results:";
  for (const StoredResult& r : s.results) os << ' ' << r;
  os << "; attached " << s.attached << ", blocks " << s.localBlocks << ", OLE strings " << s.oleStrings
     << ", host objects " << s.hostObjects << ", options " << s.options << ", _BUTTON " << s.button << ", files";
  for (const auto& [name, text] : s.files) os << ' ' << name << " (" << text.size() << " bytes)";
  return os << "}";
}

void SweepTest::SetUp() {
  ResultsTest::SetUp();
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  // Names of parameterized tests contain slashes, which would otherwise turn into nested
  // directories.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  root_ = fs::temp_directory_path() / ("quillet-sweep-" + std::to_string(::getpid()) + "-" + name);
  // Process ids are reused, so a folder left by an interrupted run could carry the same name.
  fs::remove_all(root_);
  fs::create_directories(root_);
  platform::SetProfileFolder(root_.string());
  // The host variables the option commands read, so that an operation run
  // with nothing failed meets no failure at all.
  SetNumberVar("_INSTNUM", 1);
  SetTextVar("_EXEPATH$", (root_ / "").string());
  SetTextVar("_APPNAME$", "QUILLETHOST");
  SetTextVar("_HELPPATH$", (root_ / "").string());
}

void SweepTest::TearDown() {
  platform::SetProfileFolder("");
  ResultsTest::TearDown();
  fs::remove_all(root_);
}

void SweepTest::ReloadUnconnected() {
  plugin_.reset();
  plugin_ = std::make_unique<host::Plugin>(processor(), PluginPath());
  // Loaded again, the plug-in may stand at another address: the allocations
  // made on its behalf are told apart by that address.
  WatchPluginAllocations(reinterpret_cast<const void*>(plugin_->entry()));
}

World SweepTest::MakeWorld() {
  World w;
  w.cg = Chromatogram({{1.0, 1000.0, 50.0}, {2.0, 2000.0, 80.0}, {3.5, 500.0, 20.0}});
  w.lc = Chromatogram({{1.02, 900.0, 40.0}, {2.1, 1800.0, 70.0}, {4.0, 300.0, 10.0}});
  w.ms = Spectrum({{400.25, 100.0, 3.0}, {600.5, 50.0, 1.5}});
  // The counter is incremented first, so a test's worlds are world-1, world-2 and so on, and never
  // share files.
  w.folder = root_ / ("world-" + std::to_string(++worlds_));
  fs::create_directories(w.folder);
  w.resultsFile = w.folder / "results.ini";
  // The temporary stream closes at the end of this statement, so the file is complete before any
  // operation opens it.
  std::ofstream(w.resultsFile, std::ios::binary) << "[Header]\r\nVersion=1\r\nNumPeaks=0\r\n";
  return w;
}

Snapshot SweepTest::Take(const World& world, bool withResults) {
  Snapshot s;
  if (withResults) {
    processor().BeginReport();
    s.results = Dump(world.cg);
    processor().BeginReport();
  }
  s.attached = world.cg ? Attached(world.cg).size() : 0;
  s.localBlocks = platform::LiveLocalBlocks();
  s.oleStrings = platform::LiveOleStrings();
  s.hostObjects = processor().LiveObjects();
  // A server message makes the instance the options live in: they are
  // compared for the operations that run on one.
  if (withResults) s.options = DescribeOptions(plugin_ ? plugin_->client() : nullptr, plugin_ && OlderHost());
  const std::optional<double> button = NumberVar("_BUTTON");
  s.button = button ? std::to_string(*button) : "not set";
  for (const auto& entry : fs::directory_iterator(world.folder)) {
    s.files[entry.path().filename().string()] = ReadWhole(entry.path());
  }
  return s;
}

}  // namespace quillet::test
