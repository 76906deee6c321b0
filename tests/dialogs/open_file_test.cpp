// The open-file dialog: what the runtime hands the front end from the
// structure, and what it writes back.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/dialog_calls.hpp"
#include "test_dialog.hpp"

namespace dialog_test {
namespace {

// Runs GetOpenFileNameA against a front end that answers at once, and checks both directions: the
// request the front end receives, and the path, offsets or error code the caller gets back. SetUp
// makes a folder holding one real file, data.svx, so that answers can name a file that exists or
// one that does not. Request builds the structure over a buffer owned by the test, which then
// changes single fields to reach an edge case. Most tests answer through Script; one installs its
// own front end.
class OpenFileTest : public DialogTest {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("quillet-open-file-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // An existing folder is no error here, so a folder left by a run that was cut short does not
    // stop the test.
    std::filesystem::create_directories(folder_);
    // The stream is a temporary, closed at the end of this statement, so the file is on disk
    // before the test body runs.
    std::ofstream(folder_ / "data.svx") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // An open-file structure over `buffer` as a plug-in fills it.
  OPENFILENAMEA Request(char* buffer, DWORD size) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    // Description and pattern alternate, each ended by a NUL. The last written NUL and the
    // literal's own one together close the list, which gives two filters.
    ofn.lpstrFilter = "Data Sets (*.svx)\0*.svx\0All files (*.*)\0*.*\0";
    // Only the pointer is stored, so the buffer must outlive the structure. The size is passed
    // separately and may be smaller than the real array.
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = size;
    ofn.lpstrInitialDir = "/data";
    ofn.lpstrTitle = "Select";
    ofn.lpstrDefExt = "svx";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    ofn.lpfnHook = nullptr;
    return ofn;
  }

