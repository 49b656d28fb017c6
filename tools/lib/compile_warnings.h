// The assembler's warnings: the reports of the engine's compile walk
// (program_compile.h) and what the engine reads of no item, in the words of
// the program as written, each with the line of the item it is about.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "lib/messages.h"
#include "image/item_reads.h"
#include "lib/program_compile.h"

// The fields an item line writes besides its element, in the order of their
// ItemRead bits (ReadRef, ReadData, ReadText, ReadIcon): a field written is
// held to the read of its bit.
enum WrittenField { WrittenRef, WrittenData, WrittenText, WrittenIcon, WrittenFieldCount };
static_assert((1 << WrittenRef) == ReadRef && (1 << WrittenData) == ReadData && (1 << WrittenText) == ReadText &&
                  (1 << WrittenIcon) == ReadIcon && (1 << WrittenFieldCount) - 1 == ReadFields,
              "a written field for each read bit of an item's fields, in their order");

// One item as written.
struct WrittenItem {
  int Line = 0;
  std::string Label;        // without its ':', empty for none
  // Each field as the line wrote it ("@g", "= 5" or "-> body", "\"t\"",
  // "icon=a"); empty when not written.
  std::string Fields[WrittenFieldCount];
  int32_t ElementId = -1;   // the element as written to the image
  int32_t DataTable = -1;   // DataTable and DataIndex as written to the image
  int32_t DataIndex = -1;
  int32_t Parent = -1;      // -1 at the top level
  int32_t End = 0;          // one past the last item of its subtree
  bool SwitchedOff = false;  // written with `off` or `off80` (flags 0x10, 0x80)
  uint32_t OffFlags = 0;     // those flags
  bool Raw = false;           // given raw fields (flags=, reftable=, ...), which are written as they are
  bool DefinesBody = false;   // LOCAL: `-> label` names a PROGRAM item
  int DeclarationLine = 0;    // a reference: the line of the declaration it names,
  int DeclarationTable = -1;  // its table (0 GLOBAL, 1 LOCAL) and index there
  int32_t Declaration = -1;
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

// What the engine runs when the program has no main function to call (no
// entry call): the steps from 0, those of the first function body, outside
// any call ("the first function body, `b` (line N), from its start, ...").
std::string FirstBodyRun(const WatchedCompile& compile, const WrittenProgram& written);

// What the engine would read as something else than was written, each a
// refusal (line, what) sorted by line: a field read as another kind of value
// than it holds, or as no storage (compared with each read's answer, what
// the engine read the field as; ItemReadWatcher), and storage the engine
// lends an item read as another kind than it is.
std::vector<std::pair<int, std::string>> ReadAsRefusals(const WatchedCompile& compile, const WrittenProgram& written);

// The first report that disagrees with the steps (WatchedCompile::Conflicts),
// as an internal error at the line of the item that owns the step; empty
// when the reports agree with the steps.
std::string CompileConflict(const WatchedCompile& compile, const WrittenProgram& written);

// Per PROGRAM item: whether a report says it owns no step (it is dropped or
// passed over, or lies inside such an item), as ReportedItems tells.
std::vector<bool> ReportedProgramItems(const WatchedCompile& compile, const std::vector<WrittenItem>& program);
