// yltasm [--strict] [--list] PROGRAM IMAGE: assembles a test program (the text
// format of tools/README.md) into a program image, warning where the engine's
// compiler drops or passes over what the program wrote or the engine would
// refuse the image; --strict makes the warnings errors; --list prints the
// compiled steps of each function; --help prints the usage. Exit code 0:
// written (or the usage asked for); 1: refused (or not read or written); 2:
// bad arguments (an unknown option, one after the files, a file too many or
// too few, an image that would overwrite the program), with the usage.
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <string>
#include "lib/file_bytes.h"
#include "lib/program_asm.h"

static const char Usage[] =
    "usage: yltasm [--strict] [--list] PROGRAM IMAGE\n"
    "       yltasm --help\n"
    "  --strict  the warnings are errors: no image is written when there are any\n"
    "  --list    prints the compiled steps of each function\n";

// Whether the two names are one file: the same name, or a file that exists
// under both.
static bool SameFile(const char* a, const char* b) {
  struct stat sa, sb;
  if (strcmp(a, b) == 0) return true;
  return stat(a, &sa) == 0 && stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int main(int argc, char** argv) {
  bool strict = false, list = false, help = false;
  int a = 1;
  // The options stand before the files; any other word that starts with '-'
  // is no file name but a mistake, wherever it stands.
  for (; a < argc && argv[a][0] == '-'; a++) {
    if (strcmp(argv[a], "--help") == 0) help = true;
    else if (strcmp(argv[a], "--strict") == 0) strict = true;
    else if (strcmp(argv[a], "--list") == 0) list = true;
    else break;
  }
  // What is wrong, then the usage.
  const char* wrong = nullptr;
  std::string word;
  for (int k = a; k < argc && !wrong; k++)
    if (argv[k][0] == '-') {
      word = argv[k];
      wrong = k == a ? "unknown option" : "options stand before the files, not after them:";
    }
  if (!wrong && help) {
    fputs(Usage, stdout);
    return 0;
  }
  if (!wrong && argc - a > 2) wrong = "one program and one image, not more files:", word = argv[a + 2];
  if (!wrong && argc - a < 2) wrong = argc == a ? "the program and the image are missing" : "the image is missing";
  if (!wrong && SameFile(argv[a], argv[a + 1]))
    wrong = "the image would overwrite the program: name another file for it, not", word = argv[a + 1];
  if (wrong) {
    fprintf(stderr, "yltasm: %s%s%s\n", wrong, word.empty() ? "" : " ", word.c_str());
    fputs(Usage, stderr);
    return 2;
  }
  const char* program = argv[a];
  const char* out = argv[a + 1];
  std::string source;
  FileRead read = ReadFileText(program, source, MaxSourceBytes);
  if (read == FileTooLarge) {
    fprintf(stderr, "yltasm: %s is larger than a source may be, %llu bytes\n", program,
            (unsigned long long)MaxSourceBytes);
    return 1;
  }
  if (read != FileWhole) {
    fprintf(stderr, "yltasm: cannot read %s\n", program);
    return 1;
  }
  std::string error, listing;
  std::vector<std::string> warnings, notes;
  ImageWriter writer;
  // Refusals and warnings alike: "PROGRAM: error: line N: ..." (a warning
  // under --strict is one), "PROGRAM: warning: line N: ...".
  if (!AssembleProgram(source, writer, error, &warnings, list ? &listing : nullptr, &notes)) {
    fprintf(stderr, "%s: error: %s\n", program, error.c_str());
    return 1;
  }
  for (const std::string& w : warnings)
    fprintf(stderr, "%s: %s: %s\n", program, strict ? "error" : "warning", w.c_str());
  for (const std::string& n : notes) fprintf(stderr, "%s: note: %s\n", program, n.c_str());
  if (list) fputs(listing.c_str(), stdout);
  if (strict && !warnings.empty()) return 1;
  if (!writer.WriteFile(out)) {
    fprintf(stderr, "yltasm: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
