// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/early_exit.h"

#include <QStringList>
#include <cstdio>

#include "app/command_line.h"
#include "app/display_check.h"

namespace vornel::app {

// Every argument, argv[0] included, is decoded from the local 8-bit encoding before
// ReadCommandLine reads it.
std::optional<int> ExitBeforeTheWindow(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = ReadCommandLine(arguments);
  switch (command.action) {
    case StartAction::PrintHelp:
    case StartAction::PrintVersion:
      std::fputs(command.text.toLocal8Bit().constData(), stdout);
      // Buffered output can fail only at the flush, so a failed write ends with kExitFailure
      // instead of kExitDone.
      if (std::fflush(stdout) != 0) {
        std::fputs("vornel: cannot write standard output\n", stderr);
        return kExitFailure;
      }
      return kExitDone;
    case StartAction::UsageError:
      std::fputs(command.text.toLocal8Bit().constData(), stderr);
      return kExitUsage;
    case StartAction::OpenWindow:
      break;
  }
  // Reached only for OpenWindow, so help, version and usage errors need no display.
  if (const std::optional<std::string> problem = DisplayProblem(ReadDisplayEnvironment())) {
    std::fprintf(stderr, "%s\n", problem->c_str());
    return kExitFailure;
  }
  return std::nullopt;
}

}  // namespace vornel::app
