// SPDX-License-Identifier: GPL-3.0-or-later
// The entry points of vornel-ladder's plot module (plot/plot_module.h).
#include "plot/plot_module.h"

#include "plot/response_plot.h"

using vornel::plot::ImageFormat;
using vornel::plot::ResponseFigure;

extern "C" [[gnu::visibility("default")]] const char* vornel_plot_module_version() {
  return VORNEL_VERSION;
}

extern "C" [[gnu::visibility("default")]] bool vornel_plot_module_render(
    const ResponseFigure& figure, ImageFormat format, std::string& bytes, std::string& error) {
  auto rendered = vornel::plot::RenderResponseFigure(figure, format);
  if (!rendered) {
    error = rendered.error().message;
    return false;
  }
  bytes = std::move(rendered).value();
  return true;
}

// The types the program passes must be the ones named in the header.
static_assert(std::is_same_v<decltype(&vornel_plot_module_version), vornel::plot::PlotModuleVersion>);
static_assert(std::is_same_v<decltype(&vornel_plot_module_render), vornel::plot::PlotModuleRender>);
