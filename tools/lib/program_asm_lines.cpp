// The assembler's bounds, which what a source makes is counted against, and
// its attributes, each read through the source reader and checked against
// the values of its field.
#include "lib/program_asm_internal.h"

namespace program_asm {

bool Assembler::Within(int line, const Bound& b, uint64_t n, const std::string& how) {
  if (n <= b.Most) return true;
  return Fail(line, std::string(b.Holder) + " at most " + std::to_string(b.Most) + " " + b.Things + ", not " +
                        std::to_string(n) + (how.empty() ? "" : " " + how));
}

bool Assembler::Spend(int line, uint64_t count, uint64_t each, bool pixels) {
  // A product that does not fit 64 bits passes every bound.
  uint64_t bytes = each == 0 || count <= UINT64_MAX / each ? count * each : UINT64_MAX;
  return W.Meter.CountAhead(pixels ? 0 : bytes, pixels ? bytes : 0) || PastData(line);
}

bool Assembler::SpendWritten(int line, uint64_t bytes) { return W.Meter.Count(bytes, 0) || PastData(line); }

bool Assembler::PastData(int line) {
  const ImageMeter& m = W.Meter;
  std::string before = "(" + std::to_string(m.Before) + " before this line)";
  if (!m.PastBesidesPixels) return Within(line, ImageData, m.Past, before);
  std::string holder = "a source of " + std::to_string(R.Text().size()) + " bytes makes";
  return Within(line, {holder.c_str(), m.MostBesidesPixels, DataOverSource.Things}, m.Past, before);
}

// ---- Attributes ----

bool Assembler::IntAttr(LineReader& r, const char* key, int64_t& v, int64_t fallback, IntRange range) {
  std::string text;
  bool given;
  v = fallback;
  if (!r.Attr(key, text, given)) return false;
  if (!given) return true;
  if (!ParseInt(text, v)) return Fail(r.Number(), std::string(key) + "= needs an integer");
  return InRange(r.Number(), std::string(key) + "=", v, text, range);
}

bool Assembler::RealAttr(LineReader& r, const char* key, double& v, double fallback) {
  std::string text;
  bool given;
  v = fallback;
  if (!r.Attr(key, text, given)) return false;
  if (given && !ParseReal(text, v)) return Fail(r.Number(), std::string(key) + "= needs a number");
  return true;
}

}  // namespace program_asm
