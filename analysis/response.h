// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small-signal response of a ladder over a list of frequencies, in the
// manner of a two-port network file: frequencies, S-parameters, port
// impedances, and the quantities derived from them.

#include <complex>
#include <span>
#include <vector>

namespace vornel::analysis {

// S-parameters are power-wave parameters referred to the two (real) port
// impedances. Between the ladder's own terminations, |S21|² is the transducer
// power gain and a lossless ladder keeps |S11|² + |S21|² = 1. The ladder is
// reciprocal, so S12 = S21.
struct Response {
  std::vector<double> mhz;                    // frequencies, MHz
  std::vector<std::complex<double>> s11;      // input reflection
  std::vector<std::complex<double>> s21;      // forward transmission (= S12)
  std::vector<std::complex<double>> s22;      // output reflection
  std::vector<double> group_delay_ns;         // −d(arg S21)/dω, ns, exact
  double port1_ohms = 0.0;                    // reference impedance at the source side
  double port2_ohms = 0.0;                    // reference impedance at the load side

  [[nodiscard]] std::size_t size() const { return mhz.size(); }
};

// The lowest level reported, dB: a value of exactly zero, such as S11 at DC
// between equal terminations, shows as this floor rather than as −∞.
inline constexpr double kDbFloor = -400.0;

// 20·log10|s| for each value, dB, never below kDbFloor.
[[nodiscard]] std::vector<double> Db(std::span<const std::complex<double>> s);

// arg s for each value in degrees, in (−180, 180].
[[nodiscard]] std::vector<double> PhaseDegrees(std::span<const std::complex<double>> s);

// The loss 20·log10|1/s21|, dB, at each frequency: positive in a stop band.
[[nodiscard]] std::vector<double> InsertionLossDb(const Response& response);

}  // namespace vornel::analysis
