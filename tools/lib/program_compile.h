// The engine's own compile of an assembled image, watched: what the compiler
// drops or passes over, and each step with the item that made it. It runs the
// engine's loader and compiler (src/image, src/compiler) on the image's bytes
// in place of whatever the engine holds, which is put back afterwards; the
// media are counted, not made into values.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "compiler/compile_watch.h"
#include "image/image_check.h"
#include "image/item_reads.h"

struct CompiledStep {
  std::string Text;  // the step as DumpStep lists it
  int32_t Item;      // the PROGRAM item that emitted it; -1 the entry call
  int32_t Param1, Param2;
};

// A report that says an item owns no step, where that item or one inside it
// owns one: the compiler's notes and its steps disagree.
struct StepConflict {
  int32_t Report;  // its index in the reports
  int32_t Item;    // the item that owns the step
  int32_t Step;    // the first such step
};

// A call the compile made of a LOCAL definition: the call item (-1 the entry
// call), the definition and the call step.
struct DefinitionCall {
  int32_t Call, Definition, Step;
};

// A read of DataIndex as table `as` (NoTable: as no storage) in a mask of
// the tables read as.
inline uint32_t ReadAsBit(int8_t as) { return 1u << (as + 1); }

struct WatchedCompile {
  bool Checked = false;   // false: the engine refuses the image before it compiles
  // The GLOBAL item whose list copies pass the caller's bound: then nothing
  // is loaded or compiled. -1 when the storage is within the bound.
  int32_t StorageItem = -1;
  int64_t StorageCopies = 0;  // the copies up to and with that item's
  ImageVerdict Verdict = {ImageGood, -1, -1};  // the image check's
  bool Accepted = false;  // CompileProgram's verdict
  std::vector<CompileReport> Reports;
  std::vector<int32_t> StepItems;  // per step: the PROGRAM item that emitted it, -1 the entry call
  // The steps with their texts, when asked for (a listing, a test): held
  // so, the steps of a large program cost many times its source.
  std::vector<CompiledStep> Steps;
  std::vector<int32_t> BodyStarts;  // per top-level PROGRAM item, in order: its first step
  std::vector<int32_t> Bodies;      // those items
  int32_t EntryCallIndex = 0;
  bool EntryCompiled = false;  // false: the program has no main function to call
  std::vector<StepConflict> Conflicts;  // none when the reports agree with the steps
  // Per item table (GLOBAL, LOCAL, PROGRAM), per item: the ItemRead bits of
  // what the loader, the compile and the main window's caption read of it.
  std::vector<uint8_t> Reads[3];
  // Per item table, per item: what the load and the compile read the item's
  // DataIndex as (a ReadAsBit each), and the storage lent in its place, with
  // that storage's table (NoTable while none was read).
  std::vector<uint32_t> DataAs[3], LentAs[3];
  std::vector<int8_t> LentTables[3];
  // Per declaration table (GLOBAL, LOCAL), per item: for one of which the
  // load and the compile read no field (a variable nothing refers to), the
  // ItemRead bits of what a reference to it would read (ReadAsReferenced,
  // asked after the compile), 0 for the others; and for every one, what a
  // reference would read its DataIndex and lent storage as.
  std::vector<uint8_t> UseReads[2];
  std::vector<uint32_t> UseDataAs[2], UseLentAs[2];
  // Per GLOBAL item: the entry of its kind's list that the engine's
  // references to it use when it is its own DataIndex, else -1 (lent storage).
  std::vector<int32_t> GlobalStorage;
  std::vector<DefinitionCall> Calls;
  // A digest of the values the load and the compile left (the value lists,
  // the list records, the media counted) and of the main window's caption:
  // with the steps, what the engine made of the image. 0 unless asked for.
  uint64_t Values = 0;
};

// The items [first, end) a report says own no step, each with what is inside
// it: the item it drops, or the child it passes over (for extra children,
// with the children after it). first = end when it says neither. ends: per
// PROGRAM item, one past the last item of its subtree.
void ReportedItems(const CompileReport& r, const std::vector<int32_t>& ends, int32_t& first, int32_t& end);

// The reports that disagree with the steps: one that drops an item or
// passes one over, where that item or one inside it owns a step. owners: per
// step, the item that emitted it (-1 for the entry call); ends: per PROGRAM
// item, one past the last item of its subtree.
std::vector<StepConflict> NoteConflicts(const std::vector<CompileReport>& reports,
                                        const std::vector<int32_t>& owners, const std::vector<int32_t>& ends);

// The compile of image as the engine compiles it when it starts on an English
// system: the texts in English, and one English lacks from the first language
// of the engine's language table that has it; then the main window's caption
// read as start-up reads it.
// The global lists' copies of their variables are counted before anything
// is loaded: past maxCopies, nothing is (out.StorageItem). digestValues:
// out.Values is computed, for a caller that compares two compiles;
// keepSteps: out.Steps is filled.
void CompileWatched(const uint8_t* image, size_t size, WatchedCompile& out, int64_t maxCopies,
                    bool digestValues = false, bool keepSteps = true);
