#include "profile/profile_cache.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "files/file_writing.hpp"
#include "platform/last_error.hpp"
#include "platform/profile.hpp"

namespace platform::profile {
namespace {

// Unwritten text that only adds at the end of a file goes out once this
// much has gathered.
constexpr std::size_t kCollectLimit = 64 * 1024;
// Files whose documents are kept.
constexpr std::size_t kCachedFiles = 8;

// A file of the form the profile calls keep to.
bool Readable(int fd, const std::string& path, struct stat& st) {
  if (::fstat(fd, &st) != 0) {
    SetLastFileError(ErrorFromErrno(errno), path);
    return false;
  }
  DWORD refusal = ERROR_SUCCESS;
  if (S_ISDIR(st.st_mode)) refusal = ERROR_DIRECTORY;
  else if (!S_ISREG(st.st_mode)) refusal = ERROR_BAD_FILE_TYPE;
  else if (static_cast<std::uint64_t>(st.st_size) > kLargestProfileFile) refusal = ERROR_FILE_TOO_LARGE;
  if (refusal == ERROR_SUCCESS) return true;
  SetLastFileError(refusal, path);
  return false;
}

// The file's document as it is now, with the identity of the state read.
bool ReadDocument(const std::string& path, IniDocument& doc, FileIdentity& identity, bool& isText) {
  // O_NONBLOCK: a FIFO at the name is refused below instead of waited on.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      SetLastFileError(ErrorFromErrno(errno), path);
      return false;
    }
    doc = IniDocument();
    identity = FileIdentity::Absent();
    isText = true;
    return true;
  }
  struct stat st {};
  bool ok = Readable(fd, path, st);
  std::string text;
  try {
    if (ok) text.resize(static_cast<std::size_t>(st.st_size));
  } catch (...) {
    ::close(fd);
    throw;
  }
  std::size_t got = 0;
  while (ok && got < text.size()) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      if (!ok) SetLastFileError(ErrorFromErrno(errno), path);
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  if (!ok) return false;
  text.resize(got);
  IniDocument parsed = IniDocument::Parse(text);
  doc = std::move(parsed);
  identity = FileIdentity::Of(st);
  if (static_cast<std::size_t>(st.st_size) != got) identity.known = false;  // it changed while read
  isText = doc.Canonical();
  return true;
}

// The profile calls neither read nor write a file larger than they allow.
bool FitsInAFile(std::size_t bytes, const std::string& path) {
  if (bytes <= kLargestProfileFile) return true;
  SetLastFileError(ERROR_FILE_TOO_LARGE, path);
  return false;
}

}  // namespace

ProfileCache& ProfileCache::Instance() {
  static ProfileCache cache;
  return cache;
}

ProfileCache::~ProfileCache() {
  // The process ends: whatever is unwritten goes out now.
  for (auto& e : entries_) {
    try {
      WriteOut(*e);
    } catch (...) {
      // Out of memory at the end of the process: nothing more can be done.
    }
  }
}

ProfileCache::Entry& ProfileCache::Acquire(std::string_view path) {
  ++useClock_;
  for (auto& e : entries_) {
    if (e->path == path) {
      e->lastUse = useClock_;
      return *e;
    }
  }
  if (entries_.size() >= kCachedFiles) {
    auto victim = entries_.end();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->get() == inRun_ || (*it)->Dirty() || (*it)->collected) continue;
      if (victim == entries_.end() || (*it)->lastUse < (*victim)->lastUse) victim = it;
    }
    if (victim != entries_.end()) entries_.erase(victim);
  }
  auto e = std::make_unique<Entry>();
  e->path = std::string(path);
  e->lastUse = useClock_;
  e->temporary = std::find(temporaryPaths_.begin(), temporaryPaths_.end(), path) != temporaryPaths_.end();
  entries_.push_back(std::move(e));
  return *entries_.back();
}

bool ProfileCache::Load(Entry& e) { return ReadDocument(e.path, e.doc, e.identity, e.fileIsText); }

// Makes the document true to the file before it is read or a run begins.
bool ProfileCache::Validate(Entry& e) {
  if (e.collected || (e.temporary && e.temporaryDirty)) return true;  // its writes wait for a flush point
  if (e.Dirty()) return WriteOut(e);  // left from a failed attempt
  if (IdentityOfPath(e.path) == e.identity) return true;
  return Load(e);
}

void ProfileCache::MarkWritten(Entry& e) {
  e.unwritten.Clear();
  e.tail.clear();
  e.changedInside = false;
  e.unwrittenBytes = 0;
  e.fileIsText = true;
  e.identity = IdentityOfPath(e.path);
}

void ProfileCache::Distrust(Entry& e) noexcept {
  e.unwritten.Clear();
  e.tail.clear();
  e.changedInside = false;
  e.unwrittenBytes = 0;
  e.identity = FileIdentity{};  // read again before the next use
}

