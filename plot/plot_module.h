// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plot module: RenderResponseFigure in a shared object of its own, which
// vornel-ladder loads only when a plot is asked for, so that its other runs
// never load Qt. Both sides are built together; the module states its
// version, and the program refuses one from another build.

#include <string>

#include "plot/response_figure.h"

namespace vornel::plot {

// The module's file name, beside the program in the build folder and in the
// installed library folder (see cli/plot_loader.cpp).
inline constexpr char kPlotModuleFile[] = "vornel-ladder-plot.so";

// Symbol of a `const char* ()` giving the version the module was built as.
inline constexpr char kPlotModuleVersionSymbol[] = "vornel_plot_module_version";
using PlotModuleVersion = const char* (*)();

// Symbol of the drawing function: RenderResponseFigure at the default size;
// on success the image's bytes go to `bytes` and it returns true, else the
// reason goes to `error`.
inline constexpr char kPlotModuleRenderSymbol[] = "vornel_plot_module_render";
using PlotModuleRender = bool (*)(const ResponseFigure& figure, ImageFormat format,
                                  std::string& bytes, std::string& error);

}  // namespace vornel::plot
