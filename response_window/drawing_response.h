// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a response window shows of one ladder drawing, worked out from the
// texts of the main window's boxes: the curves of the values in the boxes,
// of the ideal design of the family last pressed, of the boxes' values rounded
// to a standard series, a tolerance band, and the figures line. Standard
// library only, so the tests call it without a window.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "analysis/characterise.h"
#include "analysis/ladder_circuit.h"
#include "analysis/monte_carlo.h"
#include "calc/ladder_plan.h"
#include "parts/standard_values.h"

namespace vornel::response {

// The main window's texts that one drawing's response depends on.
struct DrawingTexts {
  int order = 0;
  Ladder ladder = Ladder::SeriesFirst;
  std::vector<std::string> boxes;         // positions 1..order, from the source end
  std::string frequency;                  // Text1, MHz
  std::string impedance;                  // Text2, ohms: the source and the load
  const LadderPlan* last_pressed = nullptr;  // the plan last pressed in this order
  bool impedance_changed = false;  // Text2 differs from what that press read
};

// Sweep and step samples of one set of element values.
struct Curves {
  std::vector<double> s21_db;
  std::vector<double> s11_db;
  std::vector<double> delay_ns;
  std::vector<double> step_volts;  // load voltage after a 1 V source step
  analysis::Figures figures;       // cut-off, delay variation, overshoot...
};

// What the panels span: the frequency axis in whole decades, the step axis
// from 0.
struct Axes {
  double low_mhz = 0;
  double high_mhz = 0;
  double step_ns = 0;
};

// The tolerance band: every part within ±tolerance_percent, evenly, over
// `trials` trials.
struct BandSettings {
  double tolerance_percent = 5.0;
  int trials = 200;
  // A trial passes when its cut-off lies within ± this many % of the chosen
  // parts' own, as vornel-ladder's --yield-limit.
  double yield_limit_percent = 5.0;
};

// What the band's trials give: the 5–95 % band, the yield and the spread of
// the cut-off.
struct ToleranceOutcome {
  analysis::MonteCarloBands bands;
  double yield_percent = 0;
  analysis::Spread cutoff_mhz{};
};

// Which curves besides the boxes' own to work out, and on which axes.
struct ShowOptions {
  bool ideal = true;
  std::optional<parts::Series> standard;  // the boxes' values rounded to this series
  bool tolerance_band = false;            // around the chosen parts, with `band`
  BandSettings band;
  // The axes to keep, so that the curves move and the axes stay while the
  // boxes are typed into; fitted to the design (FitAxes) when none.
  std::optional<Axes> axes;
};

// What the band's settings may be.
inline constexpr double kMinBandTolerancePercent = 0.1;
inline constexpr double kMaxBandTolerancePercent = 20;
inline constexpr int kMinBandTrials = 20;
inline constexpr int kMaxBandTrials = 2000;
inline constexpr double kMinYieldLimitPercent = 0.1;
inline constexpr double kMaxYieldLimitPercent = 50;
inline constexpr int kSweepPoints = 201;
inline constexpr int kStepSamples = 1000;

struct DrawingResponse {
  analysis::LadderCircuit circuit;  // the boxes' values, between Text2's ohms at both ends
  Axes axes;                // what the grids below span
  std::vector<double> mhz;  // log-spaced over axes' frequencies
  std::vector<double> ns;   // evenly spaced from 0 to axes.step_ns
  Curves boxes;
  std::optional<Curves> ideal;     // when asked for and the last plan fills this drawing
  std::optional<Curves> standard;  // when asked for
  // The parts the band is drawn around: the standard values when they are
  // shown, the boxes' own otherwise.
  analysis::LadderCircuit chosen;
  // The standard values when shown, one line: "E24: L1 1.8 µH　C2 360 pF …".
  std::string parts_list;
  std::optional<ToleranceOutcome> band;  // when asked for, from ToleranceBand
  analysis::Figures figures;        // of the boxes' values: every figure there
};

// The ideal design drawn alone, and the grids it is drawn on.
struct IdealAlone {
  Axes axes;
  std::vector<double> mhz;
  std::vector<double> ns;
  Curves curves;
};

// Why a drawing shows no response of its boxes: one line in Japanese naming
// the box.
struct Blank {
  std::string note;
  // When only the boxes cannot be read, the ideal curve stays drawn (if it is
  // asked for and the button last pressed fills this drawing).
  std::optional<IdealAlone> ideal;
};

using DrawingOutcome = std::variant<DrawingResponse, Blank>;

// The smallest value in µH or pF (and the smallest impedance in ohms) that a
// box may read as: an empty box, or one below this, leaves the response blank.
inline constexpr double kSmallestValue = 1e-6;

// The axes that fit a design whose asked cut-off (or, when Text1 and Text2
// are refused, the boxes' own) is `cutoff_mhz` and whose step settles in
// `settling_ns`: whole decades from a hundredth of the cut-off to ten times
// it, and three settling times (at least one cycle of the cut-off).
[[nodiscard]] Axes FitAxes(double cutoff_mhz, double settling_ns);

// Works out what the window shows for `texts`.
[[nodiscard]] DrawingOutcome ComputeDrawingResponse(const DrawingTexts& texts,
                                                    const ShowOptions& options);

// The tolerance band around the boxes' values at `response`'s frequencies and
// times; none when a trial cannot be solved. Two hundred trials take far
// longer than the rest of a response, so the window works this out apart.
[[nodiscard]] std::optional<ToleranceOutcome> ToleranceBand(const analysis::LadderCircuit& around,
                                                                    const std::vector<double>& mhz,
                                                                    const std::vector<double>& ns,
                                                                    BandSettings settings);

// `value` as the tables and the readouts show it: 0 where it lies below 1e-12
// of `largest`, the largest magnitude of its column, as rounding noise does
// (the load voltage at t = 0 comes out as 4e-16 V).
[[nodiscard]] double Denoised(double value, double largest);

// The largest magnitude in `values`, 0 for none.
[[nodiscard]] double LargestMagnitude(const std::vector<double>& values);

// The index of the point of `keys` (ascending, not empty) nearest to `key`.
[[nodiscard]] std::size_t NearestPoint(const std::vector<double>& keys, double key);

// A marker set on a panel: at a frequency (MHz) on the magnitude or delay
// panel, or at a time (ns) on the step panel.
struct Marker {
  bool time = false;
  double key = 0;
};

// The grid point `steps` points on from the one nearest to `from` (back when
// negative), kept within the grid: where the arrow keys move the reading.
[[nodiscard]] Marker Stepped(const DrawingResponse& response, const Marker& from, int steps);

// The boxes' values at the grid point nearest to `at`: "10 MHz　|S21| -3 dB　
// |S11| …　群遅延 … ns", or "35 ns　負荷電圧 0.25 V".
[[nodiscard]] std::string PointReading(const DrawingResponse& response, const Marker& at);

// The boxes' values at markers A and B, each at the grid point nearest to it,
// and B − A when both are on the same kind of panel, in one line; empty when
// no marker is set.
[[nodiscard]] std::string MarkerLine(const DrawingResponse& response, const std::optional<Marker>& a,
                                     const std::optional<Marker>& b);

// What the window shows, in one line: the family and order of the button last
// pressed, the ladder, the ohms at both ends, the asked cut-off and the boxes'
// own with its deviation. A constant-K ladder's asked frequency is its image
// cut-off, and its boxes' figure is their half-power point.
[[nodiscard]] std::string HeaderLine(const DrawingTexts& texts, const DrawingOutcome& outcome);

// One line when the curves are not those of the last press's inputs: Text1
// or Text2 holds what the main window would refuse, or Text2 has changed
// since the press. It names the ohms the boxes are drawn between.
[[nodiscard]] std::optional<std::string> InputsCaution(const DrawingTexts& texts);

}  // namespace vornel::response