  std::filesystem::path folder_;
};

TEST_F(OpenFileTest, HandsTheRequestToTheFrontEndAndCopiesThePathBack) {
  const std::string path = (folder_ / "data.svx").string();
  auto& script = Script("file \"" + path + "\"\n");
  char buffer[260] = "";
  // 259 rather than the array's 260, so the bufferSize check below shows that nMaxFile itself is
  // handed on.
  OPENFILENAMEA ofn = Request(buffer, 259);
  ASSERT_EQ(GetOpenFileNameA(&ofn), 1);
  EXPECT_EQ(std::string(buffer), path);
  // Both offsets count from the start of the buffer: for "/tmp/x/data.svx" the name starts at 7
  // and the extension, after its dot, at 12.
  EXPECT_EQ(std::string(buffer + ofn.nFileOffset), "data.svx");
  EXPECT_EQ(std::string(buffer + ofn.nFileExtension), "svx");
  // An ASSERT, because the next line indexes the list and must not run on an empty one.
  ASSERT_EQ(script.fileDialogs().size(), 1u);
  const platform::OpenFileRequest& r = script.fileDialogs()[0];
  EXPECT_EQ(r.title, "Select");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Data Sets (*.svx)");
  EXPECT_EQ(r.filters[0].patterns, "*.svx");
  EXPECT_EQ(r.filters[1].patterns, "*.*");
  EXPECT_EQ(r.defaultExtension, "svx");
  EXPECT_EQ(r.initialFolder, "/data");
  EXPECT_EQ(r.flags, OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
  EXPECT_EQ(r.bufferSize, 259u);
  EXPECT_EQ(Failure(), "");
}

TEST_F(OpenFileTest, AddsTheDefaultExtensionToANameWithoutOne) {
  // Only data.svx exists and the request demands an existing file, so "data" can be accepted only
  // if the extension is added before the file is looked for.
  Script("file \"" + (folder_ / "data").string() + "\"\n");
  char buffer[260] = "";
  OPENFILENAMEA ofn = Request(buffer, 260);
  ASSERT_EQ(GetOpenFileNameA(&ofn), 1);
  EXPECT_EQ(std::string(buffer), (folder_ / "data.svx").string());
}

TEST_F(OpenFileTest, CancelGivesFalseWithNoErrorAndLeavesTheBuffer) {
  Script("file Cancel\n");
  char buffer[260] = "before";
  OPENFILENAMEA ofn = Request(buffer, 260);
  EXPECT_EQ(GetOpenFileNameA(&ofn), 0);
  // A zero error code is what tells a cancel from a refusal, as the call returns 0 for both.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(std::string(buffer), "before");
}

TEST_F(OpenFileTest, AFileThatMustExistAndDoesNotDoesNotFitTheScript) {
  Script("file \"" + (folder_ / "missing.svx").string() + "\"\n");
  char buffer[260] = "";
  OPENFILENAMEA ofn = Request(buffer, 260);
  EXPECT_EQ(GetOpenFileNameA(&ofn), 0);
  EXPECT_EQ(Failure(), "test.ui:1: the dialog asks for an existing file, and " + (folder_ / "missing.svx").string() +
                           " is none");
}

TEST_F(OpenFileTest, APathLongerThanTheBufferIsRefused) {
  const std::string path = (folder_ / "data.svx").string();
  // The front end is told the size; a front end that answers anyway is
  // refused by the runtime, and nothing is written.
  struct Stubborn : platform::DialogFrontEnd {
    std::string path;
    void RunModal(platform::DialogWindow&) override {}
    int AnswerMessageBox(const platform::MessageBoxRequest&) override { return IDOK; }
    std::optional<std::string> AnswerOpenFile(const platform::OpenFileRequest&) override { return path; }
  } stubborn;
  stubborn.path = path;
  // Declared after stubborn, so it is destroyed first and does not outlast the front end it points
  // to.
  const platform::ScopedDialogFrontEnd answering(&stubborn);
  char buffer[260] = "kept";
  // The size is the path's length without its NUL, one byte short: a path of 30 characters needs
  // 31.
  OPENFILENAMEA ofn = Request(buffer, static_cast<DWORD>(path.size()));
  EXPECT_EQ(GetOpenFileNameA(&ofn), 0);
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  EXPECT_EQ(std::string(buffer), "kept");
  // One byte more holds the path and its NUL.
  ofn.nMaxFile = static_cast<DWORD>(path.size() + 1);
  EXPECT_EQ(GetOpenFileNameA(&ofn), 1);
  EXPECT_EQ(std::string(buffer), path);
}

TEST_F(OpenFileTest, AStructureOfAnUnknownSizeIsRefused) {
  auto& script = Script("");
  char buffer[260] = "";
  OPENFILENAMEA ofn = Request(buffer, 260);
  // The size is checked before anything is asked: the script has recorded no request afterwards.
  ofn.lStructSize = 12;
  EXPECT_EQ(GetOpenFileNameA(&ofn), 0);
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
  EXPECT_TRUE(script.fileDialogs().empty());
  ofn.lStructSize = kOpenFileNameOlderSize;
  EXPECT_EQ(GetOpenFileNameA(&ofn), 0);  // the older form is accepted, and the script has no answer
  // Both calls return 0, so the recorded request is what shows that this one got past the size
  // check.
  EXPECT_EQ(script.fileDialogs().size(), 1u);
}

TEST_F(OpenFileTest, APickedFileReachesTheDialogThatAsked) {
  const std::string path = (folder_ / "data.svx").string();
  // The first line makes the sample dialog call GetOpenFileNameA, the second answers that call
  // while the sample dialog is still open, and the third closes the sample dialog.
  auto& script = Script("press 41\nfile \"" + path + "\"\npress Cancel\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
  EXPECT_EQ(dialog.opened.value_or(""), path);
  ASSERT_EQ(script.fileDialogs().size(), 1u);
  // shownAs was saved while the dialog started, so the handle can still be compared after DoModal
  // has returned.
  EXPECT_EQ(script.fileDialogs()[0].owner, dialog.shownAs);
  EXPECT_EQ(script.fileDialogs()[0].startName, "start.txt");
}

}  // namespace
}  // namespace dialog_test
