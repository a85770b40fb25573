// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/response_figure.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vornel::plot {
namespace {

bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool StrictlyAscending(std::span<const double> values) {
  return std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end();
}

// What is wrong with one list of keys (frequencies or times) and the values
// over it, or nothing.
analysis::Status CheckSeries(std::string_view what, std::span<const double> keys,
                             std::initializer_list<std::span<const double>> values,
                             bool positive_keys) {
  const std::string name(what);
  if (keys.empty()) return name + " has no points";
  if (!AllFinite(keys) || !StrictlyAscending(keys)) return name + " keys are not ascending";
  if (positive_keys && !(keys.front() > 0)) return name + " starts at a frequency of 0 or below";
  for (const std::span<const double> v : values) {
    if (v.size() != keys.size()) return name + " values and keys differ in number";
    if (!AllFinite(v)) return name + " holds a value that is not finite";
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageFormat> ImageFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".png") return ImageFormat::Png;
  if (extension == ".svg") return ImageFormat::Svg;
  return std::nullopt;
}

analysis::Status Validate(const ResponseFigure& figure) {
  if (figure.curves.empty()) return "the figure has no curves";
  for (const FigureCurves& c : figure.curves) {
    if (auto e = CheckSeries("the frequency response of " + c.name, c.mhz,
                             {c.s21_db, c.s11_db, c.group_delay_ns}, true)) {
      return e;
    }
    if (auto e = CheckSeries("the step response of " + c.name, c.step_ns, {c.step_volts}, false)) {
      return e;
    }
  }
  if (const auto& b = figure.bands) {
    if (auto e = CheckSeries("the band's frequency response", b->mhz,
                             {b->s21_db.low, b->s21_db.high, b->s11_db.low, b->s11_db.high,
                              b->group_delay_ns.low, b->group_delay_ns.high},
                             true)) {
      return e;
    }
    if (auto e = CheckSeries("the band's step response", b->step_ns,
                             {b->step_volts.low, b->step_volts.high}, false)) {
      return e;
    }
  }
  return std::nullopt;
}

}  // namespace vornel::plot
