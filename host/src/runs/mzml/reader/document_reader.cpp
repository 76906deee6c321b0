/*
 * Reads mzML with expat and hands its spectra and chromatograms to a RunVisitor, from a whole
 * document or from one element at an offset; a third mode stops at the run's first list. The
 * static handlers pass expat's events to a Parser, whose stack_ holds what each open element means
 * and so decides how its children are read. An item's parameters fill its header, the visitor then
 * says which arrays it wants, and at the item's end it takes the record. Parameter groups are kept
 * in the DocumentHead, which reads at an offset depend on.
 */
#include "runs/mzml/reader/document_reader.hpp"

#include <charconv>
#include <cstring>

#include "runs/mzml/reader/array_decoding.hpp"
#include "runs/mzml/reader/base64.hpp"
#include "runs/mzml/reader/cv_params.hpp"
#include "runs/mzml/reader/expat_feed.hpp"
#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

// What an open element is to the reader.
enum class Elem : unsigned char {
  IndexedRoot,
  Mzml,
  GroupList,
  Group,
  Run,
  SpectrumList,
  ChromatogramList,
  Item,       // the spectrum or chromatogram being read
  ItemInner,  // within it (scanList, scan, ...): its CV parameters count
  Ignored,    // precursors and products: their CV parameters do not
  ArrayList,
  Array,
  Binary,
  Other,
};

// The most CV parameters the referenceable groups may hold together, and
// the most bytes they and their ids may take: they are kept for the whole
// read, so a file cannot make them grow unbounded.
constexpr std::size_t kMostGroupParams = 100000;
// The fault messages in Start and KeepGroupParam spell this out as 16 MiB, so they have to change
// with it.
constexpr std::size_t kMostGroupBytes = std::size_t{1} << 24;

// The most parameters (CV and user parameters, references to groups) one
// spectrum or chromatogram may carry; real ones carry a few dozen.
constexpr std::size_t kMostItemParams = 10000;

// The deepest elements may nest: mzML's own go about ten deep. expat keeps
// every open element, so without a bound a file of nothing but nested
// elements takes memory many times its size.
constexpr std::size_t kMostDepth = 100;

// Document goes through all the lists, Head stops at the start tag of the first one, and Fragment
// reads the single item that stands first in the source.
enum class Mode { Document, Head, Fragment };


