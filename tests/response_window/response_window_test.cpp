// SPDX-License-Identifier: GPL-3.0-or-later
// The response windows as a person uses them: a double-click on a ladder
// drawing opens that drawing's window, which plots the library's response of
// the values in the boxes, follows typing into them, shows a note instead of
// curves for a box it cannot read, and goes with the main window.

#include <gtest/gtest.h>

#include <qcustomplot.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <functional>
#include <vector>
#include <string>

#include "analysis/ladder_circuit.h"
#include "analysis/sweep.h"
#include "calc/number_text.h"
#include "response_window/response_window.h"
#include "response_window/window_place.h"
#include "tests/analysis/scikit_rf_reader.h"
#include "tests/support/process.h"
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
    // Kept geometry goes to the test program's own settings folder (the test
    // main's); no test sees another's.
    QSettings(QStringLiteral("vornel"), QStringLiteral("vornel")).remove(QStringLiteral("response-window"));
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

// Each drawing's window is found without a double-click: a pointing hand over
// its pictures, an entry in the context menu of its pictures and of its result
// boxes (from the keyboard by Shift+F10 in a box), and an action a screen reader
// can take on its pictures.
TEST_F(ResponseWindowTest, PicturesAndResultBoxesOfferTheirDrawingsWindow) {
  struct Case {
    const char* control;
    const char* title;
  };
  const Case kCases[] = {{"Image21", "5次 直列始まり — 周波数特性"}, {"Text26", "5次 直列始まり — 周波数特性"},
                         {"Image86", "9次 並列始まり — 周波数特性"}, {"Text90", "9次 並列始まり — 周波数特性"},
                         {"Text3", "2次 直列始まり — 周波数特性"}};
  const auto opened = [this](const std::function<void()>& how) -> ResponseWindow* {
    for (ResponseWindow* window : Shown()) window->close();
    how();
    const std::vector<ResponseWindow*> shown = Shown();
    return shown.size() == 1 ? shown.front() : nullptr;
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.control);
    auto* control = Control<QWidget>(form_, QString::fromLatin1(c.control));
    const bool picture = c.control[0] == 'I';
    const auto from_menu = [control, picture] {
      if (picture) {
        QContextMenuEvent click(QContextMenuEvent::Mouse, control->rect().center(),
                                control->mapToGlobal(control->rect().center()));
        QApplication::sendEvent(control, &click);
      } else {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_F10, Qt::ShiftModifier);
      }
      QMenu* menu = nullptr;
      for (QMenu* m : control->findChildren<QMenu*>()) menu = m->isVisible() ? m : menu;
      ASSERT_NE(menu, nullptr) << "no context menu";
      const QList<QAction*> actions = menu->actions();
      ASSERT_FALSE(actions.empty());
      EXPECT_EQ(actions.back()->text(), QStringLiteral("周波数特性を表示")) << "the menu ends with it";
      actions.back()->trigger();
      menu->close();
    };
    ResponseWindow* window = opened(from_menu);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
    if (!picture) continue;

    EXPECT_EQ(control->cursor().shape(), Qt::PointingHandCursor);
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::Graphic);
    QAccessibleActionInterface* act = read->actionInterface();
    ASSERT_NE(act, nullptr);
    ASSERT_EQ(act->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    EXPECT_EQ(act->localizedActionName(QAccessibleActionInterface::pressAction()),
              QStringLiteral("周波数特性を表示"));
    window = opened([act] { act->doAction(QAccessibleActionInterface::pressAction()); });
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
  }
  // Text1 and Text2 belong to no drawing: their menus stay Qt's own.
  auto* input = TextBox(form_, 1);
  input->setFocus();
  QTest::keyClick(input, Qt::Key_F10, Qt::ShiftModifier);
  for (QMenu* menu : input->findChildren<QMenu*>()) {
    for (QAction* action : menu->actions()) EXPECT_NE(action->text(), QStringLiteral("周波数特性を表示"));
    menu->close();
  }
}

