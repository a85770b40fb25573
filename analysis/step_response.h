// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The step response of a ladder: the load voltage after a 1 V step of the
// source voltage (behind the source resistance) at t = 0, every inductor
// current and capacitor voltage starting at zero. Exact: the ladder's
// state-space model is solved through its eigen decomposition, so a value at
// any time is a sum of exponentials, with no time stepping. Any ladder of
// the element types: a high-pass or band-pass settles to 0 V, and where
// capacitors or resistors reach the load at once (a high-pass, a band-stop,
// a capacitor's ESR) the load voltage jumps at the step.

#include <complex>
#include <optional>
#include <span>
#include <vector>

#include "analysis/ladder_circuit.h"
#include "base/expected.h"

namespace vornel::analysis {

// The usual figures of a step response, times in ns.
struct StepMetrics {
  double final_volts;            // load voltage once settled, the DC divider; never 0
  double overshoot_percent;      // highest value above final_volts, in % of it; 0 if never above
  std::optional<double> peak_ns; // time of that highest value; none when never above final
  double rise_ns;                // from first reaching 10 % of final_volts to first reaching 90 %
  double settling_ns;            // last time the value is 1 % of final_volts away from it
};

class StepResponse {
 public:
  // The model of `ladder`; fails on an invalid ladder or one whose model
  // cannot be solved in double precision.
  [[nodiscard]] static Expected<StepResponse> Of(const LadderCircuit& ladder);

  // Load voltage in volts at `ns`: 0 before the step, at 0 the value just
  // after it.
  [[nodiscard]] double VoltsAt(double ns) const;

  // Load voltage at each time of `ns`, in any order.
  [[nodiscard]] std::vector<double> Volts(std::span<const double> ns) const;

  // The load voltage at the equally spaced times first_ns, first_ns +
  // step_ns, … (first_ns ≥ 0), one per element of `volts`: VoltsAt at each,
  // found by advancing every mode by one constant factor a step instead of an
  // exponential per time.
  void VoltsOnGrid(double first_ns, double step_ns, std::span<double> volts) const;

  // The value the load voltage settles to, volts; 0 when the ladder blocks DC.
  [[nodiscard]] double FinalVolts() const { return final_; }

  // Overshoot, rise time and settling time, each located to near double
  // precision between samples of the response. Fails when the ladder blocks
  // DC (the figures are shares of the final value, here 0), when the
  // response does not settle (a pole on the imaginary axis) or rings too
  // long to sample.
  [[nodiscard]] Expected<StepMetrics> Metrics() const;

  // Only the overshoot of Metrics(), in % (the same value), found sooner:
  // sampling stops as soon as nothing later can top the highest peak.
  [[nodiscard]] Expected<double> OvershootPercent() const;

 private:
  StepResponse() = default;

  // y(t) − final and its first two derivatives in t (µs), t ≥ 0.
  struct Local {
    double value;
    double slope;
    double bend;
  };
  [[nodiscard]] Local Deviation(double us) const;
  // Samples of y(t) − final in blocks, with bounds on what lies between and
  // after them.
  class Sampler;
  // Metrics(), or with `all` false only its overshoot.
  [[nodiscard]] Expected<StepMetrics> Measure(bool all) const;

  double final_ = 0.0;
  // Modal form: y(t) − final = Re Σ c_k·e^{λ_k·t}, t in µs.
  std::vector<std::complex<double>> poles_;
  std::vector<std::complex<double>> residues_;
  // Dense form, used when the modes are too close to separate: y(t) − final
  // = out·e^{A·t}·z0. Held as flat row-major data to keep Eigen out of the
  // header; empty in modal form.
  std::size_t order_ = 0;
  std::vector<double> a_;
  std::vector<double> out_;
  std::vector<double> z0_;
};

}  // namespace vornel::analysis
