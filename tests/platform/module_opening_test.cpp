// Opening a module beside the library that anchors it: the entry found, or
// one wording of why not that names the file tried.
#include <gtest/gtest.h>

#include <string>

#include "platform/last_error.hpp"
#include "platform/module.hpp"
#include "platform/module_opening.hpp"

namespace {

const void* Anchor() { return reinterpret_cast<const void*>(&GetLastError); }

// The folder of the platform library, where the modules it anchors stand.
std::string PlatformFolder() {
  const std::string library = platform::ModuleFileName(platform::ModuleHandleOf(Anchor()));
  return library.substr(0, library.rfind('/'));
}

TEST(OpenModule, FindsTheEntryOfALibraryBesideItsAnchor) {
  // The platform library itself stands beside itself.
  const platform::OpenedModule opened = platform::OpenModule("libplatform.so", "GetLastError", Anchor());
  EXPECT_EQ(opened.error, "");
  EXPECT_EQ(opened.path, PlatformFolder() + "/libplatform.so");
  EXPECT_EQ(opened.entry, Anchor());
}

TEST(OpenModule, SaysWhyItCannotNamingTheFileItTried) {
  const platform::OpenedModule missing = platform::OpenModule("libquillet_none.so", "Entry", Anchor());
  EXPECT_EQ(missing.entry, nullptr);
  EXPECT_EQ(missing.error,
            PlatformFolder() + "/libquillet_none.so: cannot open shared object file: No such file or directory");
  const platform::OpenedModule noEntry = platform::OpenModule("libplatform.so", "NoSuchEntry", Anchor());
  EXPECT_EQ(noEntry.entry, nullptr);
  EXPECT_EQ(noEntry.error, PlatformFolder() + "/libplatform.so: undefined symbol: NoSuchEntry");
  std::string why;
  EXPECT_EQ(platform::OpenModuleTable<const int>("libquillet_none.so", "Entry", Anchor(), &why), nullptr);
  EXPECT_EQ(why, missing.error);
}

// The drawing module's failure is a last-error value whose words are the
// opening's.
TEST(OpenModule, TheDrawingModulesFailureKeepsItsWords) {
  platform::SetLastModuleError("/lib/libplatform_cairo.so: cannot open shared object file");
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(platform::ErrorText(GetLastError()),
            "the drawing module cannot be opened: /lib/libplatform_cairo.so: cannot open shared object file");
  SetLastError(ERROR_SUCCESS);
}

}  // namespace
