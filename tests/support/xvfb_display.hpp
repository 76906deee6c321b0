#pragma once
// A virtual X display for tests that open windows: starts Xvfb on a free
// display number (Xvfb picks it and tells it back) and stops it again.
//
//   XvfbDisplay display;
//   if (!XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
//   ASSERT_TRUE(display.Start()) << display.error();
//   setenv("DISPLAY", display.name().c_str(), 1);
//   RunTool(display, {"xdotool", "key", "q"});
#include <sys/types.h>

#include <string>
#include <vector>

namespace quillet::test {

class XvfbDisplay {
 public:
  XvfbDisplay() = default;
  ~XvfbDisplay() { Stop(); }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

  // Whether Xvfb is found on the PATH.
  static bool Installed();
  // A tool found on the PATH (xdotool, xwininfo, ...).
  static bool ToolInstalled(const std::string& tool);

  // Starts the server with one screen of this size; false (see error())
  // when it does not come up within a few seconds.
  bool Start(int width = 1280, int height = 1024);
  void Stop();

  const std::string& name() const { return name_; }  // ":7"
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
  std::string error_;
};

// Runs a program with DISPLAY set to `display` and gives its standard
// output; `status` gets its exit status (-1 when it did not end normally).
std::string RunTool(const XvfbDisplay& display, const std::vector<std::string>& argv, int* status = nullptr);

}  // namespace quillet::test
