// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a response window first opens, so that its curve can be watched while
// the main window's boxes are typed into: beside the main window where the
// screen has room, each further window a step down and to the right.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vornel::response {

// How far each response window already open moves the next one.
inline constexpr int kCascadeStep = 32;

// The top-left corner of a window of `size` opened beside `main` (the main
// window's frame) on the screen area `screen`, with `open` response windows
// already shown. Right of the main window where it fits, else left of it,
// else against the screen's right edge; always inside `screen` where the
// window fits on it at all.
[[nodiscard]] QPoint WindowPlace(const QRect& screen, const QRect& main, const QSize& size, int open);

}  // namespace vornel::response
