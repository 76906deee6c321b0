/*
 * Turns a help request into a page file and hands that page to an opener program. ResolveHelpPage
 * maps the command to a section and key, reads the page name from the index and accepts only a
 * regular file beside it; each refusal returns early with found still false and problem filled in.
 * A caller checks found, then DisplayPresent, and only then passes the absolute page path to
 * OpenDetached.
 */
#include "help_pages.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "hostapi/pellimar.hpp"
#include "platform/profile.hpp"

namespace pellimar {
namespace {

namespace fs = std::filesystem;

std::string ReadIndex(const std::string& index, const char* section, const char* key) {
  std::vector<char> buffer(1024);
  // A missing section or key gives the empty default, which the caller reports as having no page.
  const DWORD got = GetPrivateProfileStringA(section, key, "", buffer.data(), static_cast<DWORD>(buffer.size()),
                                             index.c_str());
  return std::string(buffer.data(), got);
}

// A page is a file of the index's own folder: a name with a folder in it
// could send the opener anywhere.
bool PlainName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name != "." && name != "..";
}

bool OnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::string folders(path);
  std::size_t begin = 0;
  while (begin <= folders.size()) {
    // At the last folder find gives npos, which min turns into the text's length. An empty entry
    // means the current folder, so "/bin:" tries "/bin" and then ".".
    const std::size_t end = std::min(folders.find(':', begin), folders.size());
    const std::string folder = end > begin ? folders.substr(begin, end - begin) : ".";
    if (::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

HelpPage ResolveHelpPage(const std::string& helpFile, UINT command, std::uintptr_t data) {
  HelpPage result;
  std::string key;
  const char* section = nullptr;
  if (command == HELP_CONTENTS) {
    result.what = "contents";
    section = "Contents";
    key = "Page";
  } else if (command == HELP_CONTEXT) {
    result.what = "topic " + std::to_string(data);
    section = "Topics";
    key = std::to_string(data);
  } else {
    result.what = "command " + std::to_string(command);
    result.problem = "help command " + std::to_string(command) + " is not one this host opens";
    return result;
  }

  std::error_code ec;
  // Absolute, so that the folder of INI names never redirects it.
  const fs::path index = fs::absolute(helpFile.empty() ? fs::path(".") : fs::path(helpFile), ec);
  if (helpFile.empty() || ec || !fs::is_regular_file(index, ec)) {
    result.problem = "no help file " + (helpFile.empty() ? std::string("(no name)") : helpFile) +
                     " (_HELPPATH$ names the folder that holds QUILLET.HLP)";
    return result;
  }
  const std::string page = ReadIndex(index.string(), section, key.c_str());
  if (page.empty()) {
    result.problem = helpFile + " has no page for its " + result.what;
    return result;
  }
  if (!PlainName(page)) {
    result.problem = helpFile + " names '" + page + "' for its " + result.what + ", which is not a file beside it";
    return result;
  }
  const fs::path pagePath = index.parent_path() / page;
  if (!fs::is_regular_file(pagePath, ec)) {
    result.problem = helpFile + " names " + page + " for its " + result.what + ", and there is no such page";
    return result;
  }
  result.found = true;
  result.page = pagePath.string();
  // This keeps the folder as the user wrote it: "docs/QUILLET.HLP" with page "run-options.md"
  // shows "docs/run-options.md", while result.page is absolute.
  result.shown = (fs::path(helpFile).parent_path() / page).string();
  return result;
}

bool DisplayPresent() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

bool OpenDetached(const char* opener, const std::string& page) {
  // Looked up before forking, because a failed exec happens in the grandchild, where this process
  // cannot see it.
  if (!OnPath(opener)) return false;
  // Two forks: the opener is nobody's child here, so it needs no waiting
  // for and the macro goes on at once. No shell: the page is one argument.
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    if (::fork() == 0) {
      // Keeps the opener from reading the host's input or writing to its output; stderr stays as
      // inherited.
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
      }
      ::setsid();
      char* const argv[] = {const_cast<char*>(opener), const_cast<char*>(page.c_str()), nullptr};
      ::execvp(opener, argv);
      ::_exit(127);
    }
    ::_exit(0);
  }
  int status = 0;
  // A signal can interrupt the wait; without the retry the first child would be left unreaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // This is the status of the first child, which exits at once, not that of the opener.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace pellimar
