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

// The most CV parameters the referenceable groups may hold together: they
// are kept for the whole read, so a file cannot make them grow unbounded.
constexpr std::size_t kMostGroupParams = 100000;

enum class Mode { Document, Head, Fragment };

const char* EncodingOf(const DocumentHead& head) { return head.encoding.empty() ? nullptr : head.encoding.c_str(); }

std::string_view Text(const XML_Char** attributes, std::string_view name) {
  const XML_Char* value = FindAttribute(attributes, name);
  return value != nullptr ? std::string_view(value) : std::string_view();
}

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
    draft = std::string_view(space).substr(kDraftSpace.size() - 2);
  } else if (version != nullptr && std::string_view(version).substr(0, 2) == "0.") {
    draft = version;
  }
  if (draft.empty()) return std::nullopt;
  return "it is mzML " + ShownField(draft) + ", a draft older than mzML 1.0, which this reader does not read";
}

class Parser {
 public:
  // `fill` is the head the read fills (null for a read from an offset,
  // which only reads the groups of `head`); `expat` parses it, fresh or
  // reset.
  Parser(Mode mode, RunVisitor& visitor, const DocumentHead& head, DocumentHead* fill, ExpatParser& expat)
      : mode_(mode), visitor_(visitor), head_(head), fill_(fill), expat_(expat) {}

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
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    auto* parser = static_cast<Parser*>(self);
    if (parser->collecting_ && !parser->halted_) parser->Collect(std::string_view(text, static_cast<std::size_t>(length)));
  }
  static void XMLCALL OnDeclaration(void* self, const XML_Char* /*version*/, const XML_Char* encoding,
                                    int /*standalone*/) {
    auto* parser = static_cast<Parser*>(self);
    if (encoding != nullptr && parser->fill_ != nullptr) parser->fill_->encoding = encoding;
  }
  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<Parser*>(self)->Fail("it has a document type declaration, which mzML does not use");
  }

  void Start(std::string_view name, const XML_Char** attributes);
  void StartRoot(std::string_view name, const XML_Char** attributes);
  void StartFirstOfFragment(std::string_view name, const XML_Char** attributes);
  Elem StartInItem(std::string_view name, const XML_Char** attributes);
  Elem StartInArray(std::string_view name, const XML_Char** attributes);
  void End();
  void EndItem();
  void Collect(std::string_view text);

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
  DocumentHead* fill_;
  ExpatParser& expat_;
  ReadResult result_;
  bool halted_ = false;
  std::vector<Elem> stack_;
  bool sawRoot_ = false;
  std::size_t groupParams_ = 0;
  std::vector<CvParam>* group_ = nullptr;

  ElementKind fragmentKind_ = ElementKind::Spectrum;
  std::optional<std::string_view> fragmentId_;

  bool inItem_ = false;
  bool inChromatogram_ = false;
  bool wantsAsked_ = false;
  unsigned wants_ = kWantNothing;
  SpectrumRecord spectrum_;
  ChromatogramRecord chromatogram_;
  EncodedArray array_;
  bool collecting_ = false;
  std::size_t textLimit_ = 0;
};

void Parser::Start(std::string_view name, const XML_Char** attributes) {
  if (halted_) return;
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
        group_ = &fill_->groups[std::string(Text(attributes, "id"))];
        elem = Elem::Group;
      }
      break;
    case Elem::Group:
      if (name == "cvParam") KeepGroupParam(attributes);
      break;
    case Elem::Run:
      if (name == "spectrumList" || name == "chromatogramList") {
        if (name == "spectrumList") fill_->spectrumCount = ParseCount(FindAttribute(attributes, "count"));
        if (mode_ == Mode::Head) {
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
        array_ = EncodedArray{};
        if (const XML_Char* length = FindAttribute(attributes, "arrayLength")) array_.arrayLength = ParseCount(length);
        elem = Elem::Array;
      }
      break;
    case Elem::Array: elem = StartInArray(name, attributes); break;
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

Elem Parser::StartInItem(std::string_view name, const XML_Char** attributes) {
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
    AskWants();
    return Elem::ArrayList;
  }
  return Elem::ItemInner;
}

Elem Parser::StartInArray(std::string_view name, const XML_Char** attributes) {
  if (name == "cvParam" || name == "referenceableParamGroupRef") {
    StartInItem(name, attributes);
    return Elem::Other;
  }
  if (name != "binary") return Elem::Other;
  collecting_ = (wants_ & WantBit(array_.encoding.kind)) != 0;
  if (collecting_) {
    // Base64 of the plain values, with room for compression that grows
    // them; more text than that is refused before it is kept.
    const std::size_t length = array_.arrayLength.value_or(ItemLength());
    textLimit_ = (16 * length + 1024) / 3 * 4 + 4;
  }
  return Elem::Binary;
}

