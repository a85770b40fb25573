// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace vornel::analysis {
namespace {

// Replaces files so that each path ends up holding either its old file or a complete new one. Each
// content is written to a hidden temporary file beside its target, given the replaced file's mode,
// written in full, synced to disk, then renamed over the target. WriteFilesAtomically writes every
// temporary first and renames them only after all have succeeded, in the given order. Any failure
// removes the temporaries not yet renamed.
[[nodiscard]] std::string Failure(const std::filesystem::path& path, int error) {
  return "cannot write " + path.string() + ": " + std::strerror(error);
}

// Writes `contents` to a new temporary file beside `path`, complete on disk,
// and returns its name; on failure nothing is left and `temp` is empty.
[[nodiscard]] Status WriteTemporary(const std::filesystem::path& path, std::string_view contents,
                                    std::string& temp) {
  temp.clear();
  if (path.filename().empty()) return "cannot write " + path.string() + ": not a file name";
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  // Keeping the temporary in the target's folder keeps the rename on one filesystem; mkstemp
  // replaces the six X's.
  std::string name = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(name.data());
  if (fd < 0) return Failure(path, errno);

  const auto give_up = [&](int error) {
    close(fd);
    std::remove(name.c_str());
    return Failure(path, error);
  };
  // mkstemp makes the file private; give it the mode of the file it
  // replaces, or the usual mode of a new document.
  struct stat existing {};
  // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
  const mode_t mode = stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : 0644;
  if (fchmod(fd, mode) != 0) return give_up(errno);
  for (std::size_t done = 0; done < contents.size();) {
    const ssize_t n = write(fd, contents.data() + done, contents.size() - done);
    if (n < 0) {
      // A write interrupted by a signal is retried; a short write only advances `done`.
      if (errno == EINTR) continue;
      return give_up(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // Syncing before the rename means the target's name never points at data not yet on disk.
  if (fsync(fd) != 0) return give_up(errno);
  // give_up is not used here because the descriptor is already released and must not be closed
  // twice.
  if (close(fd) != 0) {
    const int error = errno;
    std::remove(name.c_str());
    return Failure(path, error);
  }
  temp = std::move(name);
  return std::nullopt;
}

}  // namespace

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const FileContents file{path, contents};
  return WriteFilesAtomically({&file, 1});
}

Status WriteFilesAtomically(std::span<const FileContents> files) {
  std::vector<std::string> temps;
  const auto remove_from = [&](std::size_t first) {
    for (std::size_t i = first; i < temps.size(); ++i) std::remove(temps[i].c_str());
  };
  for (const FileContents& file : files) {
    std::string temp;
    if (Status failed = WriteTemporary(file.path, file.contents, temp)) {
      // The temporary that just failed has already removed itself.
      remove_from(0);
      return failed;
    }
    temps.push_back(std::move(temp));
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (std::rename(temps[i].c_str(), files[i].path.c_str()) != 0) {
      const int error = errno;
      // Temporaries before `i` now carry their target names, so only those from `i` on remain to
      // remove.
      remove_from(i);
      return Failure(files[i].path, error);
    }
  }
  return std::nullopt;
}

}  // namespace vornel::analysis
