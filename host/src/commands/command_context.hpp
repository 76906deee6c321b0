#pragma once
// What a host command's or method's handler can reach while a macro runs:
// the command processor, the macro's output and folder, and what the
// commands keep from one call to the next for the rest of the run (how
// runs are integrated, which notices were given, the printed document
// open).
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "files/macro_file_paths.hpp"
#include "host/processor.hpp"
#include "integration/chromatogram_integration.hpp"
#include "printing/print_document.hpp"

namespace host::commands {

class CommandContext {
 public:
  CommandContext(CommandProcessor& processor, std::filesystem::path macroFolder, std::ostream& out)
      : processor_(processor), macroFolder_(std::move(macroFolder)), out_(out) {}

  CommandProcessor& processor() { return processor_; }
  // Where the macro's PRINT lines go, for what a command tells the user
  // while it runs (the name of a file it saved).
  std::ostream& out() { return out_; }
  // The folder of the macro file.
  const std::filesystem::path& macroFolder() const { return macroFolder_; }
  // True the first time a command asks with this key during the run, so a
  // notice that holds for the whole run is given once.
  bool FirstTime(std::string_view key) { return notedKeys_.emplace(key).second; }
  // A file the macro reads, and one it writes (files/macro_file_paths.hpp).
  std::filesystem::path ResolvePath(std::string_view name) const { return files::ReadFilePath(macroFolder_, name); }
  std::filesystem::path ResolveOutputPath(std::string_view name) const { return files::WrittenFilePath(name); }
  // How chromatograms loaded from runs are integrated: SETINTEGRATION
  // changes it for the rest of the run.
  integration::IntegrationSettings& integration() { return integration_; }
  // The document OPENPRINT opened and CLOSEPRINT has not yet written (null
  // while none is open). A document still open when the run ends is not
  // written.
  std::unique_ptr<printing::PrintDocument>& document() { return document_; }

 private:
  CommandProcessor& processor_;
  std::filesystem::path macroFolder_;
  std::ostream& out_;
  std::set<std::string, std::less<>> notedKeys_;
  integration::IntegrationSettings integration_;
  std::unique_ptr<printing::PrintDocument> document_;
};

}  // namespace host::commands