// A missing attribute reads as empty text. The view points into expat's memory and holds only
// during the handler call, so what has to outlast the call is copied, as KeepGroupParam does.
std::string_view Text(const XML_Char** attributes, std::string_view name) {
  const XML_Char* value = FindAttribute(attributes, name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

// Pressure, flow rate and temperature share one bit, so a visitor that asks for the quantity gets
// whichever of the three the item carries.
unsigned WantBit(ArrayKind kind) {
  switch (kind) {
    case ArrayKind::Mz: return kWantMz;
    case ArrayKind::Intensity: return kWantIntensity;
    case ArrayKind::Time: return kWantTime;
    case ArrayKind::Pressure:
    case ArrayKind::FlowRate:
    case ArrayKind::Temperature: return kWantQuantity;
    case ArrayKind::Wavelength: return kWantWavelength;
    case ArrayKind::Other: break;
  }
  return kWantNothing;
}

// The whole text has to be the number: 1200 is taken, while 12 followed by a blank, -1, an empty
// text and a number too large for size_t give nothing. A missing attribute gives nothing too, so
// callers that treat the two differently test the pointer first.
std::optional<std::size_t> ParseCount(const XML_Char* text) {
  if (text == nullptr) return std::nullopt;
  std::size_t value = 0;
  const char* end = text + std::strlen(text);
  const auto [stop, ec] = std::from_chars(text, end, value);
  if (ec != std::errc() || stop != end || stop == text) return std::nullopt;
  return value;
}

// mzML drafts before 1.0 name their version in the namespace
// (".../schema_revision/mzML_0.99.1") and in the version attribute.
std::optional<std::string> CheckVersion(const XML_Char** attributes) {
  const XML_Char* version = FindAttribute(attributes, "version");
  const XML_Char* space = FindAttribute(attributes, "xmlns");
  constexpr std::string_view kDraftSpace = "http://psi.hupo.org/schema_revision/mzML_0.";
  std::string draft;
  if (space != nullptr && std::string_view(space).substr(0, kDraftSpace.size()) == kDraftSpace) {
    // Steps back two characters so that the leading "0." is kept: a namespace that ends in
    // mzML_0.99.1 gives 0.99.1. The version attribute is looked at only when the namespace names
    // no draft.
    draft = std::string_view(space).substr(kDraftSpace.size() - 2);
  } else if (version != nullptr && std::string_view(version).substr(0, 2) == "0.") {
    draft = version;
  }
  if (draft.empty()) return std::nullopt;
  return "it is mzML " + ShownField(draft) + ", a draft older than mzML 1.0, which this reader does not read";
}

// The state of one read. Nothing here is set back for a second call of Read, so each read makes
// its own Parser, while the expat parser can be handed on from one read to the next.
class Parser {
 public:
  // `fill` is the head the read fills (null for a read from an offset,
  // which only reads the groups of `head`). `expat` is reset for the read.
  Parser(Mode mode, RunVisitor& visitor, const DocumentHead& head, DocumentHead* fill, ExpatParser& expat,
         const char* encoding)
      : mode_(mode), visitor_(visitor), head_(head), fill_(fill), expat_(expat), encoding_(encoding) {}

  // The element that must stand first, for a read from an offset (of any
  // id when none is given).
  void ExpectFirst(ElementKind kind, std::optional<std::string_view> id) {
    fragmentKind_ = kind;
    fragmentId_ = id;
  }
  ReadResult Read(ByteSource& source);

 private:
  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<Parser*>(self)->Start(LocalName(name), attributes);
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* /*name*/) { static_cast<Parser*>(self)->End(); }
  // expat may deliver one text in several pieces, so Collect and PassText add up what they are
  // given and never take one call for the whole text.
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    auto* parser = static_cast<Parser*>(self);
    if (parser->halted_) return;
    if (parser->collecting_) return parser->Collect(std::string_view(text, static_cast<std::size_t>(length)));
    parser->PassText(static_cast<std::size_t>(length));
  }
  static void XMLCALL OnDeclaration(void* self, const XML_Char* /*version*/, const XML_Char* encoding,
                                    int /*standalone*/) {
    auto* parser = static_cast<Parser*>(self);
    // Kept because a read at an offset does not meet the XML declaration: ElementReader::Read
    // gives expat this name instead.
    if (encoding != nullptr && parser->fill_ != nullptr) parser->fill_->encoding = encoding;
  }
  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* parser = static_cast<Parser*>(self);
    // Bytes at an offset that begin so are not the element the index names.
    if (parser->mode_ == Mode::Fragment) {
      parser->result_.fits = false;
      return parser->StopHere();
    }
    parser->Fail(kDocumentTypeRefused);
  }
  // Never met past the refusal of the declaration; there all the same, so
  // that no entity is ever taken in.
  static void XMLCALL OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                               const XML_Char*, const XML_Char*) {
    static_cast<Parser*>(self)->Fail(kDocumentTypeRefused);
  }

  void Start(std::string_view name, const XML_Char** attributes);
  void StartRoot(std::string_view name, const XML_Char** attributes);
  void StartFirstOfFragment(std::string_view name, const XML_Char** attributes);
  Elem StartInItem(std::string_view name, const XML_Char** attributes);
  Elem StartInArray(std::string_view name, const XML_Char** attributes);
  void End();
  void EndItem();
  void Collect(std::string_view text);
  void PassText(std::size_t length);
  bool CountItemParam();
  void EndGroup();

  void BeginItem(bool chromatogram, const XML_Char** attributes);
  void AskWants();
  void ApplyParam(const CvParamView& param);
  void ApplyGroup(const XML_Char** attributes);
  void KeepGroupParam(const XML_Char** attributes);
  std::string Place() const {
    return inChromatogram_ ? ChromatogramPlace(chromatogram_.header.id) : SpectrumPlace(spectrum_.header.id);
  }
  std::size_t ItemLength() const {
    return inChromatogram_ ? chromatogram_.header.defaultArrayLength : spectrum_.header.defaultArrayLength;
  }
  // Stopping is asked of expat from inside a handler; expat may still
  // finish the token it is in (the end of an empty element), so every
  // handler after it returns at once.
  void Fail(std::string reason) {
    // The first reason stands. ApplyGroup, for one, goes on through its parameters after a fault,
    // and a later fault must not replace the one that stopped the read.
    if (result_.error.empty()) result_.error = std::move(reason);
    halted_ = true;
    XML_StopParser(expat_.get(), XML_FALSE);
  }
  void StopHere() {
    result_.stopped = true;
    halted_ = true;
    XML_StopParser(expat_.get(), XML_FALSE);
  }
  std::string DescribeFeedFault(const FeedResult& fed, ByteSource& source) const;

  Mode mode_;
  RunVisitor& visitor_;
  const DocumentHead& head_;
  // Null in Fragment mode. Start uses it without a test, because the stack of such a read begins
  // at Item and never holds the elements above it.
  DocumentHead* fill_;
  ExpatParser& expat_;
  const char* encoding_;
  ReadResult result_;
  bool halted_ = false;
  // What each open element is, the innermost last. Unless the read halts, each start tag pushes
  // one entry and its end tag pops it, so a new branch in Start has to push exactly one as well.
  std::vector<Elem> stack_;
  bool sawRoot_ = false;
  std::size_t groupParams_ = 0;
  std::size_t groupBytes_ = 0;
  std::vector<CvParam>* group_ = nullptr;
  // The bytes of text met since the last tag, outside a binary array kept.
  std::size_t textRun_ = 0;

  ElementKind fragmentKind_ = ElementKind::Spectrum;
  std::optional<std::string_view> fragmentId_;

  bool inItem_ = false;
  std::size_t itemParams_ = 0;
  bool inChromatogram_ = false;
  bool wantsAsked_ = false;
  unsigned wants_ = kWantNothing;
  SpectrumRecord spectrum_;
  ChromatogramRecord chromatogram_;
  EncodedArray array_;
  bool collecting_ = false;
  std::size_t textLimit_ = 0;
};

