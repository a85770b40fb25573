// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/quoted_text.h"

#include <array>
#include <cstdio>
#include <optional>

namespace vornel {
namespace {

struct Decoded {
  char32_t code_point;
  std::size_t length;  // bytes
};

// The code point at the start of `text`, or nullopt when its first byte does
// not begin a well-formed UTF-8 sequence (overlong forms, surrogates and
// values above U+10FFFF included).
std::optional<Decoded> DecodeUtf8(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(0);
  if (b0 < 0x80) return Decoded{b0, 1};
  // Lead byte pattern: sequence length, payload bits, smallest code point.
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t lowest = 0;  // below this the sequence is overlong
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    cp = b0 & 0x1Fu;
    lowest = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    cp = b0 & 0x0Fu;
    lowest = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    cp = b0 & 0x07u;
    lowest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    cp = (cp << 6) | (byte(i) & 0x3Fu);
  }
  if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return Decoded{cp, length};
}

// Characters that would move the cursor, end the line or reorder the text
// around them on a terminal.
bool NeedsEscape(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 ||
         (cp >= 0x200E && cp <= 0x200F) || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);
}

std::string Hex(const char* format, unsigned value) {
  std::array<char, 16> buffer{};
  std::snprintf(buffer.data(), buffer.size(), format, value);
  return buffer.data();
}

}  // namespace

std::string QuotedText(std::string_view text) {
  std::string out = "'";
  std::size_t pos = 0;
  for (std::size_t shown = 0; pos < text.size() && shown < kQuotedCodePoints; ++shown) {
    const auto decoded = DecodeUtf8(text.substr(pos));
    if (!decoded) {
      out += Hex("\\x%02X", static_cast<unsigned char>(text[pos]));
      ++pos;
      continue;
    }
    const char32_t cp = decoded->code_point;
    if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\\' || cp == '\'') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (NeedsEscape(cp)) {
      out += cp < 0x80 ? Hex("\\x%02X", static_cast<unsigned>(cp))
                       : Hex("\\u%04X", static_cast<unsigned>(cp));
    } else {
      out += text.substr(pos, decoded->length);
    }
    pos += decoded->length;
  }
  out += '\'';
  if (pos < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace vornel
