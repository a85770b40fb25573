// SPDX-License-Identifier: GPL-3.0-or-later
// vornel-ladder: the command-line designer. All the work is in RunDesigner;
// the output is written only once it is complete, and every byte of it is
// accounted for: a write that fails or falls short gives exit status 1 and
// one line on standard error. The files asked for are written to temporary
// names first and renamed over their own only once standard output is
// written too, so a run that fails keeps none of them.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/atomic_file.h"
#include "cli/designer.h"
#include "cli/plot_loader.h"

namespace {

// Writes all of `text` to `fd`, retrying short writes and interruptions, and
// waiting whenever a descriptor in non-blocking mode is not ready for more.
// Returns 0 when everything was written, else the errno of the failure.
// write(2) is used rather than stdio so that no failure can hide inside a
// buffer that a later fflush finds empty.
[[nodiscard]] int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, -1) < 0 && errno != EINTR) return errno;
        continue;
      }
      return errno;
    }
    if (written == 0) return EIO;  // no progress and no reason given
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

// One line on standard error and the failure status. Nothing more can be
// done when standard error fails too; the status says it.
int Failed(const std::string& message) {
  (void)WriteAll(STDERR_FILENO, "vornel-ladder: " + message + "\n");
  return vornel::cli::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader that has gone away is a failed write like any other: it is
  // reported on standard error with exit status 1, so that a script sees why
  // the design never arrived. Dying quietly of SIGPIPE would say nothing.
  std::signal(SIGPIPE, SIG_IGN);

  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const vornel::cli::RunResult result =
      vornel::cli::RunDesigner(args, vornel::cli::PlotModuleRenderer());

  std::vector<vornel::FileContents> files;
  for (const vornel::cli::OutputFile& file : result.files) files.push_back({file.path, file.contents});
  vornel::Expected<vornel::PendingFiles> pending = vornel::PendingFiles::Write(files);
  if (!pending) return Failed(pending.error().message);

  if (const int error = WriteAll(STDOUT_FILENO, result.out); error != 0) {
    return Failed("cannot write standard output: " + std::string(std::strerror(error)));
  }
  if (vornel::Status committed = pending->Commit(); !committed) {
    return Failed(committed.error().message);
  }
  if (WriteAll(STDERR_FILENO, result.err) != 0 && result.status == vornel::cli::kExitDone) {
    return vornel::cli::kExitFailure;
  }
  return result.status;
}
