// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One QApplication for a whole test program, gone before the program's statics.

#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "ui/window_fonts.h"

namespace vornel::testing {

class QtEnvironment : public ::testing::Environment {
 public:
  // As the program sets it up: the window's font is the application's.
  void SetUp() override {
    app_ = std::make_unique<QApplication>(argc_, argv_);
    UseWindowFontForApplication();
  }
  void TearDown() override { app_.reset(); }

 private:
  int argc_ = 1;
  char name_[11] = "vornel_ui";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
inline const auto* const kQtEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace vornel::testing
