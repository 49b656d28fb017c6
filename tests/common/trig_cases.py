#!/usr/bin/env python3
"""Writes the table of trig_cases.h anew: hard arguments of sine, cosine and
tangent with their correctly rounded values, computed with mpmath.

    python3 tests/common/trig_cases.py

The arguments: doubles nearest multiples of pi/2, among them the double of
each binade that comes nearest (found with continued-fraction-like steps on
the bits of 2/pi, not by trial), the values around the reduction's limits,
and the powers, extremes and subnormals named in the table. Only the lines
between the markers in trig_cases.h change.
"""
import math
import os
import sys
from mpmath import mp, mpf, nint

mp.prec = 2400  # the largest double is 2^1024: ample for its angle mod pi/2
HALF_PI = mp.pi / 2
BITS = 1400  # bits of 2/pi in the search below
TWO_OVER_PI = int(mp.floor(2 / mp.pi * mpf(2) ** BITS))


def first_in_range(a, m, lo, hi):
    """The least x >= 0 with lo <= a*x mod m <= hi (0 <= lo <= hi < m)."""
    if lo == 0:
        return 0
    if a == 0:
        return None
    x = (lo + a - 1) // a
    if a * x <= hi:
        return x
    # a*x - m*y in [lo, hi] for the least y: m*y mod a in [-hi, -lo] mod a.
    y = first_in_range(m % a, a, (-hi) % a, (-lo) % a)
    return None if y is None else (lo + m * y + a - 1) // a


def first_from(a, m, start, end, lo, hi):
    """The least x in [start, end) with a*x mod m in [lo, hi]."""
    b = (a * start) % m
    lo, hi = (lo - b) % m, (hi - b) % m
    parts = [(lo, hi)] if lo <= hi else [(lo, m - 1), (0, hi)]
    found = [x for x in (first_in_range(a, m, l, h) for l, h in parts) if x is not None]
    x = start + min(found) if found else None
    return x if x is not None and x < end else None


def nearest_in_binade(e):
    """A double in [2^e, 2^(e+1)) within 2^-30 of the least distance from a
    multiple of pi/2 there (ties among its near neighbours left open)."""
    s = e - 52  # x = mant * 2^s, mant in [2^52, 2^53)
    m = 1 << (BITS - min(s, 0))
    a = (TWO_OVER_PI << max(s, 0)) % m
    start, end = 1 << 52, 1 << 53

    def near(t):  # the least mant within t of a multiple, in units of 1/m turns
        hits = [first_from(a, m, start, end, 0, t), first_from(a, m, start, end, m - t, m - 1)]
        hits = [x for x in hits if x is not None]
        return min(hits) if hits else None

    k = 1
    while near(m >> (k + 1)) is not None:
        k += 1
    lo, hi = m >> (k + 1), m >> k  # none within lo, some within hi
    for _ in range(30):
        mid = (lo + hi) // 2
        lo, hi = (lo, mid) if near(mid) is not None else (mid, hi)
    return math.ldexp(near(hi), s)


def to_double(v):
    """v rounded to the nearest double, ties to even, subnormals included."""
    if v == 0:
        return 0.0
    exp = mp.frexp(abs(v))[1]  # |v| in [2^(exp-1), 2^exp)
    unit = max(exp - 53, -1074)  # the place of the double's last bit
    scaled = abs(v) * mpf(2) ** -unit
    n = int(mp.floor(scaled))
    rest = scaled - n
    if rest > 0.5 or (rest == 0.5 and n % 2):
        n += 1
    return math.copysign(math.ldexp(n, unit), v)


def nearest_multiple(k):
    return to_double(k * HALF_PI)


def cases():
    rows = [
        (0.0, "zero"), (5e-324, "the least subnormal"), (math.ldexp(0x8000000000000, -1074), "a subnormal"),
        (math.ldexp(0xFFFFFFFFFFFFF, -1074), "the largest subnormal"), (2.2250738585072014e-308, "the least normal"),
        (math.ldexp(1, -27), "2^-27"), (math.ldexp(1, -27) * (1 - 2 ** -53), "below 2^-27"),
        (1e-5, "1e-5"), (0.5, "0.5"), (1.0, "1"),
        (float.fromhex("0x1.921fb54442d18p-1"), "pi/4 rounded down"),
        (float.fromhex("0x1.921fb54442d19p-1"), "pi/4 rounded up"),
        (float.fromhex("0x1.921fbffffffffp-1"), "the last double of pi/4's high word"),
        (float.fromhex("0x1.921fc00000000p-1"), "the first double after pi/4's high word"),
        (math.pi, "pi"), (math.ldexp(1, 22) * (1 - 2 ** -53), "below 2^22"), (math.ldexp(1, 22), "2^22"),
        (math.ldexp(1, 31) * (1 - 2 ** -53), "below 2^31"), (math.ldexp(1, 31), "2^31"),
        (1e22, "1E22"), (math.ldexp(1, 63), "2^63"), (math.ldexp(1, 1023), "2^1023"),
        (1.7976931348623157e308, "the largest double"), (1e300, "1e300"),
    ]
    # The multiples on either side of the reduction's limits, 2^22 and 2^31,
    # among others.
    limits = [int(mp.floor(mpf(2) ** e / HALF_PI)) + d for e in (22, 31) for d in (0, 1)]
    for k in list(range(1, 9)) + [29, 100, 1000, 10000, 333772, 333773, 333774, 10 ** 6] + limits:
        rows.append((nearest_multiple(k), "nearest %d pi/2" % k))
    # The nearest double to a multiple of pi/2 in each binade below 2^31
    # (Cody-Waite), in every 33rd beyond it (Payne-Hanek: every alignment of
    # 2^e with the words of 2/pi) and in the 16 binades that come nearest.
    binades = {e: nearest_in_binade(e) for e in range(0, 1024)}
    nearest = sorted(binades, key=lambda e: abs(mpf(binades[e]) - nint(mpf(binades[e]) / HALF_PI) * HALF_PI))
    chosen = set(range(0, 31)) | set(range(31, 1024, 33)) | set(nearest[:16])
    for e in sorted(chosen):
        rows.append((binades[e], "nearest in binade 2^%d" % e))
    return rows


def row(x, what):
    v = mpf(x)
    values = [to_double(f(v)) for f in (mp.sin, mp.cos, mp.tan)]
    cells = ", ".join(c.hex() if c != 0 else "0.0" for c in [x] + values)
    return '    {%s, "%s"},' % (cells, what)


def main():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "trig_cases.h")
    lines = open(path).read().split("\n")
    begin = lines.index("// Generated by trig_cases.py: begin")
    end = lines.index("// Generated by trig_cases.py: end")
    table = [row(x, what) for x, what in cases()]
    open(path, "w").write("\n".join(lines[:begin + 1] + table + lines[end:]))
    print("%d cases" % len(table), file=sys.stderr)


if __name__ == "__main__":
    main()
