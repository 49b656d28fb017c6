// Trigonometry, angle units, logarithms and the exponential, computed in the
// x87 unit's extended precision and returned as doubles; sine, cosine and
// tangent by the engine's own reduction (base/trigonometry.h).
#include <math.h>
#include "exec/interpreter.h"
#include "code/exec_functions.h"
#include "base/rounding.h"
#include "base/trigonometry.h"

const long double Log10Of2 = 0.301029995663981195213738894724493027L;
const long double Ln2 = 0.693147180559945309417232121458176568L;
const long double Log2OfE = 1.44269504088896340735992468100189214L;
const double RadiansPerDegree = 0.017453292519943295;
const double DegreesPerRadian = 57.29577951308232;

// Sine, cosine and tangent of the operand in radians, within 0.52 unit in the
// last place of the exact value (tangent 0.54) for every finite operand,
// however large. A NaN gives itself; an infinity gives a NaN, positive (bits
// 7FF8000000000000) for sine and cosine and negative (FFF8000000000000) for
// tangent, shown as 0 in a text.
double ExecNumSin() { return Sine(RunNum()); }
double ExecNumCos() { return Cosine(RunNum()); }
double ExecNumTan() { return Tangent(RunNum()); }
// Cotangent of the operand in radians, 1 / tan(x), within 1.57 units in the
// last place: an infinity where tan is 0; a NaN gives itself, an infinity
// the negative NaN.
double ExecNumCot() { return Cotangent(RunNum()); }
// Arc sine and arc cosine in radians: NaN outside -1 .. 1.
double ExecNumArcSin() { return StoredDouble(asin(RunNum())); }
double ExecNumArcCos() { return StoredDouble(acos(RunNum())); }
// Arc tangent in radians: the two-argument arc tangent of (x, 1), in
// (-pi/2, pi/2).
double ExecNumArcTan() { return StoredDouble(atan2l(RunNum(), 1.0L)); }
// Arc cotangent in radians, arctan(1 / x): negative for negative x, pi/2 for
// +0, -pi/2 for -0.
double ExecNumArcCot() { return StoredDouble(atan2l(1.0L / RunNum(), 1.0L)); }

// Degrees to radians and radians to degrees.
double ExecNumDegToRad() { return StoredDouble((long double)RunNum() * RadiansPerDegree); }
double ExecNumRadToDeg() { return StoredDouble((long double)RunNum() * DegreesPerRadian); }

// Common and natural logarithm, both through log2: of 0 -inf, of a negative
// x NaN.
double ExecNumLog10() { return StoredDouble(log2l(RunNum()) * Log10Of2); }
double ExecNumLn() { return StoredDouble(log2l(RunNum()) * Ln2); }

// e to the power of the operand x, as 2 to the power x * log2(e), split into a
// rounded integer part and a fraction in -0.5 .. 0.5. The infinities are taken
// first: their split would be inf - inf, a NaN, where e^+inf is +inf and e^-inf
// is 0.
double ExecNumExp() {
  double x = RunNum();
  if (isnan(x)) return x;
  if (isinf(x)) return x > 0 ? x : 0.0;
  long double t = x * Log2OfE;
  long double whole = rintl(t);
  long double fraction = t - whole;
  // Beyond +-20000 the result is an infinity or 0 whatever the fraction.
  if (whole > 20000) whole = 20000;
  if (whole < -20000) whole = -20000;
  return StoredDouble(ldexpl(exp2l(fraction), (int)whole));
}
