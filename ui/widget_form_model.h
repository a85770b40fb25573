// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The box set over the window's ninety boxes: the Qt side of FormModel.

#include <array>

#include "calc/form_model.h"
#include "ui/box_edit.h"


namespace vornel {

class WidgetFormModel final : public FormModel {
 public:
  // `boxes` holds Text1..Text90 in order; it is read at each call, so it may
  // be filled after construction but must outlive this object.
  explicit WidgetFormModel(const std::array<BoxEdit*, kBoxCount>& boxes) : boxes_(boxes) {}

  // The box's text as UTF-8, exactly as shown.
  [[nodiscard]] std::string Text(Box box) const override;
  // Replaces the box's whole text, shown from its first character; `text`
  // is UTF-8.
  void SetText(Box box, std::string_view text) override;

 private:
  // Checked like FormTexts: a cast-made Box beyond Text90 throws.
  [[nodiscard]] BoxEdit* Edit(Box box) const {
    return boxes_.at(static_cast<std::size_t>(BoxNumber(box) - 1));
  }

  const std::array<BoxEdit*, kBoxCount>& boxes_;
};

}  // namespace vornel
