// SPDX-License-Identifier: GPL-3.0-or-later
// Band transforms and coupled resonator filters in a real simulator: each
// ladder written as a netlist by the test itself and solved by ngspice at
// single frequencies: the band edges, the images of elliptic notches, and
// the centre of a coupled resonator filter.

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "synthesis/band_transform.h"
#include "synthesis/coupled_resonator.h"
#include "synthesis/elliptic.h"
#include "tests/support/ngspice.h"

namespace vornel::synthesis {
namespace {

using vornel::testing::TempDir;

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kOhms = 50;

// The netlist of `ladder` between `source` and `load` ohms, driven by 1 V:
// series arms between consecutive nodes, shunt arms to ground, a series LC
// through a node of its own.
std::string Netlist(const std::vector<Branch>& ladder, double source, double load, int& out_node) {
  std::ostringstream deck;
  deck.precision(17);
  deck << "* ladder\nV1 in 0 DC 0 AC 1\nRS in n0 " << source << "\n";
  int node = 0, inner = 0, part = 0;
  for (const Branch& b : ladder) {
    const std::string from = "n" + std::to_string(node);
    const std::string to = b.arm == Arm::Series ? "n" + std::to_string(node + 1) : "0";
    const auto element = [&](char letter, const std::string& a, const std::string& z, double value) {
      deck << letter << ++part << " " << a << " " << z << " " << value << "\n";
    };
    switch (b.kind) {
      case BranchKind::Inductor: element('L', from, to, b.inductance); break;
      case BranchKind::Capacitor: element('C', from, to, b.capacitance); break;
      case BranchKind::ParallelLC:
        element('L', from, to, b.inductance);
        element('C', from, to, b.capacitance);
        break;
      case BranchKind::SeriesLC: {
        const std::string middle = "m" + std::to_string(++inner);
        element('L', from, middle, b.inductance);
        element('C', middle, to, b.capacitance);
        break;
      }
    }
    if (b.arm == Arm::Series) ++node;
  }
  deck << "RL n" << node << " 0 " << load << "\n.end\n";
  out_node = node;
  return deck.str();
}

// |S21|² in dB of `ladder` at each of `hertz`, by ngspice: 4·RS/RL·|V_L/V_S|².
std::vector<double> SimulatedDb(const std::vector<Branch>& ladder, double source, double load,
                                const std::vector<double>& hertz) {
  const TempDir dir;
  int node = 0;
  const std::string netlist = Netlist(ladder, source, load, node);
  std::ostringstream commands;
  commands.precision(17);
  commands << "set wr_singlescale\n";
  for (std::size_t i = 0; i < hertz.size(); ++i) {
    commands << "ac lin 1 " << hertz[i] << " " << hertz[i] << "\nwrdata " << dir.File("f" + std::to_string(i) + ".txt")
             << " vm(n" << node << ")\n";
  }
  std::vector<double> db;
  if (!vornel::testing::RunNgspice(vornel::testing::WithControl(netlist, commands.str()), dir)) return db;
  for (std::size_t i = 0; i < hertz.size(); ++i) {
    const auto rows = vornel::testing::WrdataRows(dir.File("f" + std::to_string(i) + ".txt"), 2);
    if (rows.size() != 1) return {};
    const double v = rows[0][1];
    db.push_back(10 * std::log10(4 * source / load * v * v));
  }
  return db;
}

// An elliptic prototype of order 5 (0.2 dB, 60 dB, minimum inductor, RL/RS
// = 2) as a band-pass from 7.0 to 7.2 MHz and a band-stop from 1 to 4 MHz:
// at the edges the prototype's K/(1 + ε²), K = 4·2/3² = 8/9 and ε² =
// 10^0.02 − 1, and at the images of every notch at least 120 dB below the
// peak, where ngspice's solution of the network runs out of digits.
TEST(BandNgspiceTest, EllipticBandPassAndBandStopHaveTheirEdgesAndNotches) {
  const EllipticParameters parameters{.order = 5, .ripple_db = 0.2, .given = StopbandGiven::Attenuation,
                                      .stopband = 60, .even_type = EvenType::C};
  const Expected<EllipticPrototype> prototype = SynthesizeElliptic(parameters, 2, EllipticForm::MinimumInductor);
  ASSERT_TRUE(prototype.has_value()) << prototype.error().message;
  const double edge_db = 10 * std::log10(8.0 / 9.0 / std::pow(10.0, 0.02));
  const double peak_db = 10 * std::log10(8.0 / 9.0);
  struct Band {
    bool pass;
    double f1, f2;
  };
  for (const Band band : {Band{true, 7.0e6, 7.2e6}, Band{false, 1e6, 4e6}}) {
    SCOPED_TRACE(band.pass ? "band-pass" : "band-stop");
    const double w1 = kTwoPi * band.f1, w2 = kTwoPi * band.f2;
    const Expected<std::vector<Branch>> ladder = band.pass ? BandPass(prototype->branches, kOhms, w1, w2)
                                                           : BandStop(prototype->branches, kOhms, w1, w2);
    ASSERT_TRUE(ladder.has_value()) << ladder.error().message;
    std::vector<double> hertz{band.f1, band.f2};
    // The images of ωz: the positive roots of ω² ∓ d·ω − ω0² = 0, d = B·ωz
    // (band-pass) or B/ωz (band-stop).
    for (const double wz : prototype->response.notches) {
      const double b = w2 - w1, d = band.pass ? b * wz : b / wz;
      const double root = std::sqrt(d * d + 4 * w1 * w2);
      hertz.push_back((root - d) / 2 / kTwoPi);
      hertz.push_back((root + d) / 2 / kTwoPi);
    }
    const std::vector<double> db = SimulatedDb(*ladder, kOhms, 2 * kOhms, hertz);
    ASSERT_EQ(db.size(), hertz.size());
    EXPECT_NEAR(db[0], edge_db, 1e-6);
    EXPECT_NEAR(db[1], edge_db, 1e-6);
    for (std::size_t i = 2; i < db.size(); ++i) EXPECT_LT(db[i] - peak_db, -120) << "at " << hertz[i] << " Hz";
  }
}

// The third-order Butterworth coupled resonator filters of 7.0 to 7.2 MHz,
// 1 µH, 50 ohms: 0 dB at the centre, and at the edges the levels that
// mpmath's chain matrix of the same design gives (coupled_resonator_test's
// script, 30 digits).
TEST(BandNgspiceTest, CoupledResonatorFiltersHaveTheirCentreAndEdges) {
  struct Row {
    EndCoupling ends;
    double lower_db, upper_db;
  };
  for (const Row row : {Row{EndCoupling::SeriesCapacitor, -3.11910631183477, -2.86891686227735},
                        Row{EndCoupling::TappedCapacitor, -3.23914246419887, -2.7561173373492}}) {
    SCOPED_TRACE(row.ends == EndCoupling::SeriesCapacitor ? "series ends" : "tapped ends");
    const Expected<CoupledResonatorFilter> filter = DesignCoupledResonators(
        {.g = {1, 1, 2, 1, 1}, .lower = kTwoPi * 7.0e6, .upper = kTwoPi * 7.2e6, .inductance = 1e-6,
         .source_ohms = kOhms, .load_ohms = kOhms, .ends = row.ends});
    ASSERT_TRUE(filter.has_value()) << filter.error().message;
    const std::vector<double> db =
        SimulatedDb(filter->branches, kOhms, kOhms, {7.0e6, std::sqrt(7.0e6 * 7.2e6), 7.2e6});
    ASSERT_EQ(db.size(), 3u);
    EXPECT_NEAR(db[0], row.lower_db, 1e-6);
    EXPECT_NEAR(db[1], 0, 1e-6);
    EXPECT_NEAR(db[2], row.upper_db, 1e-6);
  }
}

}  // namespace
}  // namespace vornel::synthesis
