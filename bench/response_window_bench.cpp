// SPDX-License-Identifier: GPL-3.0-or-later
// One refresh of a response window as the user sees it: the curves worked out
// from the drawing's boxes, laid out in the three panels and drawn, on Qt's
// offscreen platform, for order 9 at 10 MHz / 50 ohms; with each comparison
// the window offers. A frame is 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <memory>
#include <vector>

#include "calc/form_model.h"
#include "calc/plans.h"
#include "calc/run_ladder_plan.h"
#include "response_window/response_window.h"

namespace vornel::response {
namespace {

// The boxes of order 9's series-first drawing after a Bessel press, as line edits.
struct Drawing {
  Drawing() {
    const LadderPlan& plan = *FindPlan(Family::Bessel, 9);
    FormTexts texts;
    texts.SetText(Box::Text1, "10");
    texts.SetText(Box::Text2, "50");
    RunLadderPlan(plan, texts, [](std::string_view) {});
    frequency.setText(QStringLiteral("10"));
    impedance.setText(QStringLiteral("50"));
    DrawingSource source{plan.order, Ladder::SeriesFirst, {}, &frequency, &impedance,
                         [&plan] { return LastPress{&plan, QStringLiteral("50")}; }};
    for (const Box box : LadderBoxes(plan.order, Ladder::SeriesFirst)) {
      boxes.push_back(std::make_unique<QLineEdit>(QString::fromStdString(texts.Text(box))));
      source.boxes.push_back(boxes.back().get());
    }
    window = std::make_unique<ResponseWindow>(source, nullptr);
    window->show();
  }

  void Check(const char* caption, bool on) {
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
      if (box->text().startsWith(QString::fromUtf8(caption))) box->setChecked(on);
    }
  }

  QLineEdit frequency, impedance;
  std::vector<std::unique_ptr<QLineEdit>> boxes;
  std::unique_ptr<ResponseWindow> window;
};

void Refresh(benchmark::State& state, bool standard, bool band) {
  Drawing drawing;
  drawing.Check("標準値", standard);
  drawing.Check("許容差", band);
  for (auto _ : state) {
    drawing.window->Refresh();
    QApplication::processEvents();
  }
}

void BM_RefreshBoxesAndIdeal(benchmark::State& state) { Refresh(state, false, false); }
void BM_RefreshWithStandard(benchmark::State& state) { Refresh(state, true, false); }
void BM_RefreshWithBand(benchmark::State& state) { Refresh(state, true, true); }
BENCHMARK(BM_RefreshBoxesAndIdeal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshWithStandard)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefreshWithBand)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vornel::response

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
}
