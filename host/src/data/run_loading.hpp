#pragma once
// Runs read from mzML files made into the host's data sets, the same
// spectra and chromatograms the CSV tables make: a chromatogram keeps its
// trace and its integrated peaks (with their extents for the plot), a
// spectrum its peaks, centroided first when the file holds a profile.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "data/integration/chromatogram_integration.hpp"
#include "data/mzml/run_queries.hpp"
#include "host/objects.hpp"

namespace host::data {

enum class DataFileKind { Table, Run };

// A run when its content is one: gzip data, or text that begins (after a
// byte-order mark and blanks) with '<', as XML does; a CSV table otherwise.
// Gives why the file cannot be read when it cannot.
std::variant<DataFileKind, std::string> RecogniseDataFile(const std::filesystem::path& path);

// A data set and what the host tells of how it was read (an index it did
// not follow), if anything.
struct LoadedSet {
  DataSet set;
  std::string note;
};

// The chromatogram of `trace`, integrated with `settings`; its description
// the run's id, else `fileName`.
std::variant<LoadedSet, std::string> ChromatogramFromRun(mzml::RunTrace trace, std::string_view fileName,
                                                         const integration::IntegrationSettings& settings);

// The spectrum's peaks; its description the run's id, else `fileName`.
std::variant<LoadedSet, std::string> SpectrumFromRun(mzml::RunSpectrum spectrum, std::string_view fileName);

}  // namespace host::data
