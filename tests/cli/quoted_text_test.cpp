// SPDX-License-Identifier: GPL-3.0-or-later
// Arguments echoed in messages: what stays, what is escaped, where it is cut.
#include "base/quoted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vornel::cli {
namespace {

TEST(QuotedTextTest, EscapesWhatATerminalWouldActOn) {
  const struct {
    std::string text;
    std::string expect;
  } cases[] = {
      {"chebyshev", "'chebyshev'"},
      {"", "''"},
      {"ベッセル", "'ベッセル'"},                      // valid UTF-8 stays
      {"定Ｋ　x", "'定Ｋ　x'"},                        // full-width forms and U+3000 too
      {"a\nb\tc\rd", "'a\\nb\\tc\\rd'"},
      {"\x1b[31mred", "'\\x1B[31mred'"},              // ESC would colour the terminal
      {std::string("a\0b", 3), "'a\\x00b'"},
      {"del\x7f", "'del\\x7F'"},
      {"back\\slash 'quote'", "'back\\\\slash \\'quote\\''"},
      {"c1\xc2\x85", "'c1\\u0085'"},                   // NEL, a C1 control
      {"rtl\xe2\x80\xae" "cba", "'rtl\\u202Ecba'"},    // right-to-left override
      {"ls\xe2\x80\xa8", "'ls\\u2028'"},               // line separator
      {"\xff\xfe", "'\\xFF\\xFE'"},                    // bytes no UTF-8 starts with
      {"\x80x", "'\\x80x'"},                           // a lone continuation byte
      {"\xc0\xaf", "'\\xC0\\xAF'"},                    // overlong '/'
      {"\xe0\x80\xaf", "'\\xE0\\x80\\xAF'"},           // overlong '/' in three bytes
      {"\xed\xa0\x80", "'\\xED\\xA0\\x80'"},           // a UTF-16 surrogate
      {"\xf4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},  // beyond U+10FFFF
      {"\xe3\x81", "'\\xE3\\x81'"},                    // cut short at the end
      {"\xe3\x81z", "'\\xE3\\x81z'"},                  // cut short before ASCII
      {"\xf0\x9f\x98\x80", "'\xf0\x9f\x98\x80'"},      // four bytes, U+1F600
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    EXPECT_EQ(QuotedText(c.text), c.expect);
  }
}

// Forty code points, however many bytes each takes or its escape writes.
TEST(QuotedTextTest, CutsAfterFortyCodePoints) {
  EXPECT_EQ(QuotedText(std::string(40, 'a')), "'" + std::string(40, 'a') + "'");
  EXPECT_EQ(QuotedText(std::string(41, 'a')), "'" + std::string(40, 'a') + "'... (41 bytes)");

  std::string katakana;
  for (int i = 0; i < 41; ++i) katakana += "ガ";
  EXPECT_EQ(QuotedText(katakana), "'" + katakana.substr(0, 40 * 3) + "'... (123 bytes)");

  std::string escaped;
  for (int i = 0; i < 40; ++i) escaped += "\\x01";
  EXPECT_EQ(QuotedText(std::string(41, '\x01')), "'" + escaped + "'... (41 bytes)");

  // Ten megabytes of family name give a message of a few dozen bytes.
  const std::string huge(10'000'000, 'x');
  EXPECT_EQ(QuotedText(huge), "'" + std::string(40, 'x') + "'... (10000000 bytes)");
}

}  // namespace
}  // namespace vornel::cli
