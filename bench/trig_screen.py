#!/usr/bin/env python3
"""The accuracy screen of sine, cosine, tangent and cotangent: about 4.3
million arguments across the magnitudes where the reduction changes, each
with its exact values from mpmath, run through the engine's functions (for x
and -x) by bench/trig_screen.cpp, which prints the worst error of each
function in each range, in ulps of the exact value.

    python3 bench/trig_screen.py [--jobs N] [--scale F] [--source FILE] [--wine]

The arguments of each range: its edges, random arguments (evenly spread and
evenly spread in the exponent), the doubles nearest multiples of pi/2 and
their neighbours, and arguments whose angle lies within 2^-8 of pi/4 from a
multiple of pi/2, some of them the doubles nearest k pi/2 + pi/4. Beyond
2^31, where the doubles near a multiple or near pi/4 cannot be listed, a
search on the bits of 2/pi finds them (trig_cases.py's).

The exact values (mpmath at 150 bits, 2^-140 relative at worst) are cached
in the build folder (about 300 MB), keyed by this script and the scale, so
a second run takes seconds; the first takes a minute or two on 4 jobs. Only
the last cache written is kept. --scale F takes F times as many
arguments of each kind. --source FILE screens another trigonometry.cpp,
compiled with the host's g++ (an older revision's, from git show; one that
does not define Cotangent gets the 1 / tan the engine took before).
--wine also runs the engine build's evaluator (build/trig_screen.exe) under
Wine at the x87's 64- and 53-bit precision controls and checks that its
sine, cosine and tangent are the host's bit for bit.
"""
import argparse
import hashlib
import math
import multiprocessing
import os
import random
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "common"))

MAGIC = b"YTRIGSC1"
QUARTER_HIGH = float.fromhex("0x1.921fbffffffffp-1")  # the last unreduced double
# The ranges below 2^31 (the evaluator reports the same): where the reduction
# changes, now or in an earlier engine.
LIMITS = [(QUARTER_HIGH, 2.0 ** 12), (2.0 ** 12, 2.0 ** 19), (2.0 ** 19, 2.0 ** 22), (2.0 ** 22, 2.0 ** 31)]
TINY = 2.0 ** -27
QUARTER_WINDOW = 2.0 ** -8  # near pi/4: within 2^-8 of pi/4 from a multiple of pi/2


def log_uniform(rng, lo, hi):
    """A double between lo and hi, its exponent evenly spread, then its mantissa."""
    e = rng.randint(math.frexp(lo)[1], math.frexp(hi)[1])
    while True:
        x = math.ldexp(rng.uniform(0.5, 1.0), e)
        if lo <= x < hi:
            return x
        e = rng.randint(math.frexp(lo)[1], math.frexp(hi)[1])


def around(v, n):
    """n doubles below v and n from v up."""
    out, below, above = [], v, v
    for _ in range(n):
        below = math.nextafter(below, 0.0)
        out += [below, above]
        above = math.nextafter(above, math.inf)
    return out


def neighbours(x, n=2):
    out = [x]
    lo = hi = x
    for _ in range(n):
        lo, hi = math.nextafter(lo, 0.0), math.nextafter(hi, math.inf)
        out += [lo, hi]
    return out


def nearest_to(k, offset):
    """The double nearest k pi/2 + offset (offset an mpf)."""
    from trig_cases import HALF_PI, to_double
    return to_double(k * HALF_PI + offset)


