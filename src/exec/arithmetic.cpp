// Arithmetic of the language's numbers: the n-ary operators, the one-operand
// functions, integer part and fraction, factorial, random numbers and the
// bit operations on 32-bit values.
#include <math.h>
#include "exec/interpreter.h"
#include "code/exec_functions.h"
#include "exec/eval_next.h"
#include "exec/numbers.h"
#include "exec/number_operand.h"
#include "exec/number_pairs.h"
#include "base/memory.h"
#include "base/random.h"
#include "base/rounding.h"

double* Factorials;

// Entry 0 is 0 and entry 171 overflows to +inf; each product is a double.
void BuildFactorialTable() {
  Factorials = (double*)MemAlloc(FactorialCount * (int32_t)sizeof(double));
  Factorials[0] = 0.0;
  Factorials[1] = 1.0;
  for (int32_t i = 2; i < FactorialCount; i++) Factorials[i] = StoredDouble((long double)i * Factorials[i - 1]);
}

// acc := the first operand; then, Param1 times, acc := acc op the next
// operand, each result stored as a double.
template <long double (*Op)(long double, long double)>
static double Fold() {
  int32_t n = OwnStep().Param1;
  double acc = RunNumOperand();
  for (int32_t i = 0; i < n; i++) {
    double v = RunNumOperand();
    acc = StoredDouble(Op(acc, v));
  }
  return acc;
}

// + and *: the sum and the product of the operands, left to right, each step
// rounded to a number; with one operand, that operand.
double ExecNumAdd() { return Fold<Add>(); }
double ExecNumMul() { return Fold<Mul>(); }

// - and / of two or more operands: the first minus, or divided by, each
// further one in turn (- 10 4 3 is 3); a division by 0 gives an infinity,
// 0 / 0 NaN.
double ExecNumSub() { return Fold<Sub>(); }
double ExecNumDiv() { return Fold<Div>(); }

// mod: the remainder of the first operand divided by the next, then of that
// by the one after, and so on; it takes the sign of the number divided
// (mod -7 3 is -1, mod 7 -3 is 1) and is NaN for a divisor of 0. With one
// operand, that operand.
double ExecNumMod() { return Fold<Mod>(); }

// power: the first operand raised to the next, then that to the one after
// (power 2 3 2 is 64); a negative base with a fractional exponent gives NaN.
// With one operand, that operand.
double ExecNumPower() { return Fold<Power>(); }

// - and / with one operand: -x and 1 / x (an infinity for 0).
double ExecNumNeg() { return -RunNum(); }
double ExecNumReciprocal() { return StoredDouble(1.0L / RunNum()); }
// inc x + 1, dec x - 1 and sqr x * x of the one operand.
double ExecNumInc() { return StoredDouble((long double)RunNum() + 1); }
double ExecNumDec() { return StoredDouble((long double)RunNum() - 1); }
double ExecNumSqr() {
  long double x = RunNum();
  return StoredDouble(x * x);
}
// The square root: NaN for negative x.
double ExecNumSqrt() { return StoredDouble(sqrtl(RunNum())); }
// |x|.
double ExecNumAbs() { return fabs(RunNum()); }

// Truncated toward zero to 64 bits, the low 32 bits read as signed; NaN and
// magnitudes of 2^63 or more give 0.
static int32_t IntegerPart(double x) {
  if (!(fabs(x) < 9223372036854775808.0)) return 0;
  return (int32_t)(uint32_t)(uint64_t)(int64_t)x;
}

// The integer part of the one operand: truncated toward zero, in the signed
// 32-bit range by its low 32 bits, so it wraps past 2^31 (2147483648 gives
// -2147483648, 4294967296 gives 0); NaN and magnitudes of 2^63 or more give 0.
double ExecNumInteger() { return IntegerPart(RunNum()); }

// x minus its integer part, x truncated toward zero to the signed 32-bit range
// by its low 32 bits (so 2^32 for integral x in [2^31, 2^32)); NaN and
// magnitudes of 2^63 or more take nothing off.
double ExecNumFraction() {
  double x = RunNum();
  return StoredDouble((long double)x - IntegerPart(x));
}

// The factorial of the rounded operand n, from a table of doubles (0 gives 0):
// a negative n gives the factorial of -n, negative for odd n; from 171 on
// +inf, below -170 (and NaN or a number out of the 32-bit range) -inf.
double ExecNumFactorial() {
  int32_t n = EvalNextInt();
  const int32_t last = FactorialCount - 1;
  if (n >= 0) return Factorials[n < last ? n : last];
  if (n >= -(last - 1)) return (-n & 1) ? -Factorials[-n] : Factorials[-n];
  return -Factorials[last];
}

// With an operand: a random number in [0, operand); the operand is evaluated
// before the generator moves on.
double ExecNumRandomRange() {
  double range = RunNum();
  return StoredDouble((long double)NextRandom() * range);
}
// Without an operand: a random number in [0, 1), a multiple of 2^-32.
double ExecNumRandom() { return NextRandom(); }

// Every operand through EvalNextUInt32, combined left to right.
template <uint32_t (*Op)(uint32_t, uint32_t)>
static double FoldBits() {
  int32_t n = OwnStep().Param1;
  uint32_t acc = EvalNextUInt32();
  for (int32_t i = 0; i < n; i++) acc = Op(acc, EvalNextUInt32());
  return acc;
}

static uint32_t BitAnd(uint32_t a, uint32_t b) { return a & b; }
static uint32_t BitOr(uint32_t a, uint32_t b) { return a | b; }
static uint32_t BitXor(uint32_t a, uint32_t b) { return a ^ b; }

// And, or and exclusive or of the operands as unsigned 32-bit values (-1 is
// 4294967295), left to right; the value is unsigned.
double ExecNumBitAnd() { return FoldBits<BitAnd>(); }
double ExecNumBitOr() { return FoldBits<BitOr>(); }
double ExecNumBitXor() { return FoldBits<BitXor>(); }
// The one operand as an unsigned 32-bit value: its complement, and rotated
// by one bit to the left or to the right.
double ExecNumBitNot() { return (uint32_t)~EvalNextUInt32(); }
double ExecNumRotateLeft() {
  uint32_t v = EvalNextUInt32();
  return (uint32_t)(v << 1 | v >> 31);
}
double ExecNumRotateRight() {
  uint32_t v = EvalNextUInt32();
  return (uint32_t)(v << 31 | v >> 1);
}
