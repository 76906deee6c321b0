/*
 * Builds a run's catalog and reads records back through it. CatalogOf takes the catalog from its
 * slot or has ReadOutline make one, from scanned byte offsets or, failing that, from one read in
 * order; ReadSpectrumHeaders fills in the spectra when they are first asked for.
 * ReadCatalogSpectra and ReadCatalogChromatogram then fetch records by position. The catalog's
 * offsets flag decides how: byte offsets go to the shared ElementReader with a Take visitor,
 * ordinal places to a ByPlace visitor over the whole document. Visitors steer a read by what they
 * return: the arrays wanted, or a stop.
 */
#include "runs/mzml/reader/run_catalog.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "runs/mzml/reader/document_outline.hpp"
#include "runs/mzml/reader/run_index.hpp"

namespace host::runs::mzml {
namespace {

// Reads an element's header and stops.
class HeaderOnly final : public RunVisitor {
 public:
  unsigned WantSpectrum(const SpectrumHeader& header) override {
    spectrum = header;
    seen = true;
    return kStopReading;
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    chromatogram = header;
    seen = true;
    return kStopReading;
  }
  // Stays false when the read met no header of a spectrum or chromatogram; the callers then report
  // the file as changed.
  bool seen = false;
  SpectrumHeader spectrum;
  ChromatogramHeader chromatogram;
};

// A missing scan start time is stored as 0 minutes, so `timed` must be consulted to tell it from a
// spectrum that really starts at 0.
CatalogSpectrum EntryOf(const SpectrumHeader& header, std::uint64_t offset) {
  CatalogSpectrum entry;
  entry.offset = offset;
  entry.timed = header.scanStartMinutes.has_value();
  entry.minutes = header.scanStartMinutes.value_or(0);
  entry.ms1 = header.IsMs1();
  entry.radiation = header.radiation;
  entry.msLevel = header.msLevel;
  entry.form = header.form;
  return entry;
}

// Adds the spectrum to the catalog; its scan start time's fault, if any.
std::optional<std::string> Add(RunCatalog& catalog, const SpectrumHeader& header, std::uint64_t offset) {
  // Checked before anything is touched, so a spectrum with a faulty time leaves neither a count
  // nor an entry behind.
  if (auto fault = ScanTimeFault(header)) return fault;
  // An untimed MS1 spectrum is counted but still gets its entry below: positions in `spectra` must
  // keep step with those in `spectrumOffsets`.
  if (header.IsMs1() && LacksScanTime(header)) catalog.untimedMs1.Count(header);
  catalog.spectra.push_back(EntryOf(header, offset));
  return std::nullopt;
}

std::string Changed(std::uint64_t offset) {
  return "it changed while it was read: the element at byte " + std::to_string(offset) +
         " is not the one found there before";
}

// The catalog of a document read once in order, its elements known by
// their places.
class InOrder final : public RunVisitor {
 public:
  explicit InOrder(RunCatalog& catalog) : catalog_(catalog) {}
  unsigned WantSpectrum(const SpectrumHeader& header) override {
    // Tested before the append, so exactly kMostTracePoints spectra are accepted and the next one
    // ends the read.
    if (catalog_.spectrumOffsets.size() >= kMostTracePoints) return Stop("more than " + Most() + " spectra");
    // The ordinal stands in for a byte offset here: the third spectrum gets 2. ReadInOrder marks
    // the catalog accordingly by clearing `offsets`.
    const std::uint64_t place = catalog_.spectrumOffsets.size();
    catalog_.spectrumOffsets.push_back(place);
    if (auto fault = Add(catalog_, header, place)) return Stop(*fault);
    return kWantNothing;
  }
  unsigned WantChromatogram(const ChromatogramHeader& header) override {
    if (catalog_.chromatograms.size() >= kMostTracePoints) return Stop("more than " + Most() + " chromatograms");
    catalog_.chromatograms.push_back({catalog_.chromatograms.size(), header});
    return kWantNothing;
  }
  const std::string& error() const { return error_; }

