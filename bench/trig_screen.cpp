// The accuracy screen's evaluator: trig_screen CASES [--digest] [--precision
// 64|53]. CASES, which bench/trig_screen.py writes, holds arguments with the
// exact values of their sine, cosine, tangent and cotangent as pairs of
// doubles; the engine's functions take each x and -x, and the table printed
// gives the worst error of each function in each range of arguments, in ulps
// of the exact value, and how many results miss the correctly rounded
// double. --digest prints a digest of the bits of every sine, cosine and
// tangent instead, which the Windows build must match under Wine;
// --precision sets the x87 precision control first (64 by default).
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "base/trigonometry.h"

namespace {

const char Magic[8] = {'Y', 'T', 'R', 'I', 'G', 'S', 'C', '1'};
// x, then sin, cos, tan and cot, each as the correctly rounded double and
// the rest.
const int32_t RecordDoubles = 9;
const int32_t Functions = 4;
const char* const FunctionNames[Functions] = {"sin", "cos", "tan", "cot"};

// The ranges of |x| the table reports, each below its limit: no reduction
// (the doubles of pi/4's high word), then the limits where the reduction
// changes (2^12, 2^22, 2^31; 2^19 in an earlier engine).
struct Range {
  const char* Name;
  double Below;
};
const Range Ranges[] = {{"to pi/4", 0x1.921fcp-1}, {"pi/4 to 2^12", 0x1p12}, {"2^12 to 2^19", 0x1p19},
                        {"2^19 to 2^22", 0x1p22}, {"2^22 to 2^31", 0x1p31}, {"2^31 and up", INFINITY}};
const int32_t RangeCount = sizeof Ranges / sizeof *Ranges;

struct Tally {
  double Worst = 0, WorstX = 0;  // the error of largest magnitude, signed, and its x
  int64_t Results = 0, NotRounded = 0, TwoApart = 0, BeyondAnUlp = 0;
};

int64_t Ordered(double d) {
  int64_t i;
  memcpy(&i, &d, sizeof i);
  return i < 0 ? INT64_MIN - i : i;
}

// How many doubles lie from a to b (+0 and -0 one place).
int64_t DoublesApart(double a, double b) {
  int64_t ia = Ordered(a), ib = Ordered(b);
  return ia > ib ? ia - ib : ib - ia;
}

// The ulp of the exact value hi + lo: below a power of two where hi is one
// and lo takes from it.
double UlpOfExact(double hi, double lo) {
  int e;
  double m = frexp(fabs(hi), &e);  // |hi| = m 2^e, m in [0.5, 1)
  if (m == 0.5 && lo != 0 && (lo < 0) != (hi < 0)) e--;
  return ldexp(1.0, e - 53 < -1074 ? -1074 : e - 53);
}

// got - (hi + lo) in ulps of hi + lo: got - hi is exact where got is near.
double UlpError(double got, double hi, double lo) {
  if (!isfinite(got)) return INFINITY;
  return ((got - hi) - lo) / UlpOfExact(hi, lo);
}

void Count(Tally& t, double x, double got, double hi, double lo) {
  double error = UlpError(got, hi, lo);
  if (!(fabs(error) <= fabs(t.Worst))) {
    t.Worst = error;
    t.WorstX = x;
  }
  t.Results++;
  int64_t apart = DoublesApart(got, hi);
  t.NotRounded += apart != 0;
  t.TwoApart += apart >= 2;
  t.BeyondAnUlp += !(fabs(error) < 1);
}

bool Fail(const std::string& message) {
  fprintf(stderr, "trig_screen: %s\n", message.c_str());
  return false;
}

// The records of the file, checked: whole records after the magic, each x
// finite and positive, each exact value finite.
bool ReadCases(const char* path, std::vector<double>& records) {
  FILE* f = fopen(path, "rb");
  if (!f) return Fail(std::string(path) + ": cannot be read");
  char magic[sizeof Magic];
  bool ok = fread(magic, 1, sizeof magic, f) == sizeof magic && !memcmp(magic, Magic, sizeof magic);
  double buffer[4096];
  size_t got;
  while (ok && (got = fread(buffer, sizeof(double), 4096, f)) > 0) records.insert(records.end(), buffer, buffer + got);
  fclose(f);
  if (!ok) return Fail(std::string(path) + ": not a file of cases: write it with bench/trig_screen.py");
  if (records.empty() || records.size() % RecordDoubles)
    return Fail(std::string(path) + ": not whole records of 9 doubles: write it again with bench/trig_screen.py");
  for (size_t i = 0; i < records.size(); i += RecordDoubles) {
    bool good = records[i] > 0 && isfinite(records[i]);
    for (int32_t k = 1; k < RecordDoubles; k++) good = good && isfinite(records[i + k]);
    if (!good) return Fail(std::string(path) + ": record " + std::to_string(i / RecordDoubles + 1) +
                           " holds a value that is not finite or an x that is not positive");
  }
  return true;
}

void Results(double x, double (&out)[Functions]) {
  out[0] = Sine(x);
  out[1] = Cosine(x);
  out[2] = Tangent(x);
  out[3] = Cotangent(x);
}

void PrintDigest(const std::vector<double>& records) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < records.size(); i += RecordDoubles) {
    for (double sign : {1.0, -1.0}) {
      double r[Functions];
      Results(sign * records[i], r);
      unsigned char bytes[3 * sizeof(double)];
      memcpy(bytes, r, sizeof bytes);  // sine, cosine, tangent
      for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
    }
  }
  printf("%016llx\n", (unsigned long long)h);
}

