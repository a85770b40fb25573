// SPDX-License-Identifier: GPL-3.0-or-later
// WriteResponseFigure, apart from the drawing so that a program which only
// renders bytes does not link the file writing.
#include "analysis/atomic_file.h"
#include "plot/response_plot.h"

namespace vornel::plot {

analysis::Status WriteResponseFigure(const ResponseFigure& figure,
                                     const std::filesystem::path& path, ImageSize size) {
  const std::optional<ImageFormat> format = ImageFormatOf(path);
  if (!format) return "cannot write " + path.string() + ": the name must end in .png or .svg";
  const analysis::Result<std::string> bytes = RenderResponseFigure(figure, *format, size);
  if (!bytes) return bytes.error();
  return analysis::WriteFileAtomically(path, *bytes);
}

}  // namespace vornel::plot
