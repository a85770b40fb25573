// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whether the window can reach a display, asked before Qt is started: Qt
// aborts the program, with a core dump, when its platform finds no display.

#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace vornel::app {

// The environment variables that choose and find the display.
struct DisplayEnvironment {
  std::string qpa_platform;     // QT_QPA_PLATFORM: Qt's platform, or a list of them
  std::string display;          // DISPLAY: the X server
  std::string wayland_display;  // WAYLAND_DISPLAY: the Wayland compositor's socket
  std::string runtime_dir;      // XDG_RUNTIME_DIR: where that socket is
  std::string session_type;     // XDG_SESSION_TYPE: "wayland" makes Qt try Wayland first
};

// Closes a held X connection.
struct XDisconnect {
  void operator()(xcb_connection_t* connection) const;
};

struct DisplayCheck {
  // Nothing when one of the platforms Qt would try can reach its display, or
  // when a platform that needs none is named (offscreen, minimal, vnc...);
  // otherwise the one line that says which display could not be opened.
  std::optional<std::string> problem;
  // The connection that proved the X server answers, to be kept until Qt has
  // made its own: an X server whose last client leaves resets, and refuses
  // or delays connections meanwhile (Xvfb, a bare X session). Empty when X
  // was not the display found.
  std::unique_ptr<xcb_connection_t, XDisconnect> x_connection;
};

// This process's values of those variables (empty when unset).
[[nodiscard]] DisplayEnvironment ReadDisplayEnvironment();

// Looks for a display the window can open, as Qt would choose it.
[[nodiscard]] DisplayCheck CheckDisplay(const DisplayEnvironment& environment);

}  // namespace vornel::app
