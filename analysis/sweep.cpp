// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/sweep.h"

#include <cmath>
#include <string>

#include "analysis/chain.h"
#include "base/number_format.h"
#include "base/units.h"

namespace vornel::analysis {
namespace {

// Success when min..max with `points` points is a usable frequency list.
Status CheckRange(double min_mhz, double max_mhz, int points) {
  // Non-finite bounds are rejected first, so the comparisons below only ever see finite numbers.
  if (!std::isfinite(min_mhz) || !std::isfinite(max_mhz)) {
    return Fail("the frequency range must be finite numbers");
  }
  if (min_mhz < 0) return Fail("the lowest frequency must not be negative");
  // Equal bounds fail too, since a list of at least two points would then hold only repeats.
  if (!(min_mhz < max_mhz)) return Fail("the lowest frequency must be below the highest");
  // At least two points keeps `points - 1` in LinearMhz and LogMhz nonzero.
  if (points < 2 || points > kMaxSweepPoints) {
    return Fail("a sweep needs 2 to " + std::to_string(kMaxSweepPoints) + " points");
  }
  return {};
}

}  // namespace

Expected<std::vector<double>> LinearMhz(double min_mhz, double max_mhz, int points) {
  if (Status range = CheckRange(min_mhz, max_mhz, points); !range) {
    return tl::unexpected(range.error());
  }
  std::vector<double> f(static_cast<std::size_t>(points));
  // At least 1 after CheckRange, so `k / last` is a double division that runs from 0 to exactly 1.
  const double last = points - 1;
  for (int k = 0; k < points; ++k) {
    const double t = k / last;
    // For example, 1 to 3 MHz with 3 points gives t = 0, 0.5, 1 and so 1, 2, 3 MHz.
    f[static_cast<std::size_t>(k)] = min_mhz + t * (max_mhz - min_mhz);
  }
  // Rounding in min + 1·(max − min) can miss max by an ulp, so the last point is set to it
  // exactly.
  f.back() = max_mhz;
  return f;
}

Expected<std::vector<double>> LogMhz(double min_mhz, double max_mhz, int points) {
  if (Status range = CheckRange(min_mhz, max_mhz, points); !range) {
    return tl::unexpected(range.error());
  }
  if (!(min_mhz > 0)) {
    return Fail("a logarithmic sweep must start above 0 MHz");
  }
  std::vector<double> f(static_cast<std::size_t>(points));
  const double last = points - 1;
  // f_k = min·(max/min)^(k/last); for example, 1 to 100 MHz with 3 points gives 1, 10, 100 MHz.
  const double ratio = std::log(max_mhz / min_mhz);
  for (int k = 0; k < points; ++k) {
    f[static_cast<std::size_t>(k)] = min_mhz * std::exp(ratio * (k / last));
  }
  // log and exp round, so both ends are pinned to the given bounds.
  f.front() = min_mhz;
  f.back() = max_mhz;
  return f;
}

Expected<Response> Sweep(const LadderCircuit& ladder, std::span<const double> mhz,
                       const SweepOptions& options) {
  if (Status valid = Validate(ladder); !valid) return tl::unexpected(valid.error());
  double r1 = ladder.source_ohms;
  double r2 = ladder.load_ohms;
  // A reference replaces both the source and the load resistance; without one, each port keeps its
  // own.
  if (options.reference_ohms) {
    const double r = *options.reference_ohms;
    // Written as a negation so that a NaN reference also fails.
    if (!(std::isfinite(r) && r > 0)) {
      return Fail("the reference impedance must be a positive number");
    }
    r1 = r2 = r;
  }

  const std::vector<detail::ChainElement> chain = detail::ChainElements(ladder);
  // Decided once for the whole chain; a low-pass chain takes the cheaper evaluation, and its scale
  // factor is never applied.
  const bool low_pass = detail::IsLowPassChain(chain);
  Response out;
  out.port1_ohms = r1;
  out.port2_ohms = r2;
  out.mhz.assign(mhz.begin(), mhz.end());
  out.s11.resize(mhz.size());
  out.s21.resize(mhz.size());
  out.s22.resize(mhz.size());
  out.group_delay_ns.resize(mhz.size());
  // The same for every frequency, so it is computed once outside the loop.
  const double s21_numerator = 2 * std::sqrt(r1 * r2);

  for (std::size_t k = 0; k < mhz.size(); ++k) {
    const double f = mhz[k];
    // Checked point by point; a bad frequency anywhere discards every result computed before it.
    if (!(std::isfinite(f) && f >= 0)) {
      return Fail("every frequency must be a number of at least 0 MHz");
    }
    const detail::ChainPoint p = low_pass ? detail::EvaluateChain<false>(chain, kTwoPi * f, r1, r2)
                                          : detail::EvaluateChain(chain, kTwoPi * f, r1, r2);
    std::complex<double> s21 = s21_numerator / p.den;
    // d(arg den)/dω = Im(den'/den), and arg S21 = arg scale − arg den.
    double delay = (p.dden / p.den).imag();
    if (!low_pass) {
      s21 *= p.scale;
      delay -= p.scale_slope;
    }
    // ω is 2π·f with f in MHz, so ω is in rad/µs and the derivative is in µs until this
    // conversion.
    delay *= kNanosecondsPerMicrosecond;
    out.s21[k] = s21;
    out.s11[k] = p.s11_numerator / p.den;
    out.s22[k] = p.s22_numerator / p.den;
    out.group_delay_ns[k] = delay;
    // A transmission of exactly 0 is an arm that blocks at f, not an underflow.
    const bool transmits = std::norm(s21) > 0 || p.scale == 0.0;
    // A zero or overflowing denominator, or a non-finite S11, S22 or delay, ends the sweep at the
    // first such frequency.
    const bool finite = std::isfinite(std::norm(p.den)) && std::norm(p.den) > 0 && transmits &&
                        std::isfinite(std::norm(out.s11[k])) &&
                        std::isfinite(std::norm(out.s22[k])) && std::isfinite(delay);
    if (!finite) {
      return Fail("the response at " + ShortText(f) +
                        " MHz lies beyond the range of numbers");
    }
  }
  return out;
}

}  // namespace vornel::analysis
