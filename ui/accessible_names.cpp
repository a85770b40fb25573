// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/accessible_names.h"

#include "calc/plans.h"

namespace vornel {
namespace {

using namespace layout;

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString OrderName(int order) { return QString::number(order) + u'次'; }

// The element a result box or picture stands beside, by its place in the
// ladder tables: order, ladder, element with its position ("5次 直列始まり L1").
QString ElementName(const OrderPanel& panel, const LadderRow& row) {
  // Appended piece by piece: 88 names through QString::arg were a
  // measurable part of building the window.
  QString name = OrderName(panel.order);
  name += u' ';
  name += Utf8(JapaneseLadderName(row.ladder));
  name += u' ';
  name += row.symbol == Inductor ? u'L' : u'C';
  name += QString::number(row.position);
  return name;
}

// The element name of the box or picture named `control`, with `unit` for a
// box and " の記号" for a picture.
QString LadderControlName(std::string_view control) {
  for (const OrderPanel& panel : kOrderPanels) {
    for (const LadderRow& row : panel.ladders) {
      if (row.box != control && row.picture != control) continue;
      QString name = ElementName(panel, row);
      if (row.picture == control) {
        name += u" の記号";
      } else {
        name += row.symbol == Inductor ? u" (μH)" : u" (pF)";
      }
      return name;
    }
  }
  return {};
}

QString TextBoxAccessibleName(const ControlRow& row) {
  switch (NameNumber(row.name)) {
    case 1: return QStringLiteral("遮断周波数 (MHz)");
    case 2: return QStringLiteral("入出力インピーダンス (Ω)");
    default: return LadderControlName(row.name);
  }
}

QString ButtonAccessibleName(const ControlRow& row) {
  const auto command = static_cast<Command>(NameNumber(row.name));
  if (const LadderPlan* plan = FindPlan(command)) {
    return Utf8(JapaneseFamilyName(plan->family)) + u' ' + OrderName(plan->order);
  }
  return Utf8(row.caption);
}

}  // namespace

QString AccessibleName(const ControlRow& row) {
  switch (row.kind) {
    case TextBox: return TextBoxAccessibleName(row);
    case Button: return ButtonAccessibleName(row);
    case InductorImage:
    case CapacitorImage: return LadderControlName(row.name);
    case Label: return {};
  }
  return {};
}

}  // namespace vornel
