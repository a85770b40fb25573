// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/coupled_report.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/band_edges.h"
#include "analysis/sweep.h"
#include "cli/response_analysis.h"

namespace vornel::cli {

Expected<CoupledResonatorFigures::Check> CheckCoupledResonators(const Design& coupled, const Design& ideal) {
  const Expected<analysis::LadderCircuit> realised =
      ValueSetLadder(coupled, coupled.elements.front().ladder, ValueSet::Ideal);
  if (!realised) return tl::unexpected(realised.error());
  const Expected<analysis::LadderCircuit> transformed =
      ValueSetLadder(ideal, ideal.elements.front().ladder, ValueSet::Ideal);
  if (!transformed) return tl::unexpected(transformed.error());

  // The grid between the asked edges; its first point is the lower edge,
  // whose loss below the pass level is the edge level of the family.
  constexpr int kPoints = 201;
  std::vector<double> mhz(kPoints);
  for (int i = 0; i < kPoints; ++i) {
    mhz[i] = ideal.lower_mhz + (ideal.upper_mhz - ideal.lower_mhz) * i / (kPoints - 1);
  }
  const Expected<analysis::Response> ideal_response = analysis::Sweep(*transformed, mhz);
  if (!ideal_response) return tl::unexpected(ideal_response.error());
  const Expected<analysis::Response> realised_response = analysis::Sweep(*realised, mhz);
  if (!realised_response) return tl::unexpected(realised_response.error());
  const std::vector<double> ideal_loss = analysis::InsertionLossDb(*ideal_response);
  const std::vector<double> realised_loss = analysis::InsertionLossDb(*realised_response);

  const Expected<analysis::BandEdges> ideal_edges = analysis::EdgesMhz(*transformed);
  if (!ideal_edges) return tl::unexpected(ideal_edges.error());
  // A hair beyond the edge level, so that a ripple trough inside the band,
  // exactly at it, is not taken for an edge.
  const double below_db = ideal_loss.front() + ideal_edges->pass_db + 1e-9;
  if (!(below_db > 0)) return Fail("the ideal band-pass has no loss at its lower edge");
  const Expected<analysis::BandEdges> edges = analysis::EdgesMhz(*realised, below_db);
  if (!edges) return tl::unexpected(edges.error());
  if (!edges->lower_mhz || !edges->upper_mhz) return Fail("the coupled resonators have no two edges");

  CoupledResonatorFigures::Check check;
  const double bandwidth = BandwidthMhz(ideal);
  check.lower_mhz = *edges->lower_mhz;
  check.upper_mhz = *edges->upper_mhz;
  check.lower_error_percent = (check.lower_mhz - ideal.lower_mhz) / bandwidth * 100;
  check.upper_error_percent = (check.upper_mhz - ideal.upper_mhz) / bandwidth * 100;
  check.centre_error_percent = (std::sqrt(check.lower_mhz * check.upper_mhz) - CentreMhz(ideal)) / bandwidth * 100;
  for (int i = 0; i < kPoints; ++i) {
    check.largest_difference_db = std::max(check.largest_difference_db, std::abs(realised_loss[i] - ideal_loss[i]));
  }
  return check;
}

}  // namespace vornel::cli
