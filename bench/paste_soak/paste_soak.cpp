// SPDX-License-Identifier: GPL-3.0-or-later
// Huge pastes into the window's input box, as a user makes them, on the real
// window (run by bench/paste_soak/run.sh on Xvfb). Each mode prints its
// figures against their targets:
//   idle SCRIPT       CPU of the idle program over 5 s while Text1 holds
//                     1 MB of SCRIPT (digits, arabic, hebrew) and has the
//                     focus; target under 1 % of a core
//   freeze SCRIPT     from Ctrl+V of 1 MB until a button clicked right after
//                     shows its result, target 0.3 s; then the CPU of a click
//                     into the box, a select-all and a button click, target
//                     under 50 ms each
//   memory N LENGTH   N pastes of LENGTH characters into Text1, each over the
//                     whole text and followed by a press; resident memory at
//                     the end against after the first, target under 1.5 x

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "calc/plans.h"
#include "ui/form1.h"
#include "ui/window_fonts.h"

namespace {

constexpr qsizetype kMegabyte = 1024 * 1024;

// VmRSS or VmHWM of this process, in MB.
double StatusMegabytes(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith(field)) {
      return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ')[0].toDouble() / 1024;
    }
  }
  return -1;
}

// CPU seconds this process has used.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// `length` characters that the window reads as a frequency of about 10 MHz:
// "10." and its decimals, or "10" and words in `script`.
QString Pasted(std::string_view script, qsizetype length) {
  const QString word = script == "arabic"   ? QStringLiteral(" مرشح تمرير منخفض")
                       : script == "hebrew" ? QStringLiteral(" מסנן מעביר נמוכים")
                                            : QStringLiteral("0123456789");
  QString text = script == "digits" ? QStringLiteral("10.") : QStringLiteral("10");
  text.reserve(length + word.size());
  while (text.size() < length) text += word;
  text.truncate(length);
  return text;
}

// Runs the event loop for `ms` milliseconds.
void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Runs the event loop until nothing is left to do.
void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents(QEventLoop::AllEvents, 50);
}

struct Window {
  vornel::Form1 form{[](std::string_view) {}};
  QLineEdit* frequency = form.findChild<QLineEdit*>(QStringLiteral("Text1"));
  QLineEdit* impedance = form.findChild<QLineEdit*>(QStringLiteral("Text2"));

  Window() {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "the window was not shown\n");
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) std::fprintf(stderr, "the window is not active\n");
    impedance->setText(QStringLiteral("50"));
  }
  QPushButton* Button(int number) const {
    return form.findChild<QPushButton*>(QStringLiteral("Command%1").arg(number));
  }
  // Selects the whole text of Text1 and pastes `text` over it with Ctrl+V.
  void PasteOver(const QString& text) const {
    QGuiApplication::clipboard()->setText(text);
    frequency->setFocus();
    frequency->selectAll();
    QTest::keyClick(frequency, Qt::Key_V, Qt::ControlModifier);
  }
};

int Idle(std::string_view script) {
  Window window;
  window.PasteOver(Pasted(script, kMegabyte));
  Settle();
  Spin(500);
  const double start = CpuSeconds();
  Spin(5000);
  const double percent = (CpuSeconds() - start) / 5 * 100;
  std::printf("idle with 1 MB of %-6s focused: %5.2f %% of a core over 5 s (target < 1 %%) %s\n",
              script.data(), percent, percent < 1 ? "met" : "MISSED");
  return 0;
}

// Paints of a watched widget, timed.
class PaintClock : public QObject {
 public:
  explicit PaintClock(QWidget* widget) { widget->installEventFilter(this); }
  bool painted = false;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

int Freeze(std::string_view script) {
  Window window;
  const QString pasted = Pasted(script, kMegabyte);
  QGuiApplication::clipboard()->setText(pasted);
  window.frequency->setFocus();
  window.frequency->selectAll();
  Settle();

  // Ctrl+V, then a click on Command1 sent right after it: its first result
  // box, Text3, is painted with the new value once both are handled.
  QLineEdit* result = window.form.findChild<QLineEdit*>(QStringLiteral("Text3"));
  result->clear();
  Settle();
  PaintClock clock(result);
  QPushButton* button = window.Button(1);
  const QPoint centre = button->rect().center();
  QElapsedTimer timer;
  timer.start();
  QApplication::postEvent(window.frequency, new QKeyEvent(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier));
  QApplication::postEvent(window.frequency, new QKeyEvent(QEvent::KeyRelease, Qt::Key_V, Qt::ControlModifier));
  const QPointF at(centre);
  const QPointF global(button->mapToGlobal(centre));
  QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                  Qt::LeftButton, Qt::NoModifier));
  QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                  Qt::NoButton, Qt::NoModifier));
  while (!(clock.painted && !result->text().isEmpty()) && timer.elapsed() < 30000) {
    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  }
  const double shown = double(timer.nsecsElapsed()) * 1e-9;
  const bool pasted_whole = window.frequency->text() == pasted;
  std::printf("1 MB of %-6s pasted, a click's result shown after %.3f s (target <= 0.3 s) %s%s\n",
              script.data(), shown, shown <= 0.3 ? "met" : "MISSED",
              pasted_whole ? "" : " (the paste did not arrive whole)");

  const auto cpu_of = [](const char* what, auto&& act) {
    Settle();
    const double start = CpuSeconds();
    act();
    Settle();
    const double ms = (CpuSeconds() - start) * 1000;
    std::printf("  then %-28s %6.1f ms of CPU (target < 50 ms) %s\n", what, ms, ms < 50 ? "met" : "MISSED");
  };
  cpu_of("a click into the box:", [&] {
    QTest::mouseClick(window.frequency, Qt::LeftButton, {}, QPoint(20, window.frequency->height() / 2));
  });
  cpu_of("select-all in the box:", [&] { QTest::keyClick(window.frequency, Qt::Key_A, Qt::ControlModifier); });
  cpu_of("a click on Command2:", [&] { QTest::mouseClick(window.Button(2), Qt::LeftButton); });
  return 0;
}

int Memory(int pastes, qsizetype length) {
  Window window;
  const QString text = Pasted("digits", length);
  const auto plans = vornel::AllPlans();
  double after_first = 0;
  for (int i = 0; i < pastes; ++i) {
    window.PasteOver(text);
    const auto& plan = plans[static_cast<std::size_t>(i) % plans.size()];
    window.Button(vornel::CommandNumber(plan.button))->click();
    Settle();
    if (i == 0) after_first = StatusMegabytes("VmRSS:");
  }
  const double final_rss = StatusMegabytes("VmRSS:");
  const double ratio = final_rss / after_first;
  std::printf("%d pastes of %lld characters into Text1: RSS after the first %.1f MB, final %.1f MB, "
              "peak %.1f MB: %.2f x (target < 1.5) %s\n",
              pastes, static_cast<long long>(length), after_first, final_rss,
              StatusMegabytes("VmHWM:"), ratio, ratio < 1.5 ? "met" : "MISSED");
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  vornel::UseWindowFontForApplication();
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "idle" && argc == 3) return Idle(argv[2]);
  if (mode == "freeze" && argc == 3) return Freeze(argv[2]);
  if (mode == "memory" && argc == 4) return Memory(std::atoi(argv[2]), std::atoll(argv[3]));
  std::fprintf(stderr, "usage: paste_soak idle|freeze digits|arabic|hebrew, or paste_soak memory N LENGTH\n");
  return 2;
}
