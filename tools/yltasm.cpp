// yltasm [--strict] PROGRAM IMAGE: assembles a test program (the text format
// of tools/README.md) into a program image, warning where the compiler will
// drop or ignore what the program wrote; --strict makes the warnings errors.
#include <stdio.h>
#include <string.h>
#include "lib/file_bytes.h"
#include "lib/program_asm.h"

int main(int argc, char** argv) {
  bool strict = argc > 1 && strcmp(argv[1], "--strict") == 0;
  if (argc != 3 + (strict ? 1 : 0)) {
    fprintf(stderr, "usage: yltasm [--strict] PROGRAM IMAGE\n");
    return 2;
  }
  const char* program = argv[strict ? 2 : 1];
  const char* out = argv[strict ? 3 : 2];
  std::vector<uint8_t> source, image;
  if (!ReadFileBytes(program, source)) {
    fprintf(stderr, "yltasm: cannot read %s\n", program);
    return 1;
  }
  std::string error;
  std::vector<std::string> warnings;
  if (!AssembleImage(std::string(source.begin(), source.end()), image, error, &warnings)) {
    fprintf(stderr, "%s: %s\n", program, error.c_str());
    return 1;
  }
  for (const std::string& w : warnings)
    fprintf(stderr, "%s: %s: %s\n", program, strict ? "error" : "warning", w.c_str());
  if (strict && !warnings.empty()) return 1;
  if (!WriteFileBytes(out, image)) {
    fprintf(stderr, "yltasm: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
