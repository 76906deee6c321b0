/*
 * Drives one expat parser over document after document and turns the outcome of each into a
 * FeedResult. The order is Reset, then the caller's handlers set through get(), then Feed, which
 * reads from the source straight into expat's own buffer until the bytes end, a handler stops it
 * or a fault turns up. The two describing functions turn the position in a result into text.
 */
#include "runs/mzml/reader/expat_feed.hpp"

#include <algorithm>
#include <random>

namespace host::runs::mzml {

ExpatParser::ExpatParser() : parser_(XML_ParserCreate(nullptr)) {
  // One salt for every document this parser reads; expat would draw a new
  // one from the system for each.
  std::random_device random;
  salt_ = static_cast<unsigned long>(random()) << 31 ^ random();
}

ExpatParser::~ExpatParser() {
  if (parser_ != nullptr) XML_ParserFree(parser_);
}

bool ExpatParser::Reset(const char* encoding) {
  if (parser_ == nullptr) return false;
  // A parser fresh from its constructor needs no reset unless an encoding has to be imposed.
  if (used_ || encoding != nullptr) {
    if (XML_ParserReset(parser_, encoding) != XML_TRUE) return false;
  }
  used_ = true;
  // The reset clears the salt, and expat takes a new one only before parsing begins, so it is set
  // here for each document.
  XML_SetHashSalt(parser_, salt_);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 6)
  // The feed grows with an open token itself (Feed); expat's own deferral
  // would only hold bytes back.
  XML_SetReparseDeferralEnabled(parser_, XML_FALSE);
#endif
  return true;
}

FeedResult ExpatParser::Feed(ByteSource& source) {
  constexpr std::size_t kFirstRead = 4096;
  constexpr std::size_t kLargestRead = 1 << 18;
  std::size_t chunk = kFirstRead;
  long long fed = 0;
  while (true) {
    // The bytes of the token expat has not seen the end of; it keeps them
    // and scans them again after the next read.
    const XML_Index parsed = XML_GetCurrentByteIndex(parser_);
    // The index is negative before anything is parsed, which counts as no open token. With 12288
    // bytes fed and a token begun at byte 12000, open is 288.
    const auto open = static_cast<std::size_t>(parsed < 0 ? 0 : fed - parsed);
    if (open > kMostTokenBytes) {
      return {FeedResult::End::TokenTooLong, XML_ERROR_NONE, false, XML_GetCurrentLineNumber(parser_),
              XML_GetCurrentColumnNumber(parser_)};
    }
    // Reading at least as much as is open doubles the token between scans: 300000 open bytes ask
    // for 300000 more, past the 262144 that chunk stops at.
    const std::size_t size = std::max(chunk, open);
    if (size > kLargestRead) longFeed_ = true;
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(size));
    if (buffer == nullptr) return {FeedResult::End::NotXml, XML_ERROR_NO_MEMORY, false, 0, 0};
    const long long got = source.Read(static_cast<char*>(buffer), size);
    if (got < 0) return {FeedResult::End::SourceFailed};
    fed += got;
    const bool last = got == 0;
    // An empty read is passed on as the final one, which lets expat report elements left unclosed.
    if (XML_ParseBuffer(parser_, static_cast<int>(got), last ? XML_TRUE : XML_FALSE) == XML_STATUS_ERROR) {
      const XML_Error code = XML_GetErrorCode(parser_);
      if (code == XML_ERROR_ABORTED) return {FeedResult::End::Stopped};
      return {FeedResult::End::NotXml, code, last, XML_GetCurrentLineNumber(parser_),
              XML_GetCurrentColumnNumber(parser_)};
    }
    if (last) return {FeedResult::End::Done};
    chunk = std::min(chunk * 2, kLargestRead);
  }
}

std::string_view LocalName(const XML_Char* name) {
  std::string_view local(name);
  const std::size_t colon = local.rfind(':');
  return colon == std::string_view::npos ? local : local.substr(colon + 1);
}

const XML_Char* FindAttribute(const XML_Char** attributes, std::string_view name) {
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
    // Names and values alternate up to a null; the value returned is expat's and lasts only for
    // the handler's call.
    if (LocalName(a[0]) == name) return a[1];
  }
  return nullptr;
}

std::string DescribeXmlError(const FeedResult& result) {
  const XML_LChar* text = XML_ErrorString(result.code);
  // expat counts lines from 1 but columns from 0.
  return std::string(text != nullptr ? text : "an XML error") + " at line " + std::to_string(result.line) +
         ", column " + std::to_string(result.column + 1);
}

std::string DescribeLongToken(const FeedResult& result, const std::string& where) {
  return "the markup at line " + std::to_string(result.line) + ", column " + std::to_string(result.column + 1) + where +
         " is longer than the 16 MiB one tag, comment or declaration may take";
}

}  // namespace host::runs::mzml
