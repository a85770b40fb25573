// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"

#include "calc/plans.h"

namespace vornel {
namespace {

using namespace layout;

QString JapaneseFamilyName(Family family) {
  switch (family) {
    case Family::Bessel: return QStringLiteral("ベッセル");
    case Family::Gaussian: return QStringLiteral("ガウシャン");
    case Family::ConstantK: return QStringLiteral("定K");
  }
  return {};
}

QString OrderName(int order) { return QString::number(order) + u'次'; }

// A result box by its place in the ladder tables: order, ladder, element with
// its position, unit.
QString ResultBoxAccessibleName(std::string_view box) {
  for (const OrderPanel& panel : kOrderPanels) {
    for (const LadderRow& row : panel.ladders) {
      if (row.box != box) continue;
      // Appended piece by piece: 88 names through QString::arg were a
      // measurable part of building the window.
      const bool inductor = row.symbol == Inductor;
      QString name = OrderName(panel.order);
      name += row.ladder == SeriesFirst ? u" 直列始まり " : u" 並列始まり ";
      name += inductor ? u'L' : u'C';
      name += QString::number(row.position);
      name += inductor ? u" (μH)" : u" (pF)";
      return name;
    }
  }
  return {};
}

QString TextBoxAccessibleName(const ControlRow& row) {
  switch (NameNumber(row.name)) {
    case 1: return QStringLiteral("遮断周波数 (MHz)");
    case 2: return QStringLiteral("入出力インピーダンス (Ω)");
    default: return ResultBoxAccessibleName(row.name);
  }
}

QString ButtonAccessibleName(const ControlRow& row) {
  const auto command = static_cast<Command>(NameNumber(row.name));
  if (const LadderPlan* plan = FindPlan(command)) {
    return JapaneseFamilyName(plan->family) + u' ' + OrderName(plan->order);
  }
  return QString::fromUtf8(row.caption.data(), static_cast<qsizetype>(row.caption.size()));
}

}  // namespace

QString AccessibleName(const ControlRow& row) {
  switch (row.kind) {
    case TextBox: return TextBoxAccessibleName(row);
    case Button: return ButtonAccessibleName(row);
    case Label:
    case InductorImage:
    case CapacitorImage: return {};
  }
  return {};
}

}  // namespace vornel
