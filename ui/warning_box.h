// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The modal warning box through which a calculation reports bad input.

#include <string_view>

class QWidget;

namespace vornel {

// The application title, the caption of every warning box.
inline constexpr char kWarningCaption[] = "Vornel";

// Shows `message` (UTF-8) in a modal box owned by `owner`, with the warning
// symbol and one OK button; returns once the user has dismissed it.
void ShowWarningBox(QWidget* owner, std::string_view message);

}  // namespace vornel
