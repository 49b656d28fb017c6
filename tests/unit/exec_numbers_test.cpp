// Number expressions compiled and run: arithmetic, functions, factorial,
// bit operations, random numbers and the operand conversions.
#include <float.h>
#include "expression_fixture.h"
#include "base/random.h"
#include "exec/eval_next.h"
#include "exec/numbers.h"
#include "trig_cases.h"

namespace {

// One row of an expression test: the text compiled and run, the value it must give, and how
// closely. A positive tolerance gives an absolute band. Zero sends the row to SameNumber instead
// of ==, since == fails for every NaN row such as (/ (0) (0)).
struct NumCase {
  const char* Expression;
  double Expected;
  double Tolerance;  // 0: exactly
};

class ExecNumbers : public ExpressionTest {
 public:
  // Runs each row through the fixture's Num in order. Each failure message names the expression,
  // so one bad row does not hide the others.
  void Check(const NumCase* cases, size_t count) {
    for (size_t i = 0; i < count; i++) {
      const NumCase& c = cases[i];
      double v = Num(c.Expression);
      if (c.Tolerance > 0)
        EXPECT_NEAR(c.Expected, v, c.Tolerance) << c.Expression;
      else
        EXPECT_TRUE(SameNumber(c.Expected, v)) << c.Expression << " gave " << v << ", expected " << c.Expected;
    }
  }
};
// The count is the array's byte size over one row's size, so the argument must be a real array and
// not a pointer. Arithmetic's table gives 26 rows.
#define CHECK_CASES(cases) Check(cases, sizeof cases / sizeof cases[0])

TEST_F(ExecNumbers, Arithmetic) {
  // Operands fold left: (- 10 4 3) is 10-4-3 = 3, (mod 17 10 4) is 7 mod 4 = 3, and (power 2 3 2)
  // is (2^3)^2 = 64. With one operand, - negates and / takes the reciprocal, so (/ (0)) is 1/0 =
  // INFINITY. The other operators give the operand back. mod keeps the dividend's sign: 7 mod -3 =
  // 1 and -7 mod 3 = -1.
  const NumCase cases[] = {
      {"(+ (num 1) (num 2) (num 3.5))", 6.5, 0},
      {"(+ (num 4))", 4, 0},
      {"(- (num 10) (num 4) (num 3))", 3, 0},
      {"(- (num 5))", -5, 0},
      {"(- (0))", -0.0, 0},
      {"(* (num 2) (num 3) (num -4))", -24, 0},
      {"(/ (num 10) (num 4) (num 3))", 10.0 / 4 / 3, 0},
      {"(/ (num 4))", 0.25, 0},
      {"(/ (1) (0))", INFINITY, 0},
      {"(/ (num -1) (0))", -INFINITY, 0},
      {"(/ (0) (0))", NAN, 0},
      {"(/ (0))", INFINITY, 0},
      {"(mod (7) (num -3))", 1, 0},
      {"(mod (num -7) (3))", -1, 0},
      {"(mod (num 7.5) (2))", 1.5, 0},
      {"(mod (num 5) (0))", NAN, 0},
      {"(mod (num 17) (num 10) (num 4))", 3, 0},
      {"(mod (num 1e300) (num 7))", fmod(1e300, 7), 0},
      {"(power (2) (3) (2))", 64, 0},
      {"(power (num -8) (num 0.5))", NAN, 0},
      {"(power (num 2) (num -1))", 0.5, 0},
      {"(* (num 3))", 3, 0},
      {"(mod (num -7.5))", -7.5, 0},
      {"(power (num 9))", 9, 0},
      {"(+ (@not_a_number) (1))", NAN, 0},
      {"(+ (@pinf) (@ninf))", NAN, 0},
  };
  CHECK_CASES(cases);
}

// Each running result is a double: 1e308 * 10 overflows even though the
// unit's extended range would hold it until the division brings it back.
TEST_F(ExecNumbers, RunningResultsAreDoubles) {
  // 1 + 1e-16 rounds back to 1 at each step, so the sum is 0. 1e16 + 0.5 stays 1e16 because
  // doubles there are 2 apart.
  const NumCase cases[] = {
      {"(/ (* (num 1e308) (num 10)) (num 10))", INFINITY, 0},
      {"(* (num 1e308) (num 10) (num 0.1))", INFINITY, 0},
      {"(+ (num 1) (num 1e-16) (num 1e-16) (num -1))", 0, 0},
      // Two operands, the commonest form, as the assigned value and inside it.
      {"(* (num 1e200) (num 1e200))", INFINITY, 0},
      {"(- (* (num 1e200) (num 1e200)) (* (num 1e200) (num 1e200)))", NAN, 0},
      {"(+ (num 0.1) (num 0.2))", 0.30000000000000004, 0},
      {"(- (num 1e16) (num -0.5))", 1e16, 0},
  };
  CHECK_CASES(cases);
}

TEST_F(ExecNumbers, OneOperandFunctions) {
  // integer truncates and then wraps into a signed 32-bit value. 3000000000 becomes 3000000000 -
  // 2^32, and 4294967298.5 becomes 2; NaN and 1e19 give 0. fraction is x minus that integer, so
  // 3000000000 leaves 2^32.
  const NumCase cases[] = {
      {"(inc (num 2.5))", 3.5, 0},
      {"(dec (0))", -1, 0},
      {"(sqr (num -3))", 9, 0},
      {"(sqr (num 1e200))", INFINITY, 0},
      {"(sqrt (num 2.25))", 1.5, 0},
      {"(sqrt (num -1))", NAN, 0},
      {"(abs (num -2.5))", 2.5, 0},
      {"(abs (@ninf))", INFINITY, 0},
      {"(integer (num 2.7))", 2, 0},
      {"(integer (num -2.7))", -2, 0},
      {"(integer (num 3000000000))", 3000000000.0 - 4294967296.0, 0},
      {"(integer (num 4294967298.5))", 2, 0},
      {"(integer (@not_a_number))", 0, 0},
      {"(integer (num 1e19))", 0, 0},
      {"(fraction (num -2.75))", -0.75, 0},
      {"(fraction (num 3000000000))", 4294967296.0, 0},
      {"(fraction (num 5.5))", 0.5, 0},
  };
  CHECK_CASES(cases);
}

TEST_F(ExecNumbers, Factorial) {
  // Entry 0 is 0, not 1. A negative n gives n! with the sign of n^1 … for -3 it is -6, for -4 it
  // is 24. Halves round to even: 2.5 uses 2! = 2 and 3.5 uses 4! = 24. NaN and 1e10 give
  // -INFINITY.
  const NumCase cases[] = {
      {"(factorial (0))", 0, 0},
      {"(factorial (1))", 1, 0},
      {"(factorial (5))", 120, 0},
      {"(factorial (num 170))", 7.257415615307994e306, 0},
      {"(factorial (num 171))", INFINITY, 0},
      {"(factorial (num 1000))", INFINITY, 0},
      {"(factorial (num -3))", -6, 0},
      {"(factorial (num -4))", 24, 0},
      {"(factorial (num -170))", 7.257415615307994e306, 0},
      {"(factorial (num -171))", -INFINITY, 0},
      {"(factorial (num 2.5))", 2, 0},
      {"(factorial (num 3.5))", 24, 0},
      {"(factorial (@not_a_number))", -INFINITY, 0},
      {"(factorial (num 1e10))", -INFINITY, 0},
  };
  CHECK_CASES(cases);
}

// The table start-up builds: products stored as doubles, entry 0 is 0.
TEST_F(ExecNumbers, FactorialTable) {
  // Factorials is the table start-up fills; it must exist before any entry is read.
  ASSERT_NE(nullptr, Factorials);
  EXPECT_EQ(0.0, Factorials[0]);
  // Volatile: each product is rounded to a double, as the table's are.
  volatile double f = 1;
  for (int32_t i = 1; i < 171; i++) {
    // Skipping the multiply at i = 1 keeps 1! = 1. Entry 0 is checked on its own above.
    if (i > 1) f *= i;
    ASSERT_EQ(f, Factorials[i]) << i;
  }
  // 171! passes the double range, so the table's last tested entry is INFINITY.
  EXPECT_EQ(INFINITY, Factorials[171]);
}

TEST_F(ExecNumbers, Trigonometry) {
  const double pi = 3.141592653589793;
  // The rows show dir_up acting as pi/2 (sine 1) and dir_up_right as pi/4 (tangent 1). arccot(-1)
  // = -pi/4, so arccot is odd, with arccot(0) = pi/2 and arccot(+inf) = 0.
  const NumCase cases[] = {
      {"(sin (pi))", 0, 1e-15},
      {"(sin (dir_up))", 1, 0},
      {"(cos (pi))", -1, 0},
      {"(tan (dir_up_right))", 1, 1e-15},
      {"(cot (dir_up_right))", 1, 1e-15},
      {"(cot (0))", INFINITY, 0},
      {"(arcsin (1))", pi / 2, 0},
      {"(arcsin (2))", NAN, 0},
      {"(arccos (num -1))", pi, 0},
      {"(arctan (1))", pi / 4, 0},
      {"(arctan (@pinf))", pi / 2, 0},
      {"(arccot (num -1))", -pi / 4, 0},
      {"(arccot (0))", pi / 2, 0},
      {"(arccot (@pinf))", 0, 0},
      {"(deg_to_rad (num 180))", pi, 0},
      {"(rad_to_deg (pi))", 180, 0},
      {"(sin (@pinf))", NAN, 0},
  };
  CHECK_CASES(cases);
}

// The elements near multiples of pi/2 and far out, where a reduction by too
// short a pi goes wrong; the values are the correctly rounded ones.
TEST_F(ExecNumbers, TrigonometryWithinAnUlpFarOut) {
  // The results must be within one unit in the last place. sin(pi) expects about 1.22e-16, the
  // sine of the double nearest pi, not 0.
  const struct {
    const char* Expression;
    double Expected;
  } cases[] = {
      {"(sin (pi))", 1.2246467991473532e-16},
      {"(cos (dir_up))", 6.123233995736766e-17},
      {"(tan (dir_up))", 1.633123935319537e16},
      {"(cot (dir_up))", 6.123233995736766e-17},
      {"(sin (num 1E22))", -0.8522008497671888},
      {"(cos (num 1.7976931348623157e308))", -0.9999876894265599},
      {"(tan (num 9223372036854775808))", 84.73931296875567},
  };
  for (const auto& c : cases) {
    double v = Num(c.Expression);
    EXPECT_LE(UlpsApart(c.Expected, v), 1) << c.Expression << " gave " << v << ", expected " << c.Expected;
  }
}

// NaN and the infinities bit for bit: a NaN gives itself, an infinity the
// positive quiet NaN for sine and cosine and the negative one (the x87's
// indefinite) for tangent and so cotangent.
TEST_F(ExecNumbers, TrigonometryOfNaNAndInfinitiesBitForBit) {
  // The results are compared as raw bits, because every NaN compares unequal and its sign bit
  // would otherwise go unchecked.
  const uint64_t nan = 0x7FF8000000000000ull, negativeNan = 0xFFF8000000000000ull;
  const struct {
    const char* Expression;
    uint64_t Bits;
  } cases[] = {
      {"(sin (@not_a_number))", nan},         {"(cos (@not_a_number))", nan},         {"(tan (@not_a_number))", nan},
      {"(cot (@not_a_number))", nan},         {"(sin (@pinf))", nan},        {"(cos (@ninf))", nan},
      {"(tan (@pinf))", negativeNan}, {"(tan (@ninf))", negativeNan}, {"(cot (@pinf))", negativeNan},
      {"(sin (- (@not_a_number)))", negativeNan},
  };
  for (const auto& c : cases) {
    double v = Num(c.Expression);
    uint64_t bits;
    // memcpy reads the double's bits without breaking type-aliasing rules.
    memcpy(&bits, &v, sizeof bits);
    EXPECT_EQ(c.Bits, bits) << c.Expression;
  }
}

TEST_F(ExecNumbers, LogarithmsAndExponential) {
  // Rows with an inexact library result get small absolute bands, for example 1e-11 for exp(10) ≈
  // 22026. Overflow, underflow and the infinities are exact rows.
  const NumCase cases[] = {
      {"(log10 (num 1000))", 3, 1e-15},
      {"(log10 (0))", -INFINITY, 0},
      {"(log10 (num -1))", NAN, 0},
      {"(ln (e))", 1, 1e-15},
      {"(ln (1))", 0, 0},
      {"(ln (0))", -INFINITY, 0},
      {"(ln (@pinf))", INFINITY, 0},
      {"(exp (0))", 1, 0},
      {"(exp (1))", 2.718281828459045, 4e-16},
      {"(exp (num -1))", 0.36787944117144233, 1e-16},
      {"(exp (num 10))", 22026.465794806718, 1e-11},
      {"(exp (num 1000))", INFINITY, 0},
      {"(exp (num -1000))", 0, 0},
      {"(exp (num 1e300))", INFINITY, 0},
      {"(exp (@pinf))", INFINITY, 0},
      {"(exp (@ninf))", 0, 0},
      {"(exp (@not_a_number))", NAN, 0},
  };
  CHECK_CASES(cases);
}

TEST_F(ExecNumbers, BitOperations) {
  // Operands become unsigned 32-bit values and the result is shown unsigned. -1 becomes
  // 4294967295, 4294967296.4 wraps to 0, NaN becomes 0 (so bit_not gives all ones), and 2.5 | 0.5
  // is 2 | 0 = 2. The rotates move one bit around 32: 2^31 rotated left gives 1, and 1 rotated
  // right gives 2^31.
  const NumCase cases[] = {
      {"(bit_and (num -1) (num 255))", 255, 0},
      {"(bit_and (num 4294967296.4) (7))", 0, 0},
      {"(bit_and (num 12) (num 10) (num 8))", 8, 0},
      {"(bit_and (num -1))", 4294967295.0, 0},
      {"(bit_or (num 12) (num 3))", 15, 0},
      {"(bit_xor (num 12) (num 10) (1))", 7, 0},
      {"(bit_not (0))", 4294967295.0, 0},
      {"(bit_not (uint32_max))", 0, 0},
      {"(bit_rol (num 2147483648))", 1, 0},
      {"(bit_rol (num 3))", 6, 0},
      {"(bit_ror (1))", 2147483648.0, 0},
      {"(bit_ror (num 6))", 3, 0},
      {"(bit_not (@not_a_number))", 4294967295.0, 0},
      {"(bit_or (num 2.5) (num 0.5))", 2, 0},
  };
  CHECK_CASES(cases);
}

TEST_F(ExecNumbers, Constants) {
  // Each constant element is checked against its literal value. dir_down_right alone gets a band,
  // because 7*pi/4 computed here may round differently.
  const NumCase cases[] = {
      {"(pi)", 3.141592653589793, 0},   {"(e)", 2.718281828459045, 0},
      {"(two_pi)", 6.283185307179586, 0},  {"(dir_down_right)", 7 * 3.141592653589793 / 4, 1e-15},
      {"(pixel)", 0.03125, 0},            {"(-1)", -1, 0},
      {"(uint32_max)", 4294967295.0, 0},       {"(vk_a)", 65, 0},
      {"(vk_space)", 32, 0},                 {"(vk_shift_r)", 161, 0},
      {"(num 1.5E3)", 1500, 0},
  };
  CHECK_CASES(cases);
}

// The operand is evaluated before the generator moves on.
TEST_F(ExecNumbers, Random) {
  // The generator is the step seed*214013 + 2531011 mod 2^32, scaled by operand/2^32. With no
  // operand the range is 1, so seed 0 gives 2531011/2^32.
  RandomSeed = 0;
  EXPECT_EQ(2531011 / 4294967296.0, Num("(random)"));
  for (uint32_t seed : {0u, 1u, 0x89ABCDEFu, 0xFFFFFFFFu}) {
    // The unsigned arithmetic wraps just as the generator's does, so 0xFFFFFFFF yields the same
    // next value.
    uint32_t next = seed * 214013u + 2531011u;
    // Num resets the fixture but not the generator.
    RandomSeed = seed;
    double v = Num("(random (* (num 10) (1)))");
    EXPECT_EQ(next * (10 / 4294967296.0), v) << seed;
    // The new state is stored back, so the next call continues from it.
    EXPECT_EQ(next, RandomSeed);
    // next is at most 2^32-1, so the value stays below the operand 10.
    EXPECT_LT(v, 10);
  }
}

}  // namespace
