#pragma once

// The program's icon (an inductor and a capacitor), compiled into the program.

#include <QIcon>

namespace vornel {

// The 48 x 48 icon the window and its message boxes show.
[[nodiscard]] QIcon WindowIcon();

}  // namespace vornel