// Judges an element by its name and its parent's entry, so a spectrum or cvParam in a place not
// provided for becomes Other, and so does all that it holds. The entry is pushed last: while the
// element is handled, stack_.back() is still its parent.
void Parser::Start(std::string_view name, const XML_Char** attributes) {
  if (halted_) return;
  textRun_ = 0;
  // With a bound of 100, the element that would be the 101st open at once fails the read. In
  // Fragment mode the count starts at the item, not at the document's root.
  if (stack_.size() >= kMostDepth) {
    return Fail((inItem_ ? Place() + ": its" : std::string("its")) + " elements nest more than " +
                std::to_string(kMostDepth) + " deep");
  }
  if (stack_.empty()) {
    sawRoot_ = true;
    if (mode_ == Mode::Fragment) return StartFirstOfFragment(name, attributes);
    return StartRoot(name, attributes);
  }
  const Elem parent = stack_.back();
  Elem elem = Elem::Other;
  switch (parent) {
    case Elem::IndexedRoot:
      if (name == "mzML") {
        if (auto fault = CheckVersion(attributes)) return Fail(*fault);
        elem = Elem::Mzml;
      }
      break;
    case Elem::Mzml:
      if (name == "referenceableParamGroupList") elem = Elem::GroupList;
      if (name == "run") {
        fill_->runId = Text(attributes, "id");
        elem = Elem::Run;
      }
      break;
    case Elem::GroupList:
      if (name == "referenceableParamGroup") {
        const std::string_view id = Text(attributes, "id");
        // The id is counted before the map keeps a copy of it, so a great number of empty groups
        // with long ids meets the bound too.
        if ((groupBytes_ += id.size()) > kMostGroupBytes) {
          return Fail("its referenceable parameter groups take more than 16 MiB");
        }
        group_ = &fill_->groups[std::string(id)];
        elem = Elem::Group;
      }
      break;
    case Elem::Group:
      if (name == "cvParam") KeepGroupParam(attributes);
      break;
    case Elem::Run:
      if (name == "spectrumList" || name == "chromatogramList") {
        // A count that is missing or is no number leaves no value and is no fault. In Head mode it
        // is read only if the spectrum list stands before the chromatogram list, as the read stops
        // at the first of them.
        if (name == "spectrumList") fill_->spectrumCount = ParseCount(FindAttribute(attributes, "count"));
        if (mode_ == Mode::Head) {
          // expat gives the position of the tag's '<', which is where OutlineDocument starts its
          // scan.
          fill_->listsOffset = static_cast<std::uint64_t>(XML_GetCurrentByteIndex(expat_.get()));
          return StopHere();
        }
        elem = name == "spectrumList" ? Elem::SpectrumList : Elem::ChromatogramList;
      }
      break;
    case Elem::SpectrumList:
    case Elem::ChromatogramList:
      if (name == (parent == Elem::SpectrumList ? "spectrum" : "chromatogram")) {
        BeginItem(parent == Elem::ChromatogramList, attributes);
        elem = Elem::Item;
      }
      break;
    case Elem::Item:
    case Elem::ItemInner: elem = StartInItem(name, attributes); break;
    case Elem::ArrayList:
      if (name == "binaryDataArray") {
        // The previous array may have been moved into a record or left unused; its kind, encoding
        // and length must not carry over to this one.
        array_ = EncodedArray{};
        if (const XML_Char* length = FindAttribute(attributes, "arrayLength")) {
          // Checked before anything is kept for the array, as defaultArrayLength is.
          array_.arrayLength = ParseCount(length);
          if (!array_.arrayLength) {
            return Fail(Place() + ": a binary data array's arrayLength " + QuotedField(length) +
                        " is not a whole number");
          }
          if (*array_.arrayLength > kMostArrayValues) {
            return Fail(Place() + ": a binary data array's arrayLength " + std::to_string(*array_.arrayLength) +
                        " is more than the " + std::to_string(kMostArrayValues) + " values this reader takes");
          }
        }
        elem = Elem::Array;
      }
      break;
    case Elem::Array: elem = StartInArray(name, attributes); break;
    // The mark is handed down to all descendants, so a parameter at any depth under a precursor or
    // product never reaches the item's own header.
    case Elem::Ignored: elem = Elem::Ignored; break;
    case Elem::Binary:
    case Elem::Other: break;
  }
  stack_.push_back(elem);
}