 private:
  static std::string Most() { return "it holds " + std::to_string(kMostTracePoints); }
  // Keeps the reason and returns the stop bit, so a Want method can refuse in one return
  // statement; ReadInOrder picks the reason up from error().
  unsigned Stop(std::string reason) {
    error_ = std::move(reason);
    return kStopReading;
  }
  RunCatalog& catalog_;
  std::string error_;
};

std::optional<std::string> ReadInOrder(const RunBytes& bytes, RunCatalog& catalog) {
  InOrder visitor(catalog);
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, catalog.head);
  // The visitor's own reason comes first, since it is what made the read stop.
  if (!visitor.error().empty()) return visitor.error();
  if (!read.error.empty()) return read.error;
  catalog.offsets = false;
  // The headers were gathered in the same pass. Setting this also keeps CatalogOf from calling
  // ReadSpectrumHeaders, which would take the ordinals for byte offsets.
  catalog.spectraRead = true;
  return std::nullopt;
}

// Why the index does not fit the outline, or "" where it does: it lists
// each element once, as many as the document has, each at the offset where
// that element begins, with its id (where the ids are known).
std::string Misfit(const std::vector<IndexEntry>& entries, const std::vector<std::uint64_t>& offsets,
                   const std::vector<std::string>* ids, const char* what, std::string (*place)(std::string_view)) {
  // With equal counts, no offset given twice and every offset found in the outline, the entries
  // and the elements must pair one to one, so no separate search for unlisted elements is needed.
  if (entries.size() != offsets.size()) {
    return "its index lists " + std::to_string(entries.size()) + " " + what + " where the document has " +
           std::to_string(offsets.size()) + ", so it was read in order";
  }
  std::unordered_set<std::string_view> seenIds;
  std::unordered_map<std::uint64_t, std::string_view> seenOffsets;
  for (const IndexEntry& entry : entries) {
    if (!seenIds.insert(entry.id).second)
      return "its index lists " + place(entry.id) + " twice, so it was read in order";
    // emplace leaves an existing entry alone, so on a repeat `first` still holds the id that
    // claimed the offset earlier, and the note can name both.
    if (const auto [first, added] = seenOffsets.emplace(entry.offset, entry.id); !added) {
      return "its index gives " + place(first->second) + " and " + place(entry.id) +
             " the same offset, so it was read in order";
    }
    // The binary search needs `offsets` ascending. With offsets 100, 250 and 400, an entry at 250
    // lands on index 1 and is compared with ids[1]; an entry at 260 lands on 400, which is not
    // equal, and so is a misfit. `ids` must therefore run parallel to `offsets`.
    const auto at = std::lower_bound(offsets.begin(), offsets.end(), entry.offset);
    const bool begins = at != offsets.end() && *at == entry.offset;
    if (!begins || (ids != nullptr && (*ids)[static_cast<std::size_t>(at - offsets.begin())] != entry.id)) {
      return MisfitIndexNote(place(entry.id));
    }
  }
  return {};
}

// The index against the outline: the note of its misfit, if any.
void CheckIndex(const RunBytes& bytes, RunCatalog& catalog, const std::vector<std::string>* spectrumIds) {
  // This runs once after the outline and again when the spectrum ids are known; a note from the
  // first run ends the second, so the same misfit is not told twice.
  if (!catalog.head.indexedRoot || !catalog.notes.empty()) return;
  auto index = ReadRunIndex(bytes);
  if (auto* reason = std::get_if<std::string>(&index)) {
    // An index that cannot be read costs only a note, because the offsets come from the outline.
    catalog.notes.push_back(UnreadIndexNote(*reason));
    return;
  }
  const RunIndex& listed = std::get<RunIndex>(index);
  std::string note = Misfit(listed.spectra, catalog.spectrumOffsets, spectrumIds, "spectra", &SpectrumPlace);
  // Chromatograms are compared only when the spectra fit, so one check adds at most one note.
  if (note.empty()) {
    std::vector<std::uint64_t> offsets;
    std::vector<std::string> ids;
    for (const CatalogChromatogram& c : catalog.chromatograms) {
      offsets.push_back(c.offset);
      ids.push_back(c.header.id);
    }
    note = Misfit(listed.chromatograms, offsets, &ids, "chromatograms", &ChromatogramPlace);
  }
  if (!note.empty()) catalog.notes.push_back(std::move(note));
}

// Tells UTF-16 by its byte order mark, FE FF or FF FE. A file shorter than two bytes, or a failed
// read, counts as not UTF-16 and its message is dropped. The bytes are unsigned because a signed
// char would never equal 0xFE.
bool Utf16(const RunBytes& bytes) {
  unsigned char mark[2] = {0, 0};
  std::string ignored;
  if (bytes.ReadAt(0, reinterpret_cast<char*>(mark), 2, ignored) != 2) return false;
  return (mark[0] == 0xFE && mark[1] == 0xFF) || (mark[0] == 0xFF && mark[1] == 0xFE);
}

// The catalog's head, where its elements begin, and its chromatograms.
std::optional<std::string> ReadOutline(const RunBytes& bytes, RunCatalog& catalog) {
  // The head must come first: its encoding and `listsOffset` choose the way the rest is read.
  if (auto fault = ReadHead(bytes, catalog.head)) return fault;
  if (bytes.compressed() || !OutlineReadsEncoding(catalog.head.encoding) || Utf16(bytes)) {
    return ReadInOrder(bytes, catalog);
  }
  DocumentOutline outline;
  // Without a lists offset the outline stays empty, and the result is a catalog with no spectra or
  // chromatograms, not an error.
  if (catalog.head.listsOffset) {
    auto scanned = OutlineDocument(bytes, *catalog.head.listsOffset);
    // Markup the outline cannot scan is left to the XML parser, which says
    // what is wrong with it, if anything is.
    if (std::holds_alternative<std::string>(scanned)) return ReadInOrder(bytes, catalog);
    outline = std::move(std::get<DocumentOutline>(scanned));
  }
  catalog.offsets = true;
  catalog.spectrumOffsets = std::move(outline.spectra);
  // The reader is made from the catalog's head on first use, so the head has to be complete by
  // now.
  ElementReader& reader = catalog.Reader();
  for (const std::uint64_t offset : outline.chromatograms) {
    HeaderOnly header;
    const ReadResult read = reader.Read(*bytes.FromOffset(offset), ElementKind::Chromatogram, std::nullopt, header);
    if (!read.error.empty()) return read.error;
    if (!read.fits || !header.seen) return Changed(offset);
    catalog.chromatograms.push_back({offset, header.chromatogram});
  }
  // The spectrum ids are not read yet, so spectra are checked by count and offset alone;
  // chromatograms are checked by id as well.
  CheckIndex(bytes, catalog, nullptr);
  return std::nullopt;
}

// Needs a catalog whose `spectrumOffsets` are byte offsets. Entries are added in the order of
// those offsets, so one position serves both vectors.
std::optional<std::string> ReadSpectrumHeaders(const RunBytes& bytes, RunCatalog& catalog) {
  ElementReader& reader = catalog.Reader();
  std::vector<std::string> ids;
  ids.reserve(catalog.spectrumOffsets.size());
  catalog.spectra.reserve(catalog.spectrumOffsets.size());
  for (const std::uint64_t offset : catalog.spectrumOffsets) {
    HeaderOnly header;
    const ReadResult read = reader.Read(*bytes.FromOffset(offset), ElementKind::Spectrum, std::nullopt, header);
    if (!read.error.empty()) return read.error;
    if (!read.fits || !header.seen) return Changed(offset);
    if (auto fault = Add(catalog, header.spectrum, offset)) return fault;
    // The id is moved out only after Add has finished with the header.
    ids.push_back(std::move(header.spectrum.id));
  }
  // Set only once every header is in; an early return leaves it false, and the next request for
  // spectra starts over.
  catalog.spectraRead = true;
  CheckIndex(bytes, catalog, &ids);
  return std::nullopt;
}

// The spectrum read is the one the catalog found at its place.
bool Matches(const SpectrumHeader& header, const CatalogSpectrum& entry) {
  // A catalog entry holds no id, so these header values identify the spectrum. The times are
  // compared exactly, as an unchanged file yields the same number again; two untimed spectra
  // compare 0 with 0.
  return header.IsMs1() == entry.ms1 && header.radiation == entry.radiation &&
         header.scanStartMinutes.has_value() == entry.timed && header.scanStartMinutes.value_or(0) == entry.minutes;
}

// Reads the wanted elements of a catalog without offsets, in order.
class ByPlace final : public RunVisitor {
 public:
  ByPlace(ElementKind kind, const std::vector<std::size_t>& positions, unsigned wants)
      : kind_(kind), positions_(positions), wants_(wants) {}
  std::function<Verdict(SpectrumRecord&)> spectrum;
  std::function<Verdict(ChromatogramRecord&)> chromatogram;

