/*
 * Tells whether a path names an existing regular file, following symbolic links.
 */
#include <sys/stat.h>

#include "hostapi/pellimar.hpp"

extern "C" BOOL IsFile(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  struct stat info {};
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}
