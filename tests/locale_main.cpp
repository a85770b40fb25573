// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every GoogleTest program: runs the tests in the C locale, or,
// when VORNEL_TEST_LOCALE names one, in that locale, as the window runs once
// Qt has applied the desktop's. A locale that is not installed fails the run
// instead of quietly testing the C locale again.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (const char* wanted = std::getenv("VORNEL_TEST_LOCALE"); wanted != nullptr) {
    if (std::setlocale(LC_ALL, wanted) == nullptr) {
      std::fprintf(stderr, "the locale %s is not installed (scripts/install-deps.sh test makes it)\n",
                   wanted);
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
