// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a whole file or nothing.

#include <filesystem>
#include <span>
#include <string_view>

#include "analysis/result.h"

namespace vornel::analysis {

// Writes `contents` to `path` through a temporary file in the same folder,
// renamed over `path` only once everything is on disk, so `path` never holds
// a partial file. On failure the temporary file is removed and `path` is left
// as it was; the message names the path and the reason.
[[nodiscard]] Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

// One file of a set written together.
struct FileContents {
  std::filesystem::path path;
  std::string_view contents;
};

// Writes several files, all or none: each goes to a temporary file in its
// folder first, and only once every one is complete on disk are they renamed
// over their paths, in order. When a file cannot be written, every temporary
// file is removed and no path has changed. Only a rename that fails after
// earlier ones succeeded leaves those earlier files written; the message
// names the path that failed.
[[nodiscard]] Status WriteFilesAtomically(std::span<const FileContents> files);

}  // namespace vornel::analysis
