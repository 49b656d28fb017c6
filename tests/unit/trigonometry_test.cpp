// The engine's sine, cosine, tangent and cotangent as its build compiles them
// (in SSE2, which the x87's control word does not reach; the cotangent's
// quotient in the x87): the table of hard arguments against their exact
// values under either precision control the x87 unit may run with.
#include <gtest/gtest.h>
#include <stdint.h>
#include "trig_cases.h"

namespace {

// Start-up sets a 64-bit mantissa; a 53-bit one is what other programs
// (and a unit reset elsewhere) leave. The rounding stays to nearest.
TEST(Trigonometry, HardArgumentsWithinTheirBoundsUnderEitherPrecisionControl) {
  struct {
    const char* Name;
    uint16_t Bits;
  } controls[] = {{"64-bit mantissa", 0x0300}, {"53-bit mantissa", 0x0200}};
  uint16_t before;
  __asm__ volatile("fnstcw %0" : "=m"(before));
  for (const auto& c : controls) {
    uint16_t word = (uint16_t)((before & ~0x0300) | c.Bits);
    __asm__ volatile("fldcw %0" : : "m"(word));
    std::string failures = TrigCaseFailures();
    __asm__ volatile("fldcw %0" : : "m"(before));
    EXPECT_EQ("", failures) << c.Name;
  }
}

}  // namespace
