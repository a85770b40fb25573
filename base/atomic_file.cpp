// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "base/quoted_text.h"

namespace vornel {
namespace {

// The longest file name a folder takes, in bytes.
constexpr std::size_t kNameMax = NAME_MAX;
// What a temporary name adds around the file's own: "." and ".XXXXXX".
constexpr std::size_t kTemporaryExtra = 8;

[[nodiscard]] tl::unexpected<Error> Failure(const std::filesystem::path& path, int error) {
  return Fail("cannot write " + QuotedText(path.string()) + ": " + std::strerror(error), ErrorKind::Output);
}

// Writes `contents` to a new temporary file beside `path`, complete on disk,
// and gives its name; on failure nothing is left.
[[nodiscard]] Expected<std::string> WriteTemporary(const std::filesystem::path& path,
                                                   std::string_view contents) {
  if (path.filename().empty()) {
    return Fail("cannot write " + QuotedText(path.string()) + ": not a file name", ErrorKind::Output);
  }
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  // A name near the longest allowed is cut, so that its temporary fits too.
  std::string base = path.filename().string();
  if (base.size() + kTemporaryExtra > kNameMax) base.resize(kNameMax - kTemporaryExtra);
  std::string name = (folder / ("." + base + ".XXXXXX")).string();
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
    std::remove(name.c_str());
    return Failure(path, error);
  }
  return name;
}

}  // namespace

Expected<PendingFiles> PendingFiles::Write(std::span<const FileContents> files) {
  PendingFiles pending;
  for (const FileContents& file : files) {
    Expected<std::string> temp = WriteTemporary(file.path, file.contents);
    if (!temp) return tl::unexpected(temp.error());  // `pending` removes the others
    pending.paths_.push_back(file.path);
    pending.temps_.push_back(std::move(*temp));
  }
  return pending;
}

PendingFiles::PendingFiles(PendingFiles&& other) noexcept
    : paths_(std::move(other.paths_)), temps_(std::move(other.temps_)) {
  other.temps_.clear();
}

PendingFiles::~PendingFiles() {
  for (const std::string& temp : temps_) std::remove(temp.c_str());
}

Status PendingFiles::Commit() {
  for (std::size_t i = 0; i < temps_.size(); ++i) {
    if (std::rename(temps_[i].c_str(), paths_[i].c_str()) != 0) {
      const int error = errno;
      temps_.erase(temps_.begin(), temps_.begin() + static_cast<std::ptrdiff_t>(i));
      return Failure(paths_[i], error);
    }
  }
  temps_.clear();
  return {};
}

Status WriteFilesAtomically(std::span<const FileContents> files) {
  Expected<PendingFiles> pending = PendingFiles::Write(files);
  if (!pending) return tl::unexpected(pending.error());
  return pending->Commit();
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents) {
  const FileContents file{path, contents};
  return WriteFilesAtomically({&file, 1});
}

}  // namespace vornel