// A tool window of the main window, which opens where it was last left, in
// this run or the next.
TEST_F(ResponseWindowTest, AToolWindowThatOpensWhereItWasLeft) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowType(), Qt::Tool);
  const QRect left_at(40, 60, 800, 640);
  window->setGeometry(left_at);
  window->close();

  Form1 next_run{[](std::string_view) {}};
  next_run.Responses().UseMaker(&MakeWindow);
  next_run.Responses().Open(5, Ladder::SeriesFirst);
  ASSERT_EQ(Shown().size(), 1u);
  ResponseWindow* reopened = Shown().front();
  EXPECT_EQ(reopened->parentWidget(), &next_run);
  EXPECT_EQ(reopened->geometry(), left_at);
  next_run.Responses().Open(9, Ladder::ShuntFirst);
  for (ResponseWindow* other : Shown()) {
    if (other != reopened) {
      EXPECT_NE(other->geometry(), left_at) << "another drawing's window keeps its own";
    }
  }
}

struct PlaceCase {
  const char* name;
  QRect screen;
  QRect main;
  int open;
  QPoint at;
};

// Where a 960 × 820 window first opens: beside the 1272 × 766 main window
// where the screen has room, a step further for each window already open,
// and never off the screen.
TEST(WindowPlaceTest, BesideTheMainWindowWhereTheScreenAllows) {
  const QSize size(960, 820);
  const QRect main(0, 0, 1272, 766);
  const PlaceCase cases[] = {
      {"right of it", {0, 0, 2560, 1440}, main, 0, {1272, 0}},
      {"cascading", {0, 0, 2560, 1440}, main, 2, {1336, 64}},
      {"left of it", {0, 0, 2560, 1440}, {1400, 100, 1000, 700}, 0, {440, 100}},
      {"against the screen's right edge", {0, 0, 1920, 1080}, main, 0, {960, 0}},
      {"cascading down to the screen's foot", {0, 0, 1920, 1080}, main, 10, {960, 260}},
      {"on a second screen", {1920, 0, 1920, 1080}, {1920, 0, 1272, 766}, 0, {2880, 0}},
      {"a screen smaller than the window", {0, 0, 800, 600}, main, 0, {0, 0}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(response::WindowPlace(c.screen, c.main, size, c.open), c.at);
  }
}

// The header names the press and the ohms; typing inputs the main window
// refuses brings a caution that names the ohms the boxes are drawn between,
// and the curves stay.
TEST_F(ResponseWindowTest, TheHeaderAndTheCautionSayWhatIsShown) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  const auto retype = [this](int box, const QString& text) {
    TextBox(form_, box)->setFocus();
    QTest::keyClick(TextBox(form_, box), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(TextBox(form_, box), text);
  };
  auto* header = window->findChild<QLabel*>(QStringLiteral("header"));
  auto* caution = window->findChild<QLabel*>(QStringLiteral("caution"));
  ASSERT_NE(header, nullptr);
  ASSERT_NE(caution, nullptr);
  EXPECT_TRUE(header->text().startsWith(QStringLiteral("ベッセル 5次 直列始まり\u3000RS = RL = 50 Ω\u3000指定の遮断周波数 10 MHz")))
      << header->text().toStdString();
  EXPECT_FALSE(caution->isVisible());
  retype(1, QStringLiteral("0.455"));
  retype(2, QStringLiteral("600"));
  QTRY_VERIFY_WITH_TIMEOUT(caution->isVisible(), 2000);
  EXPECT_TRUE(caution->text().endsWith(QStringLiteral("箱の値を 600 Ω で終端して表示しています")))
      << caution->text().toStdString();
  EXPECT_TRUE(std::holds_alternative<DrawingResponse>(window->Shown()));
  EXPECT_TRUE(header->text().contains(QStringLiteral("RS = RL = 600 Ω")));
  retype(1, QStringLiteral("10"));
  retype(2, QStringLiteral("50"));
  QTRY_VERIFY_WITH_TIMEOUT(!caution->isVisible(), 2000);
}

// The frequency axis spans whole decades around the asked cut-off and stays
// put while the boxes are typed into; the reset and a press fit it again.
TEST_F(ResponseWindowTest, TheAxesStayWhileTypingAndMoveOnResetOrPress) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  auto* plot = window->findChild<QCustomPlot*>();
  const auto span = [plot] {
    const QCPRange range = plot->axisRects().front()->axis(QCPAxis::atBottom)->range();
    return std::pair{range.lower, range.upper};
  };
  const auto retype = [this](int box, const QString& text) {
    TextBox(form_, box)->setFocus();
    QTest::keyClick(TextBox(form_, box), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(TextBox(form_, box), text);
  };
  EXPECT_EQ(span(), (std::pair{0.1, 100.0}));
  const QString l1 = TextBox(form_, 21)->text();
  retype(21, QStringLiteral("3.3"));
  retype(1, QStringLiteral("20"));
  QTRY_VERIFY_WITH_TIMEOUT(!window->findChild<QLabel*>(QStringLiteral("header"))->text().contains(QStringLiteral(" 10 MHz")), 2000);
  EXPECT_EQ(span(), (std::pair{0.1, 100.0})) << "typing moves the curves, not the axes";
  QPushButton* reset = nullptr;
  for (QPushButton* button : window->findChildren<QPushButton*>()) {
    if (button->text() == QStringLiteral("表示範囲を戻す")) reset = button;
  }
  ASSERT_NE(reset, nullptr);
  QTest::mouseClick(reset, Qt::LeftButton);
  EXPECT_EQ(span(), (std::pair{0.1, 1000.0}));
  retype(1, QStringLiteral("3"));
  QTest::mouseClick(Button(form_, 9), Qt::LeftButton);  // Bessel order 5 at 3 MHz
  EXPECT_EQ(span(), (std::pair{0.01, 100.0}));
  EXPECT_NE(TextBox(form_, 21)->text(), l1);
}

// The panels carry the −3 dB line, the cut-off and the step's marks; the
// pointer reads the boxes' curves; the wheel zooms both frequency panels
// alike, and the reset lays them out again.
TEST_F(ResponseWindowTest, PanelsMeasureUnderThePointer) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  auto* plot = window->findChild<QCustomPlot*>();
  window->resize(960, 820);
  plot->replot();
  QStringList marks;
  for (int i = 0; i < plot->itemCount(); ++i) {
    if (auto* text = qobject_cast<QCPItemText*>(plot->item(i))) marks << text->text();
  }
  const auto has = [&marks](const char* start) {
    return std::any_of(marks.begin(), marks.end(),
                       [&](const QString& m) { return m.startsWith(QString::fromUtf8(start)); });
  };
  for (const char* mark : {"−3 dB", "fc ", "立ち上がり (10→90 %) ", "整定 (±1 %) ", "オーバーシュート "}) {
    EXPECT_TRUE(has(mark)) << mark;
  }

  auto* readout = window->findChild<QLabel*>(QStringLiteral("readout"));
  ASSERT_NE(readout, nullptr);
  const QList<QCPAxisRect*> rects = plot->axisRects();
  ASSERT_EQ(rects.size(), 3);
  QTest::mouseMove(plot, rects[0]->rect().topLeft() + QPoint(1, 5));
  EXPECT_TRUE(readout->text().startsWith(QStringLiteral("箱の値: 0.1 MHz　|S21| ")) ||
              readout->text().startsWith(QStringLiteral("箱の値: 0.10")))
      << readout->text().toStdString();
  QTest::mouseMove(plot, rects[2]->rect().topLeft() + QPoint(0, 5));
  EXPECT_EQ(readout->text(), QStringLiteral("箱の値: 0 ns　負荷電圧 0 V"));

  // A click sets marker A, a Shift+click B; their line gives both and B − A.
  auto* markers = window->findChild<QLabel*>(QStringLiteral("markers"));
  ASSERT_NE(markers, nullptr);
  const QPoint a = rects[0]->rect().center() - QPoint(rects[0]->rect().width() / 4, 0);
  const QPoint b = rects[0]->rect().center() + QPoint(rects[0]->rect().width() / 4, 0);
  QTest::mouseClick(plot, Qt::LeftButton, Qt::NoModifier, a);
  EXPECT_TRUE(markers->text().startsWith(QStringLiteral("A: "))) << markers->text().toStdString();
  EXPECT_FALSE(markers->text().contains(QStringLiteral("B−A")));
  QTest::mouseClick(plot, Qt::LeftButton, Qt::ShiftModifier, b);
  EXPECT_TRUE(markers->text().contains(QStringLiteral("B−A: "))) << markers->text().toStdString();

  const QCPRange before = rects[1]->axis(QCPAxis::atBottom)->range();
  rects[0]->axis(QCPAxis::atBottom)->scaleRange(0.5, 10.0);
  EXPECT_EQ(rects[1]->axis(QCPAxis::atBottom)->range(), rects[0]->axis(QCPAxis::atBottom)->range());
  EXPECT_NE(rects[1]->axis(QCPAxis::atBottom)->range(), before);
  EXPECT_TRUE(plot->interactions().testFlag(QCP::iRangeZoom));
  EXPECT_TRUE(plot->interactions().testFlag(QCP::iRangeDrag));
}