void PrintTable(const std::vector<double>& records) {
  Tally tallies[RangeCount][Functions];
  int64_t arguments[RangeCount] = {};
  for (size_t i = 0; i < records.size(); i += RecordDoubles) {
    const double* c = &records[i];
    int32_t range = 0;
    while (!(c[0] < Ranges[range].Below)) range++;
    arguments[range]++;
    for (double sign : {1.0, -1.0}) {
      double r[Functions];
      Results(sign * c[0], r);
      for (int32_t f = 0; f < Functions; f++) {
        double odd = f == 1 ? 1 : sign;  // cosine is even, the others odd
        Count(tallies[range][f], sign * c[0], r[f], odd * c[1 + 2 * f], odd * c[2 + 2 * f]);
      }
    }
  }
  printf("%lld arguments, each as x and -x: the worst error in ulps of the exact value\n",
         (long long)(records.size() / RecordDoubles));
  printf("%-14s %9s", "|x|", "arguments");
  for (const char* name : FunctionNames) printf(" %8s", name);
  printf("\n");
  for (int32_t range = 0; range < RangeCount; range++) {
    printf("%-14s %9lld", Ranges[range].Name, (long long)arguments[range]);
    for (const Tally& t : tallies[range]) printf(" %8.4f", fabs(t.Worst));
    printf("\n");
  }
  const struct {
    const char* What;
    int64_t Tally::*Field;
  } counts[] = {{"results not correctly rounded", &Tally::NotRounded},
                {"results two or more doubles from the correctly rounded", &Tally::TwoApart},
                {"results one ulp or more from the exact value", &Tally::BeyondAnUlp}};
  for (const auto& count : counts) {
    printf("%s:\n", count.What);
    for (int32_t range = 0; range < RangeCount; range++) {
      printf("%-14s %9s", Ranges[range].Name, "");
      for (const Tally& t : tallies[range]) printf(" %8lld", (long long)(t.*count.Field));
      printf("\n");
    }
  }
  printf("the worst arguments (error, x):\n");
  for (int32_t range = 0; range < RangeCount; range++) {
    for (int32_t f = 0; f < Functions; f++) {
      const Tally& t = tallies[range][f];
      printf("%-14s %s %+.4f %a\n", Ranges[range].Name, FunctionNames[f], t.Worst, t.WorstX);
    }
  }
}

// The x87 precision control: a 64-bit or a 53-bit mantissa, rounding to
// nearest.
void SetPrecision(int32_t bits) {
  uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  word = (uint16_t)((word & ~0x0F00) | (bits == 64 ? 0x0300 : 0x0200));
  __asm__ volatile("fldcw %0" : : "m"(word));
}

int Usage() {
  fprintf(stderr, "usage: trig_screen CASES [--digest] [--precision 64|53]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const char* path = nullptr;
  bool digest = false;
  int32_t precision = 64;
  for (int i = 1; i < argc; i++) {
    if (!strcmp(argv[i], "--digest")) {
      digest = true;
    } else if (!strcmp(argv[i], "--precision") && i + 1 < argc &&
               (!strcmp(argv[i + 1], "64") || !strcmp(argv[i + 1], "53"))) {
      precision = atoi(argv[++i]);
    } else if (argv[i][0] != '-' && !path) {
      path = argv[i];
    } else {
      return Usage();
    }
  }
  if (!path) return Usage();
  SetPrecision(precision);
  std::vector<double> records;
  if (!ReadCases(path, records)) return 1;
  if (digest)
    PrintDigest(records);
  else
    PrintTable(records);
  return 0;
}
