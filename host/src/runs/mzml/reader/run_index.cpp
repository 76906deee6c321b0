/*
 * Finds where an mzML file's index begins and turns it into two lists of ids and byte offsets. The
 * tail of the file is searched for the number that locates the index, then an expat parser is
 * started at that byte and treats the index element as the root of a document of its own. Its
 * handlers fill the caller's RunIndex as elements open and close, and stop the parser at the first
 * fault or once the root closes. Failures travel back as text, which the note functions put into a
 * sentence for the user.
 */
#include "runs/mzml/reader/run_index.hpp"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "runs/mzml/reader/expat_feed.hpp"
#include "runs/run_model.hpp"
#include "text/shown_field.hpp"

namespace host::runs::mzml {
namespace {

// The indexListOffset stands in the last few hundred bytes of the file.
constexpr std::size_t kTail = 4096;

// The deepest the index's elements may nest; its own go three deep.
constexpr int kMostDepth = 100;

std::variant<std::uint64_t, std::string> FindIndexOffset(const RunBytes& bytes) {
  using Result = std::variant<std::uint64_t, std::string>;
  // A file of 10000 bytes is read from 5904 on; one shorter than the tail is read whole, since the
  // unsigned subtraction would otherwise wrap.
  const std::uint64_t start = bytes.size() > kTail ? bytes.size() - kTail : 0;
  std::string tail(static_cast<std::size_t>(bytes.size() - start), '\0');
  std::string error;
  const long long got = bytes.ReadAt(start, tail.data(), tail.size(), error);
  if (got < 0) return Result(std::in_place_index<1>, error);
  tail.resize(static_cast<std::size_t>(got));
  constexpr std::string_view kTag = "<indexListOffset>";
  // The last occurrence counts, so the same text earlier in the tail is passed over.
  const std::size_t open = tail.rfind(kTag);
  if (open == std::string::npos) return Result(std::in_place_index<1>, "its indexListOffset is missing");
  const char* first = tail.data() + open + kTag.size();
  const char* last = tail.data() + tail.size();
  std::uint64_t offset = 0;
  const auto [stop, ec] = std::from_chars(first, last, offset);
  // The closing tag follows the digits, so parsing need not reach the end of the tail. Leading
  // white space, a number past 64 bits and an offset equal to the file's size are all refused.
  if (ec != std::errc() || stop == first || offset >= bytes.size()) {
    return Result(std::in_place_index<1>, "its indexListOffset is not an offset within the file");
  }
  return offset;
}

// Reads the indexList element: its index lists and their offsets.
class IndexParser {
 public:
  explicit IndexParser(RunIndex& index) : index_(index) {}

  // Returns an empty string on success, so a reason given to Fail must never be empty.
  std::string Read(ByteSource& source) {
    if (!expat_.Reset(nullptr)) return "not enough memory to read it";
    XML_SetUserData(expat_.get(), this);
    XML_SetElementHandler(expat_.get(), &IndexParser::OnStart, &IndexParser::OnEnd);
    XML_SetCharacterDataHandler(expat_.get(), &IndexParser::OnText);
    // As in the document: no declaration is read, no entity of one taken in.
    XML_SetStartDoctypeDeclHandler(expat_.get(), &IndexParser::OnDoctype);
    XML_SetEntityDeclHandler(expat_.get(), &IndexParser::OnEntity);
    const FeedResult fed = expat_.Feed(source);
    // A handler's own reason goes first: it is more exact than how the feed ended after the parser
    // was stopped.
    if (!error_.empty()) return error_;
    if (fed.end == FeedResult::End::SourceFailed) return source.error();
    if (fed.end == FeedResult::End::TokenTooLong) {
      return "its index holds markup longer than the 16 MiB one tag, comment or declaration may take";
    }
    // No element was ever opened, so the offset landed on something other than a start tag; that
    // is blamed rather than the XML.
    if (fed.end == FeedResult::End::NotXml && depth_ == 0 && !sawRoot_) {
      return "its indexListOffset does not point at its indexList";
    }
    if (fed.end == FeedResult::End::NotXml) return "its index is not well-formed XML: " + DescribeXmlError(fed);
    return {};
  }

