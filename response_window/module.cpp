// SPDX-License-Identifier: GPL-3.0-or-later
// The response window module's entry point, found by name when the main
// window loads the module, as a drawing's response window is first opened.

#include "response_window/response_window.h"
#include <type_traits>

#include "ui/response_view.h"

extern "C" __attribute__((visibility("default"))) vornel::ResponseView* vornel_make_response_view(
    const vornel::DrawingSource& source, QWidget* main_window) {
  return new vornel::response::ResponseWindow(source, main_window);
}

// The entry point has the type the main window calls it through.
static_assert(std::is_same_v<decltype(&vornel_make_response_view), vornel::MakeResponseView>);
