// The floor for a Japanese Qt Widgets program: one window of Form1's size
// with one label in the same Gothic face, chosen the same way as the window's.

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QString>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The same choice of face as the window's, by Latin family names: the
  // window's named face if installed, else the first installed stand-in.
  QString face = QString::fromUtf8("ＭＳ Ｐゴシック");
  if (!QFontDatabase::hasFamily(face)) {
    for (const char* stand_in : {"IPAPGothic", "TakaoPGothic", "Noto Sans CJK JP",
                                 "Source Han Sans JP", "VL PGothic", "IPAexGothic", "IPAGothic"}) {
      if (QFontDatabase::hasFamily(QString::fromLatin1(stand_in))) {
        face = QString::fromLatin1(stand_in);
        break;
      }
    }
  }
  QFont font(face);
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(32);
  font.setBold(true);

  QWidget window;
  window.resize(1272, 766);
  auto* label = new QLabel(QString::fromUtf8("ベッセル型ＬＰＦ、"), &window);
  label->setFont(font);
  label->setGeometry(264, 0, 249, 41);
  window.show();
  return QApplication::exec();
}
