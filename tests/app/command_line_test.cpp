// SPDX-License-Identifier: GPL-3.0-or-later
// What each argument list asks of the program, and the texts it prints.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace vornel::app {
namespace {

// Puts "vornel" in front as the program name, so each case lists only what the user types.
QStringList Arguments(std::initializer_list<const char*> args) {
  QStringList list{QStringLiteral("vornel")};
  for (const char* arg : args) list << QString::fromUtf8(arg);
  return list;
}

// --help after --version still prints help, and an extra word after --help does not make an error.
// Any other word is a usage error, including Qt's own -platform, --help-all, an option given a
// value and a lone dash.
TEST(CommandLineTest, EachArgumentListHasItsAction) {
  const struct {
    std::initializer_list<const char*> args;
    StartAction action;
  } cases[] = {
      {{}, StartAction::OpenWindow},
      {{"--help"}, StartAction::PrintHelp},
      {{"-h"}, StartAction::PrintHelp},
      {{"--version"}, StartAction::PrintVersion},
      {{"-v"}, StartAction::PrintVersion},
      {{"--version", "--help"}, StartAction::PrintHelp},
      {{"--help", "extra"}, StartAction::PrintHelp},
      {{"extra"}, StartAction::UsageError},
      {{"--bogus"}, StartAction::UsageError},
      {{"-platform", "xcb"}, StartAction::UsageError},
      {{"--help-all"}, StartAction::UsageError},
      {{"--version=1"}, StartAction::UsageError},
      {{"-"}, StartAction::UsageError},
  };
  for (const auto& c : cases) {
    const QStringList args = Arguments(c.args);
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CommandLine command = ReadCommandLine(args);
    EXPECT_EQ(command.action, c.action);
    // Only OpenWindow comes with no text; every other action carries text to print, ending in a
    // newline.
    EXPECT_EQ(command.text.isEmpty(), c.action == StartAction::OpenWindow);
    if (!command.text.isEmpty()) {
      EXPECT_TRUE(command.text.endsWith(QLatin1Char('\n')));
    }
  }
}

// Unknown options are named without their dashes, while a stray word is quoted as typed; both
// messages end with the same hint line.
TEST(CommandLineTest, UsageErrorsNameTheProblemAndTheHelp) {
  const struct {
    std::initializer_list<const char*> args;
    const char* text;
  } cases[] = {
      {{"extra"}, "vornel: unexpected argument 'extra'\nTry 'vornel --help' for more.\n"},
      {{"--bogus"}, "vornel: Unknown option 'bogus'.\nTry 'vornel --help' for more.\n"},
      {{"-platform", "xcb"}, "vornel: Unknown option 'platform'.\nTry 'vornel --help' for more.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadCommandLine(Arguments(c.args)).text.toStdString(), c.text);
  }
}

TEST(CommandLineTest, HelpNamesTheProgramAndBothOptions) {
  // rfind at position 0 is a prefix test: the help must begin with the usage line, and must not
  // list Qt's --help-all.
  const std::string help = ReadCommandLine(Arguments({"--help"})).text.toStdString();
  EXPECT_EQ(help.rfind("Usage: vornel [options]\n", 0), 0U) << help;
  for (const char* part : {"-h, --help", "-v, --version", "Exit status:", "vornel-ladder"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(help.find("--help-all"), std::string::npos);
}

TEST(CommandLineTest, VersionIsTheProjectVersion) {
  // VORNEL_VERSION must expand to a string literal so that it joins the literals around it.
  EXPECT_EQ(ReadCommandLine(Arguments({"--version"})).text.toStdString(),
            "vornel " VORNEL_VERSION "\n");
}

}  // namespace
}  // namespace vornel::app
