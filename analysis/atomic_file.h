// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a whole file or nothing.

#include <filesystem>
#include <string_view>

#include "analysis/result.h"

namespace vornel::analysis {

// Writes `contents` to `path` through a temporary file in the same folder,
// renamed over `path` only once everything is on disk, so `path` never holds
// a partial file. On failure the temporary file is removed and `path` is left
// as it was; the message names the path and the reason.
[[nodiscard]] Status WriteFileAtomically(const std::filesystem::path& path, std::string_view contents);

}  // namespace vornel::analysis
