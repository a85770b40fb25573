// SPDX-License-Identifier: GPL-3.0-or-later
// The response windows as a person uses them: a double-click on a ladder
// drawing opens that drawing's window, which plots the library's response of
// the values in the boxes, follows typing into them, shows a note instead of
// curves for a box it cannot read, and goes with the main window.

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>
#include <string>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "calc/number_text.h"
#include "response_window/response_window.h"
#include "tests/ui/form1_harness.h"

namespace vornel::testing {
namespace {

using response::DrawingResponse;
using response::ResponseWindow;

ResponseView* MakeWindow(const DrawingSource& source, QWidget* main_window) {
  return new ResponseWindow(source, main_window);
}

class ResponseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.Responses().UseMaker(&MakeWindow);
    ASSERT_TRUE(ShowActive(form_));
    TypeInto(TextBox(form_, 1), QStringLiteral("10"));
    TypeInto(TextBox(form_, 2), QStringLiteral("50"));
    QTest::mouseClick(Button(form_, 9), Qt::LeftButton);  // Bessel order 5
  }

  // The response windows now on screen.
  static std::vector<ResponseWindow*> Shown() {
    std::vector<ResponseWindow*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* response = dynamic_cast<ResponseWindow*>(window);
      if (response != nullptr && response->isVisible()) shown.push_back(response);
    }
    return shown;
  }

  // Double-clicks the picture and returns the window that came on screen.
  ResponseWindow* Open(const char* picture) {
    const std::vector<ResponseWindow*> before = Shown();
    QTest::mouseDClick(Control<QWidget>(form_, QString::fromLatin1(picture)), Qt::LeftButton);
    for (ResponseWindow* window : Shown()) {
      if (std::find(before.begin(), before.end(), window) == before.end()) return window;
    }
    return nullptr;
  }

  // The plotted points of the curve named `name` in its first panel.
  static QCPGraph* Curve(ResponseWindow* window, const QString& name) {
    auto* plot = window->findChild<QCustomPlot*>();
    for (int i = 0; i < plot->graphCount(); ++i) {
      if (plot->graph(i)->name() == name) return plot->graph(i);
    }
    return nullptr;
  }

  Form1 form_{[](std::string_view) {}};
};

TEST_F(ResponseWindowTest, DoubleClickOpensThatDrawingsWindow) {
  for (const auto& [picture, title] :
       {std::pair{"Image21", "5次 直列始まり — 周波数特性"}, {"Image27", "5次 並列始まり — 周波数特性"},
        {"Image86", "9次 並列始まり — 周波数特性"}}) {
    SCOPED_TRACE(picture);
    EXPECT_EQ(Control<QWidget>(form_, QString::fromLatin1(picture))->toolTip(),
              QStringLiteral("ダブルクリックで周波数特性を表示"));
    ResponseWindow* window = Open(picture);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(title));
    EXPECT_EQ(window->parentWidget(), &form_);
  }
  // One window per drawing: closed, it comes back for any picture of the
  // same drawing (Image22 is order 5's series-first capacitor).
  const std::vector<ResponseWindow*> shown = Shown();
  ResponseWindow* order5 = nullptr;
  for (ResponseWindow* window : shown) {
    if (window->windowTitle().startsWith(QStringLiteral("5次 直列始まり"))) order5 = window;
  }
  ASSERT_NE(order5, nullptr);
  EXPECT_EQ(Open("Image22"), nullptr) << "already open: nothing new";
  order5->close();
  EXPECT_EQ(Open("Image22"), order5);
  EXPECT_EQ(Shown().size(), 3u);
}

