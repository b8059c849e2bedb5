#!/usr/bin/python3
"""Reference tails of the manual shooting run, for tests/search_test_manual.cpp.

Integrates psi'' = 478.49*M*(V(r) - E)*psi with the semi-implicit Euler recurrence
(slope first, then the value with the new slope) in numpy.longdouble, which is the x87
80-bit format on x86-64 Linux, from the start radius 0.09000001 A (M <= 0.6) with psi = 0
and the start slope 10^(1.27*(log10(E + 0.001) + 1.007)^2 - 8.25), while r < R0 -
ln(1 - (E/D)^2)/B + E/D + 0.5 and |psi| < 2.

Run:  /usr/bin/python3 tests/reference/manual_tails.py [E[@h] ...]      (h defaults to 0.0001)
Prints one C++ table row per energy: {"E", "h", tail, steps, radius where the run stopped}.  With --scan LO HI N it prints the
tail over a grid of energies instead, to look for levels (|tail| < 0.05).
"""
import sys

import numpy as np

L = np.longdouble
assert np.finfo(L).nmant == 63, "needs the 80-bit extended format"

R0, B, D, M = L("0.7415"), L("1.944"), L("4.7471"), L("0.504")
MASS_FACTOR = L("478.49") * M
H = L("0.0001")


def potential(r):
    damping = L(1) - np.exp(-B * (r - R0))
    return D * (damping * damping)


def tail(e_text, h=H):
    e = L(e_text)
    r = L("0.09000001")  # start shift 0 for M <= 0.6
    ratio = e / D
    r_end = (R0 - np.log(L(1) - ratio * ratio) / B) + ratio + L("0.5")
    lg = np.log10(e + L("0.001")) + L("1.007")
    dpsi = np.power(L(10), L("1.27") * (lg * lg) - L("8.25"))
    psi = L(0)
    steps = 0
    while r < r_end and abs(psi) < 2:
        v = potential(r)
        acc = (v - e) * MASS_FACTOR * psi
        dpsi = dpsi + acc * h
        psi = psi + dpsi * h
        r = r + h
        steps += 1
    return psi, steps, r


def main(argv):
    if argv[:1] == ["--scan"]:
        lo, hi, n = L(argv[1]), L(argv[2]), int(argv[3])
        for k in range(n + 1):
            e = lo + (hi - lo) * k / n
            text = np.format_float_positional(e, precision=6, unique=False, trim="-")
            psi, steps, _ = tail(text)
            print(text, np.format_float_scientific(psi, precision=9), steps)
        return
    for arg in argv:
        text, _, step = arg.partition("@")
        step = step or "0.0001"
        psi, steps, r = tail(text, L(step))
        print('    {"%s", "%s", %sL, %d, %sL},' % (text, step, np.format_float_scientific(psi, precision=14),
                                                steps, np.format_float_positional(r, precision=16, unique=False)))


if __name__ == "__main__":
    main(sys.argv[1:] or ["0", "0.1", "0.27", "0.5"])
