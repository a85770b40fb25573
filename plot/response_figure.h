// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A response figure as plain data: the curves of one or more value sets of a
// ladder, the Monte Carlo band around them and every text, in the caller's
// language. Drawing it is plot/response_plot.h's business; this header needs
// no Qt, so a program that only fills a figure does not link it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "analysis/monte_carlo.h"
#include "base/expected.h"
#include "parts/standard_values.h"

namespace vornel::plot {

// What a curve shows, which gives it one colour and line style in every
// figure and every state. The chosen values (the window's boxes, the
// designer's shown values) are drawn over every other curve.
enum class CurveRole { Chosen, Ideal, StandardE12, StandardE24, StandardE96 };

// The role of the values rounded to `series`.
[[nodiscard]] CurveRole StandardRole(parts::Series series);

// The curves of one value set ("ideal", "shown", "E24"...).
struct FigureCurves {
  std::string name;                    // legend text
  CurveRole role;
  std::vector<double> mhz;             // frequencies, MHz, > 0, ascending
  std::vector<double> s21_db;          // |S21| at each frequency, dB
  std::vector<double> s11_db;          // |S11| at each frequency, dB
  std::vector<double> group_delay_ns;  // group delay at each frequency, ns
  std::vector<double> step_ns;         // times, ns, ascending
  std::vector<double> step_volts;      // load voltage at each time, V
};

// The low and high edge of a band at each point.
struct FigureBand {
  std::vector<double> low;
  std::vector<double> high;
};

// A band of many trials (the Monte Carlo 5–95 %) over the same quantities.
struct FigureBands {
  std::string name;             // legend text
  std::vector<double> mhz;      // frequencies, MHz, > 0, ascending
  FigureBand s21_db;            // at each frequency, dB
  FigureBand s11_db;            // at each frequency, dB
  FigureBand group_delay_ns;    // at each frequency, ns
  std::vector<double> step_ns;  // times, ns, ascending
  FigureBand step_volts;        // at each time, V
};

// Every text the figure shows, so that the window can pass Japanese ones.
struct FigureTexts {
  std::string title;           // above the panels; '\n' starts a new line
  std::string frequency_axis;  // "frequency (MHz)", under both frequency panels
  std::string magnitude_axis;  // "|S21| (dB)", left of the magnitude panel
  std::string reflection_axis;  // "|S11| (dB)", right of it: |S11| has a range of its own
  std::string delay_axis;      // "group delay (ns)"
  std::string time_axis;       // "time (ns)"
  std::string step_axis;       // "load voltage (V)"
  std::string s21_label;       // "|S21|", written beside the S21 curves
  std::string s11_label;       // "|S11|", written beside the S11 curves
};

// How the frequency axis is divided: in decades, or evenly (around the
// centre of a narrow band).
enum class FrequencyScale { Log, Linear };

// One figure of three panels, one above the other: |S21| and |S11| in dB
// over frequency, group delay on the same axis (and the same pixels), and
// the step response. Each entry of `curves` is drawn in its role's colour
// and line style.
struct ResponseFigure {
  FigureTexts texts;
  std::vector<FigureCurves> curves;
  std::optional<FigureBands> bands;
  // The pass band, MHz: the delay axis is then scaled around the first
  // curve's mean delay in it, so that the pass band's variation fills the
  // panel. From 0 to the highest delay when none.
  std::optional<analysis::Passband> passband;
  FrequencyScale frequency_scale = FrequencyScale::Log;
};

enum class ImageFormat { Png, Svg };

// The image format a file name asks for by its extension, ".png" or ".svg"
// in any case; nullopt for any other.
[[nodiscard]] std::optional<ImageFormat> ImageFormatOf(const std::filesystem::path& path);

// The band of a Monte Carlo run, worked out at `mhz` and `ns`, as a figure's
// band named `name`.
[[nodiscard]] FigureBands BandFigure(std::string name, const analysis::MonteCarloBands& bands,
                                     std::vector<double> mhz, std::vector<double> ns);

// Success when `figure` can be drawn; otherwise what is wrong: no curves, a
// curve or band whose lists differ in length or are empty, a frequency not
// ascending or not positive (below 0 on a linear axis), a time not
// ascending, a value not finite, or a pass band that is not a stretch of
// finite frequencies from 0 up.
[[nodiscard]] Status Validate(const ResponseFigure& figure);

}  // namespace vornel::plot