// The points of the boxes' |S21| curve are the library's response of a ladder
// made of the texts in those boxes, built here on its own.
TEST_F(ResponseWindowTest, PlotsTheLibrarysResponseOfTheBoxes) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  QCPGraph* boxes = Curve(window, QStringLiteral("箱の値"));
  ASSERT_NE(boxes, nullptr);
  analysis::LadderCircuit ladder{50, 50, {}};
  bool inductor = true;
  for (const int box : {21, 26, 22, 27, 23}) {
    ladder.elements.push_back(
        {inductor ? analysis::ElementType::SeriesInductor : analysis::ElementType::ShuntCapacitor,
         *NumericValue(TextBox(form_, box)->text().toStdString()), std::nullopt, 0.0});
    inductor = !inductor;
  }
  std::vector<double> mhz;
  std::vector<double> db;
  for (auto point = boxes->data()->constBegin(); point != boxes->data()->constEnd(); ++point) {
    mhz.push_back(point->key);
    db.push_back(point->value);
  }
  ASSERT_EQ(mhz.size(), static_cast<std::size_t>(response::kSweepPoints));
  const auto sweep = analysis::Sweep(ladder, mhz);
  ASSERT_TRUE(sweep.has_value());
  EXPECT_EQ(db, analysis::Db(sweep->s21));
  EXPECT_NE(Curve(window, QStringLiteral("理想値 (ベッセル)")), nullptr);
  EXPECT_TRUE(window->findChild<QLabel*>()->text().startsWith(QStringLiteral("遮断周波数 ")));
}

TEST_F(ResponseWindowTest, TypingIntoABoxChangesTheCurve) {
  ResponseWindow* window = Open("Image21");
  const QVector<double> before = [&] {
    QVector<double> values;
    for (const auto& point : *Curve(window, QStringLiteral("箱の値"))->data()) values << point.value;
    return values;
  }();
  TextBox(form_, 26)->selectAll();
  TypeInto(TextBox(form_, 26), QStringLiteral("700"));
  QTRY_VERIFY_WITH_TIMEOUT(
      [&] {
        QVector<double> now;
        for (const auto& point : *Curve(window, QStringLiteral("箱の値"))->data()) now << point.value;
        return now != before;
      }(),
      2000);
}

// The tolerance band is worked out apart from the window's thread; once ready
// it is the library's band of the values now in the boxes, and it follows them.
TEST_F(ResponseWindowTest, TheToleranceBandFollowsTheBoxes) {
  ResponseWindow* window = Open("Image21");
  QCheckBox* band = nullptr;
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
    if (box->text().startsWith(QStringLiteral("許容差"))) band = box;
  }
  ASSERT_NE(band, nullptr);
  const QString name = band->text() + QStringLiteral(" の 5〜95 %");
  // The upper edge of the |S21| band as drawn, and as the library makes it.
  const auto drawn = [&] {
    QVector<double> values;
    if (const QCPGraph* graph = Curve(window, name)) {
      for (const auto& point : *graph->data()) values << point.value;
    }
    return values;
  };
  const auto expected = [&] {
    const auto bands = response::ToleranceBand(std::get<DrawingResponse>(window->Shown()));
    return bands ? QVector<double>(bands->s21_db.p95.begin(), bands->s21_db.p95.end()) : QVector<double>{};
  };

  band->setChecked(true);
  QTRY_VERIFY_WITH_TIMEOUT(!drawn().isEmpty() && drawn() == expected(), 5000);
  const QVector<double> before = drawn();
  TextBox(form_, 26)->selectAll();
  TypeInto(TextBox(form_, 26), QStringLiteral("700"));
  QTRY_VERIFY_WITH_TIMEOUT(drawn() != before && drawn() == expected(), 5000);
  band->setChecked(false);
  EXPECT_EQ(Curve(window, name), nullptr);
}

TEST_F(ResponseWindowTest, AnUnreadableBoxShowsANoteAndNoCurve) {
  ResponseWindow* window = Open("Image21");
  TextBox(form_, 22)->clear();
  QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<response::Blank>(window->Shown()), 2000);
  EXPECT_EQ(window->findChild<QCustomPlot*>()->graphCount(), 0);
  bool noted = false;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    noted = noted || (label->isVisible() && label->text().startsWith(QStringLiteral("Text22 ")));
  }
  EXPECT_TRUE(noted) << "a one-line note names the box";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no modal box";
}

