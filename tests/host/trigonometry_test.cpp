// The engine's sine, cosine, tangent and cotangent in SSE2 doubles: the table
// of hard arguments against their exact values, results independent of the
// calls before, and what NaN and the infinities give.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>

#include "base/trigonometry.h"
#include "trig_cases.h"

namespace {

uint64_t Bits(double d) {
  uint64_t b;
  memcpy(&b, &d, sizeof b);
  return b;
}

double FromBits(uint64_t b) {
  double d;
  memcpy(&d, &b, sizeof d);
  return d;
}

TEST(Trigonometry, HardArgumentsWithinTheirBounds) { EXPECT_EQ("", TrigCaseFailures()); }

// A result is the same whatever was asked before: the functions of one
// angle share its reduction, which must not leak into another's. Each
// function of each case after the sine of another argument, then after the
// sine of x and after that of -x.
TEST(Trigonometry, ResultsDoNotDependOnTheCallBefore) {
  for (const TrigCase& c : TrigCases) {
    for (double x : {c.X, -c.X}) {
      for (int32_t f = 0; f < 4; f++) {
        Sine(x == 1 ? 2 : 1);
        double alone = TrigFunction(f, x);
        for (double first : {x, -x}) {
          Sine(first);
          EXPECT_EQ(Bits(alone), Bits(TrigFunction(f, x)))
              << TrigNames[f] << "(" << std::hexfloat << x << ") after sin(" << first << ")";
        }
      }
    }
  }
}

// A NaN gives itself, made quiet; an infinity the positive quiet NaN for sine
// and cosine and the negative one (the x87's indefinite) for tangent.
TEST(Trigonometry, NaNAndInfinities) {
  const uint64_t payload = 0x7FF8000000001234ull, negativePayload = 0xFFF8000000005678ull;
  const uint64_t signaling = 0x7FF0000000000001ull, quieted = 0x7FF8000000000001ull;
  struct Case {
    uint64_t X, Sin, Cos, Tan;
  } cases[] = {
      {payload, payload, payload, payload},
      {negativePayload, negativePayload, negativePayload, negativePayload},
      {signaling, quieted, quieted, quieted},
      {Bits(INFINITY), 0x7FF8000000000000ull, 0x7FF8000000000000ull, 0xFFF8000000000000ull},
      {Bits(-INFINITY), 0x7FF8000000000000ull, 0x7FF8000000000000ull, 0xFFF8000000000000ull},
  };
  for (const Case& c : cases) {
    double x = FromBits(c.X);
    EXPECT_EQ(c.Sin, Bits(Sine(x))) << std::hex << c.X;
    EXPECT_EQ(c.Cos, Bits(Cosine(x))) << std::hex << c.X;
    EXPECT_EQ(c.Tan, Bits(Tangent(x))) << std::hex << c.X;
  }
}

// The sign of a zero stays: sin and tan of -0 are -0.
TEST(Trigonometry, SignedZeros) {
  EXPECT_EQ(Bits(-0.0), Bits(Sine(-0.0)));
  EXPECT_EQ(Bits(-0.0), Bits(Tangent(-0.0)));
  EXPECT_EQ(Bits(0.0), Bits(Sine(0.0)));
  EXPECT_EQ(1.0, Cosine(-0.0));
}

}  // namespace
