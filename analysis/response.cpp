// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/response.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vornel::analysis {

std::vector<double> Db(std::span<const std::complex<double>> s) {
  std::vector<double> out;
  out.reserve(s.size());
  // 10·log10 of |s|² keeps full precision where |s| is close to 1.
  for (const std::complex<double>& x : s) {
    const double power = std::norm(x);
    out.push_back(power > 0 ? std::max(10 * std::log10(power), kDbFloor) : kDbFloor);
  }
  return out;
}

std::vector<double> PhaseDegrees(std::span<const std::complex<double>> s) {
  std::vector<double> out;
  out.reserve(s.size());
  for (const std::complex<double>& x : s) {
    double deg = std::arg(x) * (180 / std::numbers::pi);
    if (deg <= -180) deg += 360;  // arg gives −π for a negative real with a −0 part
    out.push_back(deg);
  }
  return out;
}

std::vector<double> InsertionLossDb(const Response& response) {
  std::vector<double> out = Db(response.s21);
  for (double& x : out) x = -x;
  return out;
}

}  // namespace vornel::analysis
