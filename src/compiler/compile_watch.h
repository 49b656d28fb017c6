// What the compiler tells a watching tool: each place where it drops an item
// or passes over a child of one, and which item each step was emitted for.
// The engine compiles without a watcher (CompileWatch null); the steps are
// the same either way.
#pragma once
#include <stdint.h>
#include "image/kind_declarations.h"

enum CompileNote : uint8_t {
  NoteSwitchedOff,       // Item is switched off where a value or command was taken: passed over
  NoteNoRow,             // Item's element is no value of Kind (a command for KindCmd): dropped
  NoteNoOperand,         // Item takes an operand of Kind and has none (Detail: OperandRole): dropped
  NoteOperandDropped,    // Item's operand Other did not compile as Kind (Detail: OperandRole): Item is dropped
  NoteOptionalDropped,   // Item's operand Other did not compile: Item runs without it
  NoteExtraChildren,     // Item takes Detail operands: its children from Other on are passed over
  NoteNoOperands,        // Item, a list of Kind operands, has none that compiles: dropped
  NoteUnresolved,        // Item refers to a variable or list it cannot reach (Detail: RefProblem): dropped
  NoteCallUnresolved,    // Item calls no function it can call (Detail: CallProblem): dropped
  NoteNotAParam,         // Other is no named parameter of Item: passed over
  NoteParamEmpty,        // named parameter Other of Item holds no value: passed over
  NoteParamRepeated,     // named parameter Other of Item was given before: passed over
  NoteParamDropped,      // the value of named parameter Other of Item did not compile: passed over
  NoteNotAnArgument,     // Other names no parameter of the function Item calls (Detail: ArgProblem): passed over
  NoteArgumentDropped,   // the value of argument Other of Item did not compile: the parameter keeps its initial value
  NoteNoSelector,        // case Item has no case_expr whose value compiles as any kind: dropped
  NoteSelectorNoKind,    // the value of case_expr Other compiles as no kind (Detail 1: a kind it is a value of
                         // failed, with that trial's reports kept): passed over
  NoteSelectorIgnored,   // case_expr Other comes after the one Item compares with: passed over
  NoteNotACasePart,      // Other is no part of case Item (case_expr, case_on, default): passed over
  NoteCaseValueDropped,  // the value of case_equ Other did not compile as the selector's Kind: passed over
  NoteValueOutsideBranch,  // case_equ Other stands in Item, a group of a case_on: no value of the branch,
                           // passed over
  NoteNotALiteralPart,   // Other is no digit, sign, point or exponent of number literal Item: passed over
                         // (Detail 1: digits, signs, points or exponents inside it count)
  NoteParamDefault,      // Item takes the default of its row's named parameter number Detail (Kind: the
                         // row's kind): no item of that parameter gives a value that compiles
  NoteNoMain,            // the program has no main function to call (Item -1)
  NoteCallTarget,        // a call step names a body that is no top-level PROGRAM item: the image is refused
                         // (Item -1, Detail: the index of the call step, whose owner is the call)
};

// What the operand of an item is to it.
enum OperandRole : uint8_t { RoleOperand, RoleAssigned };

// Why a variable or list reference does not resolve.
enum RefProblem : uint8_t {
  RefNoDeclaration,  // it names no GLOBAL or LOCAL item
  RefOtherFrame,     // a local of another function than the one the body runs in
  RefNoStorage,      // the declaration has no entry in its kind's list (no initial value)
  RefNoList,         // the declaration is no item of a list
  RefNoSlot,         // the local takes no slot of the frame
};

// Why a user function call compiles to nothing.
enum CallProblem : uint8_t {
  CallNoDeclaration,   // it names no GLOBAL function declaration
  CallNoBody,          // the definition it names has no body
  CallNested,          // the definition is nested in another one
  CallNoResult,        // a value call: the definition's first oparam has no variable of the kind
  CallLocalAsValue,    // a call of a function defined among the locals, used as a value
  CallLocalOtherFrame, // a local function of another definition than the body's own
};

// What a child of a call is to it: an argument, or why it is none. Of the
// children that give an argument to the same local, the first is taken.
enum ArgProblem : uint8_t {
  ArgGiven,        // it gives an argument to a local of the callee (not reported)
  ArgSwitchedOff,  // it is switched off (not reported)
  ArgNoParameter,  // it names no variable of the callee's definition
  ArgEmpty,        // it holds no value
  ArgRepeated,     // an argument for a parameter given before
  ArgListMember,   // the variable belongs to a list of more than one element
  ArgNestedCall,   // a local function runs in the caller's frame and takes none
};

struct CompileReport {
  CompileNote Note;
  ValueKind Kind;  // the kind the item was compiled as, where it matters
  int32_t Item;    // PROGRAM index
  int32_t Other;   // PROGRAM index of the child concerned, or -1
  int32_t Detail;  // RefProblem, CallProblem, ArgProblem or a count
};

struct CompileWatcher {
  void (*Report)(const CompileReport& report);
  // Reports made so far, and forgetting those made between two marks: a kind
  // tried for a case selector that did not compile leaves no report.
  int32_t (*Mark)();
  void (*Forget)(int32_t from, int32_t to);
  // Item emitted the steps from start to the current end (those that items
  // inside it did not emit); item -1 is the entry call.
  void (*Compiled)(int32_t item, int32_t start);
  // The steps from start on were taken back.
  void (*RolledBack)(int32_t start);
  // Call item `call` (-1: the entry call) runs LOCAL definition `definition`
  // through the call step at `step`.
  void (*Called)(int32_t call, int32_t definition, int32_t step);
};
extern const CompileWatcher* CompileWatch;

// Every word to the watcher goes through these; each is a no-op without one.
// A walk of children that only tells what the compiler passes over runs
// while Watching().
inline bool Watching() { return CompileWatch != nullptr; }
void WatchNote(CompileNote note, int32_t item, int32_t other = -1, int32_t detail = 0, ValueKind kind = KindNone);
inline int32_t WatchMark() { return Watching() ? CompileWatch->Mark() : 0; }
inline void WatchForget(int32_t from, int32_t to) {
  if (Watching()) CompileWatch->Forget(from, to);
}
inline void WatchCompiled(int32_t item, int32_t start) {
  if (Watching()) CompileWatch->Compiled(item, start);
}
// Passes over the children of item from child number `taken` on (0-based),
// switched-off ones aside, with one NoteExtraChildren.
void ReportExtraChildren(int32_t item, int32_t taken);
inline void WatchExtraChildren(int32_t item, int32_t taken) {
  if (Watching()) ReportExtraChildren(item, taken);
}
inline void WatchCall(int32_t call, int32_t definition, int32_t step) {
  if (Watching()) CompileWatch->Called(call, definition, step);
}
// RollBackCode, told to the watcher.
void DropCode(int32_t start);