void Parser::StartRoot(std::string_view name, const XML_Char** attributes) {
  if (name == "indexedmzML") {
    fill_->indexedRoot = true;
    stack_.push_back(Elem::IndexedRoot);
    return;
  }
  if (name != "mzML") {
    return Fail("it is not an mzML file: its root element is " + QuotedField(name) + ", not mzML or indexedmzML");
  }
  if (auto fault = CheckVersion(attributes)) return Fail(*fault);
  stack_.push_back(Elem::Mzml);
}

// An element that does not match is not reported as an error but by fits, so the result tells a
// wrong offset from faulty content. An element without an id does not fit even when any id would
// do.
void Parser::StartFirstOfFragment(std::string_view name, const XML_Char** attributes) {
  const bool chromatogram = fragmentKind_ == ElementKind::Chromatogram;
  const XML_Char* id = FindAttribute(attributes, "id");
  if (name != (chromatogram ? "chromatogram" : "spectrum") || id == nullptr || (fragmentId_ && *fragmentId_ != id)) {
    result_.fits = false;
    return StopHere();
  }
  BeginItem(chromatogram, attributes);
  stack_.push_back(Elem::Item);
}

bool Parser::CountItemParam() {
  if (++itemParams_ <= kMostItemParams) return true;
  Fail(Place() + ": it carries more than " + std::to_string(kMostItemParams) + " parameters");
  return false;
}