bool ProfileCache::WriteTail(Entry& e) {
  const auto sizeBefore = e.identity.exists ? e.identity.size : 0;
  return FitsInAFile(static_cast<std::size_t>(sizeBefore) + e.tail.size(), e.path) &&
         files::AppendToFile(e.path, e.tail, sizeBefore);
}

bool ProfileCache::Replace(const Entry& e, const IniDocument& doc) {
  const std::string text = doc.Serialize();
  return FitsInAFile(text.size(), e.path) && files::ReplaceFileContents(e.path, text);
}

// The file changed from outside since we last saw it: the unwritten edits
// are made again on the file as it now is, so that neither that change nor
// ours is lost.
bool ProfileCache::RedoOnCurrentFile(Entry& e) {
  IniDocument current;
  FileIdentity identity;
  bool isText = false;
  if (!ReadDocument(e.path, current, identity, isText)) return false;
  e.unwritten.ForEach([&](const EditRequest& r) { ApplyEdit(current, r); });
  if (!Replace(e, current)) return false;
  e.doc = std::move(current);
  MarkWritten(e);
  return true;
}

// Brings the unwritten edits to the file: as an append when they only add
// at its end, else the whole document in one piece. Nothing changes in the
// entry when it fails, so a later call can try again.
bool ProfileCache::WriteOut(Entry& e) {
  if (e.collected) return true;  // its writer takes it
  if (e.temporary) {
    if (!e.temporaryDirty) return true;
    if (!Replace(e, e.doc)) return false;
    e.temporaryDirty = false;
    e.identity = IdentityOfPath(e.path);
    return true;
  }
  if (!e.Dirty()) return true;
  if (!(IdentityOfPath(e.path) == e.identity)) return RedoOnCurrentFile(e);
  if (!e.changedInside && e.tail.empty()) {
    e.unwritten.Clear();  // edits that changed nothing: the file has them
    return true;
  }
  // Text is only collected at the end while the file holds the document's text.
  const bool ok = e.changedInside ? Replace(e, e.doc) : WriteTail(e);
  if (ok) MarkWritten(e);
  return ok;
}

bool ProfileCache::EndRun() {
  if (inRun_ == nullptr) return true;
  Entry& e = *inRun_;
  inRun_ = nullptr;
  if (e.temporary) return true;  // waits for a flush point
  return WriteOut(e);
}

// How much may stay unwritten: text added at the end up to a fixed amount;
// changes inside up to the file's own size, so that the whole file is not
// written more often than every so many bytes changed. A temporary file
// waits for a flush point.
bool ProfileCache::OverBound(const Entry& e) const {
  if (e.temporary) return false;
  if (e.changedInside) {
    const auto fileSize = static_cast<std::size_t>(e.identity.exists ? e.identity.size : 0);
    return e.unwrittenBytes >= std::max(kCollectLimit, fileSize);
  }
  return e.tail.size() >= kCollectLimit;
}

bool ProfileCache::Apply(Entry& e, const EditRequest& r, bool startsRun) {
  if (e.temporary) {
    // Nobody else writes it, and it is written whole at a flush point:
    // there is nothing to make again and no text to add at the end.
    if (ApplyEdit(e.doc, r) != IniDocument::Edit::kNone) e.temporaryDirty = true;
    return true;
  }
  e.unwritten.Add(r);
  switch (ApplyEdit(e.doc, r)) {
    case IniDocument::Edit::kNone:
      break;
    case IniDocument::Edit::kAddedSectionAtEnd:
      if (!e.changedInside && e.fileIsText) {
        e.tail.append(1, '[').append(r.section).append(1, ']').append(kLineEnd);
        e.tail.append(r.key).append(1, '=').append(r.value).append(kLineEnd);
        break;
      }
      [[fallthrough]];
    case IniDocument::Edit::kAddedKeyAtEnd:
      if (!e.changedInside && e.fileIsText) {
        e.tail.append(r.key).append(1, '=').append(r.value).append(kLineEnd);
        break;
      }
      [[fallthrough]];
    case IniDocument::Edit::kChangedInside:
      if (!e.changedInside && !e.tail.empty() && e.fileIsText &&
          IdentityOfPath(e.path) == e.identity) {
        // The text waiting at the end goes first, for what it costs to
        // write it, so that the file is never more than the bound behind.
        EditLog rest;
        rest.Add(r);  // before anything is written: this may run out of memory
        if (WriteTail(e)) {
          e.identity = IdentityOfPath(e.path);
          e.unwritten = std::move(rest);
          e.unwrittenBytes = 0;
        }
      }
      e.changedInside = true;
      e.tail.clear();
      e.unwrittenBytes += r.section.size() + r.key.size() + r.value.size() + 2 * kLineEnd.size();
      break;
  }
  if (!e.changedInside) e.unwrittenBytes = e.tail.size();

  if (startsRun) {
    // The first write of a run reaches the file at once, so that a file
    // that cannot be written is reported now; the change is then undone.
    if (e.temporary || WriteOut(e)) return true;
    Distrust(e);
    return false;
  }
  return !OverBound(e) || WriteOut(e);  // a failure keeps the edits for the next call
}

