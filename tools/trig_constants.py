#!/usr/bin/env python3
"""Derives the constants of src/base/trigonometry.cpp with mpmath and prints
them: pi/2 in pieces for Cody-Waite, 2/pi and pi/2 in 32-bit words for
Payne-Hanek, and the minimax polynomials of the sine and cosine kernels
(Remez exchange on a grid, coefficients rounded to doubles).

    python3 tools/trig_constants.py

It takes about half a minute.
"""
from mpmath import mp, mpf, sin, cos, sqrt, matrix, lu_solve, log, nint, floor

mp.prec = 2000


def rounded_to_bits(v, bits):
    e = int(floor(log(abs(v), 2)))
    scale = mpf(2) ** (bits - 1 - e)
    return nint(v * scale) / scale


def words(v, count):
    """The first count 32-bit words of the fraction of v."""
    out = []
    for _ in range(count):
        v *= 2 ** 32
        w = int(floor(v))
        out.append(w)
        v -= w
    return out


def remez(f, weight, a, b, n, grid=3000, rounds=30):
    """Coefficients (lowest first) of the polynomial of n terms that
    minimizes max |weight * (p - f)| on [a, b], and that maximum."""
    points = [a + (b - a) * (1 - mp.cos(mp.pi * i / n)) / 2 for i in range(n + 1)]
    points[0] = a + (b - a) / (10 * grid)
    xs = [a + (b - a) * i / grid for i in range(1, grid + 1)]
    for _ in range(rounds):
        system, rhs = matrix(n + 1, n + 1), matrix(n + 1, 1)
        for i, x in enumerate(points):
            for j in range(n):
                system[i, j] = weight(x) * x ** j
            system[i, n] = (-1) ** i
            rhs[i] = weight(x) * f(x)
        solution = lu_solve(system, rhs)
        c = [solution[j] for j in range(n)]
        errors = [weight(x) * (sum(c[j] * x ** j for j in range(n)) - f(x)) for x in xs]
        # The extremum of each run of one sign, then the n + 1 largest in turn.
        extrema, i = [], 0
        while i < len(xs):
            j, best = i, i
            while j < len(xs) and (errors[j] >= 0) == (errors[i] >= 0):
                best = j if abs(errors[j]) > abs(errors[best]) else best
                j += 1
            extrema.append(best)
            i = j
        if len(extrema) < n + 1:
            break
        while len(extrema) > n + 1:
            extrema.pop(0 if abs(errors[extrema[0]]) < abs(errors[extrema[-1]]) else -1)
        points = [xs[k] for k in extrema]
    return c


def sin_part(z):  # (sin r - r) / r^3, z = r^2
    s = sqrt(z)
    return (sin(s) / s - 1) / z


def cos_part(z):  # (cos r - 1 + z/2) / z^2
    return (cos(sqrt(z)) - 1 + z / 2) / (z * z)


def main():
    half_pi = mp.pi / 2
    pieces = [rounded_to_bits(half_pi, 33)]
    for bits in (33, 33, 53):
        pieces.append(rounded_to_bits(half_pi - sum(pieces), bits))
    print("HalfPi1..4:", ", ".join(float(p).hex() for p in pieces))
    print("TwoOverPi:", float(2 / mp.pi).hex(), " QuarterPi (rounded down):", float(mp.pi / 4).hex())
    print("TwoOverPiWords:", ", ".join("0x%08X" % w for w in words(2 / mp.pi, 37)))
    scaled = int(nint(half_pi * mpf(2) ** 127))
    print("HalfPiWords:", ", ".join("0x%08X" % (scaled >> 32 * i & 0xFFFFFFFF) for i in range(4)))
    mp.prec = 200
    zmax = mpf("0.62")  # |r| up to 0.787, pi/4 and a hair
    # Sine: relative error of r + r^3 p(z); all six coefficients free.
    sine = remez(sin_part, lambda z: z * sqrt(z) / sin(sqrt(z)), mpf(0), zmax, 6)
    # Cosine: error of 1 - z/2 + z^2 p(z) over cos r, p's first coefficient
    # 1/24 kept as its double (its rounding would outweigh the fit) and the
    # other five fitted to the rest.
    first = mpf(float(mpf(1) / 24))
    rest = remez(lambda z: (cos_part(z) - first) / z, lambda z: z ** 3 / cos(sqrt(z)), zmax / 100000, zmax, 5)
    cosine = [first] + rest
    for name, c in (("Sin", sine), ("Cos", cosine)):
        print(", ".join("%s%d = %s" % (name, i + 1, float(v).hex()) for i, v in enumerate(c)))


if __name__ == "__main__":
    main()
