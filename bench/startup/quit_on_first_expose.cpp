// Linked into both start-up programs: as soon as the application object
// exists, watch every window, and end the event loop right after the first
// window has been exposed and painted. The program's own code stays as is.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWindow>

namespace {

class QuitOnFirstExpose final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!seen_ && event->type() == QEvent::Expose) {
      const auto* window = qobject_cast<QWindow*>(watched);
      if (window != nullptr && window->isExposed()) {
        seen_ = true;
        // Queued, so the window paints this expose before the loop ends.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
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
