// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's icon (an inductor and a capacitor), a resource of the program.

#include <QIcon>

namespace vornel {

// The 48 x 48 icon the window and its message boxes show.
[[nodiscard]] QIcon WindowIcon();

}  // namespace vornel
