#pragma once
// Where a run's spectra and chromatograms begin, found from the document
// itself, not from its index: the bytes from the run's first list to the
// run's end are scanned once for the structure of the markup alone (start
// and end tags, empty elements, comments, CDATA sections, processing
// instructions, quoted attribute values), so an element is recorded only
// where it is a real child of the spectrum or chromatogram list; one in a
// comment, in a CDATA section or inside another element is none. The scan
// reads the file a megabyte at a time and keeps no more than the offsets.
//
// It reads the bytes as one ASCII-compatible encoding (UTF-8, ISO-8859-1,
// US-ASCII: every mzML file in practice), and says so where it cannot.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

struct DocumentOutline {
  std::vector<std::uint64_t> spectra;        // the offsets of the spectra, in document order
  std::vector<std::uint64_t> chromatograms;  // and of the chromatograms
};

// The outline of the uncompressed document in `bytes`, scanned from
// `listsOffset` (the start tag of the run's first list, within the run
// element) to the run's end; or why its markup cannot be scanned so (a
// document type declaration, the bytes ending inside markup, more elements
// than a run holds), in which case the document is read with the XML
// parser instead.
std::variant<DocumentOutline, std::string> OutlineDocument(const RunBytes& bytes, std::uint64_t listsOffset);

// Whether the document's declared encoding is one the scan reads.
bool OutlineReadsEncoding(const std::string& declared);

}  // namespace host::runs::mzml