Elem Parser::StartInItem(std::string_view name, const XML_Char** attributes) {
  // User parameters are counted although nothing is taken from them. A reference counts as one,
  // whatever its group holds; KeepDecidingParams has already made the group short.
  if (name == "cvParam" || name == "referenceableParamGroupRef" || name == "userParam") {
    if (!CountItemParam()) return Elem::Other;
  }
  if (name == "cvParam") {
    ApplyParam({Text(attributes, "accession"), Text(attributes, "name"), Text(attributes, "value"),
                Text(attributes, "unitAccession")});
    return Elem::Other;
  }
  if (name == "referenceableParamGroupRef") {
    ApplyGroup(attributes);
    return Elem::Other;
  }
  if (name == "precursorList" || name == "precursor" || name == "productList" || name == "product") {
    return Elem::Ignored;
  }
  if (name == "binaryDataArrayList") {
    // By now the parameters that stand before the arrays are in the header, for the visitor to
    // judge by, and no array text has been met, so what it does not want need not be collected.
    AskWants();
    return Elem::ArrayList;
  }
  return Elem::ItemInner;
}

// Parameters go through StartInItem so that they count towards the item's bound; ApplyParam then
// sees the array on top of the stack and sets its encoding. Whether to collect is decided at the
// start of the binary element, so it rests on the parameters that stand before it.
Elem Parser::StartInArray(std::string_view name, const XML_Char** attributes) {
  if (name == "cvParam" || name == "referenceableParamGroupRef" || name == "userParam") {
    StartInItem(name, attributes);
    return Elem::Other;
  }
  if (name != "binary") return Elem::Other;
  // An array whose encoding is not read keeps no text: decoding it says why.
  collecting_ = (wants_ & WantBit(array_.encoding.kind)) != 0 && !EncodingFault(array_.encoding);
  // An arrayLength of the array's own goes before the item's defaultArrayLength. The limit follows
  // from the values declared, so Collect can stop an overlong text early instead of storing it
  // all.
  if (collecting_) textLimit_ = MostBase64Text(array_.encoding, array_.arrayLength.value_or(ItemLength()));
  return Elem::Binary;
}

// Begins with an empty record, so nothing of the item before remains. The kind and the id are set
// before the length is checked, because Place() names the item in the fault messages by them. A
// missing length counts as 0.
void Parser::BeginItem(bool chromatogram, const XML_Char** attributes) {
  inItem_ = true;
  itemParams_ = 0;
  inChromatogram_ = chromatogram;
  wantsAsked_ = false;
  wants_ = kWantNothing;
  const XML_Char* id = FindAttribute(attributes, "id");
  const XML_Char* lengthText = FindAttribute(attributes, "defaultArrayLength");
  std::size_t length = 0;
  if (chromatogram) {
    chromatogram_ = ChromatogramRecord{};
    chromatogram_.header.id = id != nullptr ? id : "";
  } else {
    spectrum_ = SpectrumRecord{};
    spectrum_.header.id = id != nullptr ? id : "";
  }
  if (lengthText != nullptr) {
    const auto parsed = ParseCount(lengthText);
    if (!parsed) return Fail(Place() + ": its defaultArrayLength " + QuotedField(lengthText) + " is not a whole number");
    if (*parsed > kMostArrayValues) {
      return Fail(Place() + ": its defaultArrayLength " + std::to_string(*parsed) + " is more than the " +
                  std::to_string(kMostArrayValues) + " values this reader takes");
    }
    length = *parsed;
  }
  (chromatogram ? chromatogram_.header.defaultArrayLength : spectrum_.header.defaultArrayLength) = length;
}