def moderate_kind(kind, lo, hi, count, seed):
    """Arguments in [lo, hi) below 2^31."""
    import trig_cases
    rng = random.Random(seed)
    half_pi = math.pi / 2
    k_lo, k_hi = max(1, math.ceil(lo / half_pi)), int(hi / half_pi)
    out = []
    if kind == "edges":
        out = around(lo, count) + around(hi, count)
    elif kind == "uniform":
        out = [rng.uniform(lo, hi) for _ in range(count)]
    elif kind == "exponent":
        out = [log_uniform(rng, lo, hi) for _ in range(count)]
    elif kind == "multiples":
        for _ in range(count // 5):
            out += neighbours(nearest_to(rng.randint(k_lo, k_hi), 0))
    elif kind == "quarters":
        # k pi/2 + pi/4 + u in doubles: its error, an ulp of 2^31 at most, is
        # far below the window.
        for _ in range(count):
            out.append(rng.randint(k_lo - 1, k_hi) * half_pi + math.pi / 4 + rng.uniform(-1, 1) * QUARTER_WINDOW)
    elif kind == "nearest quarters":
        for _ in range(count // 5):
            out += neighbours(nearest_to(rng.randint(k_lo - 1, k_hi), trig_cases.HALF_PI / 2))
    return [x for x in out if lo < x < hi or (kind == "edges" and x > 0)]


def large_kind(kind, count, seed):
    """Arguments from 2^31 up: the search of trig_cases.py finds mantissas
    whose angle lies in a window, from a random start in a random binade."""
    import trig_cases
    rng = random.Random(seed)
    if kind == "edges":
        return around(2.0 ** 31, count) + around(sys.float_info.max, count)[0::2]
    if kind == "exponent":
        return [log_uniform(rng, 2.0 ** 31, sys.float_info.max) for _ in range(count)]
    if kind == "uniform":  # evenly spread below 2^64, and around 2e18
        return [rng.uniform(2.0 ** 31, 2.0 ** 64) for _ in range(count // 2)] + \
               [rng.uniform(1e18, 4e18) for _ in range(count - count // 2)]
    if kind == "binades":  # the double of each binade that comes nearest a multiple
        return [trig_cases.nearest_in_binade(e) for e in range(31, 1024) if e % count == seed % count]
    # Within QUARTER_WINDOW of pi/4 past a multiple, or within 2^-30 quadrants
    # of a multiple.
    quarter = kind == "quarters"
    window = QUARTER_WINDOW if quarter else math.ldexp(math.pi / 2, -30)
    return [trig_cases.near_in_binade(rng, rng.randint(31, 1023), window, quarter) for _ in range(count)]


def plan(scale):
    """The generation tasks: (range, kind, count, seed), in chunks a job takes."""
    n = lambda c: max(1, int(c * scale))
    tasks = []
    seed = 1
    def add(where, kind, count, chunk=20000):
        nonlocal seed
        while count > 0:
            tasks.append((where, kind, min(count, chunk), seed))
            count -= chunk
            seed += 1
    add("small", "tiny", n(2000))
    add("small", "edges", n(1000))
    add("small", "uniform", n(250000))
    add("small", "exponent", n(250000))
    add("small", "quarters", n(300000))
    for i in range(len(LIMITS)):
        add(i, "edges", n(1000))
        add(i, "uniform", n(150000))
        add(i, "exponent", n(150000))
        add(i, "multiples", n(120000))
        add(i, "quarters", n(200000))
        add(i, "nearest quarters", n(50000), 5000)
    add("large", "edges", n(1000))
    add("large", "exponent", n(250000))
    add("large", "uniform", n(150000))
    for b in range(8):
        tasks.append(("large", "binades", 8, b))
    add("large", "multiples", n(100000), 5000)
    add("large", "quarters", n(300000), 5000)
    return tasks


def arguments(task):
    where, kind, count, seed = task
    rng = random.Random(seed)
    if where == "small":
        if kind == "tiny":
            return [log_uniform(rng, 2.0 ** -1021, TINY) for _ in range(count)]  # cot finite
        if kind == "edges":
            return around(TINY, count) + around(QUARTER_HIGH, count)[0::2]
        if kind == "uniform":
            return [rng.uniform(TINY, QUARTER_HIGH) for _ in range(count)]
        if kind == "exponent":
            return [log_uniform(rng, TINY, QUARTER_HIGH) for _ in range(count)]
        return [rng.uniform(math.pi / 4 - QUARTER_WINDOW, QUARTER_HIGH) for _ in range(count)]
    if where == "large":
        return large_kind(kind, count, seed)
    return moderate_kind(kind, LIMITS[where][0], LIMITS[where][1], count, seed)


def pair(v):
    """v, an mpf, as a double rounded to nearest (ties to even) and the rest
    rounded to a double."""
    sign, man, exp, bc = v._mpf_
    if not man:
        return 0.0, 0.0
    unit = max(exp + bc - 1 - 52, -1074)
    if exp >= unit:
        n, rest = man << (exp - unit), 0
    else:
        shift = unit - exp
        n, rest = man >> shift, man & ((1 << shift) - 1)
        half = 1 << (shift - 1)
        if rest > half or (rest == half and n & 1):
            n, rest = n + 1, rest - (1 << shift)
    hi, lo = math.ldexp(n, unit), math.ldexp(float(rest), exp) if rest else 0.0
    return (-hi, -lo) if sign else (hi, lo)


def exact_records(task):
    """The records of a task's arguments: x and the pairs of sin, cos, tan and
    cot, each within 2^-140 of the exact value before rounding."""
    from mpmath import mp, mpf
    from mpmath.libmp import mpf_cos_sin, from_float
    xs = arguments(task)
    mp.prec = 150
    out = bytearray()
    for x in xs:
        c, s = mpf_cos_sin(from_float(x), 150)
        c, s = mpf(c), mpf(s)
        values = (s, c, s / c, c / s)
        out += struct.pack("<9d", x, *[p for v in values for p in pair(v)])
    return bytes(out)


def cases_file(build, jobs, scale):
    """The cases, from the cache when this script wrote them already."""
    key = hashlib.sha256(open(os.path.abspath(__file__), "rb").read() + repr(scale).encode()).hexdigest()[:16]
    folder = os.path.join(build, "trig_screen")
    path = os.path.join(folder, "cases-%s.bin" % key)
    if os.path.exists(path):
        return path
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        if name.startswith("cases-"):
            os.remove(os.path.join(folder, name))
    tasks = plan(scale)
    print("computing the exact values of the screen's arguments (%d tasks, %d jobs)" % (len(tasks), jobs),
          file=sys.stderr)
    with multiprocessing.Pool(jobs) as pool, open(path + ".part", "wb") as f:
        f.write(MAGIC)
        for i, records in enumerate(pool.imap(exact_records, tasks)):
            f.write(records)
            if i % 20 == 19:
                print("  %d of %d" % (i + 1, len(tasks)), file=sys.stderr)
    os.replace(path + ".part", path)
    return path


def build_from_source(source, build):
    """The evaluator compiled with another trigonometry.cpp."""
    folder = tempfile.mkdtemp(prefix="trig_screen.")
    extra = []
    if "Cotangent(" not in open(source).read():
        shim = os.path.join(folder, "cotangent.cpp")
        open(shim, "w").write('#include "base/rounding.h"\ndouble Tangent(double x);\n'
                              "double Cotangent(double x) { return StoredDouble(1.0L / Tangent(x)); }\n")
        extra = [shim]
    out = os.path.join(folder, "trig_screen")
    subprocess.run(["g++", "-O2", "-std=c++17", "-I", os.path.join(ROOT, "src"),
                    os.path.join(ROOT, "bench", "trig_screen.cpp"), "-x", "c++", source, "-x", "none"] + extra +
                   ["-o", out], check=True)
    return out


def run_wine(build, cases, host_digest):
    """The engine build's evaluator under Wine at both precision controls:
    its digest of sine, cosine and tangent must be the host's."""
    exe = os.path.join(build, "trig_screen.exe")
    subprocess.run(["cmake", "--build", os.path.join(build, "win32"), "--target", "trig_screen"], check=True,
                   stdout=subprocess.DEVNULL)
    ok = True
    windows_path = "Z:" + cases.replace("/", "\\")
    for bits in ("64", "53"):
        out = subprocess.run(["bash", os.path.join(ROOT, "scripts", "wine-run.sh"), exe, windows_path, "--digest",
                              "--precision", bits], check=True, capture_output=True, text=True).stdout
        digest = out.strip().splitlines()[-1]
        same = digest == host_digest
        ok = ok and same
        print("under Wine, %s-bit precision control: %s (%s)" % (bits, digest,
                                                                  "the host's" if same else "NOT the host's"))
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--source")
    parser.add_argument("--wine", action="store_true")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    if not 0 < args.scale <= 100 or not 1 <= args.jobs <= 64:
        parser.error("--scale takes 0 to 100, --jobs 1 to 64")
    try:
        import mpmath  # noqa: F401
    except ImportError:
        sys.exit("trig_screen.py needs mpmath (pip install mpmath, or Debian's python3-mpmath)")
    build = os.path.abspath(args.build)
    cases = cases_file(build, args.jobs, args.scale)
    if args.source:
        evaluator = build_from_source(os.path.abspath(args.source), build)
    else:
        subprocess.run(["cmake", "--build", build, "--target", "trig_screen"], check=True, stdout=subprocess.DEVNULL)
        evaluator = os.path.join(build, "tools", "trig_screen")
    subprocess.run([evaluator, cases], check=True)
    if args.wine:
        digest = subprocess.run([evaluator, cases, "--digest"], check=True, capture_output=True,
                                text=True).stdout.strip()
        print("on the host: %s" % digest)
        if not run_wine(build, cases, digest):
            sys.exit(1)


if __name__ == "__main__":
    main()
