#include "runs/mzml/reader/expat_feed.hpp"

#include <sys/random.h>
#include <algorithm>

#include <chrono>
#include <cstdint>
#include <cstring>

namespace host::runs::mzml {

namespace {

// A hash salt for the parsers of this process, drawn from the system once
// (expat would draw one for each parser); 0 would have expat draw its own.
unsigned long ProcessSalt() {
  static const unsigned long salt = [] {
    unsigned long drawn = 0;
    if (getrandom(&drawn, sizeof drawn, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof drawn)) {
      drawn = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
              reinterpret_cast<std::uintptr_t>(&drawn);
    }
    return drawn != 0 ? drawn : 1;
  }();
  return salt;
}

}  // namespace

ExpatParser::ExpatParser(const char* encoding) : parser_(XML_ParserCreate(encoding)), salt_(ProcessSalt()) {
  if (parser_ != nullptr) XML_SetHashSalt(parser_, salt_);
}

bool ExpatParser::Reset(const char* encoding) {
  if (parser_ == nullptr || XML_ParserReset(parser_, encoding) != XML_TRUE) return false;
  XML_SetHashSalt(parser_, salt_);
  return true;
}

ExpatParser::~ExpatParser() {
  if (parser_ != nullptr) XML_ParserFree(parser_);
}

FeedResult ExpatParser::Feed(ByteSource& source) {
  constexpr int kFirstRead = 4096;
  constexpr int kLargestRead = 1 << 18;
  int chunk = kFirstRead;
  while (true) {
    void* buffer = XML_GetBuffer(parser_, chunk);
    if (buffer == nullptr) return {FeedResult::End::NotXml, XML_ERROR_NO_MEMORY, false, 0, 0};
    const long long got = source.Read(static_cast<char*>(buffer), static_cast<std::size_t>(chunk));
    if (got < 0) return {FeedResult::End::SourceFailed};
    const bool last = got == 0;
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
    if (LocalName(a[0]) == name) return a[1];
  }
  return nullptr;
}

std::string DescribeXmlError(const FeedResult& result) {
  const XML_LChar* text = XML_ErrorString(result.code);
  return std::string(text != nullptr ? text : "an XML error") + " at line " + std::to_string(result.line) +
         ", column " + std::to_string(result.column + 1);
}

}  // namespace host::runs::mzml
