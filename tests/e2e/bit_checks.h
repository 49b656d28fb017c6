// Names for the bits of a mask a test reads back: the results a program
// returns a bit each in its exit code, or the style flags of a window. A
// failure then says which check or flag it was, not "expected 511, got 509".
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <string>
#include <vector>

// A bit (or bits) of a mask, what it stands for, and whether this run should
// have it.
struct NamedBits {
  uint32_t Bits;
  const char* Name;
  bool Set = true;
};

// One line for each entry the mask disagrees with ("missing: NAME", or
// "set, though it should not be: NAME"); with exact, also one for the bits no
// entry names. Empty when the mask agrees with every entry.
inline std::string MaskMismatches(uint32_t mask, const std::vector<NamedBits>& entries, bool exact = true) {
  std::string out;
  uint32_t named = 0;
  for (const NamedBits& e : entries) {
    named |= e.Bits;
    bool has = (mask & e.Bits) == e.Bits;
    if (has != e.Set) out += std::string(e.Set ? "missing: " : "set, though it should not be: ") + e.Name + "\n";
  }
  if (exact && (mask & ~named) != 0) {
    char hex[16];
    snprintf(hex, sizeof hex, "0x%X", mask & ~named);
    out += std::string("bits no entry names: ") + hex + "\n";
  }
  return out;
}