// Every measurement works from the keyboard once the plot has the focus.
TEST_F(ResponseWindowTest, TheKeyboardReadsAndSetsMarkers) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  auto* plot = window->findChild<QCustomPlot*>();
  auto* readout = window->findChild<QLabel*>(QStringLiteral("readout"));
  auto* markers = window->findChild<QLabel*>(QStringLiteral("markers"));
  ASSERT_TRUE(plot && readout && markers);
  EXPECT_EQ(plot->focusPolicy(), Qt::StrongFocus);
  const auto& shown = std::get<DrawingResponse>(window->Shown());
  const std::size_t fc = response::NearestPoint(shown.mhz, *shown.figures.cutoff_mhz);
  const auto reads = [&](bool time, double key) {
    return QStringLiteral("箱の値: ") + QString::fromStdString(response::PointReading(shown, {time, key}));
  };

  // The reading starts at the cut-off's grid point and moves a point a key.
  QTest::keyClick(plot, Qt::Key_Right);
  EXPECT_EQ(readout->text(), reads(false, shown.mhz[fc + 1]));
  QTest::keyClick(plot, Qt::Key_A);
  EXPECT_TRUE(markers->text().startsWith(QStringLiteral("A: "))) << markers->text().toStdString();
  QTest::keyClick(plot, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(readout->text(), reads(false, shown.mhz[fc + 11]));
  QTest::keyClick(plot, Qt::Key_B);
  EXPECT_EQ(markers->text().toStdString(),
            response::MarkerLine(shown, response::Marker{false, shown.mhz[fc + 1]},
                                 response::Marker{false, shown.mhz[fc + 11]}));
  QTest::keyClick(plot, Qt::Key_End);
  EXPECT_EQ(readout->text(), reads(false, shown.mhz.back()));
  QTest::keyClick(plot, Qt::Key_Right);  // stays at the end
  EXPECT_EQ(readout->text(), reads(false, shown.mhz.back()));
  QTest::keyClick(plot, Qt::Key_Escape);
  EXPECT_TRUE(markers->text().isEmpty());

  // ↓ takes the reading to the step panel, Home to t = 0.
  QTest::keyClick(plot, Qt::Key_Down);
  EXPECT_TRUE(readout->text().contains(QStringLiteral(" ns　負荷電圧 "))) << readout->text().toStdString();
  QTest::keyClick(plot, Qt::Key_Home);
  EXPECT_EQ(readout->text(), QStringLiteral("箱の値: 0 ns　負荷電圧 0 V"));
}

