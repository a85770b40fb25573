// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a whole file or nothing, and several files all or none.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"

namespace vornel {

// One file of a set written together.
struct FileContents {
  std::filesystem::path path;
  std::string_view contents;
};

// Files written in full to temporary files beside their paths, waiting to
// be renamed over them. What is not committed is removed when this goes, so
// a run that fails later leaves every path as it was.
class PendingFiles {
 public:
  // Writes every file to its temporary, complete on disk; on failure every
  // temporary is removed and the message names the path and the reason. A
  // temporary's name fits in a folder wherever its file's name does.
  [[nodiscard]] static Expected<PendingFiles> Write(std::span<const FileContents> files);

  PendingFiles(PendingFiles&& other) noexcept;
  PendingFiles& operator=(PendingFiles&&) = delete;
  PendingFiles(const PendingFiles&) = delete;
  PendingFiles& operator=(const PendingFiles&) = delete;
  ~PendingFiles();

  // Renames each temporary over its path, in order. Only a rename that fails
  // after earlier ones succeeded leaves those earlier files written; the
  // message names the path that failed.
  [[nodiscard]] Status Commit();

 private:
  PendingFiles() = default;
  std::vector<std::filesystem::path> paths_;
  std::vector<std::string> temps_;  // emptied once committed
};

// Writes several files, all or none: Write, then Commit.
[[nodiscard]] Status WriteFilesAtomically(std::span<const FileContents> files);

// One file through a temporary renamed over `path` once complete, so `path`
// never holds a partial file.
[[nodiscard]] Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace vornel
