#include "profile/profile_cache.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::profile {
namespace {

// Collected writes go out once this much has gathered.
constexpr std::size_t kCollectLimit = 64 * 1024;
// Files whose structure is kept.
constexpr std::size_t kCachedFiles = 8;

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Applies collected text (lines added at the end of a file whose last
// section was `section`) to `doc` as the writes they came from.
void Replay(IniDocument& doc, std::optional<std::string> section, std::string_view pending) {
  std::string ignored;
  while (!pending.empty()) {
    auto end = pending.find(kLineEnd);
    if (end == std::string_view::npos) end = pending.size();
    const std::string_view line = pending.substr(0, end);
    pending.remove_prefix(std::min(pending.size(), end + kLineEnd.size()));
    if (!line.empty() && line.front() == '[') {
      section = std::string(line.substr(1, line.size() - 2));
      continue;
    }
    const auto equals = line.find('=');
    if (!section || equals == std::string_view::npos) continue;
    ignored.clear();
    doc.Set(*section, line.substr(0, equals), line.substr(equals + 1), ignored);
  }
}

IniDocument::Placement ApplyToDocument(IniDocument& doc, const WriteRequest& r, std::string& appended) {
  switch (r.kind) {
    case WriteRequest::Kind::kDeleteKey:
      return doc.DeleteKey(r.section, r.key) ? IniDocument::Placement::kRewrite : IniDocument::Placement::kUnchanged;
    case WriteRequest::Kind::kDeleteSection:
      return doc.DeleteSection(r.section) ? IniDocument::Placement::kRewrite : IniDocument::Placement::kUnchanged;
    case WriteRequest::Kind::kSet:
      break;
  }
  return doc.Set(r.section, r.key, r.value, appended);
}

}  // namespace

ProfileCache& ProfileCache::Instance() {
  static ProfileCache cache;
  return cache;
}

ProfileCache::~ProfileCache() {
  try {
    EndRun();
    for (auto& e : entries_) WritePending(*e);  // text kept from an earlier failure
  } catch (...) {
    // Out of memory at the end of the process: nothing more can be done.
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
      if (it->get() == inRun_ || !(*it)->pending.empty()) continue;
      if (victim == entries_.end() || (*it)->lastUse < (*victim)->lastUse) victim = it;
    }
    if (victim != entries_.end()) entries_.erase(victim);
  }
  auto e = std::make_unique<Entry>();
  e->path = std::string(path);
  e->lastUse = useClock_;
  entries_.push_back(std::move(e));
  return *entries_.back();
}

bool ProfileCache::Load(Entry& e) {
  e.doc = IniDocument();
  e.identity = FileIdentity{};
  const int fd = ::open(e.path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) return false;
    e.identity = FileIdentity::Absent();
    return true;
  }
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  std::string text;
  if (ok) {
    text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (ok && got < text.size()) {
      const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        ok = n == 0;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    text.resize(got);
  }
  ::close(fd);
  if (!ok) return false;
  e.doc = IniDocument::Parse(text);
  e.identity = FileIdentity::Of(st);
  if (static_cast<std::size_t>(st.st_size) != text.size()) e.identity.known = false;  // it changed while read
  return true;
}

bool ProfileCache::Validate(Entry& e) {
  // Text left from a failed attempt goes first; it knows how to meet a
  // file that changed meanwhile.
  if (!e.pending.empty()) return WritePending(e);
  if (IdentityOfPath(e.path) == e.identity) return true;
  return Load(e);
}

bool ProfileCache::Rewrite(Entry& e) {
  const std::string text = e.doc.Serialize();
  const int fd = ::open(e.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    e.identity = FileIdentity{};  // the structure holds a change the file lacks: read it again next time
    return false;
  }
  struct stat st {};
  const bool ok = WriteAll(fd, text) && ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!ok) {
    e.identity = FileIdentity{};  // the next call reads the file as it now is
    return false;
  }
  e.doc.MarkCanonical();
  e.identity = FileIdentity::Of(st);
  e.pending.clear();
  return true;
}

// The file is known to be as we left it: the collected text goes after it.
bool ProfileCache::AppendPending(Entry& e) {
  const int fd = ::open(e.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    e.identity = FileIdentity{};
    return false;
  }
  struct stat st {};
  bool ok = WriteAll(fd, e.pending);
  if (!ok && e.identity.exists) {
    // Leave no half line behind: the file goes back to what it was.
    if (::ftruncate(fd, e.identity.size) != 0) e.identity = FileIdentity{};
  }
  ok = ::fstat(fd, &st) == 0 && ok;
  ::close(fd);
  if (!ok) {
    e.identity = FileIdentity{};
    return false;
  }
  e.identity = FileIdentity::Of(st);
  e.pending.clear();
  return true;
}

// Writes the collected text; when the file changed from outside since, the
// collected writes are applied to it as it now is.
bool ProfileCache::WritePending(Entry& e) {
  if (e.pending.empty()) return true;
  if (IdentityOfPath(e.path) == e.identity) return AppendPending(e);
  // The collected text stays where it is until the file holds it, so that
  // a failure on the way (of the file or of memory) loses none of it.
  if (Load(e)) {
    Replay(e.doc, e.pendingSection, e.pending);
    if (Rewrite(e)) return true;
  }
  e.identity = FileIdentity{};  // kept for the next attempt, on the file as it will be then
  return false;
}