// Each export is written with the designer's own writers and reads back: the
// figure as PNG and SVG, both tables as CSV, the boxes' S-parameters as a
// Touchstone file that scikit-rf reads as the library's sweep.
TEST_F(ResponseWindowTest, ExportsReadBack) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  const testing::TempDir dir;
  const std::filesystem::path folder = dir.path();
  using Export = ResponseWindow::Export;

  ASSERT_TRUE(window->ExportTo(Export::Figure, folder / "f.png"));
  QImage png(QString::fromStdString((folder / "f.png").string()));
  EXPECT_EQ(png.size(), QSize(1200, 900));
  ASSERT_TRUE(window->ExportTo(Export::Figure, folder / "f.svg"));
  EXPECT_NE(testing::ReadFile((folder / "f.svg").string()).find("<svg"), std::string::npos);
  EXPECT_FALSE(window->ExportTo(Export::Figure, folder / "f.bmp")) << "only .png and .svg";
  EXPECT_FALSE(std::filesystem::exists(folder / "f.bmp"));

  const auto views = window->findChildren<QTableView*>();
  for (const auto& [what, name] : {std::pair{Export::FrequencyTable, "f.csv"}, {Export::StepTable, "s.csv"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(window->ExportTo(what, folder / name));
    std::istringstream csv(testing::ReadFile((folder / name).string()));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) lines.push_back(line);
    const QAbstractItemModel* model = nullptr;
    for (const QTableView* view : views) {
      const bool frequency = view->model()->headerData(0, Qt::Horizontal).toString().startsWith(QStringLiteral("周波数"));
      if (frequency == (what == Export::FrequencyTable)) model = view->model();
    }
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(model->rowCount() + 1));
    EXPECT_EQ(lines[0].substr(0, lines[0].find(',')), model->headerData(0, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(lines[1].substr(0, lines[1].find(',')),
              model->data(model->index(0, 0), Qt::AccessibleTextRole).toString().toStdString());
  }

  ASSERT_TRUE(window->ExportTo(Export::Touchstone, folder / "boxes.s2p"));
  const testing::ReadBack back = testing::ReadWithScikitRf((folder / "boxes.s2p").string(), dir);
  const auto& shown = std::get<DrawingResponse>(window->Shown());
  const auto sweep = analysis::Sweep(shown.circuit, shown.mhz);
  ASSERT_TRUE(sweep.has_value());
  ASSERT_EQ(back.hz.size(), shown.mhz.size());
  for (std::size_t i = 0; i < back.hz.size(); ++i) {
    EXPECT_NEAR(back.hz[i], shown.mhz[i] * 1e6, 1e-6 * shown.mhz[i]);
    EXPECT_NEAR(std::abs(back.s[i][1] - sweep->s21[i]), 0, 1e-12);
    EXPECT_NEAR(std::abs(back.s[i][0] - sweep->s11[i]), 0, 1e-12);
  }
  EXPECT_EQ(back.z0_min, 50);
  EXPECT_EQ(back.z0_max, 50);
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
  EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("figures"))->text().startsWith(QStringLiteral("遮断周波数 ")));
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
  const QString name = response::BandName({});
  // The upper edge of the |S21| band as drawn, and as the library makes it.
  const auto drawn = [&] {
    QVector<double> values;
    if (const QCPGraph* graph = Curve(window, name)) {
      for (const auto& point : *graph->data()) values << point.value;
    }
    return values;
  };
  const auto expected = [&] {
    const auto& shown = std::get<DrawingResponse>(window->Shown());
    const auto bands = response::ToleranceBand(shown.chosen, shown.mhz, shown.ns, {});
    return bands ? QVector<double>(bands->bands.s21_db.p95.begin(), bands->bands.s21_db.p95.end()) : QVector<double>{};
  };

  band->setChecked(true);
  QTRY_VERIFY_WITH_TIMEOUT(!drawn().isEmpty() && drawn() == expected(), 5000);
  auto* figures = window->findChild<QLabel*>(QStringLiteral("band-figures"));
  ASSERT_NE(figures, nullptr);
  EXPECT_TRUE(figures->isVisible());
  EXPECT_TRUE(figures->text().contains(QStringLiteral("歩留まり (遮断周波数が ±5 % 以内) "))) << figures->text().toStdString();
  const QVector<double> before = drawn();
  TextBox(form_, 26)->selectAll();
  TypeInto(TextBox(form_, 26), QStringLiteral("700"));
  QTRY_VERIFY_WITH_TIMEOUT(drawn() != before && drawn() == expected(), 5000);

  // The yield is counted against the limit set in the window.
  QDoubleSpinBox* limit = nullptr;
  for (QDoubleSpinBox* spin : window->findChildren<QDoubleSpinBox*>()) {
    if (spin->accessibleName().startsWith(QStringLiteral("歩留まりの限度"))) limit = spin;
  }
  ASSERT_NE(limit, nullptr);
  limit->setValue(0.5);
  QTRY_VERIFY_WITH_TIMEOUT(figures->text().contains(QStringLiteral("(遮断周波数が ±0.5 % 以内) ")), 5000);
  const auto& shown = std::get<DrawingResponse>(window->Shown());
  const auto tight = response::ToleranceBand(shown.chosen, shown.mhz, shown.ns, {5.0, 200, 0.5});
  const auto loose = response::ToleranceBand(shown.chosen, shown.mhz, shown.ns, {5.0, 200, 5.0});
  ASSERT_TRUE(tight && loose);
  EXPECT_LT(tight->yield_percent, loose->yield_percent);
  const QString yield = QStringLiteral(" %1 %").arg(QString::number(tight->yield_percent, 'g', 5));
  QTRY_VERIFY_WITH_TIMEOUT(figures->text().endsWith(yield), 5000);

  band->setChecked(false);
  EXPECT_EQ(Curve(window, name), nullptr);
}

