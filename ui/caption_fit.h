// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Captions kept whole under a stand-in face that draws them larger than the
// window was laid out for.

#include <QRect>

class QLabel;

namespace vornel {

// Fits `label`'s caption inside the label and clear of every control in front
// of it, widening it to the right only where it covers no other label.
// `laid_out` is the label's rectangle before any widening. The caption is set
// on the face's em box (a CJK face's ideographic ascent, 0.88 em, where its
// line ascent is taller), nudged by up to 2 pixels within the label, and
// drawn one pixel size smaller at a time until it is whole; never below 60 %
// of its size. The label itself never moves.
void FitCaption(QLabel& label, const QRect& laid_out);

}  // namespace vornel
