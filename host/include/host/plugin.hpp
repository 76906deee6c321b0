#pragma once
// Loading a plug-in library and driving it through its server entry.
//
//   host::Session session;                       // a processor
//   auto status = session.Open(path);            // dlopen + messages 2 and 3
//   session.processor().CallCommand("LCMSHelp", {});
//
// Plugin::~Plugin (and Session's end) releases every object of the plug-in's
// types (through its operator entry, code 0) and forgets its registrations,
// sends the destroy-instance message (6), frees the client record with
// `delete` (in the current interface the record is the host's from message 2
// on; a plug-in of the older interface frees it itself), then unloads the
// library (which runs its application object's ExitInstance).
//
// Interface revision: a plug-in declares the revision it was built for in
// the exported data symbol OOCPSRV_REVISION (hostapi/revision.hpp); without
// it, it is taken to be of the current revision. The host serves the
// declared revision unless it is told one; a plug-in told a revision it does
// not declare is refused when it is loaded, before any message is sent.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "host/processor.hpp"
#include "hostapi/revision.hpp"
#include "hostapi/server.hpp"

namespace host {

// The library could not be loaded, has no server entry, or was to be driven
// through a revision of the interface it was not built for.
class PluginLoadError : public std::runtime_error {
 public:
  PluginLoadError(const std::string& path, const std::string& reason)
      : std::runtime_error("cannot load plug-in " + path + ": " + reason), reason_(reason) {}
  // Why, without the path: "invalid ELF header".
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

// The plug-in path tests use: the QUILLET_PLUGIN environment variable, else
// `fallback`.
std::string PluginPathFromEnvironment(const std::string& fallback = {});
// `fileName` in the folder of the running executable (where the build and
// the installation put the plug-in), or `fileName` alone when that folder
// cannot be found.
std::string PluginBesideExecutable(const std::string& fileName = "libquillet.so");

// "current" or "older".
const char* RevisionName(hostapi::Revision revision);
// The revision a loaded library declares (current when it declares none);
// nothing when it declares a value that names no revision.
std::optional<hostapi::Revision> DeclaredRevision(void* library);

class Plugin {
 public:
  // Loads the library (RTLD_NOW | RTLD_LOCAL), finds OOCPSRV and the
  // revision the plug-in declares; throws PluginLoadError when either cannot
  // be found, or when `revision` is given and differs from the declared one.
  // Then the processor serves that revision. Sends no message yet.
  Plugin(CommandProcessor& processor, const std::string& path,
         std::optional<hostapi::Revision> revision = std::nullopt);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // Message 2 with a server block (words 1 and 2 host values, 5 the
  // processor); checks that word 3 came back as the entry and word 4 as a
  // record (else kPluginProtocol). The block as the plug-in left it stays
  // readable through block().
  hostapi::Status CreateClient();
  // Message 3 with the client record.
  hostapi::Status CreateInstance();
  // Both, stopping at the first failure.
  hostapi::Status Connect();
  // Message 6 (once; Plugin's end sends it when it was not sent).
  hostapi::Status DestroyInstance();
  // Any message with the client record (or null) and a block (or null). A
  // destroy-instance message counts as sent (Plugin's end sends no other).
  hostapi::Status Send(std::uint32_t message, hostapi::ServerBlock* block);

  hostapi::ServerEntry entry() const { return entry_; }
  hostapi::CCpClient* client() const { return client_; }
  const hostapi::ServerBlock& block() const { return block_; }
  void* library() const { return library_; }
  const std::string& path() const { return path_; }
  hostapi::Revision revision() const { return revision_; }

  // The host values put into words 1 and 2 of the server block.
  static constexpr hostapi::Word kHostValueA = 0x51A1;
  static constexpr hostapi::Word kHostValueB = 0x51B2;

 private:
  CommandProcessor& processor_;
  std::string path_;
  void* library_ = nullptr;
  hostapi::ServerEntry entry_ = nullptr;
  hostapi::CCpClient* client_ = nullptr;
  hostapi::ServerBlock block_{};
  hostapi::Revision revision_ = hostapi::Revision::Current;
  bool destroySent_ = false;
};

// A processor and, once opened, the plug-in it serves.
class Session {
 public:
  Session() = default;
  ~Session() { Close(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads `path` and connects it (throws PluginLoadError when it cannot be
  // loaded); gives the status of messages 2 and 3.
  hostapi::Status Open(const std::string& path, std::optional<hostapi::Revision> revision = std::nullopt);
  // Unloads the plug-in (see Plugin's end); the processor stays.
  void Close() { plugin_.reset(); }

  CommandProcessor& processor() { return processor_; }
  Plugin* plugin() { return plugin_.get(); }

 private:
  CommandProcessor processor_;           // declared first: outlives the plug-in
  std::unique_ptr<Plugin> plugin_;
};

}  // namespace host