// Puts the question to the visitor once for each item: at its array list, or from EndItem when it
// has none. The answer may carry kStopReading, which ends the read before the item is taken.
void Parser::AskWants() {
  if (wantsAsked_) return;
  wantsAsked_ = true;
  wants_ = inChromatogram_ ? visitor_.WantChromatogram(chromatogram_.header) : visitor_.WantSpectrum(spectrum_.header);
  if ((wants_ & kStopReading) != 0) StopHere();
}

void Parser::ApplyParam(const CvParamView& param) {
  // The cvParam itself is not pushed yet, so the top of the stack is the element it belongs to.
  // This also holds for the parameters of a group, which apply where the reference stands.
  if (stack_.back() == Elem::Array) {
    ApplyToArray(param, array_.encoding);
  } else if (inChromatogram_) {
    ApplyToChromatogram(param, chromatogram_.header);
  } else if (auto fault = ApplyToSpectrum(param, spectrum_.header)) {
    Fail(Place() + ": " + *fault);
  }
}

void Parser::ApplyGroup(const XML_Char** attributes) {
  const std::string_view ref = Text(attributes, "ref");
  // In a document read, head_ is the very head being filled, so a group has to be defined before
  // the first item that refers to it. A read at an offset needs a head whose groups have been read
  // already.
  const auto it = head_.groups.find(ref);
  if (it == head_.groups.end()) {
    return Fail(Place() + ": it refers to the parameter group " + QuotedField(ref) + ", which the file does not define");
  }
  for (const CvParam& p : it->second) ApplyParam({p.accession, p.name, p.value, p.unitAccession});
}

// Copies the four texts, since expat's attributes do not outlive the handler call. Both bounds run
// over all groups together, not over each one.
void Parser::KeepGroupParam(const XML_Char** attributes) {
  if (++groupParams_ > kMostGroupParams) {
    return Fail("its referenceable parameter groups hold more than " + std::to_string(kMostGroupParams) +
                " parameters");
  }
  CvParam param{std::string(Text(attributes, "accession")), std::string(Text(attributes, "name")),
                std::string(Text(attributes, "value")), std::string(Text(attributes, "unitAccession"))};
  groupBytes_ += param.accession.size() + param.name.size() + param.value.size() + param.unitAccession.size();
  if (groupBytes_ > kMostGroupBytes) return Fail("its referenceable parameter groups take more than 16 MiB");
  group_->push_back(std::move(param));
}

// A group is expanded once, where it is defined: each reference to it then
// costs the few parameters that decide, not the whole group.
void Parser::EndGroup() { KeepDecidingParams(*group_); }

// Measures text that is not stored. The sum runs on from call to call until the next tag sets it
// to 0, so a text that comes in many small pieces is still held to the bound.
void Parser::PassText(std::size_t length) {
  textRun_ += length;
  // Text inside a binary array not kept is passed over however long it is.
  if (textRun_ <= kMostTokenBytes || stack_.empty() || stack_.back() == Elem::Binary) return;
  // The message gives kMostTokenBytes in words, so the two have to change together.
  const std::string fault = "it holds a text longer than the 16 MiB a text outside a binary array may take";
  if (inItem_) return Fail(Place() + ": " + fault);
  Fail(fault + " (past line " + std::to_string(XML_GetCurrentLineNumber(expat_.get())) + ")");
}

