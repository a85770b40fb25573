// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_shades.h"

namespace vornel {
namespace {

// `from` moved the fraction `amount` of the way toward `to`.
QColor Mix(const QColor& from, const QColor& to, double amount) {
  auto channel = [amount](int a, int b) { return static_cast<int>(a + (b - a) * amount + 0.5); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()),
                channel(from.blue(), to.blue()));
}

// How far the input boxes' background leans toward the text colour: enough to
// tell them from the result boxes, little enough to keep the text legible.
constexpr double kInputTint = 0.15;

}  // namespace

WindowShades MakeWindowShades(const QPalette& application) {
  WindowShades shades{application, application, application};

  shades.window.setColor(QPalette::Window, application.color(QPalette::Base));
  shades.window.setColor(QPalette::WindowText, application.color(QPalette::Text));

  shades.button_face = shades.window;
  shades.button_face.setColor(QPalette::Window, application.color(QPalette::Button));
  shades.button_face.setColor(QPalette::WindowText, application.color(QPalette::ButtonText));

  shades.input = shades.window;
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    shades.input.setColor(group, QPalette::Base,
                          Mix(application.color(group, QPalette::Base),
                              application.color(group, QPalette::Text), kInputTint));
  }
  return shades;
}

}  // namespace vornel
