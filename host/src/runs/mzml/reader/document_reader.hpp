#pragma once
// The mzML document read as a stream of expat events: nothing of it is
// kept but the head (the run's id and the referenceable parameter groups)
// and the one spectrum or chromatogram being read, whose header a visitor
// sees first, to say which of its arrays it wants kept.
//
// A document is read whole, or only its head (up to its spectrum or
// chromatogram list), or one element from an offset where the run's
// catalog (run_catalog.hpp) found one: that element must be a spectrum or
// chromatogram (of the id asked for, where one is), or the read says it
// does not fit.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runs/mzml/reader/cv_params.hpp"
#include "runs/mzml/reader/records.hpp"
#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

struct DocumentHead {
  bool indexedRoot = false;  // the root element is indexedmzML
  std::string runId;
  std::optional<std::size_t> spectrumCount;  // as the spectrum list says
  // Where the run's first list (of spectra or chromatograms) begins: the
  // byte of its start tag's '<' (a read of the head only).
  std::optional<std::uint64_t> listsOffset;
  std::string encoding;                      // as the XML declaration says
  std::map<std::string, std::vector<CvParam>, std::less<>> groups;
};

// What a visitor says after it took an element: go on, stop reading (it has
// what it needs), or stop with an error.
struct Verdict {
  bool stop = false;
  std::string error;

  static Verdict Go() { return {}; }
  static Verdict Stop() { return {true, {}}; }
  static Verdict Fail(std::string reason) { return {true, std::move(reason)}; }
};

class RunVisitor {
 public:
  virtual ~RunVisitor() = default;
  // The arrays of this element to keep (ArrayWants bits); kWantNothing
  // skips it, kStopReading ends the read.
  virtual unsigned WantSpectrum(const SpectrumHeader& /*header*/) { return kWantNothing; }
  virtual unsigned WantChromatogram(const ChromatogramHeader& /*header*/) { return kWantNothing; }
  // An element some of whose arrays were wanted, with those arrays (a wanted
  // kind the element lacks is missing from them). The visitor may move them.
  virtual Verdict TakeSpectrum(SpectrumRecord& /*record*/) { return Verdict::Go(); }
  virtual Verdict TakeChromatogram(ChromatogramRecord& /*record*/) { return Verdict::Go(); }
};

struct ReadResult {
  std::string error;  // why the read failed; empty when it did not
  bool stopped = false;  // a visitor (or the head's end) stopped it
  bool fits = true;      // a read from an offset found the element the index names
};

enum class ReadScope { Document, Head };

// Reads the document from the start of `source`, filling `head`.
ReadResult ReadDocument(ByteSource& source, ReadScope scope, RunVisitor& visitor, DocumentHead& head);

// Reads the head of the document in `bytes` into `head`; gives why the
// document cannot be read, if it cannot.
std::optional<std::string> ReadHead(const RunBytes& bytes, DocumentHead& head);

enum class ElementKind { Spectrum, Chromatogram };

class ExpatParser;

// Reads elements of one document from their offsets, one after another,
// with one expat parser for all of them; a parser whose buffer grew for a
// long token (an attribute of megabytes) is given up after its read and a
// new one made for the next, so a reader kept for long keeps no more than
// an ordinary read's buffer.
class ElementReader {
 public:
  explicit ElementReader(const DocumentHead& head);
  ~ElementReader();
  ElementReader(const ElementReader&) = delete;
  ElementReader& operator=(const ElementReader&) = delete;

  // Reads the element that begins at the position of `source`, which must
  // be the `kind` of id `id` (of any id when none is given).
  ReadResult Read(ByteSource& source, ElementKind kind, std::optional<std::string_view> id, RunVisitor& visitor);

 private:
  const DocumentHead& head_;
  std::unique_ptr<ExpatParser> expat_;
};

// One element read as ElementReader reads it, for a single read.
ReadResult ReadElementAt(ByteSource& source, ElementKind kind, std::optional<std::string_view> id,
                         const DocumentHead& head, RunVisitor& visitor);

}  // namespace host::runs::mzml
