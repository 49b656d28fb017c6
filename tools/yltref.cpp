// yltref SRC [NOTES]: prints the reference of every element (docs/elements.md)
// from the engine's element tables, the comments in its sources SRC (src/)
// and the hand-written notes in NOTES (docs/notes beside SRC when not given).
#include <stdio.h>
#include "lib/element_reference.h"

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    fprintf(stderr, "usage: yltref SRC [NOTES]\n");
    return 2;
  }
  std::string notes = argc == 3 ? argv[2] : std::string(argv[1]) + "/../docs/notes";
  std::string text, error;
  std::vector<std::string> missing;
  if (!WriteElementReference(argv[1], notes, text, missing, error)) {
    fprintf(stderr, "yltref: %s\n", error.c_str());
    return 1;
  }
  fwrite(text.data(), 1, text.size(), stdout);
  for (const std::string& m : missing) fprintf(stderr, "yltref: %s\n", m.c_str());
  return missing.empty() ? 0 : 1;
}