TEST_F(ResponseWindowTest, AnUnreadableBoxShowsANoteAndKeepsTheIdealCurve) {
  ResponseWindow* window = Open("Image21");
  auto* plot = window->findChild<QCustomPlot*>();
  TextBox(form_, 22)->clear();
  QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<response::Blank>(window->Shown()), 2000);
  bool noted = false;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    noted = noted || (label->isVisible() && label->text().startsWith(QStringLiteral("L3 (Text22) ")));
  }
  EXPECT_TRUE(noted) << "a one-line note names the box";
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no modal box";

  // The ideal design stays drawn alone, in its own colour: S21, S11, delay, step.
  const auto& blank = std::get<response::Blank>(window->Shown());
  ASSERT_TRUE(blank.ideal.has_value());
  EXPECT_EQ(Curve(window, QStringLiteral("箱の値")), nullptr);
  const QCPGraph* ideal = Curve(window, QStringLiteral("理想値 (ベッセル)"));
  ASSERT_NE(ideal, nullptr);
  EXPECT_EQ(plot->graphCount(), 4);
  EXPECT_EQ(ideal->pen().color(), QColor(0xd5, 0x5e, 0x00));
  ASSERT_EQ(ideal->data()->size(), static_cast<int>(blank.ideal->mhz.size()));
  EXPECT_EQ(ideal->data()->at(7)->value, blank.ideal->curves.s21_db[7]);

  // Without the ideal curve asked for, nothing is drawn.
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
    if (box->text() == QStringLiteral("理想値")) box->setChecked(false);
  }
  QTRY_COMPARE_WITH_TIMEOUT(plot->graphCount(), 0, 2000);
}

