// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing a figure from vornel-ladder: through the plot module, loaded at
// the first plot, so that a run without one never loads Qt.

#include <functional>
#include <string>

#include "base/expected.h"
#include "plot/response_figure.h"

namespace vornel::cli {

// Draws a figure into an image file's bytes, or says why it cannot.
using FigureRenderer =
    std::function<Expected<std::string>(const plot::ResponseFigure&, plot::ImageFormat)>;

// The renderer of the plot module that belongs to the running program: the
// module beside the program (a build folder), else in the installed library
// folder at the same place relative to it. Fails with a message naming the
// places looked at when no module of this program's version loads.
[[nodiscard]] FigureRenderer PlotModuleRenderer();

}  // namespace vornel::cli
