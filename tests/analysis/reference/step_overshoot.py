#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Overshoot of the step response of every plan's ladder, computed apart from
the C++ library: the transfer function 1/den(s) of the normalised ladder (g
values as inductances and capacitances, 1-ohm terminations, cut-off 1 rad/s)
is built with exact fractions, its poles found with mpmath at 50 digits, and
the step response summed from the residues. The peak is located where the
derivative changes sign, then refined with a root finder.

Run with /usr/bin/python3 (Debian's python3-mpmath). Prints one line per plan:
family, order, overshoot in %."""
from fractions import Fraction

import mpmath

mpmath.mp.dps = 50

# The g tables of calc/bessel_plans.cpp, calc/gaussian_plans.cpp and
# calc/constant_k_plans.cpp, g1..gn.
BESSEL = {
    2: "2.147805 0.575503",
    3: "2.203411 0.970512 0.337422",
    4: "2.240379 1.081516 0.672525 0.233416",
    5: "2.258217 1.111033 0.804011 0.507241 0.174319",
    6: "2.264524 1.112643 0.853786 0.639155 0.40019 0.136492",
    7: "2.265901 1.105164 0.869027 0.702009 0.524893 0.325888 0.110562",
    8: "2.265607 1.095559 0.8695 0.730257 0.593573 0.440922 0.271911 0.091905",
    9: "2.264878 1.086284 0.863874 0.740733 0.630595 0.510778 0.376984 0.231285 0.077968",
}
GAUSSIAN = {
    2: "2.185008 0.473809",
    3: "2.226246 0.816652 0.262394",
    4: "2.245041 0.932083 0.530225 0.177167",
    5: "2.253333 0.978203 0.648536 0.389617 0.131163",
    6: "2.256841 0.998197 0.705001 0.500402 0.304463 0.102588",
    7: "2.258328 1.007317 0.733263 0.560604 0.405505 0.247345 0.083279",
    8: "2.258972 1.011623 0.747858 0.594243 0.465836 0.338762 0.206533 0.069461",
    9: "2.259258 1.013706 0.755551 0.613391 0.502474 0.397332 0.289176 0.176085 0.059133",
}
CONSTANT_K = {n: " ".join(["1"] + ["2"] * (n - 2) + ["1"]) for n in range(2, 10)}


def poly_mul(a, b):
    out = [Fraction(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            out[i + j] += x * y
    return out


def poly_add(a, b):
    n = max(len(a), len(b))
    return [(a[i] if i < len(a) else 0) + (b[i] if i < len(b) else 0) for i in range(n)]


def denominator(g):
    """A + B + C + D of the chain (series g1, shunt g2, ...), as coefficients
    of s in ascending powers; the load voltage is 1/den for a 1 V source."""
    a, b, c, d = [Fraction(1)], [Fraction(0)], [Fraction(0)], [Fraction(1)]
    for k, value in enumerate(g):
        x = [Fraction(0), Fraction(value)]  # value·s
        if k % 2 == 0:  # series: [A B; C D]·[1 x; 0 1]
            b = poly_add(b, poly_mul(a, x))
            d = poly_add(d, poly_mul(c, x))
        else:  # shunt: [A B; C D]·[1 0; x 1]
            a = poly_add(a, poly_mul(b, x))
            c = poly_add(c, poly_mul(d, x))
    return poly_add(poly_add(a, b), poly_add(c, d))


def overshoot(g_text):
    den = denominator(g_text.split())
    descending = [mpmath.mpf(x.numerator) / x.denominator for x in reversed(den)]
    poles = mpmath.polyroots(descending, maxsteps=500, extraprec=200)
    derivative = [c * (len(descending) - 1 - i) for i, c in enumerate(descending[:-1])]
    final = 1 / descending[-1]
    # y(t) = final + Σ e^{p t} / (p·den'(p)); y'(t) = Σ e^{p t} / den'(p).
    weights = [1 / mpmath.polyval(derivative, p) for p in poles]

    def y(t):
        return final + mpmath.re(sum(w / p * mpmath.exp(p * t) for w, p in zip(weights, poles)))

    def dy(t):
        return mpmath.re(sum(w * mpmath.exp(p * t) for w, p in zip(weights, poles)))

    slowest = max(mpmath.re(p) for p in poles)
    end = 60 / -slowest
    steps = 6000
    best = final
    previous = dy(mpmath.mpf(0))
    for i in range(1, steps + 1):
        t = end * i / steps
        now = dy(t)
        if previous > 0 >= now:
            peak = mpmath.findroot(dy, (end * (i - 1) / steps, t), solver="anderson")
            best = max(best, y(peak))
        previous = now
    return (best / final - 1) * 100


def main():
    for family, table in (("Bessel", BESSEL), ("Gaussian", GAUSSIAN), ("ConstantK", CONSTANT_K)):
        for order, g in table.items():
            print(f"{family} {order} {mpmath.nstr(overshoot(g), 8)}")


if __name__ == "__main__":
    main()