// The figures line and the table of plotted points are there for a screen
// reader, under Japanese names.
TEST_F(ResponseWindowTest, FiguresAndPointsAreReadable) {
  ResponseWindow* window = Open("Image21");
  const QLabel* figures = nullptr;
  for (const QLabel* label : window->findChildren<QLabel*>()) {
    if (label->accessibleName() == QStringLiteral("特性値")) figures = label;
  }
  ASSERT_NE(figures, nullptr);
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(const_cast<QLabel*>(figures));
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->text(QAccessible::Name) == QStringLiteral("特性値"));
  EXPECT_TRUE(read->text(QAccessible::Value).contains(QStringLiteral("MHz")) ||
              figures->text().contains(QStringLiteral("MHz")));
  int tables = 0;
  for (const QTableView* table : window->findChildren<QTableView*>()) {
    ++tables;
    EXPECT_TRUE(table->accessibleName().endsWith(QStringLiteral("の数値表")));
    EXPECT_GT(table->model()->rowCount(), 100);
  }
  EXPECT_EQ(tables, 2);
}

// One picture of the window: its three panels are drawn and labelled.
TEST_F(ResponseWindowTest, PanelsAreDrawnWithTheirAxisLabels) {
  ResponseWindow* window = Open("Image21");
  auto* plot = window->findChild<QCustomPlot*>();
  QStringList labels;
  for (QCPAxisRect* rect : plot->axisRects()) {
    labels << rect->axis(QCPAxis::atBottom)->label() << rect->axis(QCPAxis::atLeft)->label();
    const QImage panel = plot->grab(rect->rect()).toImage();
    const QRgb corner = panel.pixel(panel.width() / 2, panel.height() / 2);
    int differing = 0;
    for (int y = 0; y < panel.height(); ++y) {
      for (int x = 0; x < panel.width(); ++x) differing += panel.pixel(x, y) != corner ? 1 : 0;
    }
    EXPECT_GT(differing, panel.width() * panel.height() / 100) << "a blank panel";
  }
  EXPECT_EQ(plot->axisRects().size(), 3);
  for (const char* label : {"周波数 (MHz)", "減衰量 (dB)", "群遅延 (ns)", "時間 (ns)", "ステップ応答 (V)"}) {
    EXPECT_TRUE(labels.contains(QString::fromUtf8(label))) << label;
  }
}

// On a doubled screen (this test runs with QT_SCALE_FACTOR=2) the panels are
// drawn at the device's resolution, not enlarged: many 2 x 2 blocks of device
// pixels hold more than one shade.
TEST_F(ResponseWindowTest, SharpOnADoubledScreen) {
  ResponseWindow* window = Open("Image21");
  auto* plot = window->findChild<QCustomPlot*>();
  ASSERT_EQ(plot->devicePixelRatioF(), 2.0) << "run with QT_SCALE_FACTOR=2";
  const QImage image = plot->grab().toImage();
  ASSERT_EQ(image.width(), 2 * plot->width());
  int mixed = 0;
  for (int y = 0; y + 1 < image.height(); y += 2) {
    for (int x = 0; x + 1 < image.width(); x += 2) {
      const QRgb p = image.pixel(x, y);
      mixed += (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p ||
                image.pixel(x + 1, y + 1) != p) ? 1 : 0;
    }
  }
  EXPECT_GT(mixed, 2000) << "the plot looks enlarged from a 1x picture";
}

// Closing the main window ends the program, response windows open or not.
TEST_F(ResponseWindowTest, ClosingTheMainWindowEndsTheProgram) {
  ASSERT_NE(Open("Image21"), nullptr);
  ASSERT_NE(Open("Image86"), nullptr);
  QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
  QTimer::singleShot(0, &form_, [this] { form_.windowHandle()->close(); });
  QTimer::singleShot(10'000, [] { QCoreApplication::exit(2); });
  EXPECT_EQ(QApplication::exec(), 0) << "the event loop kept running";
  EXPECT_EQ(quitting.count(), 1);
}

}  // namespace
}  // namespace vornel::testing
