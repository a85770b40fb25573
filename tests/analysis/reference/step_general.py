#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Step responses of general ladders (high-pass, band-pass, elliptic,
band-stop, lossy), computed apart from the C++ library: the transfer function
H(s) = V(load)/V(source) is evaluated straight from each arm's impedance, and
the load voltage after a 1 V step is the inverse Laplace transform of H(s)/s
(mpmath's Talbot method at 80 digits). The value just after the step is H(∞).

Units as in the program: µH, pF, ohms, time in ns (s in rad/µs inside).
Run with a python3 that has mpmath. Prints the rows of the
tables in tests/analysis/step_general_test.cpp."""
import mpmath

# Talbot's method loses digits on ringing responses at late times: at 40
# digits a band-stop goes wrong after 1 µs, at 80 it holds.
mpmath.mp.dps = 80
TWO_PI = 2 * mpmath.pi


def inductor(s, l, q):
    # q = (Q, MHz): the series loss ωL/Q with ω in rad/µs gives ohms.
    r = TWO_PI * q[1] * l / q[0] if q else 0
    return s * l + r


def capacitor(s, pf, esr):
    return 1 / (s * pf * mpmath.mpf('1e-6')) + esr


def arm(s, e):
    kind, value = e[0], mpmath.mpf(e[1])
    q = e[2] if len(e) > 2 else None
    esr = mpmath.mpf(e[3]) if len(e) > 3 else 0
    pf = mpmath.mpf(e[4]) if len(e) > 4 else 0
    if kind in ('SeriesInductor', 'ShuntInductor'):
        return inductor(s, value, q)
    if kind in ('SeriesCapacitor', 'ShuntCapacitor'):
        return capacitor(s, value, esr)
    if kind in ('SeriesResistor', 'ShuntResistor'):
        return value
    if kind in ('SeriesParallelLC', 'ShuntParallelLC'):
        return 1 / (1 / inductor(s, value, q) + 1 / capacitor(s, pf, esr))
    if kind in ('SeriesSeriesLC', 'ShuntSeriesLC'):
        return inductor(s, value, q) + capacitor(s, pf, esr)
    raise ValueError(kind)


def transfer(s, rs, rl, elements):
    z, gain = mpmath.mpf(rl), mpmath.mpf(1)  # looking to the load; v(load)/v(node)
    for e in reversed(elements):
        a = arm(s, e)
        if e[0].startswith('Series'):
            gain *= z / (z + a)
            z += a
        else:
            z = z * a / (z + a)
    return gain * z / (z + rs)


def step(rs, rl, elements, ns):
    if ns == 0:
        return transfer(mpmath.mpf('1e30'), rs, rl, elements).real
    us = mpmath.mpf(ns) / 1000
    return mpmath.invertlaplace(lambda s: transfer(s, rs, rl, elements) / s, us, method='talbot').real


# name, source ohms, load ohms, elements (type, value, Q as (Q, MHz), ESR, pair's pF)
CASES = [
    ('HighPass5', 50, 50, [('SeriesCapacitor', 515), ('ShuntInductor', 0.492),
                           ('SeriesCapacitor', 159), ('ShuntInductor', 0.492),
                           ('SeriesCapacitor', 515)]),
    ('BandPassSeriesLcFirst', 50, 50, [('SeriesSeriesLC', 1.6, None, 0, 158.3),
                                       ('ShuntParallelLC', 0.05, None, 0, 5066),
                                       ('SeriesSeriesLC', 1.6, None, 0, 158.3)]),
    ('BandPassCoupledResonators', 50, 50, [('ShuntParallelLC', 0.1, None, 0, 2400),
                                           ('SeriesCapacitor', 130),
                                           ('ShuntParallelLC', 0.1, None, 0, 2270),
                                           ('SeriesCapacitor', 130),
                                           ('ShuntParallelLC', 0.1, None, 0, 2400)]),
    ('EllipticLowPass', 50, 50, [('ShuntCapacitor', 280), ('SeriesParallelLC', 0.9, None, 0, 50),
                                 ('ShuntCapacitor', 420), ('SeriesParallelLC', 0.8, None, 0, 90),
                                 ('ShuntCapacitor', 250)]),
    ('EllipticLowPassShuntNotches', 50, 75, [('SeriesInductor', 0.7),
                                             ('ShuntSeriesLC', 0.3, None, 0, 220),
                                             ('SeriesInductor', 1.1),
                                             ('ShuntSeriesLC', 0.25, None, 0, 160),
                                             ('SeriesInductor', 0.6)]),
    ('EllipticLowPassLossy', 50, 50, [('ShuntCapacitor', 280, None, 0.2),
                                      ('SeriesParallelLC', 0.9, (60, 10), 0.1, 50),
                                      ('ShuntCapacitor', 420, None, 0.3),
                                      ('SeriesParallelLC', 0.8, (40, 10), 0, 90),
                                      ('ShuntCapacitor', 250)]),
    ('BandPassLossy', 50, 50, [('SeriesSeriesLC', 1.6, (80, 10), 0.5, 158.3),
                               ('ShuntParallelLC', 0.05, (50, 10), 0.05, 5066),
                               ('SeriesSeriesLC', 1.6, (80, 10), 0.5, 158.3)]),
    ('BandStop', 50, 50, [('SeriesParallelLC', 0.5, None, 0, 506.6),
                          ('ShuntSeriesLC', 5, None, 0, 50.66),
                          ('SeriesParallelLC', 0.5, None, 0, 506.6)]),
    # Shapes that tie states together: two series capacitors in a row (the
    # node between keeps its charge), two shunt inductors side by side (a
    # loop of lossless inductors), two series inductors in a row (a node
    # with only inductors), resistive arms.
    ('TiedStates', 50, 100, [('SeriesCapacitor', 300), ('SeriesCapacitor', 470),
                             ('ShuntInductor', 0.4), ('ShuntInductor', 0.9),
                             ('SeriesInductor', 0.3), ('SeriesInductor', 0.5),
                             ('ShuntCapacitor', 200), ('SeriesResistor', 10),
                             ('ShuntResistor', 400)]),
]

TIMES_NS = [0, 1, 5, 20, 50, 120, 300]

if __name__ == '__main__':
    for name, rs, rl, elements in CASES:
        values = ', '.join(mpmath.nstr(step(rs, rl, elements, t), 17) for t in TIMES_NS)
        print(f'{name}: {{{values}}}')


def impulse(rs, rl, elements, ns):
    us = mpmath.mpf(ns) / 1000
    return mpmath.invertlaplace(lambda s: transfer(s, rs, rl, elements), us, method='talbot').real


def figures(name, step_ns=1, stop_ns=3000):
    """Overshoot (%), peak time, rise time and settling time (ns) of a case
    that passes DC: scanned on a grid, then each located with a root finder
    (the peak where the impulse response, dy/dt, is 0)."""
    _, rs, rl, elements = next(c for c in CASES if c[0] == name)
    final = mpmath.mpf(rl) / (rs + rl)  # lossless at DC in these cases
    y = lambda t: step(rs, rl, elements, t)
    grid = [step_ns * k for k in range(int(stop_ns / step_ns) + 1)]
    ys = [y(t) for t in grid]
    k = max(range(1, len(ys) - 1), key=lambda i: ys[i])
    peak = mpmath.findroot(lambda t: impulse(rs, rl, elements, t), grid[k])
    def cross(level, i):
        if i == 0:
            return mpmath.mpf(0)
        return mpmath.findroot(lambda t: y(t) - level, (grid[i - 1], grid[i]), solver='anderson')
    i10 = next(i for i, v in enumerate(ys) if v >= final / 10)
    i90 = next(i for i, v in enumerate(ys) if v >= final * 9 / 10)
    last = max(i for i, v in enumerate(ys) if abs(v - final) > final / 100)
    side = 1 if ys[last] > final else -1
    settle = cross(final + side * final / 100, last + 1)
    return (100 * (y(peak) - final) / final, peak, cross(final * 9 / 10, i90) - cross(final / 10, i10), settle)
