// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/band_edges.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "analysis/chain.h"
#include "analysis/cutoff_search.h"
#include "base/number_format.h"
#include "base/units.h"

namespace vornel::analysis {
namespace {

using detail::ChainElement;

[[nodiscard]] bool BlocksDc(ElementType type) {
  return type == ElementType::SeriesCapacitor || type == ElementType::SeriesSeriesLC ||
         type == ElementType::ShuntInductor || type == ElementType::ShuntParallelLC;
}

[[nodiscard]] bool BlocksHighFrequencies(ElementType type) {
  return type == ElementType::SeriesInductor || type == ElementType::SeriesSeriesLC ||
         type == ElementType::ShuntCapacitor || type == ElementType::ShuntParallelLC;
}

// `chain` as ω grows without bound, as a chain of resistors, opens and shorts
// to be evaluated at ω = 0: an inductor opens, a capacitor leaves its ESR.
[[nodiscard]] std::vector<ChainElement> HighFrequencyLimit(const std::vector<ChainElement>& chain) {
  const ChainElement open_series{ElementType::SeriesCapacitor, true, 1.0, 0.0};  // open at DC
  const ChainElement open_shunt{ElementType::ShuntCapacitor, false, 1.0, 0.0};   // open at DC
  const ChainElement short_shunt{ElementType::ShuntInductor, false, 1.0, 0.0};   // short at DC
  const auto series = [](double ohms) { return ChainElement{ElementType::SeriesResistor, true, ohms, 0.0}; };
  const auto shunt = [&](double ohms) {
    return ohms > 0 ? ChainElement{ElementType::ShuntResistor, false, ohms, 0.0} : short_shunt;
  };
  std::vector<ChainElement> limit;
  limit.reserve(chain.size());
  for (const ChainElement& e : chain) {
    switch (e.type) {
      case ElementType::SeriesInductor:
      case ElementType::SeriesSeriesLC: limit.push_back(open_series); break;
      case ElementType::ShuntInductor:
      case ElementType::ShuntSeriesLC: limit.push_back(open_shunt); break;
      case ElementType::ShuntCapacitor: limit.push_back(shunt(e.loss)); break;
      case ElementType::SeriesCapacitor: limit.push_back(series(e.loss)); break;
      case ElementType::SeriesParallelLC: limit.push_back(series(e.capacitor_loss)); break;
      case ElementType::ShuntParallelLC: limit.push_back(shunt(e.capacitor_loss)); break;
      case ElementType::SeriesResistor:
      case ElementType::ShuntResistor: limit.push_back(e); break;
    }
  }
  return limit;
}

// The lowest and highest angular frequency (rad/µs) the parts set between the
// terminations: R/L, 1/(RC) and 1/√(LC), with R the terminations' geometric mean.
[[nodiscard]] std::pair<double, double> NaturalOmegas(const std::vector<ChainElement>& chain,
                                                      double r1, double r2) {
  const double r = std::sqrt(r1 * r2);
  double lowest = std::numeric_limits<double>::infinity();
  double highest = 0;
  for (const ChainElement& e : chain) {
    double omega;
    switch (e.type) {
      case ElementType::SeriesInductor:
      case ElementType::ShuntInductor: omega = r / e.reactive; break;
      case ElementType::SeriesCapacitor:
      case ElementType::ShuntCapacitor: omega = 1 / (r * e.reactive); break;
      case ElementType::SeriesResistor:
      case ElementType::ShuntResistor: continue;
      default: omega = 1 / std::sqrt(e.reactive * e.capacitance); break;
    }
    if (!(std::isfinite(omega) && omega > 0)) continue;
    lowest = std::min(lowest, omega);
    highest = std::max(highest, omega);
  }
  if (highest == 0) return {1.0, 1.0};
  return {lowest, highest};
}

// How far beyond the parts' own frequencies the searches start.
constexpr double kBeyond = 64;
// Step of the grid on which a band-pass ladder's highest level is sought.
constexpr double kPeakGrid = 1.01;
// The refinement of that level ends when its bracket is this narrow, relative.
constexpr double kPeakBracket = 1e-10;

// The angular frequency of the highest |S21|² between `lo` and `hi`: the
// best point of a fine grid, refined by golden-section search between its
// neighbours; with that level.
[[nodiscard]] std::pair<double, double> Peak(const std::vector<ChainElement>& chain, double r1,
                                             double r2, double lo, double hi) {
  const auto gain = [&](double omega) { return detail::PowerGain(chain, omega, r1, r2); };
  // Parts at the ends of the double range must not stall the grid at 0 or ∞.
  lo = std::max(lo, std::numeric_limits<double>::min());
  hi = std::min(hi, std::numeric_limits<double>::max() / kPeakGrid);
  double best_omega = lo;
  double best = gain(lo);
  for (double omega = lo * kPeakGrid; omega <= hi; omega *= kPeakGrid) {
    const double g = gain(omega);
    if (g > best) {
      best = g;
      best_omega = omega;
    }
  }
  const double ratio = (std::sqrt(5.0) - 1) / 2;
  double a = best_omega / kPeakGrid;
  double b = best_omega * kPeakGrid;
  double c = b - ratio * (b - a);
  double d = a + ratio * (b - a);
  double gc = gain(c);
  double gd = gain(d);
  while (b - a > kPeakBracket * b) {
    if (gc > gd) {
      b = d;
      d = c;
      gd = gc;
      c = b - ratio * (b - a);
      gc = gain(c);
    } else {
      a = c;
      c = d;
      gc = gd;
      d = a + ratio * (b - a);
      gd = gain(d);
    }
  }
  if (gc > best) return {c, gc};
  if (gd > best) return {d, gd};
  return {best_omega, best};
}

}  // namespace

Shape ShapeOf(const LadderCircuit& ladder) {
  const auto any = [&](bool (*blocks)(ElementType)) {
    return std::any_of(ladder.elements.begin(), ladder.elements.end(),
                       [&](const Element& e) { return blocks(e.type); });
  };
  const bool dc = !any(BlocksDc);
  const bool high = !any(BlocksHighFrequencies);
  if (dc) return high ? Shape::BandStop : Shape::LowPass;
  return high ? Shape::HighPass : Shape::BandPass;
}

namespace {

// A ripple edge's level lies this far below the ripple, dB, so that the
// ripple's own troughs, which touch the ripple level to the last bit, are
// not taken for an edge. The edge moves by this over the response's slope
// there: 1e-9 of the edge frequency for the shallowest (order 2, 0.01 dB).
constexpr double kRippleMargin = 1e-10;

// The edges at `below_db` under the pass level: the level at DC (low-pass,
// band-stop), at very high frequencies (high-pass) or the peak (band-pass);
// or, `from_peak`, every shape's highest level.
Expected<BandEdges> Edges(const LadderCircuit& ladder, double below_db, bool from_peak) {
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  if (!(std::isfinite(below_db) && below_db > 0)) {
    return Fail("the edge level must be a positive number of dB below the pass level");
  }
  const std::vector<ChainElement> chain = detail::ChainElements(ladder);
  const double r1 = ladder.source_ohms;
  const double r2 = ladder.load_ohms;
  // Half power exactly as CutoffMhz takes it.
  const auto edge_level = [&](double pass) {
    return below_db == kHalfPowerDb ? pass / 2 : pass * std::pow(10.0, -below_db / 10);
  };
  const auto crossing = [&](double level, double start, bool upward) -> std::optional<double> {
    const std::optional<double> omega = detail::CrossingOmega(chain, r1, r2, level, start, upward);
    if (!omega || !std::isfinite(*omega)) return std::nullopt;
    return *omega / kTwoPi;
  };
  const auto [lowest, highest] = NaturalOmegas(chain, r1, r2);
  const double low_start = lowest / kBeyond;
  const double high_start = highest * kBeyond;

  BandEdges out{ShapeOf(ladder), 0.0, std::nullopt, std::nullopt};
  // The highest level: a peak between the searches' starts, or the level
  // at DC or at very high frequencies that the response approaches; a
  // band-pass ladder's pass level is its peak already.
  std::optional<double> peak;
  if (from_peak && out.shape != Shape::BandPass) {
    peak = Peak(chain, r1, r2, low_start, high_start).second;
    if (out.shape != Shape::HighPass) peak = std::max(*peak, detail::PowerGain(chain, 0.0, r1, r2));
    if (out.shape != Shape::LowPass) {
      peak = std::max(*peak, detail::PowerGain(HighFrequencyLimit(chain), 0.0, r1, r2));
    }
  }
  double pass = 0;
  bool found = false;
  switch (out.shape) {
    case Shape::LowPass: {
      pass = peak.value_or(detail::PowerGain(chain, 0.0, r1, r2));
      // The scan starts well below any cut-off the rough estimate could mean.
      const double start = detail::RoughCutoffOmega(chain, r1, r2) / 16;
      out.upper_mhz = crossing(edge_level(pass), start, true);
      found = out.upper_mhz.has_value();
      break;
    }
    case Shape::HighPass:
      pass = peak.value_or(detail::PowerGain(HighFrequencyLimit(chain), 0.0, r1, r2));
      out.lower_mhz = crossing(edge_level(pass), high_start, false);
      found = out.lower_mhz.has_value();
      break;
    case Shape::BandStop:
      pass = peak.value_or(detail::PowerGain(chain, 0.0, r1, r2));
      out.lower_mhz = crossing(edge_level(pass), low_start, true);
      out.upper_mhz = crossing(edge_level(pass), high_start, false);
      found = out.lower_mhz && out.upper_mhz && *out.lower_mhz < *out.upper_mhz;
      break;
    case Shape::BandPass: {
      const auto [omega, level] = Peak(chain, r1, r2, low_start, high_start);
      pass = level;
      out.lower_mhz = crossing(edge_level(pass), omega, false);
      out.upper_mhz = crossing(edge_level(pass), omega, true);
      found = out.lower_mhz && out.upper_mhz;
      break;
    }
  }
  if (!(pass > 0 && std::isfinite(pass)) || !found) {
    return Fail("the response never falls " + ShortText(below_db) + " dB below its pass level");
  }
  out.pass_db = 10 * std::log10(pass);
  return out;
}

}  // namespace

Expected<BandEdges> EdgesMhz(const LadderCircuit& ladder, double below_db) {
  return Edges(ladder, below_db, false);
}

Expected<BandEdges> RippleEdgesMhz(const LadderCircuit& ladder, double ripple_db) {
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  if (!(std::isfinite(ripple_db) && ripple_db > 0)) return Fail("the ripple must be a positive number of dB");
  // Past those checks, a failure can only mean the level never falls that far.
  Expected<BandEdges> edges = Edges(ladder, ripple_db + kRippleMargin, true);
  if (!edges) return Fail("the response never falls " + ShortText(ripple_db) + " dB below its peak");
  return edges;
}

std::optional<Passband> PassbandOf(const BandEdges& edges) {
  const std::optional<double>& lower = edges.lower_mhz;
  const std::optional<double>& upper = edges.upper_mhz;
  switch (edges.shape) {
    case Shape::LowPass:
      if (upper) return Passband{0.0, *upper};
      break;
    case Shape::HighPass:
      if (lower) return Passband{*lower, *lower * 10};
      break;
    case Shape::BandPass:
      if (lower && upper) return Passband{*lower, *upper};
      break;
    case Shape::BandStop:
      if (lower) return Passband{0.0, *lower};
      break;
  }
  return std::nullopt;
}

}  // namespace vornel::analysis
