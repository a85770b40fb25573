// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_icon.h"

namespace vornel {

QIcon WindowIcon() { return QIcon(QStringLiteral(":/vornel/vornel.png")); }

}  // namespace vornel