bool ProfileCache::EndRun() {
  if (inRun_ == nullptr) return true;
  Entry& e = *inRun_;
  inRun_ = nullptr;
  return WritePending(e);
}

// During a run the file's identity is not checked on every write. A write
// that does not simply add at the end checks it: when the file changed from
// outside, the collected writes and this one are made again on the file as
// it now is, so that neither the outside change nor this write is lost.
bool ProfileCache::ChangedFromOutside(const Entry& e) const { return !(IdentityOfPath(e.path) == e.identity); }

bool ProfileCache::RedoOnCurrentFile(Entry& e, const WriteRequest& r) {
  if (!Load(e)) {
    e.identity = FileIdentity{};
    return false;
  }
  Replay(e.doc, e.pendingSection, e.pending);
  std::string ignored;
  ApplyToDocument(e.doc, r, ignored);
  return Rewrite(e);
}

bool ProfileCache::Apply(Entry& e, const WriteRequest& r) {
  const bool startsRun = inRun_ != &e;  // else the file was not looked at since the run began
  if (e.pending.empty()) {
    const auto last = e.doc.LastSectionName();
    e.pendingSection = last ? std::optional<std::string>(std::string(*last)) : std::nullopt;
  }
  switch (ApplyToDocument(e.doc, r, e.pending)) {
    case IniDocument::Placement::kUnchanged:
      if (startsRun || !ChangedFromOutside(e)) return true;
      inRun_ = nullptr;
      return RedoOnCurrentFile(e, r);
    case IniDocument::Placement::kRewrite:
      inRun_ = nullptr;
      if (!startsRun && ChangedFromOutside(e)) return RedoOnCurrentFile(e, r);
      return Rewrite(e);
    case IniDocument::Placement::kAtEnd:
      break;
  }
  // The first write of a run goes straight to the file, so that a file that
  // cannot be written is reported at once; later ones are collected.
  inRun_ = &e;
  if (startsRun) {
    if (AppendPending(e)) return true;
    // Not written: the change is dropped, and the file read again next time.
    e.pending.clear();
    inRun_ = nullptr;
    return false;
  }
  if (e.pending.size() < kCollectLimit) return true;
  if (WritePending(e)) return true;
  // The collected writes, this one among them, are tried again by the next call.
  inRun_ = nullptr;
  return false;
}

// Out of memory part way through a call: no cached structure is trusted
// any more (each is read again before it is used), and collected text is
// kept whole, so that the next call writes it to the file as it then is.
void ProfileCache::ForgetStructures() noexcept {
  inRun_ = nullptr;
  for (auto& e : entries_) e->identity = FileIdentity{};
}

bool ProfileCache::Write(std::string_view path, const WriteRequest& r) {
  std::lock_guard lock(mutex_);
  Entry* entry = nullptr;
  std::size_t collected = 0;
  FileIdentity collectedOn;  // the state of the file the collected text goes after
  try {
    Entry& e = Acquire(path);
    entry = &e;
    collectedOn = e.identity;
    if (inRun_ != &e) {
      EndRun();  // another file's collected writes; a failure stays with them
      if (!Validate(e)) return false;
    }
    collected = e.pending.size();
    return Apply(e, r);
  } catch (...) {
    // This call's own text, perhaps cut short, is dropped; what earlier calls
    // collected goes to the file now when the file is as it was left (an
    // append needs no memory), else it waits for the next call.
    if (entry != nullptr) {
      if (entry->pending.size() > collected) entry->pending.resize(collected);
      if (!entry->pending.empty() && IdentityOfPath(entry->path) == collectedOn) {
        entry->identity = collectedOn;
        AppendPending(*entry);
      }
    }
    ForgetStructures();
    throw;
  }
}

bool ProfileCache::FlushAll() {
  std::lock_guard lock(mutex_);
  try {
    bool ok = EndRun();
    for (auto& e : entries_) ok = WritePending(*e) && ok;  // text kept from an earlier failure
    return ok;
  } catch (...) {
    ForgetStructures();
    throw;
  }
}

bool ProfileCache::FlushAndForget(std::string_view path) {
  std::lock_guard lock(mutex_);
  try {
    EndRun();
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->path == path; });
    if (it == entries_.end()) return true;
    if (!WritePending(**it)) return false;
    entries_.erase(it);
    return true;
  } catch (...) {
    ForgetStructures();
    throw;
  }
}

void ProfileCache::Read(std::string_view path, const std::function<void(const IniDocument*)>& reader) {
  std::lock_guard lock(mutex_);
  try {
    EndRun();
    Entry& e = Acquire(path);
    reader(Validate(e) ? &e.doc : nullptr);
  } catch (...) {
    ForgetStructures();
    throw;
  }
}

bool FlushAllProfiles() noexcept {
  try {
    return ProfileCache::Instance().FlushAll();
  } catch (...) {
    return false;
  }
}

}  // namespace platform::profile
