// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Arguments echoed in messages: short, on one line, and safe for a terminal.

#include <cstddef>
#include <string>
#include <string_view>

namespace vornel {

// Code points of an argument that a message shows before cutting it short.
inline constexpr std::size_t kQuotedCodePoints = 40;

// `text` in single quotes for a message on standard error. Valid UTF-8 stays
// as it is; control characters (C0, DEL, C1), the line and paragraph
// separators and the bidirectional controls are written as \n, \t, \r,
// \xNN or \uNNNN, every byte of invalid UTF-8 as \xNN, and a backslash or
// quote gets a backslash. After kQuotedCodePoints code points the text is
// cut, with "..." and its whole size in bytes after the closing quote.
[[nodiscard]] std::string QuotedText(std::string_view text);

}  // namespace vornel