 private:
  static void XMLCALL OnStart(void* self, const XML_Char* name, const XML_Char** attributes) {
    static_cast<IndexParser*>(self)->Start(LocalName(name), attributes);
  }
  static void XMLCALL OnEnd(void* self, const XML_Char* /*name*/) { static_cast<IndexParser*>(self)->End(); }
  static void XMLCALL OnDoctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    static_cast<IndexParser*>(self)->Fail(kDocumentTypeRefused);
  }
  static void XMLCALL OnEntity(void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                               const XML_Char*, const XML_Char*) {
    static_cast<IndexParser*>(self)->Fail(kDocumentTypeRefused);
  }
  static void XMLCALL OnText(void* self, const XML_Char* text, int length) {
    auto* parser = static_cast<IndexParser*>(self);
    // Expat may hand over one number in several pieces, so they are gathered until the end tag.
    // The cap bounds memory: 64 bits need at most 20 digits.
    if (parser->inOffset_ && parser->number_.size() < 32) parser->number_.append(text, static_cast<std::size_t>(length));
  }

  // Keeps the first reason only. Expat can still call handlers after a stop, which is why Start
  // and End look at halted_.
  void Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
    halted_ = true;
    XML_StopParser(expat_.get(), XML_FALSE);
  }

  void Start(std::string_view name, const XML_Char** attributes) {
    if (halted_) return;
    if (depth_ >= kMostDepth)
      return Fail("its index's elements nest more than " + std::to_string(kMostDepth) + " deep");
    ++depth_;
    sawRoot_ = true;
    if (depth_ == 1 && name != "indexList") return Fail("its indexListOffset does not point at its indexList");
    if (depth_ == 2 && name == "index") {
      const XML_Char* which = FindAttribute(attributes, "name");
      const std::string_view kind = which != nullptr ? which : "";
      // Offsets under an index of another name are skipped, as list_ is then null.
      list_ = kind == "spectrum" ? &index_.spectra : kind == "chromatogram" ? &index_.chromatograms : nullptr;
    }
    if (depth_ == 3 && name == "offset" && list_ != nullptr) {
      const XML_Char* id = FindAttribute(attributes, "idRef");
      if (id == nullptr) return Fail("an offset of its index has no idRef");
      // Both lists count towards one limit, tested before the entry is added.
      if (index_.spectra.size() + index_.chromatograms.size() >= kMostTracePoints) {
        return Fail("its index has more than " + std::to_string(kMostTracePoints) + " entries");
      }
      // The id is copied, as expat's attribute strings last only for this call. The offset stays 0
      // until End has its digits.
      list_->push_back({id, 0});
      inOffset_ = true;
      number_.clear();
    }
  }

  void End() {
    if (halted_) return;
    if (inOffset_) {
      inOffset_ = false;
      std::uint64_t offset = 0;
      const char* first = number_.data();
      const auto [stop, ec] = std::from_chars(first, first + number_.size(), offset);
      // The whole text must be digits: "512" passes, while "512 ", an empty element and a number
      // past 64 bits fail.
      if (ec != std::errc() || stop != first + number_.size() || stop == first) {
        return Fail("the offset of " + QuotedField(list_->back().id) + " in its index is not a number");
      }
      list_->back().offset = offset;
    }
    // The root has closed. What follows it in the file belongs to the enclosing element and would
    // be a well-formedness error here, so parsing stops now.
    if (--depth_ == 0) {
      halted_ = true;
      XML_StopParser(expat_.get(), XML_FALSE);
    }
  }

  RunIndex& index_;
  ExpatParser expat_;
  std::string error_;
  int depth_ = 0;
  bool sawRoot_ = false;
  bool halted_ = false;
  // Points into index_, at the list that offsets now go to.
  std::vector<IndexEntry>* list_ = nullptr;
  bool inOffset_ = false;
  std::string number_;
};

}  // namespace

std::variant<RunIndex, std::string> ReadRunIndex(const RunBytes& bytes) {
  using Result = std::variant<RunIndex, std::string>;
  // Offsets count bytes of the plain document, so they cannot be used to seek in a compressed one.
  if (bytes.compressed()) return Result(std::in_place_index<1>, "it is gzip-compressed");
  const auto offset = FindIndexOffset(bytes);
  if (const auto* reason = std::get_if<std::string>(&offset)) return Result(std::in_place_index<1>, *reason);
  RunIndex index;
  auto source = bytes.FromOffset(std::get<std::uint64_t>(offset));
  IndexParser parser(index);
  if (std::string error = parser.Read(*source); !error.empty()) return Result(std::in_place_index<1>, error);
  return index;
}

// The reason is a clause such as "it is gzip-compressed", without capital or full stop, so that it
// fits the brackets.
std::string UnreadIndexNote(const std::string& reason) {
  return "its index cannot be read (" + reason + "), so it was read in order";
}

std::string MisfitIndexNote(const std::string& place) {
  return "its index does not fit the document (the offset of " + place + " points elsewhere), so it was read in order";
}

}  // namespace host::runs::mzml
