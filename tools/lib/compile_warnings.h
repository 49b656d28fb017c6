// The assembler's warnings: the reports of the engine's compile walk
// (program_compile.h) and what the engine reads of no item, in the words of
// the program as written, each with the line of the item it is about.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "lib/messages.h"
#include "lib/program_compile.h"

// The fields an item line writes besides its element, in the order of their
// ItemRead bits (ReadRef, ReadData, ReadText, ReadIcon).
enum WrittenField { WrittenRef, WrittenData, WrittenText, WrittenIcon, WrittenFieldCount };

// One item as written.
struct WrittenItem {
  int Line = 0;
  std::string Label;        // without its ':', empty for none
  // Each field as the line wrote it ("@g", "= 5" or "-> body", "\"t\"",
  // "icon=a"); empty when not written.
  std::string Fields[WrittenFieldCount];
  int32_t ElementId = -1;   // the element as written to the image
  int32_t Parent = -1;      // -1 at the top level
  int32_t End = 0;          // one past the last item of its subtree
  bool SwitchedOff = false;
  bool Raw = false;           // given raw fields (flags=, reftable=, ...), which are written as they are
  bool DefinesBody = false;   // LOCAL: `-> label` names a PROGRAM item
  int DeclarationLine = 0;    // a reference: the line of the declaration it names
  bool DeclaredBare = false;  // ... declared without a value
  std::string CalledAs;       // a reference to a LOCAL item: the label of a GLOBAL declaration that names it
  int32_t Callee = -1;        // a call: the LOCAL definition it names, whose variables its arguments name

  const std::string& Ref() const { return Fields[WrittenRef]; }
};

// The three item tables as written: GLOBAL, LOCAL, PROGRAM.
struct WrittenProgram {
  std::vector<WrittenItem> Tables[3];
  int MainLine = 1;  // the line a report about the program as a whole goes to
};

// Each warning, with its line, added to out (which keeps them in the order
// of their lines, bounded in number: messages.h).
void CompileWarnings(const WatchedCompile& compile, const WrittenProgram& written, MessageList& out);

// The first report that disagrees with the steps (WatchedCompile::Conflicts),
// as an internal error at the line of the item that owns the step; empty
// when the reports agree with the steps.
std::string CompileConflict(const WatchedCompile& compile, const WrittenProgram& written);

// Per PROGRAM item: whether a report says it owns no step (it is dropped or
// passed over, or lies inside such an item), as ReportedItems tells.
std::vector<bool> ReportedProgramItems(const WatchedCompile& compile, const std::vector<WrittenItem>& program);