// The figures line and the note are read as their text, and the table of
// plotted points is there for a screen reader, under Japanese names.
TEST_F(ResponseWindowTest, FiguresAndPointsAreReadable) {
  ResponseWindow* window = Open("Image21");
  auto* figures = window->findChild<QLabel*>(QStringLiteral("figures"));
  ASSERT_NE(figures, nullptr);
  QAccessibleInterface* read = QAccessible::queryAccessibleInterface(figures);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->text(QAccessible::Name).startsWith(QStringLiteral("遮断周波数 ")));
  EXPECT_TRUE(read->text(QAccessible::Name).contains(QStringLiteral("MHz")));
  EXPECT_EQ(read->text(QAccessible::Description), QStringLiteral("特性値"));
  const QString value = TextBox(form_, 22)->text();
  TextBox(form_, 22)->setText(QStringLiteral("abc"));
  QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<response::Blank>(window->Shown()), 2000);
  QAccessibleInterface* note =
      QAccessible::queryAccessibleInterface(window->findChild<QLabel*>(QStringLiteral("note")));
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(QAccessible::Name), QStringLiteral("L3 (Text22) の値を数値として読めないため表示できません"));
  EXPECT_EQ(note->text(QAccessible::Description), QStringLiteral("注意"));
  TextBox(form_, 22)->setText(value);
  QTRY_VERIFY_WITH_TIMEOUT(std::holds_alternative<DrawingResponse>(window->Shown()), 2000);
  int tables = 0;
  for (const QTableView* table : window->findChildren<QTableView*>()) {
    ++tables;
    EXPECT_TRUE(table->accessibleName().endsWith(QStringLiteral("の数値表")));
    EXPECT_GT(table->model()->rowCount(), 100);
  }
  EXPECT_EQ(tables, 2);
}