  unsigned WantSpectrum(const SpectrumHeader& /*header*/) override { return Next(ElementKind::Spectrum); }
  unsigned WantChromatogram(const ChromatogramHeader& /*header*/) override { return Next(ElementKind::Chromatogram); }
  Verdict TakeSpectrum(SpectrumRecord& record) override { return Done(spectrum(record)); }
  Verdict TakeChromatogram(ChromatogramRecord& record) override { return Done(chromatogram(record)); }

 private:
  // Counts every element of the wanted kind, wanted or not, and compares its place with the next
  // position due. For positions {1, 4}, place 0 is passed over, place 1 is read, 2 and 3 are
  // passed over and 4 is read. Positions must strictly ascend: with {2, 2} the second 2 is never
  // met, as `seen_` has already gone on to 3.
  unsigned Next(ElementKind kind) {
    if (kind != kind_) return kWantNothing;
    const std::size_t place = seen_++;
    return next_ < positions_.size() && positions_[next_] == place ? wants_ : kWantNothing;
  }
  // Moves on to the next position only after the callback accepted the record, and stops at the
  // last one so the rest of the document is not read.
  Verdict Done(Verdict verdict) {
    if (!verdict.error.empty() || verdict.stop) return verdict;
    return ++next_ == positions_.size() ? Verdict::Stop() : Verdict::Go();
  }
  ElementKind kind_;
  // Held by reference, so the caller's vector must outlive the visitor.
  const std::vector<std::size_t>& positions_;
  unsigned wants_;
  std::size_t seen_ = 0, next_ = 0;
};

std::optional<std::string> ReadByPlace(const RunBytes& bytes, ByPlace& visitor) {
  DocumentHead head;
  const ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Document, visitor, head);
  if (!read.error.empty()) return read.error;
  return std::nullopt;
}

