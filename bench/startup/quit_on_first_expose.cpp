// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into both start-up programs: as soon as the application object
// exists, watch every window; right after the first window has been exposed
// and painted, print how long that took since the launch time the runner put
// in STARTUP_LAUNCH_NS (CLOCK_REALTIME nanoseconds), then end the event loop.
// The program's own code stays as is.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// "shown_us N": microseconds from launch until the first frame was painted.
void ReportShown() {
  const char* launch = std::getenv("STARTUP_LAUNCH_NS");
  if (launch == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long now_ns = now.tv_sec * 1'000'000'000LL + now.tv_nsec;
  std::printf("shown_us %lld\n", (now_ns - std::atoll(launch)) / 1000);
  std::fflush(stdout);
}

class QuitOnFirstExpose final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Expose) {
      const auto* window = qobject_cast<QWindow*>(watched);
      if (window != nullptr && window->isExposed()) {
        seen_ = true;
        // Queued, so the window paints this expose first.
        QTimer::singleShot(0, QCoreApplication::instance(), [] {
          ReportShown();
          QCoreApplication::quit();
        });
      }
    }
    return false;
  }

 private:
  bool seen_ = false;
};

void InstallQuitOnFirstExpose() {
  QCoreApplication* app = QCoreApplication::instance();
  app->installEventFilter(new QuitOnFirstExpose(app));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallQuitOnFirstExpose)