// The tables list every set drawn side by side, their numbers right-aligned
// on their points and free of rounding noise, and a selection copies as
// tab-separated text under its headers.
TEST_F(ResponseWindowTest, TablesListEverySetAndCopyAsTabSeparatedText) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
    if (box->text() == QStringLiteral("標準値")) box->setChecked(true);
  }
  QTRY_VERIFY_WITH_TIMEOUT(std::get<DrawingResponse>(window->Shown()).standard.has_value(), 2000);
  auto* parts = window->findChild<QLabel*>(QStringLiteral("parts"));
  ASSERT_NE(parts, nullptr);
  EXPECT_TRUE(parts->isVisible());
  EXPECT_TRUE(parts->text().startsWith(QStringLiteral("E24: L1 "))) << parts->text().toStdString();
  // The figures line of every set drawn.
  const QStringList figure_lines = window->findChild<QLabel*>(QStringLiteral("figures"))->text().split(u'\n');
  ASSERT_EQ(figure_lines.size(), 3);
  EXPECT_TRUE(figure_lines[0].startsWith(QStringLiteral("遮断周波数 ")));
  EXPECT_TRUE(figure_lines[1].startsWith(QStringLiteral("理想値 (ベッセル): 遮断周波数 ")));
  EXPECT_TRUE(figure_lines[2].startsWith(QStringLiteral("標準値 E24: 遮断周波数 ")));
  const auto views = window->findChildren<QTableView*>();
  ASSERT_EQ(views.size(), 2);
  QAbstractItemModel* frequency = views[0]->model();
  QAbstractItemModel* step = views[1]->model();
  if (frequency->columnCount() < step->columnCount()) std::swap(frequency, step);
  QStringList headers;
  for (int c = 0; c < frequency->columnCount(); ++c) headers << frequency->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"周波数 (MHz)", "箱の値 |S21| (dB)", "箱の値 |S11| (dB)", "箱の値 群遅延 (ns)",
                                  "理想値 (ベッセル) |S21| (dB)", "理想値 (ベッセル) |S11| (dB)",
                                  "理想値 (ベッセル) 群遅延 (ns)", "標準値 E24 |S21| (dB)",
                                  "標準値 E24 |S11| (dB)", "標準値 E24 群遅延 (ns)"}));
  EXPECT_EQ(step->columnCount(), 4);
  for (QAbstractItemModel* model : {frequency, step}) {
    for (int c = 0; c < model->columnCount(); ++c) {
      SCOPED_TRACE(model->headerData(c, Qt::Horizontal).toString().toStdString());
      std::set<qsizetype> from_point_to_end;
      for (int r = 0; r < model->rowCount(); ++r) {
        const QString shown = model->data(model->index(r, c)).toString();
        qsizetype at = shown.indexOf(u'.');
        if (at < 0) at = shown.indexOf(u'e');
        if (at >= 0) from_point_to_end.insert(shown.size() - at);
        EXPECT_EQ(model->data(model->index(r, c), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignRight | Qt::AlignVCenter);
      }
      EXPECT_LE(from_point_to_end.size(), 1u) << "the points do not line up";
    }
  }
  for (int c = 0; c < step->columnCount(); ++c) {
    EXPECT_EQ(step->data(step->index(0, c), Qt::AccessibleTextRole).toString(), QStringLiteral("0"))
        << "t = 0 and the voltage then read 0";
  }

  QTableView* view = views[0]->model() == frequency ? views[0] : views[1];
  view->selectionModel()->select(QItemSelection(frequency->index(0, 0), frequency->index(2, 1)),
                                 QItemSelectionModel::Select);
  QApplication::clipboard()->clear();
  QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines[0], QStringLiteral("周波数 (MHz)\t箱の値 |S21| (dB)"));
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(lines[r + 1], frequency->data(frequency->index(r, 0), Qt::AccessibleTextRole).toString() + u'\t' +
                                frequency->data(frequency->index(r, 1), Qt::AccessibleTextRole).toString());
  }
}

