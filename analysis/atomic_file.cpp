// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace vornel::analysis {
namespace {

[[nodiscard]] std::string Failure(const std::filesystem::path& path, int error) {
  return "cannot write " + path.string() + ": " + std::strerror(error);
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  if (path.filename().empty()) return "cannot write " + path.string() + ": not a file name";
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temp.data());
  if (fd < 0) return Failure(path, errno);

  const auto give_up = [&](int error) {
    close(fd);
    std::remove(temp.c_str());
    return Failure(path, error);
  };
  // mkstemp makes the file private; give it the mode of the file it
  // replaces, or the usual mode of a new document.
  struct stat existing {};
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  if (fchmod(fd, mode) != 0) return give_up(errno);
  for (std::size_t done = 0; done < contents.size();) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return give_up(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (fsync(fd) != 0) return give_up(errno);
  if (close(fd) != 0) {
    const int error = errno;
    std::remove(temp.c_str());
    return Failure(path, error);
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temp.c_str());
    return Failure(path, error);
  }
  return std::nullopt;
}

}  // namespace vornel::analysis
