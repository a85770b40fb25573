// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The box set: the window's ninety text boxes, read and written by name.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vornel {

// Text1 is the cut-off frequency (MHz), Text2 the impedance (ohms), Text3 to
// Text90 the result boxes.
// clang-format off
enum class Box : unsigned char {
  Text1 = 1, Text2,  Text3,  Text4,  Text5,  Text6,  Text7,  Text8,  Text9,  Text10,
  Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text19, Text20,
  Text21, Text22, Text23, Text24, Text25, Text26, Text27, Text28, Text29, Text30,
  Text31, Text32, Text33, Text34, Text35, Text36, Text37, Text38, Text39, Text40,
  Text41, Text42, Text43, Text44, Text45, Text46, Text47, Text48, Text49, Text50,
  Text51, Text52, Text53, Text54, Text55, Text56, Text57, Text58, Text59, Text60,
  Text61, Text62, Text63, Text64, Text65, Text66, Text67, Text68, Text69, Text70,
  Text71, Text72, Text73, Text74, Text75, Text76, Text77, Text78, Text79, Text80,
  Text81, Text82, Text83, Text84, Text85, Text86, Text87, Text88, Text89, Text90,
};
// clang-format on
inline constexpr int kBoxCount = 90;

// 1 for Text1 ... 90 for Text90.
[[nodiscard]] constexpr int BoxNumber(Box box) { return static_cast<int>(box); }

// Text1 ... Text90 by number; nullopt outside 1..90.
[[nodiscard]] constexpr std::optional<Box> BoxFromNumber(int number) {
  if (number < 1 || number > kBoxCount) return std::nullopt;
  return static_cast<Box>(number);
}

// "Text1" ... "Text90", the control's name in the window.
[[nodiscard]] std::string BoxName(Box box);

// The ninety boxes as the calculation sees them. Reading gives a box's text
// exactly as shown; writing replaces the whole text.
class FormModel {
 public:
  [[nodiscard]] virtual std::string Text(Box box) const = 0;
  virtual void SetText(Box box, std::string_view text) = 0;

 protected:
  ~FormModel() = default;
};

// A box set held in memory, every box empty at first.
class FormTexts final : public FormModel {
 public:
  [[nodiscard]] std::string Text(Box box) const override { return Slot(box); }
  void SetText(Box box, std::string_view text) override { Slot(box) = text; }

  friend bool operator==(const FormTexts& a, const FormTexts& b) { return a.texts_ == b.texts_; }

 private:
  // A Box outside Text1..Text90 can only be made by a cast; reaching one
  // throws std::out_of_range rather than touching memory beyond the set.
  [[nodiscard]] std::string& Slot(Box box) { return texts_.at(Index(box)); }
  [[nodiscard]] const std::string& Slot(Box box) const { return texts_.at(Index(box)); }
  static std::size_t Index(Box box) { return static_cast<std::size_t>(BoxNumber(box) - 1); }

  std::array<std::string, kBoxCount> texts_;
};

}  // namespace vornel
