// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/start_check.h"

#include <QStringList>
#include <cstdio>
#include <utility>

#include "app/command_line.h"
#include "app/display_check.h"

namespace vornel::app {

// Arguments, argv[0] included, are decoded from the local 8-bit encoding; each early exit returns
// an empty DisplayCheck.
StartCheck CheckStart(int argc, const char* const* argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine command = ReadCommandLine(arguments);
  switch (command.action) {
    case StartAction::PrintHelp:
    case StartAction::PrintVersion:
      std::fputs(command.text.toLocal8Bit().constData(), stdout);
      // Errors of buffered output show only at the flush; a failed write turns kExitDone into
      // kExitFailure.
      if (std::fflush(stdout) != 0) {
        std::fputs("vornel: cannot write standard output\n", stderr);
        return {kExitFailure, {}};
      }
      return {kExitDone, {}};
    case StartAction::UsageError:
      std::fputs(command.text.toLocal8Bit().constData(), stderr);
      return {kExitUsage, {}};
    case StartAction::OpenWindow:
      break;
  }
  DisplayCheck display = CheckDisplay(ReadDisplayEnvironment());
  if (display.problem) {
    std::fprintf(stderr, "%s\n", display.problem->c_str());
    return {kExitFailure, {}};
  }
  // The DisplayCheck, with any X connection it made, is moved out so the caller keeps the X server
  // from resetting until Qt has connected.
  return {std::nullopt, std::move(display)};
}

}  // namespace vornel::app
