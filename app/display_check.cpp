// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/display_check.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace vornel::app {
namespace {

// The value of an environment variable, empty when unset.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The platform names of a QT_QPA_PLATFORM value: "a;b:option=1" lists a and b.
std::vector<std::string> PlatformNames(std::string_view value) {
  std::vector<std::string> names;
  while (!value.empty()) {
    const std::size_t end = value.find(';');
    std::string_view entry = value.substr(0, end);
    entry = entry.substr(0, entry.find(':'));
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (!entry.empty()) names.emplace_back(entry);
    if (end == std::string_view::npos) break;
    value.remove_prefix(end + 1);
  }
  return names;
}

// True for the Wayland platform and its variants (wayland-egl, ...).
bool IsWayland(std::string_view name) { return name.substr(0, 7) == "wayland"; }

// A connection the X server at `display` accepted; empty when none answers.
std::unique_ptr<xcb_connection_t, XDisconnect> ConnectToXServer(const std::string& display) {
  if (display.empty()) return nullptr;  // xcb would read DISPLAY again
  std::unique_ptr<xcb_connection_t, XDisconnect> connection(
      xcb_connect(display.c_str(), nullptr));
  if (xcb_connection_has_error(connection.get()) != 0) return nullptr;
  return connection;
}

// The path of the Wayland compositor's socket, as its client library finds it;
// empty when it cannot be found.
std::string WaylandSocketPath(const DisplayEnvironment& environment) {
  const std::string name =
      environment.wayland_display.empty() ? std::string("wayland-0") : environment.wayland_display;
  if (name.front() == '/') return name;
  if (environment.runtime_dir.empty()) return {};
  return environment.runtime_dir + "/" + name;
}

// True when a Wayland compositor listens on its socket.
bool WaylandCompositorAnswers(const DisplayEnvironment& environment) {
  const std::string path = WaylandSocketPath(environment);
  sockaddr_un address{};
  if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers =
      connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  close(fd);
  return answers;
}

// How the message names the X display.
std::string XDisplayText(const std::string& display) {
  return display.empty() ? std::string("(DISPLAY is not set)") : "\"" + display + "\"";
}

}  // namespace

void XDisconnect::operator()(xcb_connection_t* connection) const {
  // xcb_connect never returns null: a failed connection is closed all the same.
  xcb_disconnect(connection);
}

DisplayEnvironment ReadDisplayEnvironment() {
  return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
          Variable("XDG_RUNTIME_DIR"), Variable("XDG_SESSION_TYPE")};
}

DisplayCheck CheckDisplay(const DisplayEnvironment& environment) {
  bool try_x = false;
  bool try_wayland = false;
  const std::vector<std::string> names = PlatformNames(environment.qpa_platform);
  if (names.empty()) {
    // Qt's own choice: Wayland first in a Wayland session, then X.
    try_wayland = !environment.wayland_display.empty() || environment.session_type == "wayland";
    try_x = true;
  }
  for (const std::string& name : names) {
    if (name == "xcb") {
      try_x = true;
    } else if (IsWayland(name)) {
      try_wayland = true;
    } else {
      return {};  // offscreen, minimal, vnc, a framebuffer...: no display server
    }
  }
  if (try_wayland && WaylandCompositorAnswers(environment)) return {};
  if (try_x) {
    if (auto connection = ConnectToXServer(environment.display)) {
      return {std::nullopt, std::move(connection)};
    }
  }

  std::string line = "vornel: cannot open the display";
  if (try_x) line += " " + XDisplayText(environment.display);
  if (try_wayland) {
    const std::string path = WaylandSocketPath(environment);
    line += try_x ? " nor Wayland " : " Wayland ";
    line += path.empty() ? std::string("(XDG_RUNTIME_DIR is not set)") : "\"" + path + "\"";
  }
  return {line, nullptr};
}

}  // namespace vornel::app
