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
  auto sum = [bytes](int64_t before) { return bytes <= UINT64_MAX - before ? before + bytes : UINT64_MAX; };
  auto before = [](int64_t n) { return "(" + std::to_string(n) + " before this line)"; };
  if (sum(Written) > ImageData.Most) return Within(line, ImageData, sum(Written), before(Written));
  uint64_t allowed = DataAllowed();
  if (!pixels && sum(Held) > allowed) {
    std::string holder = "a source of " + std::to_string(R.Text().size()) + " bytes makes";
    return Within(line, {holder.c_str(), allowed, DataOverSource.Things}, sum(Held), before(Held));
  }
  if (!pixels) Held += (int64_t)bytes;
  Written += (int64_t)bytes;
  return true;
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