void Parser::Collect(std::string_view text) {
  // Blanks may break the base64 text into lines; they are left out.
  std::string& kept = array_.text;
  // Whole stretches between blanks are appended, not single characters: for AAAA, a line break and
  // BBBB, start moves from 0 to 5, and the kept text becomes AAAABBBB.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsXmlBlank(text[i])) continue;
    kept.append(text.data() + start, i - start);
    start = i + 1;
  }
  kept.append(text.data() + start, text.size() - start);
  // Checked after every piece, so the text kept never passes the limit by more than one piece.
  // Clearing collecting_ ends the collecting along with the read.
  if (kept.size() > textLimit_) {
    collecting_ = false;
    Fail(Place() + ": the " + ArrayName(array_.encoding.kind) + " holds more base64 text than its length of " +
         std::to_string(array_.arrayLength.value_or(ItemLength())) + " values can take");
  }
}

// Pops the entry first and then acts on what was closed. A wanted array joins the record even when
// its text was not collected because of its encoding, so that decoding can report the reason.
void Parser::End() {
  if (halted_ || stack_.empty()) return;
  textRun_ = 0;
  const Elem elem = stack_.back();
  stack_.pop_back();
  if (elem == Elem::Group) {
    EndGroup();
  } else if (elem == Elem::Binary) {
    collecting_ = false;
  } else if (elem == Elem::Array && (wants_ & WantBit(array_.encoding.kind)) != 0) {
    // An empty array that was wanted is kept too, to be checked against its length.
    (inChromatogram_ ? chromatogram_.arrays : spectrum_.arrays).push_back(std::move(array_));
  } else if (elem == Elem::Item) {
    EndItem();
  }
}

void Parser::EndItem() {
  AskWants();
  inItem_ = false;
  // A visitor that answered with a stop does not get the item, although its header was shown to
  // it.
  if (result_.stopped || !result_.error.empty()) return;
  // The stop bit asks for no data, so it is masked out: an item of which nothing is wanted is
  // dropped without a Take call.
  if ((wants_ & ~kStopReading) != 0) {
    const Verdict verdict =
        inChromatogram_ ? visitor_.TakeChromatogram(chromatogram_) : visitor_.TakeSpectrum(spectrum_);
    if (!verdict.error.empty()) return Fail(verdict.error);
    if (verdict.stop) return StopHere();
  }
  // The bytes after the item, such as the next spectrum or the list's end tag, would be content
  // after the root element to expat, and an error, so the read has to stop here.
  if (mode_ == Mode::Fragment) StopHere();
}

// These codes arise when the input ends inside an element, a token, a character or a CDATA
// section. Before the end of the source they do not speak of a cut, hence the test of atEnd first.
bool CutOff(const FeedResult& fed) {
  if (!fed.atEnd) return false;
  switch (fed.code) {
    case XML_ERROR_NO_ELEMENTS:
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_UNCLOSED_CDATA_SECTION: return true;
    default: return false;
  }
}

// Words a fault that no handler has named. The order matters: a failed source or lack of memory
// goes before anything said of the content, and input without a root element is called no mzML
// file rather than one cut off.
std::string Parser::DescribeFeedFault(const FeedResult& fed, ByteSource& source) const {
  if (fed.end == FeedResult::End::SourceFailed) return source.error();
  if (fed.code == XML_ERROR_NO_MEMORY) return "not enough memory to read it";
  if (!sawRoot_) {
    if (fed.atEnd && fed.code == XML_ERROR_NO_ELEMENTS && fed.line <= 1 && fed.column == 0) {
      return "it is not an mzML file: it is empty";
    }
    return "it is not an mzML file: it is not XML (" + DescribeXmlError(fed) + ")";
  }
  const std::string where = inItem_ ? ", inside " + Place() : "";
  if (fed.end == FeedResult::End::TokenTooLong) return DescribeLongToken(fed, where);
  if (CutOff(fed)) return "the file ends early: it is cut off" + (inItem_ ? " inside " + Place() : "");
  return "it is not well-formed XML: " + DescribeXmlError(fed) + where;
}

