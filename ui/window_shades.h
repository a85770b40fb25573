// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's backgrounds, taken from the application palette so that text
// stays readable under a light or a dark colour scheme alike.

#include <QPalette>

namespace vornel {

struct WindowShades {
  QPalette window;       // the window and every label but Label26: Base behind Text
  QPalette button_face;  // Label26: Button behind ButtonText
  QPalette input;        // Text1 and Text2: Base tinted toward Text
};

[[nodiscard]] WindowShades MakeWindowShades(const QPalette& application);

}  // namespace vornel
