#pragma once
// An expat parser fed from a byte source, freed when it goes.
#include <expat.h>

#include <string>

#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {

struct FeedResult {
  enum class End { Done, Stopped, SourceFailed, NotXml };
  End end = End::Done;
  XML_Error code = XML_ERROR_NONE;
  bool atEnd = false;  // the fault was found when the bytes had run out
  unsigned long line = 0;
  unsigned long column = 0;
};

class ExpatParser {
 public:
  // `encoding`: the document's declared encoding, or null to read the
  // declaration (or take UTF-8).
  explicit ExpatParser(const char* encoding);
  ~ExpatParser();
  ExpatParser(const ExpatParser&) = delete;
  ExpatParser& operator=(const ExpatParser&) = delete;

  XML_Parser get() const { return parser_; }
  bool ready() const { return parser_ != nullptr; }

  // Ready for a new document, its handlers and state cleared, with the hash
  // salt it had (a reset would draw another from the system each time).
  // False when it cannot be made ready.
  bool Reset(const char* encoding);

  // Feeds the bytes of `source` until the document ends, a handler stops
  // the parser (XML_StopParser), the source fails, or the XML is wrong.
  // Reads start small and grow, so a read of one element from an offset
  // takes little more than the element.
  FeedResult Feed(ByteSource& source);

 private:
  XML_Parser parser_;
  unsigned long salt_;
};

// The local part of an element name ("mzml:spectrum" is "spectrum").
std::string_view LocalName(const XML_Char* name);

// The value of attribute `name`, or null.
const XML_Char* FindAttribute(const XML_Char** attributes, std::string_view name);

// "the error text at line L, column C".
std::string DescribeXmlError(const FeedResult& result);

}  // namespace host::runs::mzml
