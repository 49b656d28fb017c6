// The assembler's warnings: the reports of the engine's compile walk
// (program_compile.h) in the words of the program as written, each with the
// line of the item it is about.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "lib/program_compile.h"

// One PROGRAM item as written.
struct WrittenItem {
  int Line = 0;
  std::string Ref;          // "@label" for an item written with a reference, else empty
  int32_t ElementId = -1;   // the element as written to the image
  int32_t Parent = -1;      // -1 at the top level
  int32_t End = 0;          // one past the last item of its subtree
  bool SwitchedOff = false;
  int DeclarationLine = 0;    // a reference: the line of the declaration it names
  bool DeclaredBare = false;  // ... declared without a value
};

// "line N: what", sorted by line; mainLine is the line a report about the
// program as a whole goes to.
std::vector<std::string> CompileWarnings(const WatchedCompile& compile,
                                         const std::vector<WrittenItem>& program, int mainLine);

// The first report that disagrees with the steps (WatchedCompile::Conflicts),
// as an internal error at the line of the item that owns the step; empty
// when the reports agree with the steps.
std::string CompileConflict(const WatchedCompile& compile, const std::vector<WrittenItem>& program, int mainLine);
