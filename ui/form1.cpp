// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/form1.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <utility>

#include "calc/plans.h"
#include "ui/accessible_names.h"
#include "ui/caption_fit.h"
#include "ui/focus_order.h"
#include "ui/symbol_picture_widget.h"
#include "ui/warning_box.h"
#include "ui/window_shades.h"

namespace vornel {
namespace {

using namespace layout;

// The explicit length means the view need not end in a null character.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each field is divided by kTwipsPerPixel with integer division, so any remainder is dropped.
QRect PixelRect(const ControlRow& row) {
  return {row.left / kTwipsPerPixel, row.top / kTwipsPerPixel, row.width / kTwipsPerPixel,
          row.height / kTwipsPerPixel};
}

}  // namespace

Form1::Form1(Warn warn, QWidget* parent)
    : QWidget(parent), warn_(std::move(warn)) {
  // The lambda captures this, so the default warning is owned by this window.
  if (!warn_) warn_ = [this](std::string_view message) { ShowWarningBox(this, message); };

  const WindowShades shades = MakeWindowShades(QApplication::palette());
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Form1"));
  // Set before the controls exist, so they inherit instead of being updated.
  setPalette(shades.window);
  setFont(fonts_.Font(WindowDefault));
  resize(kClientWidth / kTwipsPerPixel, kClientHeight / kTwipsPerPixel);

  // Created back to front: a later sibling lies in front of an earlier one.
  for (const unsigned char index : kStackingOrder) {
    const ControlRow& row = kControls[index];
    QWidget* control = MakeControl(row);
    // Controls of other shades keep the window palette they inherited.
    if (row.shade == ButtonFace) control->setPalette(shades.button_face);
    if (row.shade == InactiveCaption) control->setPalette(shades.input);
  }

  // A stand-in face that draws captions larger than laid out has them fitted,
  // the frontmost first, since a widened label can cover one behind it.
  if (fonts_.CaptionsNeedFitting()) {
    // The reverse walk over the stacking order fits the frontmost label first.
    for (auto index = kStackingOrder.rbegin(); index != kStackingOrder.rend(); ++index) {
      const ControlRow& row = kControls[*index];
      if (row.kind != Label) continue;
      const QString name = QString::fromLatin1(row.name.data(), qsizetype(row.name.size()));
      // The label is found by the object name that MakeControl gave it from row.name.
      FitCaption(*findChild<QLabel*>(name, Qt::FindDirectChildrenOnly), PixelRect(row));
    }
  }

  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // buttons_[i] holds Command i+1. For example, i = 2 is Command3, which closes the window. A
    // button whose command has no plan gets no click handler.
    const auto command = static_cast<Command>(i + 1);
    if (command == Command::Command3) {
      connect(buttons_[i], &QPushButton::clicked, this, &QWidget::close);
    } else if (const LadderPlan* plan = FindPlan(command)) {
      connect(buttons_[i], &QPushButton::clicked, this,
              [this, plan] { OnCalculationClick(*plan); });
    }
  }

  auto focusable = [this](ControlId id) -> QWidget* {
    // Numbers start at 1, so Text17 is boxes_[16] and Command3 is buttons_[2].
    const auto slot = static_cast<std::size_t>(id.number - 1);
    return id.kind == TextBox ? static_cast<QWidget*>(boxes_[slot]) : buttons_[slot];
  };
  // Each setTabOrder call links one neighbour to the next, so Tab follows kFocusOrder from start
  // to end.
  for (std::size_t i = 1; i < kFocusOrder.size(); ++i) {
    setTabOrder(focusable(kFocusOrder[i - 1]), focusable(kFocusOrder[i]));
  }
  focusable(kFocusOrder.front())->setFocus();
}

QWidget* Form1::MakeControl(const ControlRow& row) {
  QWidget* control = nullptr;
  QRect rect = PixelRect(row);
  // Only boxes and buttons use this slot. Labels and pictures ignore it.
  const auto slot = static_cast<std::size_t>(NameNumber(row.name) - 1);
  switch (row.kind) {
    case Label: {
      auto* label = new QLabel(Utf8(row.caption), this);
      label->setTextFormat(Qt::PlainText);
      label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      label->setAutoFillBackground(true);
      label->setFocusPolicy(Qt::NoFocus);
      if (row.font != WindowDefault) label->setFont(fonts_.Font(row.font));
      // A caption wider than its label widens the label to the right, so it
      // stays on one line; the label never moves.
      const int caption_width = QFontMetrics(label->font()).horizontalAdvance(label->text());
      // The width can only grow. A caption narrower than the laid-out width keeps the laid-out
      // rect.
      rect.setWidth(std::max(rect.width(), caption_width));
      control = label;
      break;
    }
    case TextBox: {
      // Only slots 0 and 1 become Input boxes. Drawing passes these two to every DrawingSource.
      const bool input = slot < 2;  // Text1 and Text2
      auto* box = new BoxEdit(this, input ? BoxEdit::Kind::Input : BoxEdit::Kind::Result);
      box->setFont(fonts_.Font(row.font));
      // An order of 0 means the box belongs to no drawing, so it gets no menu entry.
      if (const DrawingId drawing = DrawingOf(row.name); drawing.order != 0) {
        box->AddMenuEntry(OpenResponseText(), [this, drawing] { responses_.Open(drawing.order, drawing.ladder); });
      }
      boxes_[slot] = box;
      control = box;
      break;
    }
    case Button: {
      auto* button = new QPushButton(Utf8(row.caption), this);
      button->setAutoDefault(false);
      button->setDefault(false);
      buttons_[slot] = button;
      control = button;
      break;
    }
    case InductorImage:
    case CapacitorImage: {
      auto* picture =
          new SymbolPictureWidget(row.kind == InductorImage ? Inductor : Capacitor, this);
      const DrawingId drawing = DrawingOf(row.name);
      // Pictures always belong to a drawing, so the order is not checked here.
      picture->OnOpen([this, drawing] { responses_.Open(drawing.order, drawing.ladder); });
      control = picture;
      break;
    }
  }
  control->setObjectName(
      QString::fromLatin1(row.name.data(), static_cast<qsizetype>(row.name.size())));
  control->setGeometry(rect);
  // An empty accessible name is never set, which leaves the widget's default in place.
  if (QString name = AccessibleName(row); !name.isEmpty()) control->setAccessibleName(name);
  return control;
}

void Form1::OnCalculationClick(const LadderPlan& plan) {
  RunLadderPlan(plan, box_set_, warn_);
  // The press is stored after the plan has run, together with Text2's text at that moment. With
  // orders 2..9, order 5 goes to slot 3.
  last_presses_[static_cast<std::size_t>(plan.order - kMinOrder)] = {&plan, boxes_[1]->text()};
  responses_.Pressed(plan.order);
}

DrawingSource Form1::Drawing(int order, Ladder ladder) const {
  DrawingSource source{order, ladder, {}, boxes_[0], boxes_[1], {}};
  for (const Box box : LadderBoxes(order, ladder)) {
    source.boxes.push_back(boxes_[static_cast<std::size_t>(BoxNumber(box) - 1)]);
  }
  // The lambda reads last_presses_ each time it is called, so it also sees presses made after
  // Drawing returned. It captures this, so it is only usable while the window exists.
  source.last_press = [this, order] {
    return last_presses_[static_cast<std::size_t>(order - kMinOrder)];
  };
  return source;
}

}  // namespace vornel
