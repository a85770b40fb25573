// SPDX-License-Identifier: GPL-3.0-or-later
// WriteResponseFigure, apart from the drawing so that a program which only
// renders bytes does not link the file writing.
#include "base/atomic_file.h"
#include "plot/response_plot.h"

namespace vornel::plot {

Status WriteResponseFigure(const ResponseFigure& figure, const std::filesystem::path& path,
                           ImageSize size) {
  const std::optional<ImageFormat> format = ImageFormatOf(path);
  if (!format) {
    return Fail("cannot write " + path.string() + ": the name must end in .png or .svg",
                ErrorKind::Usage);
  }
  const Expected<std::string> bytes = RenderResponseFigure(figure, *format, size);
  if (!bytes) return tl::unexpected(bytes.error());
  return WriteFileAtomically(path, *bytes);
}

}  // namespace vornel::plot
