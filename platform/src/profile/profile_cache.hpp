#pragma once
// The process's cache of profile files (see platform/profile.hpp for the
// rules it keeps). At most one file at a time is in an append run: its
// writes that land at the end are collected and its identity is checked
// only when they are written out. Every other call first ends that run.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/file_identity.hpp"
#include "profile/ini_document.hpp"

namespace platform::profile {

struct WriteRequest {
  enum class Kind { kSet, kDeleteKey, kDeleteSection };
  Kind kind;
  std::string_view section;
  std::string_view key;
  std::string_view value;
};

class ProfileCache {
 public:
  static ProfileCache& Instance();
  ~ProfileCache();

  // Each call may throw std::bad_alloc; the cache stays sound when one does.
  bool Write(std::string_view path, const WriteRequest& request);
  // Ends every append run; false when collected writes could not be written.
  bool FlushAll();
  // Ends the run and forgets the cached structure of `path`.
  bool FlushAndForget(std::string_view path);
  // Calls `reader` with the file's structure, or null when it cannot be read
  // (an absent file reads as an empty one).
  void Read(std::string_view path, const std::function<void(const IniDocument*)>& reader);
 private:
  struct Entry {
    std::string path;
    IniDocument doc;
    FileIdentity identity;  // of the file as it stood after our last read or write
    std::string pending;    // collected text, to be appended after what is on disk
    std::optional<std::string> pendingSection;  // the section the file ended in when `pending` began
    unsigned long long lastUse = 0;
  };

  Entry& Acquire(std::string_view path);
  bool Validate(Entry& e);
  bool Load(Entry& e);
  bool Rewrite(Entry& e);
  bool AppendPending(Entry& e);
  bool WritePending(Entry& e);
  bool EndRun();
  bool Apply(Entry& e, const WriteRequest& request);
  bool ChangedFromOutside(const Entry& e) const;
  void ForgetStructures() noexcept;
  bool RedoOnCurrentFile(Entry& e, const WriteRequest& request);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;
  Entry* inRun_ = nullptr;
  unsigned long long useClock_ = 0;
};

// For CreateFileA: a file about to be opened must not have collected
// writes waiting for it.
bool FlushAllProfiles() noexcept;

}  // namespace platform::profile
