// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the program's arguments ask for: the window, or a text and an exit.

#include <QString>
#include <QStringList>

namespace vornel::app {

// Exit statuses of `vornel` other than the window's own.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailure = 1;  // no display, or the output cannot be written
inline constexpr int kExitUsage = 2;

enum class StartAction { OpenWindow, PrintHelp, PrintVersion, UsageError };

struct CommandLine {
  StartAction action = StartAction::OpenWindow;
  // The help, the version line or the usage error, each ending in a newline;
  // empty for OpenWindow.
  QString text;
};

// Reads the program's arguments (the program's own name first). The window
// takes no argument, so anything but --help or --version is a usage error.
[[nodiscard]] CommandLine ReadCommandLine(const QStringList& arguments);

}  // namespace vornel::app
