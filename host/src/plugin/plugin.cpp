#include "host/plugin.hpp"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "host/status.hpp"

namespace host {

std::string PluginPathFromEnvironment(const std::string& fallback) {
  const char* path = std::getenv("QUILLET_PLUGIN");
  // A variable that is set but empty counts as not set.
  return path != nullptr && *path != '\0' ? std::string(path) : fallback;
}

std::string PluginBesideExecutable(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The bare name has no slash, so dlopen would look for it on the loader's search path.
  if (error || self.empty()) return fileName;
  return (self.parent_path() / fileName).string();
}

const char* RevisionName(hostapi::Revision revision) {
  return revision == hostapi::Revision::Older ? "older" : "current";
}

std::optional<hostapi::Revision> DeclaredRevision(void* library) {
  const void* symbol = dlsym(library, hostapi::kRevisionSymbolName);
  // A library without the symbol is taken as current; only a value that is present but unknown
  // gives nullopt.
  if (symbol == nullptr) return hostapi::Revision::Current;
  switch (*static_cast<const std::uint16_t*>(symbol)) {
    case static_cast<std::uint16_t>(hostapi::Revision::Current):
      return hostapi::Revision::Current;
    case static_cast<std::uint16_t>(hostapi::Revision::Older):
      return hostapi::Revision::Older;
    default:
      return std::nullopt;
  }
}

Plugin::Plugin(CommandProcessor& processor, const std::string& path, std::optional<hostapi::Revision> revision)
    : processor_(processor), path_(path) {
  // RTLD_NOW makes an unresolved function fail here rather than in the middle of a later call.
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    const char* why = dlerror();
    // The loader's text begins with the path ("PATH: invalid ELF header");
    // the path is said once, by whoever reports the error.
    std::string reason = why != nullptr ? why : "unknown error";
    if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);
    throw PluginLoadError(path, reason);
  }
  void* symbol = dlsym(library_, hostapi::kServerEntryName);
  if (symbol == nullptr) {
    // The destructor does not run when a constructor throws, so each failing path closes the
    // library itself.
    dlclose(library_);
    library_ = nullptr;
    throw PluginLoadError(path, std::string("it has no server entry ") + hostapi::kServerEntryName);
  }
  entry_ = reinterpret_cast<hostapi::ServerEntry>(symbol);
  const std::optional<hostapi::Revision> declared = DeclaredRevision(library_);
  std::string refusal;
  if (!declared) {
    refusal = std::string("it declares a host interface revision this host does not know (") +
              hostapi::kRevisionSymbolName + ")";
  } else if (revision && *revision != *declared) {
    // A requested revision is only compared with the declared one and never overrides it; without
    // a request either known revision is accepted.
    refusal = std::string("it is built for the ") + RevisionName(*declared) +
              " host interface and cannot be driven through the " + RevisionName(*revision) + " one";
  }
  if (!refusal.empty()) {
    dlclose(library_);
    library_ = nullptr;
    throw PluginLoadError(path, refusal);
  }
  revision_ = *declared;
  // Must precede CreateClient, which hands the processor's interface address to the plug-in.
  processor_.UseInterface(revision_);
}

Plugin::~Plugin() {
  if (client_ != nullptr) {
    // The plug-in's objects go while its code is still there.
    processor_.DropClient(client_);
    if (!destroySent_) DestroyInstance();
    // A plug-in of the older interface has freed the record itself.
    if (revision_ == hostapi::Revision::Current) delete client_;
    client_ = nullptr;
  }
  if (library_ != nullptr) dlclose(library_);
}

hostapi::Status Plugin::Send(std::uint32_t message, hostapi::ServerBlock* block) {
  // A destroy-instance message sent here is not sent again at the end: a
  // plug-in of the older interface frees the record with it.
  if (client_ != nullptr && hostapi::MessageOf(message) == hostapi::kMsgDestroyInstance) destroySent_ = true;
  return entry_(client_, message, block);
}

hostapi::Status Plugin::CreateClient() {
  if (client_ != nullptr) return kPluginProtocol;
  block_ = hostapi::ServerBlock{};
  block_.word[hostapi::kBlockHostValueA] = kHostValueA;
  block_.word[hostapi::kBlockHostValueB] = kHostValueB;
  block_.word[hostapi::kBlockProcessor] = processor_.InterfaceAddress();
  // The block goes both ways: the host's values go in, and the plug-in writes back its client
  // record and entry address. The client argument is null because no record exists yet.
  const hostapi::Status status = entry_(nullptr, hostapi::kMsgCreateClient, &block_);
  if (status != hostapi::kOk) return status;
  auto* record = reinterpret_cast<hostapi::CCpClient*>(block_.word[hostapi::kBlockClientRecord]);
  if (record == nullptr) return kPluginProtocol;
  // Stored before the last check, so that a mismatch there still leaves the destructor a record to
  // clean up.
  client_ = record;  // the host's from now on, whatever else is wrong
  if (block_.word[hostapi::kBlockServerEntry] != reinterpret_cast<hostapi::Word>(entry_)) return kPluginProtocol;
  return hostapi::kOk;
}

hostapi::Status Plugin::CreateInstance() {
  if (client_ == nullptr) return kPluginProtocol;
  return entry_(client_, hostapi::kMsgCreateInstance, nullptr);
}

hostapi::Status Plugin::Connect() {
  if (hostapi::Status s = CreateClient()) return s;
  return CreateInstance();
}

hostapi::Status Plugin::DestroyInstance() {
  if (client_ == nullptr || destroySent_) return hostapi::kOk;
  // Set before the call, so a destroy that fails is not repeated. The client pointer stays set,
  // because the destructor still has to deal with the record.
  destroySent_ = true;
  processor_.DropClient(client_);
  return entry_(client_, hostapi::kMsgDestroyInstance, nullptr);
}

hostapi::Status Session::Open(const std::string& path, std::optional<hostapi::Revision> revision) {
  // The old plug-in is unloaded before the new one loads; otherwise both would be open at once. If
  // the constructor throws, the session is left with no plug-in.
  plugin_.reset();
  plugin_ = std::make_unique<Plugin>(processor_, path, revision);
  return plugin_->Connect();
}

}  // namespace host
