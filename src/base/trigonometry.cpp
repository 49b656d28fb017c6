// Sine, cosine and tangent: the argument reduced by right angles (Cody-Waite
// below 2^19, Payne-Hanek with 2/pi to 1184 bits beyond), then polynomials on
// [-pi/4, pi/4]. tools/trig_constants.py derives the constants.
#include "base/trigonometry.h"
#include <float.h>
#include <stdint.h>
#include <string.h>
#include "base/rounding.h"

namespace {

// x = Quadrant * pi/2 + Hi + Lo, |Hi| at most pi/4 and a hair, Lo within
// about an ulp of Hi: the bits of the reduced angle that Hi cannot hold.
struct ReducedAngle {
  int32_t Quadrant;  // 0 to 3
  double Hi, Lo;
};

// Working is the type the unit computes doubles in: long double on the x87
// unit, so that an intermediate the compiler spills keeps every bit it had in
// the register (an error term taken from the spilled copy would be taken
// from another value). Rounded makes one a double for certain, where an
// error term must be taken from the very double that goes on.
#if __FLT_EVAL_METHOD__ == 0
typedef double Working;
inline double Rounded(double x) { return x; }
#else
typedef long double Working;
inline double Rounded(long double x) { return StoredDouble(x); }
#endif

// s + t = a + b to about 2^-104 of s, where |a| >= |b| or a + b is exact: s
// - a is then exact however s was rounded, and t is the rest within a
// rounding of its own (double rounding can leave it inexact, never wrong).
inline void AddPair(Working a, Working b, double& s, Working& t) {
  s = Rounded(a + b);
  t = b - (s - a);
}

inline double DoubleFromBits(uint64_t bits) {
  double d;
  memcpy(&d, &bits, sizeof d);
  return d;
}

// d with the low 27 bits of its mantissa cleared: at most 26 significant
// bits, so that products of two such halves, or of one with the 27-bit rest
// d - HighHalf(d), are exact doubles in any precision.
inline double HighHalf(double d) {
  uint64_t bits;
  memcpy(&bits, &d, sizeof bits);
  return DoubleFromBits(bits & ~((1ull << 27) - 1));
}

// 2^e for e in the normal range.
inline double PowerOfTwo(int32_t e) { return DoubleFromBits((uint64_t)(e + 1023) << 52); }

// Below 2^-27, sin x and tan x round to x and cos x to 1.
const double TinyAngle = 0x1p-27;
// pi/4 rounded down: no reduction up to here.
const double QuarterPi = 0x1.921fb54442d18p-1;
const double TwoOverPi = 0x1.45f306dc9c883p-1;

// pi/2 in four pieces for Cody-Waite, below 2^19: the first three have at
// most 33 bits, so their products with a quadrant count below 2^19 are exact.
const double CodyWaiteLimit = 0x1p19;
const double HalfPi1 = 0x1.921fb544p0;
const double HalfPi2 = 0x1.0b4611a6p-34;
const double HalfPi3 = 0x1.3198a2ep-69;
const double HalfPi4 = 0x1.b839a252049c1p-104;

// 2/pi in 32-bit words, most significant first, after two zero words for
// arguments whose first word of weight comes before the binary point.
const uint32_t TwoOverPiWords[39] = {
    0,          0,          0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041,
    0xFE5163AB, 0xDEBBC561, 0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E,
    0xE88235F5, 0x2EBB4484, 0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B,
    0x1FF897FF, 0xDE05980F, 0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D,
    0x7527BAC7, 0xEBE5F17B, 0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046};
// How many words of 2/pi multiply an argument: their product's fraction
// holds 224 bits, 2^-138 at worst from what the words leave out, where the
// nearest double to a multiple of pi/2 (6381956970095103 * 2^797) keeps 2^-61.
const int32_t WindowWords = 7;
// pi/2 * 2^127, least significant word first.
const uint32_t HalfPiWords[4] = {0x80DC1CD1, 0xC4C6628B, 0x2168C234, 0xC90FDAA2};

// Minimax polynomials in z = r^2 on |r| <= 0.787: (sin r - r) / r^3, and
// (cos r - 1 + z/2) / z^2; relative error of sine below 2^-57, of cosine
// below 2^-62.
const double Sin1 = -0x1.5555555555548p-3, Sin2 = 0x1.111111110f729p-7, Sin3 = -0x1.a01a019be8382p-13,
             Sin4 = 0x1.71de35545db3dp-19, Sin5 = -0x1.ae5e4ae00e496p-26, Sin6 = 0x1.5d8b253e42855p-33;
const double Cos1 = 0x1.5555555555555p-5, Cos2 = -0x1.6c16c16c1624ep-10, Cos3 = 0x1.a01a019e19bdfp-16,
             Cos4 = -0x1.27e4f8edbb877p-22, Cos5 = 0x1.1eea75c2a3855p-29, Cos6 = -0x1.8feef4284e6e7p-37;

// Cody-Waite for pi/4 < ax < 2^19. k, the nearest count of right angles, is
// below 2^19, so ax - k * HalfPi1 is exact; in each AddPair the sum is exact
// whenever the part subtracted outweighs the rest (both lie on the grid of
// the piece's last bit), so the tail holds where 60 bits cancel (the worst
// double here, near 29 pi/2, keeps 2^-60.5).
void ReduceModerate(double ax, ReducedAngle& r) {
  int32_t k = StoreInt(ax * TwoOverPi);
  double kd = k;
  double a = ax - kd * HalfPi1;
  double hi, hi2;
  Working tail1, tail2;
  AddPair(a, -kd * HalfPi2, hi, tail1);
  AddPair(hi, -kd * HalfPi3, hi2, tail2);
  r.Quadrant = k & 3;
  r.Hi = hi2;
  r.Lo = (tail1 + tail2) - kd * HalfPi4;
}

// out (na + nb words) = a * b, words least significant first.
void MultiplyWords(const uint32_t* a, int32_t na, const uint32_t* b, int32_t nb, uint32_t* out) {
  memset(out, 0, (na + nb) * sizeof *out);
  for (int32_t i = 0; i < na; i++) {
    uint64_t carry = 0;
    for (int32_t j = 0; j < nb; j++) {
      uint64_t t = (uint64_t)a[i] * b[j] + out[i + j] + carry;
      out[i + j] = (uint32_t)t;
      carry = t >> 32;
    }
    out[i + nb] = (uint32_t)carry;
  }
}

// The two's complement of n words.
void NegateWords(uint32_t* w, int32_t n) {
  uint64_t carry = 1;
  for (int32_t i = 0; i < n; i++) {
    carry += (uint32_t)~w[i];
    w[i] = (uint32_t)carry;
    carry >>= 32;
  }
}

inline uint32_t WordAt(const uint32_t* w, int32_t i) { return i >= 0 ? w[i] : 0; }

// Payne-Hanek for ax >= 2^19, in integers. ax = m * 2^e; of 2/pi only the
// words from the first whose product with ax is not a multiple of 4 count,
// and m * 2^shift times WindowWords of them is ax * 2/pi mod 4 with a
// fraction of 224 bits. The fraction, taken to the nearest quadrant, is
// normalized and multiplied by pi/2 to 128 bits, of which Hi and Lo take 106.
void ReduceLarge(double ax, ReducedAngle& r) {
  uint64_t bits;
  memcpy(&bits, &ax, sizeof bits);
  int32_t e = (int32_t)(bits >> 52) - 1075;
  uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
  int32_t first = ((e + 62) >> 5) - 2;  // e >= -33: -2 .. 30
  int32_t shift = e - 32 * first;       // 2 .. 33
  uint64_t upper = shift >= 32 ? m << (shift - 32) : m >> (32 - shift);
  uint32_t mw[3] = {shift >= 32 ? 0 : (uint32_t)(m << shift), (uint32_t)upper, (uint32_t)(upper >> 32)};
  uint32_t window[WindowWords];
  for (int32_t i = 0; i < WindowWords; i++) window[i] = TwoOverPiWords[first + 2 + WindowWords - 1 - i];
  uint32_t q[3 + WindowWords];
  MultiplyWords(mw, 3, window, WindowWords, q);
  // q[WindowWords] counts whole quadrants; the words below it are the fraction.
  int32_t quadrant = (int32_t)(q[WindowWords] & 3);
  bool negative = (q[WindowWords - 1] >> 31) != 0;
  if (negative) {
    quadrant = (quadrant + 1) & 3;
    NegateWords(q, WindowWords);
  }
  r.Quadrant = quadrant;
  int32_t top = WindowWords - 1;
  while (top > 0 && q[top] == 0) top--;
  if (q[top] == 0) {  // no double comes nearer a multiple of pi/2 than 2^-61
    r.Hi = r.Lo = 0;
    return;
  }
  int32_t lead = __builtin_clz(q[top]);
  uint32_t fraction[4];
  for (int32_t i = 0; i < 4; i++) {
    uint32_t high = WordAt(q, top - i), low = WordAt(q, top - i - 1);
    fraction[3 - i] = lead ? (high << lead) | (low >> (32 - lead)) : high;
  }
  // fraction * 2^(point - 127) is the fraction of quadrants, point its
  // leading bit's place, 224 bits below the quadrant count.
  int32_t point = 32 * top + 31 - lead - 32 * WindowWords;
  uint32_t angle[8];
  MultiplyWords(fraction, 4, HalfPiWords, 4, angle);
  uint64_t high = (uint64_t)angle[7] << 32 | angle[6];
  uint64_t low = (uint64_t)angle[5] << 32 | angle[4];
  // high:low * 2^(place - 128) is the angle.
  int32_t place = point + 2;
  if (!(high >> 63)) {
    high = high << 1 | low >> 63;
    low <<= 1;
    place--;
  }
  double hi = (double)(int64_t)(high >> 11) * PowerOfTwo(place - 53);
  double lo = (double)(int64_t)((high & 0x7FF) << 42 | low >> 22) * PowerOfTwo(place - 106);
  r.Hi = negative ? -hi : hi;
  r.Lo = negative ? -lo : lo;
}

// ax, finite, as a quadrant and an angle within pi/4 of it.
void Reduce(double ax, ReducedAngle& r) {
  if (ax <= QuarterPi) {
    r.Quadrant = 0;
    r.Hi = ax;
    r.Lo = 0;
  } else if (ax < CodyWaiteLimit) {
    ReduceModerate(ax, r);
  } else {
    ReduceLarge(ax, r);
  }
}

// sin(hi + lo) - hi: hi^3 times the polynomial, and lo * cos(hi) to the
// order that lo, an ulp of hi, needs. z is hi^2, zl what it lacks of it
// where the caller has that (0 otherwise).
inline Working SinTail(double hi, double lo, Working z, Working zl) {
  Working p = Sin1 + z * (Sin2 + z * (Sin3 + z * (Sin4 + z * (Sin5 + z * Sin6))));
  return hi * (z * p + zl * Sin1) + lo * (1 - 0.5 * z);
}

// cos(hi + lo) - head, head = 1 - z/2 rounded: the rounding's error (1 -
// head is exact), the polynomial, and -lo * sin(hi) to the order needed.
inline Working CosTail(double hi, double lo, Working z, Working zl, double& head) {
  Working half = 0.5 * z;
  head = Rounded(1 - half);
  Working p = Cos1 + z * (Cos2 + z * (Cos3 + z * (Cos4 + z * (Cos5 + z * Cos6))));
  return (((1 - head) - half) - 0.5 * zl) + (z * z * p - hi * lo);
}

inline Working SinOf(const ReducedAngle& r) { return r.Hi + SinTail(r.Hi, r.Lo, r.Hi * (Working)r.Hi, 0); }

inline Working CosOf(const ReducedAngle& r) {
  double head;
  Working tail = CosTail(r.Hi, r.Lo, r.Hi * (Working)r.Hi, 0, head);
  return head + tail;
}

// hi^2 as z + zl, z a double: the halves of hi give the rest exactly.
inline void Square(double hi, double& z, Working& zl) {
  z = Rounded(hi * (Working)hi);
  double hh = HighHalf(hi), hl = hi - hh;
  zl = ((hh * hh - z) + 2 * hh * hl) + hl * hl;
}

// (ah + al) / (bh + bl), bh and ah doubles: q = ah / bh, corrected by the
// remainder ah - q * bh, which the halves of q and bh give exactly.
Working Quotient(double ah, Working al, double bh, Working bl) {
  double q = Rounded(ah / bh);
  double qh = HighHalf(q), ql = q - qh;
  double bhh = HighHalf(bh), bhl = bh - bhh;
  Working remainder = (((ah - qh * bhh) - qh * bhl) - ql * bhh) - ql * bhl;
  return q + (remainder + al - q * bl) / bh;
}

const uint64_t QuietNaN = 0x7FF8000000000000ull;
const uint64_t IndefiniteNaN = 0xFFF8000000000000ull;

// x reduced into r, or false and the result where no reduction is wanted:
// small below TinyAngle, a NaN itself made quiet, an infinity the NaN given.
bool Reduced(double x, double small, uint64_t infinityNaN, ReducedAngle& r, double& result) {
  double ax = x < 0 ? -x : x;
  if (ax < TinyAngle) {
    result = small;
    return false;
  }
  if (!(ax <= DBL_MAX)) {
    result = x != x ? x + x : DoubleFromBits(infinityNaN);
    return false;
  }
  Reduce(ax, r);
  return true;
}

}  // namespace