// Keeps the record read from an offset.
class Take final : public RunVisitor {
 public:
  explicit Take(unsigned wants) : wants_(wants) {}
  unsigned WantSpectrum(const SpectrumHeader& /*header*/) override { return wants_; }
  unsigned WantChromatogram(const ChromatogramHeader& /*header*/) override { return wants_; }
  Verdict TakeSpectrum(SpectrumRecord& record) override {
    spectrum = std::move(record);
    taken = true;
    return Verdict::Stop();
  }
  Verdict TakeChromatogram(ChromatogramRecord& record) override {
    chromatogram = std::move(record);
    taken = true;
    return Verdict::Stop();
  }
  bool taken = false;
  SpectrumRecord spectrum;
  ChromatogramRecord chromatogram;

 private:
  unsigned wants_;
};

}  // namespace

std::variant<std::shared_ptr<RunCatalog>, std::string> CatalogOf(const RunBytes& bytes, CatalogSlot* slot,
                                                                 CatalogNeed need) {
  using Result = std::variant<std::shared_ptr<RunCatalog>, std::string>;
  std::shared_ptr<RunCatalog> catalog;
  // The slot is untyped, so this cast relies on nothing but a RunCatalog ever being put in it.
  if (slot != nullptr && *slot) catalog = std::static_pointer_cast<RunCatalog>(*slot);
  if (!catalog) {
    auto made = std::make_shared<RunCatalog>();
    if (auto fault = ReadOutline(bytes, *made)) return Result(std::in_place_index<1>, *fault);
    catalog = std::move(made);
    // Kept only after the outline succeeded, so a failed read is tried afresh next time. Spectra
    // read later go into this same shared object and are kept with it.
    if (slot != nullptr) *slot = catalog;
  }
  if (need == CatalogNeed::Spectra && !catalog->spectraRead) {
    if (auto fault = ReadSpectrumHeaders(bytes, *catalog)) {
      // What was read stays good for the chromatograms.
      catalog->spectra.clear();
      // The count has to go along with the entries: if 20 untimed MS1 spectra were counted before
      // the fault, a retry would count them again and reach 40.
      catalog->untimedMs1 = UntimedSpectra();
      return Result(std::in_place_index<1>, *fault);
    }
  }
  return catalog;
}

