#pragma once
// The index an indexedmzML file ends with: where each spectrum and
// chromatogram begins. It is read from the offset its indexListOffset
// gives; whether an offset is right is only known when the element there
// is read (document_reader.hpp), so a reader that follows it checks each.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

struct IndexEntry {
  std::string id;
  std::uint64_t offset = 0;
};

struct RunIndex {
  std::vector<IndexEntry> spectra;
  std::vector<IndexEntry> chromatograms;
};

// The index of the uncompressed document in `bytes`, or why it cannot be
// read ("its indexListOffset is missing", ...).
std::variant<RunIndex, std::string> ReadRunIndex(const RunBytes& bytes);

// What a reader tells when it reads in order instead: the index cannot be
// read, or the element at an offset is not the one it names (`place`:
// "spectrum 'scan=3'").
std::string UnreadIndexNote(const std::string& reason);
std::string MisfitIndexNote(const std::string& place);

}  // namespace host::runs::mzml
