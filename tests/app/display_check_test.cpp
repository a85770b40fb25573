// SPDX-License-Identifier: GPL-3.0-or-later
// Which environments leave the window without a display, and the line that
// says so. An X server that answers is the Xvfb window test's part.
#include "app/display_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace vornel::app {
namespace {

// A listening Unix socket named like a Wayland compositor's, in a fresh
// directory that stands for XDG_RUNTIME_DIR.
class FakeCompositor {
 public:
  // mkdtemp fills in the XXXXXX in place; if it fails, dir_ stays empty and the socket path
  // becomes "/wayland-test". The address is zeroed first, so copying at most sizeof(sun_path) - 1
  // bytes leaves a terminating zero. A failed bind or listen is recorded with ADD_FAILURE, and the
  // test goes on.
  FakeCompositor() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornel-run-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir_ + "/" + kName;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd_, 4) != 0) {
      ADD_FAILURE() << "cannot listen on " << path;
    }
  }
  // The error_code overload of remove_all keeps the destructor from throwing.
  ~FakeCompositor() {
    close(fd_);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  // Copying is deleted, so the socket is closed and the directory removed only once.
  FakeCompositor(const FakeCompositor&) = delete;
  FakeCompositor& operator=(const FakeCompositor&) = delete;

  // Serves both as the socket's file name and as the WAYLAND_DISPLAY value the cases give.
  static constexpr char kName[] = "wayland-test";
  [[nodiscard]] const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  int fd_ = -1;
};

// A display number no X server of the test machine uses.
constexpr char kDeadX[] = ":64999";

// Each of these platform values needs no display server, including a fallback list and a padded
// value, so the check passes even with a DISPLAY that nothing serves.
TEST(DisplayCheckTest, PlatformsThatNeedNoDisplayServerPass) {
  for (const char* platform : {"offscreen", "minimal", "vnc", "offscreen:fontengine=freetype",
                               "xcb;offscreen", " minimal ", "linuxfb"}) {
    SCOPED_TRACE(platform);
    EXPECT_EQ(CheckDisplay({platform, kDeadX, "", "", ""}).problem, std::nullopt);
  }
}

// The line names the X display first, then adds "nor Wayland" when Wayland would be tried too. A
// relative WAYLAND_DISPLAY is joined to the runtime directory, an absolute one is used as it
// stands, and an unset one means wayland-0. "wayland" as the fifth value makes Wayland a candidate
// even with no WAYLAND_DISPLAY.
TEST(DisplayCheckTest, NoReachableDisplayGivesOneLine) {
  const struct {
    DisplayEnvironment environment;
    std::string line;
  } cases[] = {
      {{"", "", "", "", ""}, "vornel: cannot open the display (DISPLAY is not set)"},
      {{"", kDeadX, "", "", ""}, "vornel: cannot open the display \":64999\""},
      {{"xcb", kDeadX, "", "/run/none", ""}, "vornel: cannot open the display \":64999\""},
      {{"", kDeadX, "wayland-9", "/run/none", ""},
       "vornel: cannot open the display \":64999\" nor Wayland \"/run/none/wayland-9\""},
      {{"", "", "", "/run/none", "wayland"},
       "vornel: cannot open the display (DISPLAY is not set) nor Wayland "
       "\"/run/none/wayland-0\""},
      {{"wayland", kDeadX, "/run/none/w", "", ""},
       "vornel: cannot open the display Wayland \"/run/none/w\""},
      {{"wayland-egl", "", "wayland-1", "", ""},
       "vornel: cannot open the display Wayland (XDG_RUNTIME_DIR is not set)"},
      {{"wayland;xcb", "", "", "/run/none", ""},
       "vornel: cannot open the display (DISPLAY is not set) nor Wayland "
       "\"/run/none/wayland-0\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(CheckDisplay(c.environment).problem, c.line);
  }
}

// Wayland passes only when the platform value lets Qt try it and the variables lead to the
// listening socket. An absolute WAYLAND_DISPLAY needs no runtime directory.
TEST(DisplayCheckTest, AListeningWaylandCompositorPassesWhenQtWouldTryIt) {
  const FakeCompositor compositor;
  const std::string socket = compositor.dir() + "/" + FakeCompositor::kName;
  const struct {
    DisplayEnvironment environment;
    bool passes;
  } cases[] = {
      {{"", "", FakeCompositor::kName, compositor.dir(), ""}, true},
      {{"", kDeadX, socket, "", ""}, true},
      {{"wayland", "", FakeCompositor::kName, compositor.dir(), ""}, true},
      {{"xcb;wayland", kDeadX, FakeCompositor::kName, compositor.dir(), ""}, true},
      // Qt only tries X here, whatever listens.
      {{"xcb", "", FakeCompositor::kName, compositor.dir(), ""}, false},
      // The compositor is not where the variables point.
      {{"wayland", "", "wayland-other", compositor.dir(), ""}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.qpa_platform + " | " + c.environment.wayland_display);
    // problem holds no value exactly when the check passes.
    EXPECT_EQ(!CheckDisplay(c.environment).problem.has_value(), c.passes);
  }
}

}  // namespace
}  // namespace vornel::app