ReadResult Parser::Read(ByteSource& source) {
  if (!expat_.Reset(encoding_)) return {"not enough memory to read it", false, true};
  XML_Parser p = expat_.get();
  // The handlers are set after the reset, since a reset expat parser has none, and it is this
  // Parser that they must be given.
  XML_SetUserData(p, this);
  XML_SetElementHandler(p, &Parser::OnStart, &Parser::OnEnd);
  XML_SetCharacterDataHandler(p, &Parser::OnText);
  XML_SetXmlDeclHandler(p, &Parser::OnDeclaration);
  XML_SetStartDoctypeDeclHandler(p, &Parser::OnDoctype);
  XML_SetEntityDeclHandler(p, &Parser::OnEntity);
  const FeedResult fed = expat_.Feed(source);
  // A handler's own reason goes before expat's report, which after a stop says only that parsing
  // was stopped. A stop without a reason is a normal end.
  if (!result_.error.empty() || fed.end == FeedResult::End::Stopped || fed.end == FeedResult::End::Done) {
    return result_;
  }
  // Bytes that are not the element an index names do not fit it.
  if (mode_ == Mode::Fragment && !sawRoot_ &&
      (fed.end == FeedResult::End::NotXml || fed.end == FeedResult::End::TokenTooLong)) {
    return {{}, false, false};
  }
  result_.error = DescribeFeedFault(fed, source);
  return result_;
}

}  // namespace

// The head is both the one filled and the one looked up, so groups kept early in the pass serve
// the items after them. No encoding is imposed; expat goes by the document itself.
ReadResult ReadDocument(ByteSource& source, ReadScope scope, RunVisitor& visitor, DocumentHead& head) {
  ExpatParser expat;
  Parser parser(scope == ReadScope::Head ? Mode::Head : Mode::Document, visitor, head, &head, expat, nullptr);
  return parser.Read(source);
}

// The visitor is only there to fill the place: the read stops at the first list, before any item.
// A run without a list is no fault either, but listsOffset is then not set by the read.
std::optional<std::string> ReadHead(const RunBytes& bytes, DocumentHead& head) {
  RunVisitor none;
  ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Head, none, head);
  if (read.error.empty()) return std::nullopt;
  return std::move(read.error);
}

// The expat parser is made once and reset for each read, which spares setting one up for each
// element.
ElementReader::ElementReader(const DocumentHead& head) : head_(head), expat_(std::make_unique<ExpatParser>()) {}

// Defined here because destroying the unique_ptr needs the complete ExpatParser type, which this
// file includes.
ElementReader::~ElementReader() = default;

ReadResult ElementReader::Read(ByteSource& source, ElementKind kind, std::optional<std::string_view> id,
                               RunVisitor& visitor) {
  // An earlier read may have given its parser up, see below.
  if (!expat_) expat_ = std::make_unique<ExpatParser>();
  ReadResult result;
  {
    // The Parser refers to *expat_, so it lives in a block of its own that ends before expat_ may
    // be reset. The encoding name has to come from the head; when that holds none, null leaves
    // expat to its default.
    Parser parser(Mode::Fragment, visitor, head_, nullptr, *expat_,
                  head_.encoding.empty() ? nullptr : head_.encoding.c_str());
    parser.ExpectFirst(kind, id);
    result = parser.Read(source);
  }
  // A reader may be kept while a macro runs (a run's catalog keeps one): a
  // parser whose buffer grew for a long token is given up, not kept.
  if (expat_->HoldsALongTokensBuffer()) expat_.reset();
  return result;
}

// For a single element: it sets up an expat parser and drops it again with each call, where a kept
// ElementReader would use one for many.
ReadResult ReadElementAt(ByteSource& source, ElementKind kind, std::optional<std::string_view> id,
                         const DocumentHead& head, RunVisitor& visitor) {
  return ElementReader(head).Read(source, kind, id, visitor);
}

}  // namespace host::runs::mzml
