// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a text box shows, read from its pixels.

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <memory>

#include "ui/box_edit.h"

namespace vornel::testing {

// The box's columns up to the end of its first character look exactly like
// those of a box of the same size, font and colours holding that character
// alone: the text is drawn from its start, not scrolled to its end.
inline ::testing::AssertionResult DrawsFromFirstCharacter(BoxEdit* box) {
  auto* reference = new BoxEdit(box->parentWidget());
  const std::unique_ptr<BoxEdit> owner(reference);
  reference->setGeometry(box->geometry());
  reference->setFont(box->font());
  reference->setPalette(box->palette());
  reference->ShowNewText(box->text().left(1));
  const QImage shown = box->grab().toImage();
  const QImage alone = reference->grab().toImage();
  // Frame, margins and the first glyph's advance.
  const int columns = box->TextArea().left() +
                      qFloor(QFontMetricsF(box->font()).horizontalAdvance(box->text().left(1)));
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < columns; ++x) {
      if (shown.pixel(x, y) != alone.pixel(x, y)) {
        return ::testing::AssertionFailure()
               << box->objectName().toStdString() << " \"" << box->text().toStdString()
               << "\" differs from its first character alone at (" << x << ", " << y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vornel::testing
