#include "server/help.hpp"

#include <cstring>

#include "hostapi/host_variables.hpp"
#include "hostapi/pellimar.hpp"
#include "hostapi/processor.hpp"
#include "platform/faults.hpp"

namespace quillet {

void JoinHelpPath(const char* folder, char* path, int size) {
  if (size <= 0) return;
  const std::size_t capacity = static_cast<std::size_t>(size);
  const std::size_t fileLength = std::strlen(kHelpFileName);
  std::size_t folderLength = strnlen(folder, capacity);
  // A folder that leaves no room for the file name (or was cut short by the
  // buffer) would name some other file: use the bare name instead.
  if (folderLength + fileLength + 1 > capacity) folderLength = 0;
  if (fileLength + 1 > capacity) {
    path[0] = '\0';
    return;
  }
  std::memmove(path, folder, folderLength);
  std::memcpy(path + folderLength, kHelpFileName, fileLength + 1);
}

void ShowHelp(hostapi::CCpClient* client, UINT command, std::uintptr_t data) {
  hostapi::CCommandProcessor* cp = hostapi::ProcessorOf(client);
  char folder[kHelpPathSize] = {};
  // An unreadable variable leaves the folder empty; the failed read stays in
  // the pending-error count.
  {
    platform::faults::BenignFailures emptyFolder;
    if (cp->GetStringVariable(hostapi::kHelpPathVariable, folder, kHelpPathSize) != 0) folder[0] = '\0';
  }
  folder[kHelpPathSize - 1] = '\0';
  char path[kHelpPathSize];
  JoinHelpPath(folder, path, kHelpPathSize);
  DisplayHelp(cp, path, command, data);
}

}  // namespace quillet
