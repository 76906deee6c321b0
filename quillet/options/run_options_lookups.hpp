#pragma once
// What the installation offers the run options: deconvolution (the
// instrument's entry in "korvane.ini") and Sorvex (section "SORVEX" of the
// host application's own INI file). Each look-up reads the files afresh, so
// a change to them counts at the next call. Nothing here writes a file.
#include <cstddef>
#include <span>

#include "hostapi/server.hpp"

namespace quillet {

// The size of a path buffer, terminating zero included.
inline constexpr std::size_t kPathBufferSize = 260;

// Whether the instrument numbered `_INSTNUM` offers deconvolution: key
// "MS_ES" of section "PCS,<n>" in "korvane.ini" is not 0. An unreadable
// `_INSTNUM` offers it (and its failure is withdrawn); a number of 0 or less,
// of 2147483647 or more, or NaN reads section "PCS,0"; any other is cut to
// its whole number.
bool IsDeconvolutionOffered(hostapi::CCpClient* client);

// Key `key` of section `section` of the host application's INI file into
// `buffer` (cut to fit, always terminated; empty when the key is absent).
// The file is `_EXEPATH$` followed directly by `_APPNAME$` and ".INI", cut
// to 259 characters; an unreadable `_EXEPATH$` gives no folder (its failure
// stays pending), an unreadable `_APPNAME$` the name "TORMA.INI" (its
// failure withdrawn). An empty buffer is left as it is.
void ReadAppIniString(hostapi::CCpClient* client, const char* section, const char* key, std::span<char> buffer);

// Whether keys "FILE" and "MACROFILE" of section "SORVEX" both name existing
// files; "FILE" is tested first and a failing test ends the look-up.
bool IsSorvexConfigured(hostapi::CCpClient* client);

// Key "PATH" of section "SORVEX", with one trailing backslash removed.
void GetSorvexFolder(hostapi::CCpClient* client, std::span<char, kPathBufferSize> folder);

}  // namespace quillet
