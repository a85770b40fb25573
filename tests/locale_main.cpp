// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every GoogleTest program: runs the tests in the C locale, or,
// when VORNEL_TEST_LOCALE names one, in that locale, as the window runs once
// Qt has applied the desktop's. A locale that is not installed fails the run
// instead of quietly testing the C locale again. Settings the windows keep go
// to a folder of the program's own, removed at its end: never the user's, and
// never another test program's running beside it.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string config = (std::filesystem::temp_directory_path() / "vornel-test-config-XXXXXX").string();
  if (mkdtemp(config.data()) == nullptr || setenv("XDG_CONFIG_HOME", config.c_str(), 1) != 0) {
    std::perror("cannot make a settings folder for the tests");
    return 1;
  }
  struct Removed {
    std::string path;
    ~Removed() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  } const removed{config};
  if (const char* wanted = std::getenv("VORNEL_TEST_LOCALE"); wanted != nullptr) {
    if (std::setlocale(LC_ALL, wanted) == nullptr) {
      std::fprintf(stderr, "the locale %s is not installed (scripts/install-deps.sh test makes it)\n",
                   wanted);
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
