// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace vornel::app {
namespace {

constexpr char kProgram[] = "vornel";

constexpr char kDescription[] =
    "Opens the window that computes the inductances (µH) and capacitances (pF)\n"
    "of Bessel, Gaussian and constant-K LC low-pass ladders of order 2 to 9\n"
    "from a cut-off frequency (MHz) and a terminating impedance (ohms).\n"
    "The window is in Japanese; vornel-ladder designs the same ladders on the\n"
    "command line.\n"
    "\n"
    "Exit status: 0 when the window is closed, or after --help or --version;\n"
    "1 when the display cannot be opened; 2 on a usage error.";

// The usage error's text: what was wrong, then where to read more.
QString UsageError(const QString& problem) {
  return QStringLiteral("%1: %2\nTry '%1 --help' for more.\n")
      .arg(QLatin1String(kProgram), problem);
}

}  // namespace

CommandLine ReadCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  // Own options rather than addHelpOption(): that one also offers --help-all,
  // which would list Qt's options, and the program accepts none of them.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                QStringLiteral("Print this help and exit."));
  const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                   QStringLiteral("Print the version and exit."));
  // "-platform" is one wrong option, not eight short ones.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(help);
  parser.addOption(version);

  if (!parser.parse(arguments)) {
    return {StartAction::UsageError, UsageError(parser.errorText())};
  }
  if (parser.isSet(help)) {
    // The parser names the program only once an application exists, and the
    // help is printed before there is one.
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QLatin1String(kProgram));
    return {StartAction::PrintHelp, text};
  }
  if (parser.isSet(version)) {
    return {StartAction::PrintVersion,
            QStringLiteral("%1 %2\n").arg(QLatin1String(kProgram), QStringLiteral(VORNEL_VERSION))};
  }
  if (!parser.positionalArguments().isEmpty()) {
    return {StartAction::UsageError,
            UsageError(QStringLiteral("unexpected argument '%1'")
                           .arg(parser.positionalArguments().constFirst()))};
  }
  return {};
}

}  // namespace vornel::app
