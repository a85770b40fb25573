// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader announces for the controls of Form1, in Japanese and in
// the window's own terms.

#include <QString>

#include "ui/control_table.h"

namespace vornel {

// The accessible name of a text box, button or picture: "遮断周波数 (MHz)"
// for Text1, "5次 直列始まり L1 (μH)" for the box beside a series-first
// ladder's first inductor and "5次 直列始まり L1 の記号" for its picture,
// "ベッセル 5次" for a calculation button, "おわり" for the end button. Empty
// for labels: a label's caption already names it.
[[nodiscard]] QString AccessibleName(const layout::ControlRow& row);

}  // namespace vornel
