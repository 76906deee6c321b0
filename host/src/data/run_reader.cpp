#include "data/run_reader.hpp"

#include <dlfcn.h>

#include <utility>

#include "data/mzml/reader_module.hpp"
#include "hostapi/pellimar.hpp"

namespace host::data {
namespace {

using mzml::ReaderModule;

// The folder of the host's utility library, libpellimar.so: the host's
// modules stand beside it, in the build tree as in an installation's lib
// folder. (Opened by its bare name, the module would be looked for along
// the run path of whoever calls dlopen, which a sanitizer's run time that
// stands in for dlopen is.)
std::string LibraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&IsFile), &info) == 0 || info.dli_fname == nullptr) return ".";
  const std::string library = info.dli_fname;
  const auto slash = library.rfind('/');
  return slash == std::string::npos ? "." : library.substr(0, slash);
}

const ReaderModule* Open(std::string& why) {
  // Never closed: what it read may still be in use when the process ends.
  const std::string path = LibraryFolder() + "/" + mzml::kReaderModuleFile;
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    why = std::string("the mzML reader cannot be opened: ") + (error != nullptr ? error : "unknown error");
    return nullptr;
  }
  using Entry = const ReaderModule* (*)();
  auto entry = reinterpret_cast<Entry>(dlsym(library, mzml::kReaderModuleEntry));
  const ReaderModule* module = entry != nullptr ? entry() : nullptr;
  if (module == nullptr) {
    why = std::string("the mzML reader cannot be opened: ") + mzml::kReaderModuleFile + " is not the host's mzML reader";
  }
  return module;
}

// The module, opened now if it is not yet (and tried again after a failure,
// which may have been memory that was short then); null with `why` set.
const ReaderModule* Reader(std::string& why) {
  static const ReaderModule* opened = nullptr;
  if (opened == nullptr) opened = Open(why);
  return opened;
}

template <typename Result>
std::variant<Result, std::string> Refusal(std::string why) {
  return std::variant<Result, std::string>(std::in_place_index<1>, std::move(why));
}

}  // namespace

std::variant<mzml::RunTrace, std::string> ReadRunChromatogram(const mzml::RunBytes& bytes, mzml::TraceKind kind) {
  std::string why;
  if (const ReaderModule* reader = Reader(why)) return reader->readRunChromatogram(bytes, kind);
  return Refusal<mzml::RunTrace>(std::move(why));
}

std::variant<mzml::RunTrace, std::string> ReadIonChromatogram(const mzml::RunBytes& bytes, double mz,
                                                              double tolerance) {
  std::string why;
  if (const ReaderModule* reader = Reader(why)) return reader->readIonChromatogram(bytes, mz, tolerance);
  return Refusal<mzml::RunTrace>(std::move(why));
}

std::variant<mzml::RunSpectrum, std::string> ReadSpectrumNear(const mzml::RunBytes& bytes, double minutes) {
  std::string why;
  if (const ReaderModule* reader = Reader(why)) return reader->readSpectrumNear(bytes, minutes);
  return Refusal<mzml::RunSpectrum>(std::move(why));
}

}  // namespace host::data