// Each curve's colour and style say what it shows, whatever else is drawn:
// the boxes' values always blue and solid, over the rest; the ideal design
// and each standard series in their own.
TEST_F(ResponseWindowTest, ColoursFollowWhatACurveShows) {
  ResponseWindow* window = Open("Image21");
  ASSERT_NE(window, nullptr);
  QCheckBox* standard = nullptr;
  for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
    if (box->text() == QStringLiteral("標準値")) standard = box;
  }
  ASSERT_NE(standard, nullptr);
  auto* series = window->findChild<QComboBox*>();
  ASSERT_NE(series, nullptr);
  struct Pen {
    const char* curve;
    QRgb colour;
    Qt::PenStyle style;
  };
  const Pen kBoxes{"箱の値", qRgb(0x00, 0x72, 0xb2), Qt::SolidLine};
  const Pen kIdeal{"理想値 (ベッセル)", qRgb(0xd5, 0x5e, 0x00), Qt::DashLine};
  const auto check = [&](const std::vector<Pen>& pens) {
    for (const Pen& pen : pens) {
      SCOPED_TRACE(pen.curve);
      QCPGraph* graph = Curve(window, QString::fromUtf8(pen.curve));
      ASSERT_NE(graph, nullptr);
      EXPECT_EQ(graph->pen().color().rgb(), pen.colour);
      EXPECT_EQ(graph->pen().style(), pen.style);
    }
  };
  check({kBoxes, kIdeal});
  EXPECT_EQ(Curve(window, QStringLiteral("箱の値"))->layer()->name(), QStringLiteral("chosen"));
  standard->setChecked(true);
  for (const auto& [index, pen] : {std::pair{0, Pen{"標準値 E12", qRgb(0x00, 0x9e, 0x73), Qt::DashDotLine}},
                                   {1, Pen{"標準値 E24", qRgb(0xcc, 0x79, 0xa7), Qt::DotLine}},
                                   {2, Pen{"標準値 E96", qRgb(0xe6, 0x9f, 0x00), Qt::DashDotDotLine}}}) {
    series->setCurrentIndex(index);
    check({kBoxes, kIdeal, pen});
  }
}

// One picture of the window: its three panels are drawn and labelled.
TEST_F(ResponseWindowTest, PanelsAreDrawnWithTheirAxisLabels) {
  ResponseWindow* window = Open("Image21");
  auto* plot = window->findChild<QCustomPlot*>();
  QStringList labels;
  for (QCPAxisRect* rect : plot->axisRects()) {
    labels << rect->axis(QCPAxis::atBottom)->label() << rect->axis(QCPAxis::atLeft)->label()
           << rect->axis(QCPAxis::atRight)->label();
    const QImage panel = plot->grab(rect->rect()).toImage();
    const QRgb corner = panel.pixel(panel.width() / 2, panel.height() / 2);
    int differing = 0;
    for (int y = 0; y < panel.height(); ++y) {
      for (int x = 0; x < panel.width(); ++x) differing += panel.pixel(x, y) != corner ? 1 : 0;
    }
    EXPECT_GT(differing, panel.width() * panel.height() / 100) << "a blank panel";
  }
  EXPECT_EQ(plot->axisRects().size(), 3);
  for (const char* label : {"周波数 (MHz)", "|S21| (dB)", "|S11| (dB)", "群遅延 (ns)", "時間 (ns)", "ステップ応答 (V)"}) {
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
