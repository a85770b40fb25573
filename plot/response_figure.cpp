// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/response_figure.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vornel::plot {
namespace {

// This rejects NaN as well as infinities.
bool AllFinite(std::span<const double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// std::greater_equal finds the first pair whose earlier element is not below the later one, so
// equal keys fail: {1, 2, 2} is not ascending. Empty or one-element lists pass.
bool StrictlyAscending(std::span<const double> values) {
  return std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end();
}

// What keys a list may start from.
enum class Start { Anywhere, FromZero, AboveZero };

// What is wrong with one list of keys (frequencies or times) and the values
// over it, or nothing.
Status CheckSeries(std::string_view what, std::span<const double> keys,
                   std::initializer_list<std::span<const double>> values, Start start) {
  const std::string name(what);
  if (keys.empty()) return Fail(name + " has no points");
  // The finiteness test has to come first: a NaN gives false under greater_equal, so
  // StrictlyAscending alone would let it through.
  if (!AllFinite(keys) || !StrictlyAscending(keys)) return Fail(name + " keys are not ascending");
  // A log axis cannot place 0, so for example keys starting at 0 fail here, while a linear axis
  // (FromZero) accepts them.
  if (start == Start::AboveZero && !(keys.front() > 0)) {
    return Fail(name + " starts at a frequency of 0 or below, on a log axis");
  }
  if (start == Start::FromZero && !(keys.front() >= 0)) return Fail(name + " starts below 0");
  // Every value list must match the keys one for one. Length is checked before finiteness, so a
  // short list reports the length.
  for (const std::span<const double> v : values) {
    if (v.size() != keys.size()) return Fail(name + " values and keys differ in number");
    if (!AllFinite(v)) return Fail(name + " holds a value that is not finite");
  }
  return {};
}

}  // namespace

CurveRole StandardRole(parts::Series series) {
  switch (series) {
    case parts::Series::E12: return CurveRole::StandardE12;
    case parts::Series::E24: return CurveRole::StandardE24;
    case parts::Series::E96: return CurveRole::StandardE96;
  }
  // This is reached only for a value outside the three enumerators.
  return CurveRole::StandardE24;
}

std::optional<ImageFormat> ImageFormatOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  // Only ASCII letters are lowered, so ".PNG" and ".Svg" are matched. A path without an extension
  // gives "" and nullopt.
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".png") return ImageFormat::Png;
  if (extension == ".svg") return ImageFormat::Svg;
  return std::nullopt;
}

// Returns the first problem found: curves in order, each one's frequency response before its step
// response, then the band, then the pass band.
Status Validate(const ResponseFigure& figure) {
  if (figure.curves.empty()) return Fail("the figure has no curves");
  const Start frequencies = figure.frequency_scale == FrequencyScale::Log ? Start::AboveZero : Start::FromZero;
  for (const FigureCurves& c : figure.curves) {
    if (Status e = CheckSeries("the frequency response of " + c.name, c.mhz,
                             {c.s21_db, c.s11_db, c.group_delay_ns}, frequencies);
        !e) {
      return e;
    }
    if (Status e = CheckSeries("the step response of " + c.name, c.step_ns, {c.step_volts}, Start::Anywhere); !e) {
      return e;
    }
  }
  if (const auto& b = figure.bands) {
    if (Status e = CheckSeries("the band's frequency response", b->mhz,
                             {b->s21_db.low, b->s21_db.high, b->s11_db.low, b->s11_db.high,
                              b->group_delay_ns.low, b->group_delay_ns.high},
                             frequencies);
        !e) {
      return e;
    }
    if (Status e = CheckSeries("the band's step response", b->step_ns,
                             {b->step_volts.low, b->step_volts.high}, Start::Anywhere);
        !e) {
      return e;
    }
  }
  const auto& p = figure.passband;
  // The negated conjunction also fails on NaN. For example, 0 to 100 passes, 100 to 100 fails, and
  // 5 to infinity fails.
  if (p && !(p->from_mhz >= 0 && p->from_mhz < p->to_mhz && std::isfinite(p->to_mhz))) {
    return Fail("the pass band is not a stretch of frequencies from 0 up");
  }
  return {};
}

FigureBands BandFigure(std::string name, const analysis::MonteCarloBands& bands,
                       std::vector<double> mhz, std::vector<double> ns) {
  // The braces follow FigureBands' member order, with each quantity's 5th percentile as low and
  // 95th as high. Lengths are not checked here; Validate does that.
  return {std::move(name),
          std::move(mhz),
          {bands.s21_db.p5, bands.s21_db.p95},
          {bands.s11_db.p5, bands.s11_db.p95},
          {bands.group_delay_ns.p5, bands.group_delay_ns.p95},
          std::move(ns),
          {bands.step_volts.p5, bands.step_volts.p95}};
}

}  // namespace vornel::plot
