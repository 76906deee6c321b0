#pragma once
// An expat parser fed from a byte source, freed when it goes. One parser
// reads document after document (a run's elements from their offsets, one
// after another): it is reset for each, keeping its buffer and its hash
// salt, so a read of one element costs no new parser and no new salt.
//
// expat keeps a token it has not seen the end of (a tag with its
// attributes, a comment, a declaration) and scans it again from its start
// on each feed. So a token may take at most kMostTokenBytes, and while one
// is open the feed grows with it, so that the scans of even the longest
// add up to a few times its length. Text between tags (a long <binary>)
// is handed on as it comes and is no such token.
#include <expat.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

// The most bytes one tag, comment, processing instruction or declaration
// may take: 16 MiB, far more than any writer of mzML puts in one.
inline constexpr std::size_t kMostTokenBytes = std::size_t{1} << 24;

// What the parsers of a run say of a document type declaration: mzML has
// none, and none is read, so no entity of one is ever expanded.
inline constexpr char kDocumentTypeRefused[] = "it has a document type declaration, which mzML does not use";

struct FeedResult {
  enum class End { Done, Stopped, SourceFailed, NotXml, TokenTooLong };
  End end = End::Done;
  XML_Error code = XML_ERROR_NONE;
  bool atEnd = false;  // the fault was found when the bytes had run out
  // Where the fault is (for TokenTooLong: where the token begins).
  unsigned long line = 0;
  unsigned long column = 0;
};

class ExpatParser {
 public:
  ExpatParser();
  ~ExpatParser();
  ExpatParser(const ExpatParser&) = delete;
  ExpatParser& operator=(const ExpatParser&) = delete;

  XML_Parser get() const { return parser_; }
  bool ready() const { return parser_ != nullptr; }

  // Readies the parser for a new document, its handlers cleared.
  // `encoding`: the document's declared encoding, or null to read the
  // declaration (or take UTF-8). False when expat cannot (out of memory).
  bool Reset(const char* encoding);

  // Feeds the bytes of `source` until the document ends, a handler stops
  // the parser (XML_StopParser), the source fails, the XML is wrong or a
  // token runs past kMostTokenBytes. Reads start small and grow, so a read
  // of one element from an offset takes little more than the element.
  FeedResult Feed(ByteSource& source);

  // Whether a feed grew past the largest read for a long open token:
  // expat then keeps a buffer of that size until the parser goes.
  bool HoldsALongTokensBuffer() const { return longFeed_; }

 private:
  XML_Parser parser_;
  unsigned long salt_;
  bool used_ = false;
  bool longFeed_ = false;
};

// The local part of an element name ("mzml:spectrum" is "spectrum").
std::string_view LocalName(const XML_Char* name);

// The value of attribute `name`, or null.
const XML_Char* FindAttribute(const XML_Char** attributes, std::string_view name);

// "the error text at line L, column C".
std::string DescribeXmlError(const FeedResult& result);

// "the markup at line L, column C ... is longer than the 16 MiB ...", for
// End::TokenTooLong; `where` (", inside spectrum 'x'") follows the place.
std::string DescribeLongToken(const FeedResult& result, const std::string& where);

}  // namespace host::runs::mzml