bool ProfileCache::Write(std::string_view path, const EditRequest& r) {
  std::lock_guard lock(mutex_);
  Entry* applying = nullptr;
  std::size_t logBefore = 0;
  std::size_t tailBefore = 0;
  try {
    Entry& e = Acquire(path);
    const bool startsRun = inRun_ != &e;
    if (startsRun) {
      EndRun();  // another file's writes; a failure stays with them
      if (!Validate(e)) return false;
    }
    logBefore = e.unwritten.Size();
    tailBefore = e.tail.size();
    applying = &e;
    const bool ok = Apply(e, r, startsRun);
    inRun_ = ok ? &e : nullptr;
    return ok;
  } catch (...) {
    inRun_ = nullptr;
    if (applying != nullptr) Recover(*applying, logBefore, tailBefore);
    throw;
  }
}

// Out of memory while an edit was made: the edit is dropped, and what the
// calls before it wrote reaches the file now (an append needs no memory).
// The document may hold part of the edit, so it is read again next time.
void ProfileCache::Recover(Entry& e, std::size_t logBefore, std::size_t tailBefore) noexcept {
  if (e.temporary) {
    // Its earlier writes go too: the document cannot be trusted, and the
    // writer learns from this call that its file is not what it wrote.
    e.temporaryDirty = false;
    e.collectedLost = e.collected;
  } else if (!e.changedInside) {
    if (e.unwritten.Size() > logBefore) e.unwritten.Truncate(logBefore);
    if (e.tail.size() > tailBefore) e.tail.resize(tailBefore);
    if (!e.temporary && e.fileIsText && !e.tail.empty() && IdentityOfPath(e.path) == e.identity) WriteTail(e);
  } else {
    try {
      e.unwritten.Truncate(std::min(logBefore, e.unwritten.Size()));
      RedoOnCurrentFile(e);
    } catch (...) {
      // No memory to write them either: those edits are lost.
    }
  }
  Distrust(e);
}

bool ProfileCache::FlushAll() {
  std::lock_guard lock(mutex_);
  inRun_ = nullptr;
  bool ok = true;
  for (auto& e : entries_) ok = WriteOut(*e) && ok;
  return ok;
}

bool ProfileCache::FlushAndForget(std::string_view path) {
  std::lock_guard lock(mutex_);
  EndRun();
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->path == path; });
  if (it == entries_.end()) return true;
  if (!WriteOut(**it)) return false;
  entries_.erase(it);
  return true;
}

void ProfileCache::Discard(std::string_view path) noexcept {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->path == path; });
  if (it != entries_.end()) {
    if (inRun_ == it->get()) inRun_ = nullptr;
    entries_.erase(it);
  }
  std::erase(temporaryPaths_, path);
}

void ProfileCache::MarkTemporary(std::string_view path) {
  std::lock_guard lock(mutex_);
  temporaryPaths_.emplace_back(path);
  for (auto& e : entries_) {
    if (e->path == path) e->temporary = true;
  }
}

void ProfileCache::Collect(std::string_view path) {
  FlushAll();  // as before a file is opened: what is waiting for any file reaches it first
  std::lock_guard lock(mutex_);
  // Nothing known of an earlier file of that name holds for this one.
  auto old = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->path == path; });
  if (old != entries_.end()) {
    if (inRun_ == old->get()) inRun_ = nullptr;
    entries_.erase(old);
  }
  Entry& e = Acquire(path);
  e.temporary = true;
  e.collected = true;
}

std::optional<std::string> ProfileCache::TakeCollected(std::string_view path) {
  std::lock_guard lock(mutex_);
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->path == path; });
  if (it == entries_.end() || !(*it)->collected || (*it)->collectedLost) return std::nullopt;
  std::string text = (*it)->doc.Serialize();
  if (inRun_ == it->get()) inRun_ = nullptr;
  entries_.erase(it);
  return text;
}

void ProfileCache::Read(std::string_view path, const std::function<void(const IniDocument*)>& reader) {
  std::lock_guard lock(mutex_);
  EndRun();
  Entry& e = Acquire(path);
  reader(Validate(e) ? &e.doc : nullptr);
}

bool FlushAllProfiles() noexcept {
  try {
    return ProfileCache::Instance().FlushAll();
  } catch (...) {
    return false;
  }
}

void DiscardProfile(std::string_view path) noexcept { ProfileCache::Instance().Discard(path); }

void MarkTemporaryProfile(std::string_view path) noexcept {
  try {
    ProfileCache::Instance().MarkTemporary(path);
  } catch (...) {
    // Not marked: its writes are then only bounded as any file's are.
  }
}

}  // namespace platform::profile
