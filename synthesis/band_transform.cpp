// SPDX-License-Identifier: GPL-3.0-or-later
#include "synthesis/band_transform.h"

#include <cmath>
#include <string>
#include <utility>

#include "synthesis/number_text.h"

namespace vornel::synthesis {
namespace {

tl::unexpected<Error> Refuse(std::string message) {
  return tl::unexpected(SynthesisFailure(Failure::BandOutOfRange, std::move(message)));
}

bool Positive(double x) { return std::isfinite(x) && x > 0; }

// Why `prototype` cannot be transformed: an element of its branches that is
// not a positive finite number; empty when there is none.
std::string BadElement(const std::vector<Branch>& prototype) {
  for (std::size_t i = 0; i < prototype.size(); ++i) {
    const Branch& b = prototype[i];
    const bool bad_l = b.kind != BranchKind::Capacitor && !Positive(b.inductance);
    const bool bad_c = b.kind != BranchKind::Inductor && !Positive(b.capacitance);
    if (bad_l || bad_c) {
      return "every element of the prototype must be a positive finite number (branch " + std::to_string(i + 1) +
             " has " + NumberText(bad_l ? b.inductance : b.capacitance) + ")";
    }
  }
  return {};
}

// Why a source of `ohms` cannot drive a ladder; empty when it can.
std::string BadSource(double ohms) {
  if (Positive(ohms)) return {};
  return "the source resistance must be a positive finite number (got " + NumberText(ohms) + " ohms)";
}

// Why there is no band from `lower` to `upper` rad/s; empty when there is.
std::string BadBand(double lower, double upper) {
  if (!Positive(lower) || !Positive(upper)) {
    return "the band edges must be positive finite numbers (got " + NumberText(lower) + " and " + NumberText(upper) +
           " rad/s)";
  }
  if (lower >= upper) {
    return "the lower band edge must lie below the upper one (got " + NumberText(lower) + " and " +
           NumberText(upper) + " rad/s)";
  }
  return {};
}

Branch Make(Arm arm, BranchKind kind, double inductance, double capacitance) {
  return Branch{arm, kind, inductance, capacitance};
}

enum class Band { Pass, Stop };

// The band transform of one prototype branch at ω0 and B, before the
// impedance is scaled, appended to `out`.
//
// An inductor l: band-pass l·(p² + ω0²)/(B·p), a series LC of l/B and
// B/(l·ω0²); band-stop l·B·p/(p² + ω0²), a parallel LC of l·B/ω0² and
// 1/(l·B). A capacitor c by duality: band-pass a parallel LC of B/(c·ω0²)
// and c/B, band-stop a series LC of 1/(c·B) and c·B/ω0².
//
// A series arm's series LC is an inductor and a capacitor in series, and a
// shunt arm's parallel LC one in parallel: each becomes two branches of the
// same arm, which add as the arm's elements did.
//
// A notch arm, the series arm's parallel LC with Z(s) = l·s ÷ (1 + l·c·s²)
// or the shunt arm's series LC with Y(s) = c·s ÷ (1 + l·c·s²), is a·s ÷ (1 +
// s²/ωz²) with a = l or c and ωz = 1/√(l·c). Substituted, both transforms give
//   N·p·(p² + ω0²) ÷ ((p² + ω0²)² + D²·p²)
// with N = a·B·ωz², D = B·ωz for the band-pass and N = a·B, D = B/ωz for the
// band-stop. On p = jω the denominator vanishes where ω0² − ω² = ±D·ω: at
// ωb = (S + D)/2 and ωa = ω0²/ωb, S = √(D² + 4·ω0²), the two images of ωz,
// with ωa·ωb = ω0², ωb − ωa = D, ωa + ωb = S. In partial fractions it is
//   Σ Ki·p ÷ (p² + ωi²),  Ki = N·(ω0² − ωa²) ÷ (ωb² − ωa²) = N·ωa/S for ωa,
//                         Kb = N·(ωb² − ω0²) ÷ (ωb² − ωa²) = N·ωb/S,
// both positive. As an impedance each term is a parallel LC of 1/Ki farads
// and Ki/ωi² henries; as an admittance a series LC of 1/Ki henries and
// Ki/ωi² farads: two branches of the notch arm's side, one notch each.
void TransformBranch(const Branch& b, Band band, double w0, double bandwidth, std::vector<Branch>& out) {
  const double w02 = w0 * w0;
  const auto inductor = [&](double l) {
    out.push_back(band == Band::Pass ? Make(b.arm, BranchKind::SeriesLC, l / bandwidth, bandwidth / (l * w02))
                                     : Make(b.arm, BranchKind::ParallelLC, l * bandwidth / w02, 1 / (l * bandwidth)));
  };
  const auto capacitor = [&](double c) {
    out.push_back(band == Band::Pass ? Make(b.arm, BranchKind::ParallelLC, bandwidth / (c * w02), c / bandwidth)
                                     : Make(b.arm, BranchKind::SeriesLC, 1 / (c * bandwidth), c * bandwidth / w02));
  };
  const bool series = b.arm == Arm::Series;
  switch (b.kind) {
    case BranchKind::Inductor: inductor(b.inductance); return;
    case BranchKind::Capacitor: capacitor(b.capacitance); return;
    case BranchKind::SeriesLC:
    case BranchKind::ParallelLC:
      if (series == (b.kind == BranchKind::SeriesLC)) {
        inductor(b.inductance);
        capacitor(b.capacitance);
        return;
      }
      break;
  }
  const double a = series ? b.inductance : b.capacitance;
  const double wz = 1 / std::sqrt(b.inductance * b.capacitance);
  const double n = band == Band::Pass ? a * bandwidth * wz * wz : a * bandwidth;
  const double d = band == Band::Pass ? bandwidth * wz : bandwidth / wz;
  const double s = std::hypot(d, 2 * w0);
  const double wb = (s + d) / 2;
  const double wa = w02 / wb;  // not (S − D)/2, which cancels when D ≫ ω0
  for (const double wi : {wa, wb}) {
    const double k = n * wi / s;
    out.push_back(series ? Make(Arm::Series, BranchKind::ParallelLC, k / (wi * wi), 1 / k)
                         : Make(Arm::Shunt, BranchKind::SeriesLC, 1 / k, k / (wi * wi)));
  }
}

// `ladder` with its impedances scaled from 1 ohm to `ohms`.
std::vector<Branch> Scaled(std::vector<Branch> ladder, double ohms) {
  for (Branch& b : ladder) {
    b.inductance *= ohms;
    b.capacitance /= ohms;
  }
  return ladder;
}

Expected<std::vector<Branch>> BandTransform(const std::vector<Branch>& prototype, double source_ohms, double lower,
                                            double upper, Band band) {
  if (std::string why = BadSource(source_ohms); !why.empty()) return Refuse(std::move(why));
  if (std::string why = BadBand(lower, upper); !why.empty()) return Refuse(std::move(why));
  if (std::string why = BadElement(prototype); !why.empty()) return Refuse(std::move(why));
  const double w0 = std::sqrt(lower) * std::sqrt(upper);  // no overflow of ω1·ω2
  const double bandwidth = upper - lower;
  std::vector<Branch> out;
  out.reserve(2 * prototype.size());
  for (const Branch& b : prototype) TransformBranch(b, band, w0, bandwidth, out);
  return Scaled(std::move(out), source_ohms);
}

}  // namespace

std::vector<Branch> PrototypeBranches(std::span<const double> g, Ladder ladder) {
  std::vector<Branch> branches;
  branches.reserve(g.size());
  for (std::size_t i = 0; i < g.size(); ++i) {
    const bool series = (ladder == Ladder::SeriesFirst) == (i % 2 == 0);
    branches.push_back(series ? Make(Arm::Series, BranchKind::Inductor, g[i], 0)
                              : Make(Arm::Shunt, BranchKind::Capacitor, 0, g[i]));
  }
  return branches;
}

// s → ωc/p turns an inductor l into a capacitor of 1/(ωc·l) and a capacitor
// c into an inductor of 1/(ωc·c), in the same arm; in a parallel or series
// LC both turn, so it stays one, its resonance moved from ωz to ωc/ωz.
Expected<std::vector<Branch>> HighPass(const std::vector<Branch>& prototype, double source_ohms, double edge) {
  if (std::string why = BadSource(source_ohms); !why.empty()) return Refuse(std::move(why));
  if (!Positive(edge)) return Refuse("the band edge must be a positive finite number (got " + NumberText(edge) + " rad/s)");
  if (std::string why = BadElement(prototype); !why.empty()) return Refuse(std::move(why));
  std::vector<Branch> out;
  out.reserve(prototype.size());
  for (const Branch& b : prototype) {
    switch (b.kind) {
      case BranchKind::Inductor: out.push_back(Make(b.arm, BranchKind::Capacitor, 0, 1 / (edge * b.inductance))); break;
      case BranchKind::Capacitor: out.push_back(Make(b.arm, BranchKind::Inductor, 1 / (edge * b.capacitance), 0)); break;
      case BranchKind::ParallelLC:
      case BranchKind::SeriesLC:
        out.push_back(Make(b.arm, b.kind, 1 / (edge * b.capacitance), 1 / (edge * b.inductance)));
        break;
    }
  }
  return Scaled(std::move(out), source_ohms);
}

Expected<std::vector<Branch>> BandPass(const std::vector<Branch>& prototype, double source_ohms, double lower,
                                       double upper) {
  return BandTransform(prototype, source_ohms, lower, upper, Band::Pass);
}

Expected<std::vector<Branch>> BandStop(const std::vector<Branch>& prototype, double source_ohms, double lower,
                                       double upper) {
  return BandTransform(prototype, source_ohms, lower, upper, Band::Stop);
}

}  // namespace vornel::synthesis
