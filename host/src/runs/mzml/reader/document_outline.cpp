/*
 * Scans a document's markup for the offsets at which a run's spectra and chromatograms begin,
 * without an XML parser. OutlineDocument reads chunks and feeds them in order to one OutlineScan,
 * whose members carry the state, so a tag, a name or a terminator may be split between two chunks.
 * Depth is counted within the run element: its lists open at depth 0 and their items at depth 1.
 * The end tag that takes the depth below zero is the run's own and ends the scan.
 */
#include "runs/mzml/reader/document_outline.hpp"

#include <cstring>
#include <string_view>

#include "host/names.hpp"
#include "runs/run_model.hpp"

namespace host::runs::mzml {
namespace {

constexpr std::size_t kChunk = 1 << 20;
// Longer names are none the scan looks for.
constexpr std::size_t kLongestName = 64;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Cuts off a namespace prefix, so mz:spectrum compares as spectrum; a name without a colon is
// returned whole. The result points into the name given.
std::string_view Local(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The markup's structure as a machine fed one chunk after another.
class OutlineScan {
 public:
  // Feeds the chunk that begins at `offset`; false once the run has ended
  // or the markup cannot be scanned (fault() says why).
  bool Feed(const char* bytes, std::size_t size, std::uint64_t offset);
  bool ended() const { return ended_; }
  const std::string& fault() const { return fault_; }
  DocumentOutline& outline() { return outline_; }

 private:
  enum class State { Text, Open, Name, InTag, Quoted, EndTag, Bang, Comment, CData, Instruction };
  enum class List { None, Spectra, Chromatograms };

  bool Fail(std::string reason) {
    fault_ = std::move(reason);
    return false;
  }
  // The start tag ended at its '>'.
  bool StartTagEnded();
  bool EndTagEnded();

  State state_ = State::Text;
  List list_ = List::None;
  long long depth_ = 0;  // elements open within the run
  // The offset in the document, not in the chunk, of the '<' that opened the current markup, kept
  // because the tag may end in a later chunk.
  std::uint64_t tagStart_ = 0;
  std::string name_;
  bool longName_ = false;
  char quote_ = 0;
  char previous_ = 0;  // within a tag: the last byte that was not blank
  std::string bang_;   // what follows "<!", until it is known
  int run_ = 0;        // the terminator's bytes seen so far ("--", "]]", "?")
  bool ended_ = false;
  std::string fault_;
  DocumentOutline outline_;
};

// Works before the element is counted in depth_, so depth_ is still the number of its ancestors
// within the run: 0 for a list, 1 for an item of a list.
bool OutlineScan::StartTagEnded() {
  // Quoted text never reaches previous_, only the quote itself does, so a slash at the end of an
  // attribute value does not make the element an empty one.
  const bool empty = previous_ == '/';
  const std::string_view local = longName_ ? std::string_view() : Local(name_);
  // An empty list has no end tag that would clear list_ again, so it is not entered.
  if (depth_ == 0 && !empty) {
    if (local == "spectrumList") list_ = List::Spectra;
    if (local == "chromatogramList") list_ = List::Chromatograms;
  } else if (depth_ == 1 && list_ != List::None) {
    std::vector<std::uint64_t>* offsets = nullptr;
    if (list_ == List::Spectra && local == "spectrum") offsets = &outline_.spectra;
    if (list_ == List::Chromatograms && local == "chromatogram") offsets = &outline_.chromatograms;
    if (offsets != nullptr) {
      // Tested before the offset is added and over both lists together, so the two never hold more
      // than kMostTracePoints offsets between them.
      if (outline_.spectra.size() + outline_.chromatograms.size() >= kMostTracePoints) {
        return Fail("it holds more than " + std::to_string(kMostTracePoints) + " spectra and chromatograms");
      }
      offsets->push_back(tagStart_);
    }
  }
  if (!empty) ++depth_;
  state_ = State::Text;
  return true;
}

// For a list that holds one empty spectrum, depth_ goes from 0 to 1 at the list's start tag, back
// to 0 at its end tag, which clears list_, and to -1 at the run's end tag.
bool OutlineScan::EndTagEnded() {
  --depth_;
  if (depth_ == 0) list_ = List::None;
  state_ = State::Text;
  if (depth_ < 0) ended_ = true;
  return !ended_;
}

// Text, quoted values and end tags are crossed with memchr, the rest byte by byte. When the byte
// sought is not in the chunk, the state is left as it is and the next chunk goes on from there.
bool OutlineScan::Feed(const char* bytes, std::size_t size, std::uint64_t offset) {
  std::size_t i = 0;
  while (i < size) {
    const char c = bytes[i];
    switch (state_) {
      case State::Text: {
        const void* open = std::memchr(bytes + i, '<', size - i);
        if (open == nullptr) return true;
        i = static_cast<std::size_t>(static_cast<const char*>(open) - bytes);
        tagStart_ = offset + i;
        state_ = State::Open;
        break;
      }
      case State::Open:
        if (c == '/') {
          state_ = State::EndTag;
        } else if (c == '!') {
          bang_.clear();
          state_ = State::Bang;
        } else if (c == '?') {
          run_ = 0;
          state_ = State::Instruction;
        } else {
          name_.assign(1, c);
          longName_ = false;
          previous_ = 0;
          state_ = State::Name;
        }
        break;
      case State::Name:
        if (IsBlank(c) || c == '/' || c == '>') {
          state_ = State::InTag;
          continue;  // the byte ends the name and belongs to the tag
        }
        // name_ stops growing here, so a huge name costs no memory. A name cut short could compare
        // equal to one it is not, so longName_ makes StartTagEnded match it with nothing.
        if (name_.size() < kLongestName) {
          name_ += c;
        } else {
          longName_ = true;
        }
        break;
      case State::InTag:
        if (c == '>') {
          if (!StartTagEnded()) return false;
        } else if (c == '"' || c == '\'') {
          quote_ = c;
          previous_ = c;
          state_ = State::Quoted;
        } else if (!IsBlank(c)) {
          previous_ = c;
        }
        break;
      case State::Quoted: {
        const void* close = std::memchr(bytes + i, quote_, size - i);
        if (close == nullptr) return true;
        i = static_cast<std::size_t>(static_cast<const char*>(close) - bytes);
        state_ = State::InTag;
        break;
      }
      case State::EndTag: {
        const void* close = std::memchr(bytes + i, '>', size - i);
        if (close == nullptr) return true;
        i = static_cast<std::size_t>(static_cast<const char*>(close) - bytes);
        if (!EndTagEnded()) return false;
        break;
      }
      case State::Bang:
        bang_ += c;
        if (bang_ == "--") {
          run_ = 0;
          state_ = State::Comment;
        } else if (bang_ == "[CDATA[") {
          run_ = 0;
          // bang_ has to stay the beginning of one of the two openings: a D after the exclamation
          // mark fits neither and fails at once, while a single dash waits for the next byte. It
          // therefore never grows past the seven characters of [CDATA[.
          state_ = State::CData;
        } else if (std::string_view("--").substr(0, bang_.size()) != bang_ &&
                   std::string_view("[CDATA[").substr(0, bang_.size()) != bang_) {
          return Fail("it has a declaration (<!" + bang_ + "...) where the run's elements stand");
        }
        break;
      case State::Comment:
        // The '>' is tested before this byte resets the run. Three dashes and a '>' end the
        // comment too, but the two dashes of the opening do not count towards its end, as run_
        // starts at 0 after them.
        if (c == '>' && run_ >= 2) state_ = State::Text;
        run_ = c == '-' ? run_ + 1 : 0;
        break;
      case State::CData:
        if (c == '>' && run_ >= 2) state_ = State::Text;
        run_ = c == ']' ? run_ + 1 : 0;
        break;
      case State::Instruction:
        if (c == '>' && run_ == 1) state_ = State::Text;
        run_ = c == '?' ? 1 : 0;
        break;
    }
    ++i;
  }
  return true;
}

}  // namespace

std::variant<DocumentOutline, std::string> OutlineDocument(const RunBytes& bytes, std::uint64_t listsOffset) {
  using Result = std::variant<DocumentOutline, std::string>;
  OutlineScan scan;
  std::string buffer(kChunk, '\0');
  std::string error;
  for (std::uint64_t offset = listsOffset; offset < bytes.size();) {
    const long long got = bytes.ReadAt(offset, buffer.data(), buffer.size(), error);
    if (got < 0) return Result(std::in_place_index<1>, error);
    if (got == 0) break;
    if (!scan.Feed(buffer.data(), static_cast<std::size_t>(got), offset)) {
      // Feed returns false for the run's end as well as for a fault; ended() tells the two apart.
      if (scan.ended()) return std::move(scan.outline());
      return Result(std::in_place_index<1>, scan.fault());
    }
    // Goes on by what was read, not by the buffer's size, so a short read leaves no gap and the
    // recorded offsets stay right.
    offset += static_cast<std::uint64_t>(got);
  }
  if (scan.ended()) return std::move(scan.outline());
  return Result(std::in_place_index<1>, std::string("its bytes end inside the run"));
}

// An undeclared encoding is accepted because XML's default is UTF-8. In the encodings named, a
// markup character is one ASCII byte, and no byte of a longer UTF-8 sequence equals one, so the
// scan can compare single bytes.
bool OutlineReadsEncoding(const std::string& declared) {
  return declared.empty() || SameName(declared, "UTF-8") || SameName(declared, "US-ASCII") ||
         SameName(declared, "ASCII") || SameName(declared, "ISO-8859-1");
}

}  // namespace host::runs::mzml