void Parser::BeginItem(bool chromatogram, const XML_Char** attributes) {
  inItem_ = true;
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

void Parser::AskWants() {
  if (wantsAsked_) return;
  wantsAsked_ = true;
  wants_ = inChromatogram_ ? visitor_.WantChromatogram(chromatogram_.header) : visitor_.WantSpectrum(spectrum_.header);
  if ((wants_ & kStopReading) != 0) StopHere();
}

void Parser::ApplyParam(const CvParamView& param) {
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
  const auto it = head_.groups.find(ref);
  if (it == head_.groups.end()) {
    return Fail(Place() + ": it refers to the parameter group " + QuotedField(ref) + ", which the file does not define");
  }
  for (const CvParam& p : it->second) ApplyParam({p.accession, p.name, p.value, p.unitAccession});
}

void Parser::KeepGroupParam(const XML_Char** attributes) {
  if (++groupParams_ > kMostGroupParams) {
    return Fail("its referenceable parameter groups hold more than " + std::to_string(kMostGroupParams) +
                " parameters");
  }
  group_->push_back({std::string(Text(attributes, "accession")), std::string(Text(attributes, "name")),
                     std::string(Text(attributes, "value")), std::string(Text(attributes, "unitAccession"))});
}

void Parser::Collect(std::string_view text) {
  // Blanks may break the base64 text into lines; they are left out.
  std::string& kept = array_.text;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsXmlBlank(text[i])) continue;
    kept.append(text.data() + start, i - start);
    start = i + 1;
  }
  kept.append(text.data() + start, text.size() - start);
  if (kept.size() > textLimit_) {
    collecting_ = false;
    Fail(Place() + ": the " + ArrayName(array_.encoding.kind) + " holds more base64 text than its length of " +
         std::to_string(array_.arrayLength.value_or(ItemLength())) + " values can take");
  }
}

void Parser::End() {
  if (halted_ || stack_.empty()) return;
  const Elem elem = stack_.back();
  stack_.pop_back();
  if (elem == Elem::Binary) {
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
  if (result_.stopped || !result_.error.empty()) return;
  if ((wants_ & ~kStopReading) != 0) {
    const Verdict verdict =
        inChromatogram_ ? visitor_.TakeChromatogram(chromatogram_) : visitor_.TakeSpectrum(spectrum_);
    if (!verdict.error.empty()) return Fail(verdict.error);
    if (verdict.stop) return StopHere();
  }
  if (mode_ == Mode::Fragment) StopHere();
}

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
  if (CutOff(fed)) return "the file ends early: it is cut off" + (inItem_ ? " inside " + Place() : "");
  return "it is not well-formed XML: " + DescribeXmlError(fed) + where;
}

ReadResult Parser::Read(ByteSource& source) {
  if (!expat_.ready()) return {"not enough memory to read it", false, true};
  XML_Parser p = expat_.get();
  XML_SetUserData(p, this);
  XML_SetElementHandler(p, &Parser::OnStart, &Parser::OnEnd);
  XML_SetCharacterDataHandler(p, &Parser::OnText);
  XML_SetXmlDeclHandler(p, &Parser::OnDeclaration);
  XML_SetStartDoctypeDeclHandler(p, &Parser::OnDoctype);
  const FeedResult fed = expat_.Feed(source);
  if (!result_.error.empty() || fed.end == FeedResult::End::Stopped || fed.end == FeedResult::End::Done) {
    return result_;
  }
  // Bytes that are not the element an index names do not fit it.
  if (mode_ == Mode::Fragment && !sawRoot_ && fed.end == FeedResult::End::NotXml) return {{}, false, false};
  result_.error = DescribeFeedFault(fed, source);
  return result_;
}

}  // namespace

ReadResult ReadDocument(ByteSource& source, ReadScope scope, RunVisitor& visitor, DocumentHead& head) {
  ExpatParser expat(nullptr);
  Parser parser(scope == ReadScope::Head ? Mode::Head : Mode::Document, visitor, head, &head, expat);
  return parser.Read(source);
}

std::optional<std::string> ReadHead(const RunBytes& bytes, DocumentHead& head) {
  RunVisitor none;
  ReadResult read = ReadDocument(*bytes.FromStart(), ReadScope::Head, none, head);
  if (read.error.empty()) return std::nullopt;
  return std::move(read.error);
}

ReadResult ReadElementAt(ByteSource& source, ElementKind kind, std::optional<std::string_view> id,
                         const DocumentHead& head, RunVisitor& visitor) {
  ExpatParser expat(head.encoding.empty() ? nullptr : head.encoding.c_str());
  Parser parser(Mode::Fragment, visitor, head, nullptr, expat);
  parser.ExpectFirst(kind, id);
  return parser.Read(source);
}

ElementReader::ElementReader(const RunBytes& bytes, const DocumentHead& head)
    : bytes_(bytes), head_(head), expat_(std::make_unique<ExpatParser>(EncodingOf(head))) {}

ElementReader::~ElementReader() = default;

ReadResult ElementReader::Read(std::uint64_t offset, ElementKind kind, RunVisitor& visitor) {
  // One parser for every element; each read starts it afresh.
  if (used_ && !expat_->Reset(EncodingOf(head_))) return {"not enough memory to read it", false, true};
  used_ = true;
  auto source = bytes_.FromOffset(offset);
  Parser parser(Mode::Fragment, visitor, head_, nullptr, *expat_);
  parser.ExpectFirst(kind, std::nullopt);
  return parser.Read(*source);
}

}  // namespace host::runs::mzml
