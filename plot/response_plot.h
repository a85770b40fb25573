// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing a response figure with QCustomPlot: in a QCustomPlot widget of a
// window, or offscreen into PNG or SVG bytes or a file.

#include <filesystem>
#include <string>

#include "base/expected.h"
#include "plot/response_figure.h"

class QCustomPlot;

namespace vornel::plot {

// The size of an image, in pixels (SVG: in its user units).
struct ImageSize {
  int width = 1200;
  int height = 900;
};

// The largest image side drawn, pixels.
inline constexpr int kMaxImageSide = 10'000;

// Clears `plot` and lays `figure` out in it: the title, one legend for the
// whole figure (a row of the value sets and the band), then |S21| and |S11|
// across the top, group delay bottom left and the step response bottom right.
// Sets draw in colours and line styles of their own, in order: solid blue,
// dashed vermilion, dash-dotted green, dotted purple, then round again; S11
// in a thinner pen of its set's, its label at its right end and S21's at its
// left. The band fills in light blue behind the curves. Call plot.replot()
// afterwards to show it on screen. `figure` must pass Validate.
void LayOutResponseFigure(QCustomPlot& plot, const ResponseFigure& figure);

// `figure` drawn offscreen as a whole PNG or SVG file's bytes. Uses the
// running QApplication, or makes one on Qt's offscreen platform for the call
// (no display needed), with Qt's messages kept off standard error. Fails on a
// figure that Validate rejects, a size outside 1 .. kMaxImageSide, when a
// QCoreApplication that is not a QApplication runs, or when encoding fails.
[[nodiscard]] Expected<std::string> RenderResponseFigure(const ResponseFigure& figure,
                                                                 ImageFormat format,
                                                                 ImageSize size = {});

// `figure` written to `path`, as PNG or SVG by its extension (ImageFormatOf),
// through a temporary file renamed over `path` once complete, so `path` never
// holds a partial image. Fails as RenderResponseFigure, on an unknown
// extension, or when the file cannot be written (the message says why).
[[nodiscard]] Status WriteResponseFigure(const ResponseFigure& figure,
                                                   const std::filesystem::path& path,
                                                   ImageSize size = {});

}  // namespace vornel::plot