double Sine(double x) {
  ReducedAngle r;
  double result;
  if (!Reduced(x, x, QuietNaN, r, result)) return result;
  Working v = r.Quadrant & 1 ? CosOf(r) : SinOf(r);
  return ((r.Quadrant & 2) != 0) != (x < 0) ? -v : v;
}

double Cosine(double x) {
  ReducedAngle r;
  double result;
  if (!Reduced(x, 1, QuietNaN, r, result)) return result;
  Working v = r.Quadrant & 1 ? SinOf(r) : CosOf(r);
  return (r.Quadrant + 1) & 2 ? -v : v;
}

// sin / cos in even quadrants, -cos / sin in odd ones, each as a pair of
// doubles so that the quotient keeps its last bit.
double Tangent(double x) {
  ReducedAngle r;
  double result;
  if (!Reduced(x, x, IndefiniteNaN, r, result)) return result;
  double z, sh, ch, cosHead;
  Working zl, sl, cl;
  Square(r.Hi, z, zl);
  AddPair(r.Hi, SinTail(r.Hi, r.Lo, z, zl), sh, sl);
  Working cosTail = CosTail(r.Hi, r.Lo, z, zl, cosHead);
  AddPair(cosHead, cosTail, ch, cl);
  Working t = r.Quadrant & 1 ? -Quotient(ch, cl, sh, sl) : Quotient(sh, sl, ch, cl);
  return x < 0 ? -t : t;
}
