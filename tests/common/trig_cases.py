#!/usr/bin/env python3
"""Writes the table of trig_cases.h anew: hard arguments of sine, cosine,
tangent and cotangent with their correctly rounded values and where the
exact value lies from each, in ulps, computed with mpmath.

    python3 tests/common/trig_cases.py

The arguments: doubles nearest multiples of pi/2, among them the double of
each binade that comes nearest (found with continued-fraction-like steps on
the bits of 2/pi, not by trial); doubles whose angle comes near pi/4 from a
multiple of pi/2, where |tan x| is near 1 and its ulp halves below 1: the
nearest from either side in each binade by the same search, and arguments
once past an ulp there; the values around the reduction's limits; the
powers, extremes and subnormals named in the table; and a seeded sample of
random arguments of each range of magnitudes. Only the lines between the
markers in trig_cases.h change. bench/trig_screen.py uses the searches too.
"""
import math
import os
import random
import sys
from mpmath import mp, mpf, nint

mp.prec = 2400  # the largest double is 2^1024: ample for its angle mod pi/2
HALF_PI = mp.pi / 2
BITS = 1400  # bits of 2/pi in the search below
TWO_OVER_PI = int(mp.floor(2 / mp.pi * mpf(2) ** BITS))
# Arguments whose tangent an earlier engine took past an ulp, each with |tan|
# just below 1.
ONCE_PAST_AN_ULP = ["0x1.4914fef261eb6p+8", "0x1.464f707dd5811p+19", "0x1.00e595cf5025ap+21",
                    "0x1.758c954def72bp+21", "0x1.8e0fdd8cefc24p+21", "0x1.32f5e580e2945p+22"]
# The ranges of the sample, in binades: up to and beyond each limit of the
# reduction; SAMPLE arguments of each kind in each.
RANGES = [(0, 12), (12, 19), (19, 22), (22, 31), (31, 1024)]
SAMPLE = 12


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


def nearest_in_binade(e, quarter=False, side=0):
    """A double in [2^e, 2^(e+1)) within 2^-30 of the least distance from a
    multiple of pi/2 there (ties among its near neighbours left open); with
    quarter, from pi/4 past a multiple; side -1 or 1 takes only angles below
    or above that."""
    s = e - 52  # x = mant * 2^s, mant in [2^52, 2^53)
    m = 1 << (BITS - min(s, 0))
    a = (TWO_OVER_PI << max(s, 0)) % m
    start, end = 1 << 52, 1 << 53
    center = m // 2 if quarter else m  # in units of 1/m quadrants

    def near(t):  # the least mant within t of the center, in units of 1/m quadrants
        below = [] if side > 0 else [(center - t, center - 1)]
        above = [] if side < 0 else [(center % m, (center + t) % m)]
        hits = []
        for lo, hi in below + above:
            parts = [(lo, hi)] if lo <= hi else [(lo, m - 1), (0, hi)]
            hits += [first_from(a, m, start, end, l, h) for l, h in parts]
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


def near_in_binade(rng, e, window, quarter):
    """A double of binade 2^e whose angle lies within window (radians) of a
    multiple of pi/2, or with quarter of pi/4 past one, the first from a
    random start on; None where the binade holds none."""
    s = e - 52
    m = 1 << (BITS - min(s, 0))
    a = (TWO_OVER_PI << max(s, 0)) % m
    t = int(mpf(m) * window / HALF_PI)
    parts = [(m // 2 - t, m // 2 + t)] if quarter else [(0, t), (m - t, m - 1)]
    start = rng.randint(1 << 52, (1 << 53) - 1)
    for begin, end in ((start, 1 << 53), (1 << 52, start)):
        hits = [first_from(a, m, begin, end, lo, hi) for lo, hi in parts]
        hits = [x for x in hits if x is not None]
        if hits:
            return math.ldexp(min(hits), s)
    return None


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
    # Angles near pi/4 past a multiple, where |tan x| nears 1 and its ulp
    # halves below 1: arguments once past an ulp there, then the nearest from
    # below and from above in each binade below 2^31 and every 33rd beyond.
    for x in ONCE_PAST_AN_ULP:
        rows.append((float.fromhex(x), "tan %+.6f" % float(mp.tan(mpf(float.fromhex(x))))))
    for e in list(range(0, 31)) + list(range(31, 1024, 33)):
        for side, name in ((-1, "below"), (1, "above")):
            rows.append((nearest_in_binade(e, True, side), "nearest pi/4 past a multiple from %s, 2^%d" % (name, e)))
    # A seeded sample of each range of magnitudes: arguments whose angle lies
    # within 2^-8 of pi/4, and random ones.
    rng = random.Random(20251213)
    quarter_high = float.fromhex("0x1.921fbffffffffp-1")
    for _ in range(SAMPLE):
        rows.append((rng.uniform(math.pi / 4 - 2 ** -8, quarter_high), "near pi/4, unreduced"))
        rows.append((rng.uniform(2 ** -27, quarter_high), "random, unreduced"))
    for low, high in RANGES:
        for _ in range(SAMPLE):
            x = None
            while x is None:
                x = near_in_binade(rng, rng.randint(low, high - 1), mpf(2) ** -8, True)
            rows.append((x, "near pi/4, 2^%d to 2^%d" % (low, high)))
            e = rng.randint(low, high - 1)
            rows.append((math.ldexp(rng.uniform(1, 2), e), "random, 2^%d to 2^%d" % (low, high)))
    return rows


def exact_cell(v):
    """v as its correctly rounded double, in hexadecimal (an infinity where it
    rounds beyond the largest double), and where v lies from that double in
    ulps of v."""
    largest = mpf(2) ** 1024 * (1 - mpf(2) ** -54)  # the least value that rounds to infinity
    if abs(v) >= largest:
        return ("INFINITY" if v > 0 else "-INFINITY"), "0"
    rounded = to_double(v)
    if v == 0:
        return "0.0", "0"
    unit = mpf(2) ** max(mp.frexp(abs(v))[1] - 53, -1074)
    return rounded.hex(), "%.4f" % float((v - mpf(rounded)) / unit)


def row(x, what):
    v = mpf(x)
    values = [mp.sin(v), mp.cos(v), mp.tan(v), mp.cot(v) if x else mpf("inf")]
    cells = [x.hex() if x else "0.0"] + [c for value in values for c in exact_cell(value)]
    pairs = [", ".join(cells[1 + 2 * i:3 + 2 * i]) for i in range(4)]
    return '    {%s, {{%s}, {%s}, {%s}, {%s}}, "%s"},' % (cells[0], *pairs, what)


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