std::optional<std::string> ReadCatalogSpectra(const RunBytes& bytes, const RunCatalog& catalog,
                                              const std::vector<std::size_t>& positions, unsigned wants,
                                              const std::function<Verdict(SpectrumRecord&)>& take) {
  // Without this, a catalog read by places would go through the whole document and find nothing to
  // take.
  if (positions.empty()) return std::nullopt;
  if (!catalog.offsets) {
    ByPlace visitor(ElementKind::Spectrum, positions, wants);
    visitor.spectrum = take;
    return ReadByPlace(bytes, visitor);
  }
  ElementReader& reader = catalog.Reader();
  for (const std::size_t position : positions) {
    // The position is not range-checked, and `spectra` is empty until the headers are read, so the
    // catalog must have been obtained with CatalogNeed::Spectra.
    const CatalogSpectrum& entry = catalog.spectra[position];
    // A new visitor for each spectrum, so `taken` cannot carry over from the one before.
    Take one(wants);
    const ReadResult read = reader.Read(*bytes.FromOffset(entry.offset), ElementKind::Spectrum, std::nullopt, one);
    if (!read.error.empty()) return read.error;
    if (!read.fits || !one.taken || !Matches(one.spectrum.header, entry)) return Changed(entry.offset);
    const Verdict verdict = take(one.spectrum);
    if (!verdict.error.empty()) return verdict.error;
    // A stop from the callback ends the loop as a success; only an error is handed back.
    if (verdict.stop) break;
  }
  return std::nullopt;
}

std::optional<std::string> ReadCatalogChromatogram(const RunBytes& bytes, const RunCatalog& catalog,
                                                   std::size_t position, unsigned wants,
                                                   const std::function<Verdict(ChromatogramRecord&)>& take) {
  if (!catalog.offsets) {
    // A named local, because the visitor keeps a reference to it throughout the read.
    const std::vector<std::size_t> positions = {position};
    ByPlace visitor(ElementKind::Chromatogram, positions, wants);
    visitor.chromatogram = take;
    return ReadByPlace(bytes, visitor);
  }
  const CatalogChromatogram& entry = catalog.chromatograms[position];
  ElementReader& reader = catalog.Reader();
  Take one(wants);
  const ReadResult read = reader.Read(*bytes.FromOffset(entry.offset), ElementKind::Chromatogram, std::nullopt, one);
  if (!read.error.empty()) return read.error;
  // The whole chromatogram header is in the catalog, so here the id itself shows whether this is
  // still the same element.
  if (!read.fits || !one.taken || one.chromatogram.header.id != entry.header.id) return Changed(entry.offset);
  const Verdict verdict = take(one.chromatogram);
  return verdict.error.empty() ? std::nullopt : std::optional(verdict.error);
}

}  // namespace host::runs::mzml
