// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The two symbol pictures of the ladder drawings: `ink` strokes on `paper`,
// opaque; black on white unless the window's colours say otherwise.
// Rows and columns below are logical pixels; `scale` is the device pixel
// ratio the picture is drawn for (2 on a doubled screen). The picture is
// drawn afresh at that resolution, not enlarged, and carries the ratio, so
// it still covers 90 x 38 (33 x 74) logical pixels. At scale 1 every pixel
// is in place: two colours, no antialiasing.

#include <QImage>

namespace vornel {

inline constexpr QRgb kSymbolInk = 0xff000000;    // black
inline constexpr QRgb kSymbolPaper = 0xffffffff;  // white

// 90 x 38 pixels: a coil of four turns between a left lead (rows 19-20,
// columns 2-17) and a right lead (rows 21-22, columns 66-84).
[[nodiscard]] QImage InductorPicture(double scale = 1.0, QRgb ink = kSymbolInk,
                                     QRgb paper = kSymbolPaper);

// 33 x 74 pixels: two plates (rows 31-34 over columns 6-25, rows 39-42 over
// columns 5-26) between a lead in columns 15-16 above (rows 0-30) and below
// (rows 44-73).
[[nodiscard]] QImage CapacitorPicture(double scale = 1.0, QRgb ink = kSymbolInk,
                                      QRgb paper = kSymbolPaper);

}  // namespace vornel
