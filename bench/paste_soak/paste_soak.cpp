// SPDX-License-Identifier: GPL-3.0-or-later
// Repeated huge pastes into the window's input boxes, as a user makes them:
// the whole text selected, a megabyte on the clipboard, Ctrl+V, then a
// calculation button pressed. Prints the resident memory after the first
// paste, at its peak and at the end, in MB.
// Usage: paste_soak [pastes (default 50)] [characters per paste (default 1048576)]

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "calc/plans.h"
#include "ui/form1.h"
#include "ui/window_fonts.h"

namespace {

// VmRSS or VmHWM of this process, in MB.
double StatusMegabytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() / 1024;
  }
  return -1;
}

// Selects everything in `box` and pastes `text` over it with Ctrl+V.
void PasteOver(QLineEdit* box, const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  box->setFocus();
  box->selectAll();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  vornel::UseWindowFontForApplication();
  const int pastes = argc > 1 ? std::atoi(argv[1]) : 50;
  const qsizetype length = argc > 2 ? std::atoll(argv[2]) : 1024 * 1024;

  vornel::Form1 form([](std::string_view) {});
  form.show();
  auto* frequency = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
  auto* impedance = form.findChild<QLineEdit*>(QStringLiteral("Text2"));
  // Valid inputs padded with blanks, which reading skips: every press computes.
  const QString padded_frequency = QStringLiteral("10") + QString(length - 2, u' ');
  const QString padded_impedance = QStringLiteral("50") + QString(length - 2, u' ');
  const auto plans = vornel::AllPlans();

  double after_first = 0;
  for (int i = 0; i < pastes; ++i) {
    PasteOver(i % 2 == 0 ? frequency : impedance, i % 2 == 0 ? padded_frequency : padded_impedance);
    const auto& plan = plans[static_cast<std::size_t>(i) % plans.size()];
    form.findChild<QPushButton*>(QStringLiteral("Command%1").arg(vornel::CommandNumber(plan.button)))
        ->click();
    QApplication::processEvents();
    if (i == 0) after_first = StatusMegabytes("VmRSS:");
  }
  const double final_rss = StatusMegabytes("VmRSS:");
  std::printf("%d pastes of %lld characters: RSS after the first %.1f MB, peak %.1f MB, final %.1f MB "
              "(final / first %.2f, target < 3)\n",
              pastes, static_cast<long long>(length), after_first, StatusMegabytes("VmHWM:"),
              final_rss, final_rss / after_first);
  return 0;
}
