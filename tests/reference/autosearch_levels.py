#!/usr/bin/python3
"""Reference levels of the automatic search, for tests/search_test_auto.cpp.

An independent transcription of the search in numpy.longdouble (the x87 80-bit format on
x86-64 Linux): the scan walks E upward from E1 by the coarse step; each trial energy is
integrated with the semi-implicit Euler recurrence (slope first, then the value with the new
slope) from the start radius 0.09000001 A (M <= 0.6) with psi = 0 and the start slope
10^(1.27*(log10(E + 0.001) + 1.007)^2 - 8.25), while r < R0 - ln(1 - (E/D)^2)/B + E/E2 + 0.5
and |psi| < 2. A change of the tail's sign turns the step back and divides it by ten; a tail
below 0.0001 is a level at E - step/2, after which the scan goes on from one coarse step above
the first sign change, with a run to R0 - ln(1 - (E/D)^2)/B + 0.9 whose tail is the new sign.

Run:  /usr/bin/python3 tests/reference/autosearch_levels.py [LEVELS]
Prints the first LEVELS (default 2) levels of the default H2 search as
"label energy(6 significant digits) energy(21 significant digits)".
"""
import decimal
import sys

import numpy as np

L = np.longdouble
assert np.finfo(L).nmant == 63, "needs the 80-bit extended format"

R0, B, D, M = L("0.7415"), L("1.944"), L("4.7471"), L("0.504")
MASS_FACTOR = L("478.49") * M
E1, E2, COARSE, H = L("0"), L("4.7471"), L("0.005"), L("0.0001")
R_START = L("0.09000001")  # M <= 0.6: the start radius does not depend on E

# The radius runs through the same values in every run: the potential there is computed once.
_radii = [R_START]
_potentials = []


def potential_at(k):
    while len(_potentials) <= k:
        r = _radii[-1]
        damping = L(1) - np.exp(-B * (r - R0))
        _potentials.append(D * damping * damping)
        _radii.append(r + H)
    return _potentials[k]


def end_base(e):
    ratio = e / D
    return R0 - np.log(L(1) - ratio * ratio) / B


def start_slope(e):
    lg = np.log10(e + L("0.001")) + L("1.007")
    return np.power(L(10), L("1.27") * lg * lg - L("8.25"))


def tail(e, r_end):
    psi, dpsi = L(0), start_slope(e)
    k = 0
    while _radii[k] < r_end and abs(psi) < 2:
        acc = (potential_at(k) - e) * MASS_FACTOR * psi
        dpsi = dpsi + acc * H
        psi = psi + dpsi * H
        k += 1
    return psi


def sign(x):
    return 1 if x > 0 else (-1 if x < 0 else 0)


def levels(count):
    found = []
    e, step, prev, refining, resume = E1, COARSE, 1, False, L(0)
    while e < E2 and len(found) < count:
        t = tail(e, end_base(e) + e / E2 + L("0.5"))
        if sign(t) != prev:
            if not refining:
                resume, refining = e + step, True
            step = -step / L(10)
        if abs(t) < L("0.0001"):
            if e >= E1:
                found.append(e - step / L(2))
            e, step, refining = resume, COARSE, False
            t = tail(e, end_base(e) + L("0.9"))
        prev = sign(t)
        e = e + step
    return found


def six_digits(x):
    exact = decimal.Decimal(np.format_float_scientific(x, precision=24, unique=False))
    return format(exact.quantize(decimal.Decimal(1).scaleb(exact.adjusted() - 5), decimal.ROUND_HALF_EVEN), "f")


if __name__ == "__main__":
    for n, energy in enumerate(levels(int(sys.argv[1]) if len(sys.argv) > 1 else 2)):
        print(n, six_digits(energy), np.format_float_scientific(energy, precision=20, unique=False))
