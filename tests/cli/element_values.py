#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Element values of vornel-ladder worked out apart from its code.

Prints the rows of kExactValues in designer_test.cpp and the element lines
of the golden netlists. Python floats are IEEE doubles, so each step below
rounds exactly as the designer's double arithmetic must:
  omega = f / (1 / 6.28)          (f in MHz)
  L     = (g / omega) * R         in µH
  C     = ((g / omega) / R) * 1e6 in pF
Each result is then checked against a 40-digit decimal evaluation of the
same formula, to show the double steps lose no more than a few units in the
last place. Run: /usr/bin/python3 tests/cli/element_values.py
"""
from decimal import Decimal, getcontext

getcontext().prec = 40

# Prototype values g1..gn of every button, as the plan tables in calc/ hold
# them (tests/calc checks those against the filters' defining responses); the
# constant-K ladder uses half sections at both ends.
G = {
    "bessel": {
        2: [2.147805, 0.575503],
        3: [2.203411, 0.970512, 0.337422],
        4: [2.240379, 1.081516, 0.672525, 0.233416],
        5: [2.258217, 1.111033, 0.804011, 0.507241, 0.174319],
        6: [2.264524, 1.112643, 0.853786, 0.639155, 0.40019, 0.136492],
        7: [2.265901, 1.105164, 0.869027, 0.702009, 0.524893, 0.325888, 0.110562],
        8: [2.265607, 1.095559, 0.8695, 0.730257, 0.593573, 0.440922, 0.271911, 0.091905],
        9: [2.264878, 1.086284, 0.863874, 0.740733, 0.630595, 0.510778, 0.376984, 0.231285,
            0.077968],
    },
    "gaussian": {
        2: [2.185008, 0.473809],
        3: [2.226246, 0.816652, 0.262394],
        4: [2.245041, 0.932083, 0.530225, 0.177167],
        5: [2.253333, 0.978203, 0.648536, 0.389617, 0.131163],
        6: [2.256841, 0.998197, 0.705001, 0.500402, 0.304463, 0.102588],
        7: [2.258328, 1.007317, 0.733263, 0.560604, 0.405505, 0.247345, 0.083279],
        8: [2.258972, 1.011623, 0.747858, 0.594243, 0.465836, 0.338762, 0.206533, 0.069461],
        9: [2.259258, 1.013706, 0.755551, 0.613391, 0.502474, 0.397332, 0.289176, 0.176085,
            0.059133],
    },
    "constant-k": {n: [1] + [2] * (n - 2) + [1] for n in range(2, 10)},
}
# The window shows Gaussian order 9, shunt-first position 6 with one more digit of g.
OVERRIDES = {("gaussian", 9, "shunt-first", 6): 0.3973321}
# Which drawings each constant-K button fills; the others fill both.
CONSTANT_K_LADDERS = {2: ["series-first"], 3: None, 4: ["series-first"], 5: None,
                      6: ["series-first"], 7: None, 8: ["series-first"], 9: ["shunt-first"]}
BUTTONS = {("bessel", n): b for n, b in zip(range(2, 10), [1, 4, 6, 9, 10, 12, 14, 16])}
BUTTONS.update({("gaussian", n): b for n, b in zip(range(2, 10), [2, 5, 7, 8, 11, 13, 15, 17])})
BUTTONS.update({("constant-k", n): 16 + n for n in range(2, 10)})


def ladders(family, order):
    if family == "constant-k" and CONSTANT_K_LADDERS[order]:
        return CONSTANT_K_LADDERS[order]
    return ["series-first", "shunt-first"]


def kind(ladder, position):
    return "L" if (ladder == "series-first") == (position % 2 == 1) else "C"


def value(family, order, ladder, position, f, r):
    """(double value, 40-digit value) in µH or pF."""
    g = OVERRIDES.get((family, order, ladder, position), G[family][order][position - 1])
    omega = f / (1 / 6.28)
    exact_omega = Decimal(repr(f)) * Decimal("6.28")
    dg, dr = Decimal(repr(g)), Decimal(repr(r))
    if kind(ladder, position) == "L":
        return (g / omega) * r, dg / exact_omega * dr
    return ((g / omega) / r) * 1e6, dg / exact_omega / dr * Decimal(10) ** 6


def plan_values(family, order, f, r):
    out = {}
    worst = 0
    for ladder in ladders(family, order):
        row = []
        for position in range(1, order + 1):
            double, exact = value(family, order, ladder, position, f, r)
            worst = max(worst, abs((Decimal(repr(double)) - exact) / exact))
            row.append(repr(double))
        out[ladder] = row
    return out, worst


def print_cpp_rows(cases):
    worst = 0
    for family, order, f, r in cases:
        values, w = plan_values(family, order, float(f), float(r))
        worst = max(worst, w)
        print(f'    {{Command{BUTTONS[(family, order)]}, "{f}", "{r}",')
        for ladder, end in [("series-first", ","), ("shunt-first", "},")]:
            texts = [f'"{v}"' for v in values.get(ladder, [])]
            lines = [", ".join(texts[i:i + 4]) for i in range(0, len(texts), 4)] or [""]
            print("     {" + ",\n      ".join(lines) + "}" + end)
    print(f"// worst relative distance of a double step from 40 digits: {worst:.2e}")


def print_netlist_values(family, order, ladder, f, r):
    for position in range(1, order + 1):
        double, _ = value(family, order, ladder, position, float(f), float(r))
        scale = 1e-6 if kind(ladder, position) == "L" else 1e-12
        print(f"{kind(ladder, position)}{position} {repr(double * scale)}")


if __name__ == "__main__":
    cases = [(family, order, "10", "50") for family in ["bessel", "gaussian", "constant-k"]
             for order in range(2, 10)]
    cases += [("gaussian", 9, "3.5", "75"), ("bessel", 8, "7", "50"),
              ("constant-k", 2, "1", "1E300"), ("bessel", 2, "1E300", "1")]
    print_cpp_rows(cases)
    for family, order, ladder in [("bessel", 3, "series-first"), ("gaussian", 4, "shunt-first"),
                                  ("constant-k", 4, "series-first")]:
        print(f"* {family} {order} {ladder} at 10 MHz, 50 ohms")
        print_netlist_values(family, order, ladder, "10", "50")
