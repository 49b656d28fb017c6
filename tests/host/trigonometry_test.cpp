// The engine's sine, cosine and tangent in SSE2 doubles: the table of hard
// arguments, a seeded sweep against the host's C library, and what NaN and
// the infinities give.
#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <random>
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

TEST(Trigonometry, HardArgumentsWithinAnUlp) { EXPECT_EQ("", TrigCaseFailures()); }

// A range of the sweep: binades from 2^Low to 2^High, each as likely, or
// (Uniform) evenly spread below Limit.
struct SweepRange {
  const char* Name;
  int32_t Low, High;
  bool Uniform;
  double Limit;
};

// 40000 arguments of each range, random signs, each within one ulp of the
// host library's value (which is itself within about half an ulp).
TEST(Trigonometry, SweepWithinAnUlpOfTheHostLibrary) {
  const SweepRange ranges[] = {
      {"tiny", -1074, -20, false, 0},   {"below pi/4", 0, 0, true, 0.7853981633974483},
      {"moderate", 0, 0, true, 1024},   {"up to 2^20", 10, 20, false, 0},
      {"large", 20, 100, false, 0},     {"huge", 100, 1023, false, 0},
  };
  std::mt19937_64 random(20240611);
  for (const SweepRange& r : ranges) {
    int32_t failures = 0;
    for (int32_t i = 0; i < 40000 && failures < 10; i++) {
      uint64_t bits = random();
      double x;
      if (r.Uniform) {
        x = (double)(bits >> 11) * 0x1p-53 * r.Limit;
      } else {
        int32_t e = r.Low + (int32_t)(random() % (uint64_t)(r.High - r.Low + 1));
        x = ldexp(1.0 + (double)(bits >> 12) * 0x1p-52, e);  // a subnormal where e < -1022
      }
      if (bits & 1) x = -x;
      struct {
        const char* Name;
        double Got, Host;
      } results[] = {{"sin", Sine(x), sin(x)}, {"cos", Cosine(x), cos(x)}, {"tan", Tangent(x), tan(x)}};
      for (const auto& c : results) {
        if (UlpsApart(c.Got, c.Host) <= 1) continue;
        ADD_FAILURE() << r.Name << ": " << c.Name << "(" << std::hexfloat << x << ") = " << c.Got << ", host "
                      << c.Host;
        failures++;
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
