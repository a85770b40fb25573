#pragma once

// The handful of fonts the window uses, built once and shared by its controls.

#include <QFont>
#include <array>

#include "ui/control_table.h"

namespace vornel {

// The face every font of the window names.
inline constexpr char kGothicFace[] = "ＭＳ Ｐゴシック";

class WindowFonts {
 public:
  // Builds one QFont per role, in the Gothic face or, where it is missing,
  // in the first installed proportional Japanese Gothic stand-in.
  WindowFonts();

  [[nodiscard]] const QFont& Font(layout::FontRole role) const;

 private:
  std::array<QFont, 8> fonts_;
};

}  // namespace vornel
