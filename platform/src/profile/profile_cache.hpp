#pragma once
// The process's cache of profile files (see platform/profile.hpp for the
// rules it keeps): for each file its parsed document, marked dirty by the
// writes it has taken and not yet written, and written in one piece at the
// flush points. The writes of one file in a row form a run; the first of a
// run reaches the file at once, so that a file that cannot be written is
// reported by the call that wrote to it.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/edit_log.hpp"
#include "profile/file_identity.hpp"
#include "profile/ini_document.hpp"

namespace platform::profile {

class ProfileCache {
 public:
  static ProfileCache& Instance();
  ~ProfileCache();

  // Each call may throw std::bad_alloc; the cache stays sound when one does.
  bool Write(std::string_view path, const EditRequest& request);
  // Writes every dirty document; false when one could not be written.
  bool FlushAll();
  // Writes the document of `path` and forgets it.
  bool FlushAndForget(std::string_view path);
  // Forgets the document of `path` without writing it: the file is going.
  void Discard(std::string_view path) noexcept;
  // Calls `reader` with the file's document, or null when it cannot be read
  // (an absent file reads as an empty one).
  void Read(std::string_view path, const std::function<void(const IniDocument*)>& reader);

  // A file made for temporary storage: its writes wait for a flush point
  // however many they are, and it is written whole then (it belongs to the
  // process that made it: a change from outside is not merged but
  // replaced).
  void MarkTemporary(std::string_view path);

  // A whole-file writer's temporary file (see platform::CollectedProfile):
  // its document starts empty, its writes wait however many they are, and
  // it is never read from or written to the disk by name.
  void Collect(std::string_view path);
  // The text of that document, and the document forgotten; nothing when
  // writes to it were lost (memory ran out while one was made).
  std::optional<std::string> TakeCollected(std::string_view path);

 private:
  struct Entry {
    std::string path;
    IniDocument doc;
    FileIdentity identity;            // of the file as it stood after our last read or write
    bool fileIsText = true;           // the file holds exactly doc's text, as of `identity`
    EditLog unwritten;                // edits the file lacks, to make again on a file changed from outside
    std::string tail;                 // while they only add at the end: the text they add
    bool changedInside = false;       // one of them changed the text before its end
    std::size_t unwrittenBytes = 0;   // about how much text they change
    bool temporary = false;
    bool temporaryDirty = false;      // a temporary file's document holds what the file lacks
    bool collected = false;           // a whole-file writer's: see Collect
    bool collectedLost = false;       // an edit of it failed half-way
    unsigned long long lastUse = 0;
    bool Dirty() const { return !unwritten.Empty() || temporaryDirty; }
  };

  Entry& Acquire(std::string_view path);
  bool Load(Entry& e);
  bool Validate(Entry& e);
  bool WriteOut(Entry& e);
  bool RedoOnCurrentFile(Entry& e);
  bool WriteTail(Entry& e);
  bool Replace(const Entry& e, const IniDocument& doc);
  void MarkWritten(Entry& e);
  void Recover(Entry& e, std::size_t logBefore, std::size_t tailBefore) noexcept;
  void Distrust(Entry& e) noexcept;
  bool EndRun();
  bool Apply(Entry& e, const EditRequest& request, bool startsRun);
  bool OverBound(const Entry& e) const;

  std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::string> temporaryPaths_;
  Entry* inRun_ = nullptr;
  unsigned long long useClock_ = 0;
};

// For the file calls: a file about to be opened, renamed or removed must
// not have writes waiting for it.
bool FlushAllProfiles() noexcept;
void DiscardProfile(std::string_view path) noexcept;
void MarkTemporaryProfile(std::string_view path) noexcept;

}  // namespace platform::profile
