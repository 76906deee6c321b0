#include "options/run_options_lookups.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "hostapi/host_variables.hpp"
#include "hostapi/pellimar.hpp"
#include "hostapi/processor.hpp"
#include "platform/faults.hpp"
#include "platform/profile.hpp"

namespace quillet {
namespace {

constexpr const char* kInstrumentFile = "korvane.ini";
constexpr const char* kFallbackAppIni = "TORMA.INI";
constexpr const char* kSorvexSection = "SORVEX";
// Longest INI path, not counting the terminating zero.
constexpr std::size_t kMaxPathLength = kPathBufferSize - 1;

// The instrument number as the section name uses it.
int InstrumentNumber(double value) {
  // NaN fails both tests and so reads as instrument 0, as out-of-range numbers do.
  if (!(value > 0.0 && value < 2147483647.0)) return 0;
  // The range test above keeps this cast defined; 2.9 gives 2 and 0.5 gives 0.
  return static_cast<int>(value);  // toward zero
}

// A string host variable, or nothing when it cannot be read.
bool ReadTextVariable(hostapi::CCommandProcessor* cp, const char* name, std::string& text) {
  // Each caller goes on without the value.
  platform::faults::BenignFailures readWithout;
  char buffer[kPathBufferSize] = {};
  if (cp->GetStringVariable(name, buffer, static_cast<int>(sizeof buffer)) != hostapi::kOk) return false;
  buffer[sizeof buffer - 1] = '\0';
  text = buffer;
  return true;
}

std::string AppIniPath(hostapi::CCommandProcessor* cp) {
  std::string folder;
  if (!ReadTextVariable(cp, hostapi::kExePathVariable, folder)) folder.clear();
  std::string name;
  if (ReadTextVariable(cp, hostapi::kAppNameVariable, name)) {
    name += ".INI";
  } else {
    hostapi::WithdrawPendingError(cp);
    name = kFallbackAppIni;
  }
  std::string path = folder + name;  // the folder is expected to end in its separator
  // The cut takes the end of the name first: a 255-character folder with "ABC.INI" makes 262, and
  // losing three leaves "ABC.".
  if (path.size() > kMaxPathLength) path.resize(kMaxPathLength);
  return path;
}

}  // namespace

bool IsDeconvolutionOffered(hostapi::CCpClient* client) {
  hostapi::CCommandProcessor* cp = hostapi::ProcessorOf(client);
  double value = 0.0;
  platform::faults::BenignFailures offeredWithout;
  if (cp->GetNumericVariable(hostapi::kInstrumentNumberVariable, &value) != hostapi::kOk) {
    hostapi::WithdrawPendingError(cp);
    return true;
  }
  char section[32];
  std::snprintf(section, sizeof section, "%s,%d", "PCS", InstrumentNumber(value));
  return GetPrivateProfileIntA(section, "MS_ES", 0, kInstrumentFile) != 0;
}

void ReadAppIniString(hostapi::CCpClient* client, const char* section, const char* key, std::span<char> buffer) {
  // Without this, buffer[0] and size() - 1 would reach outside an empty span.
  if (buffer.empty()) return;
  const std::string path = AppIniPath(hostapi::ProcessorOf(client));
  buffer[0] = '\0';
  GetPrivateProfileStringA(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
  buffer[buffer.size() - 1] = '\0';
}

bool IsSorvexConfigured(hostapi::CCpClient* client) {
  char file[kPathBufferSize];
  ReadAppIniString(client, kSorvexSection, "FILE", file);
  if (!IsFile(file)) return false;
  char macroFile[kPathBufferSize];
  ReadAppIniString(client, kSorvexSection, "MACROFILE", macroFile);
  return IsFile(macroFile) != 0;
}

void GetSorvexFolder(hostapi::CCpClient* client, std::span<char, kPathBufferSize> folder) {
  ReadAppIniString(client, kSorvexSection, "PATH", folder);
  const std::size_t length = std::strlen(folder.data());
  // "C:\SVX\" becomes "C:\SVX"; a lone backslash becomes empty, which LCMS_SetRunOptions takes as
  // no Sorvex folder.
  if (length > 0 && folder[length - 1] == '\\') folder[length - 1] = '\0';
}

}  // namespace quillet
