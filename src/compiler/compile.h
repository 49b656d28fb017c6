// The compile functions of the ten kinds and the routines they share: operand
// lists, single operands, named parameters, command groups, variable
// references, and the whole-program pass.
#pragma once
#include <stdint.h>
#include "code/compiled_code.h"
#include "compiler/compile_watch.h"
#include "compiler/element_table.h"

// Compiles one PROGRAM item as a value of its kind (or a command): true after
// emitting its steps, false with nothing emitted.
typedef bool (*ItemCompiler)(int32_t index);

bool CompileCommand(int32_t index);
bool CompileNum(int32_t index);
bool CompileBool(int32_t index);
bool CompileText(int32_t index);
bool CompileIcon(int32_t index);
bool CompilePicture(int32_t index);
bool CompileMap(int32_t index);
bool CompileSprite(int32_t index);
bool CompileSound(int32_t index);
bool CompileMusic(int32_t index);

// The compile function of each kind, indexed by ValueKind (KindCmd .. KindMusic).
extern const ItemCompiler KindCompilers[KindMusic + 1];

// A named parameter with id p is a child item whose ElementId is p; the
// compiler names it ParamId(p) = 20000 + p.
const int32_t ParamIdBase = 20000;
constexpr int32_t ParamId(int32_t element) { return ParamIdBase + element; }

// The callee locals that the calls being compiled have pushed so far: per
// kind of variable (indexed by ValueKind, KindNum to KindMusic) and, at
// PendingLists, the list records.
const int32_t PendingLists = KindMusic + 1;
extern int32_t PendingLocalCounts[PendingLists + 1];

// The LOCAL items [first, end) whose frame the body being compiled runs in:
// the subtree of the top-level function definition that names the body.
// Local references outside it do not compile; end <= first means no frame.
extern int32_t CompileFrameFirst;
extern int32_t CompileFrameEnd;
// The frame of the top-level LOCAL definition top (-1: none).
void SetCompileFrame(int32_t top);

bool CompileList(ItemCompiler compile, int32_t index, ExecFunction naryFn, ExecFunction oneFn);
// Turns the sizes held by the first steps of the members from first up to
// end into distances to end.
inline void SetSkipsToEnd(int32_t first, int32_t end) {
  for (int32_t t = first; t < end;) {
    int32_t size = CompiledCode[t].Skip;
    CompiledCode[t].Skip = end - t;
    t += size;
  }
}
// The value an item holds, compiled as kind: its first child; the children
// after it are passed over.
bool CompileValueOf(ValueKind kind, int32_t holder);
// A step followed by one operand of the kind, the value the item holds; what
// the compiler drops is reported.
bool EmitWithOperand(ValueKind kind, int32_t index, ExecFunction fn, int32_t p1 = 0, int32_t p2 = -1,
                     bool assigned = false);
// As EmitWithOperand, without a report of a missing or dropped operand: for
// an operand whose absence the caller handles.
bool TryOperand(ValueKind kind, int32_t index, ExecFunction fn, int32_t p1 = 0, int32_t p2 = -1);
// A named parameter of the kind: the first of its items whose value
// compiles, else its default (numbers: x; logic: x != 0). Items without a
// value and those after the one taken are passed over. False when the
// default was taken.
bool CompileParam(ValueKind kind, int32_t index, int32_t paramId, double x = 0);
// A named parameter holding commands as a group, or DoNothing; its first step
// holds its size, which is returned.
int32_t CompileCommandParam(int32_t index, int32_t paramId);
// Whether child c of an element is one of the named parameters of its row.
bool IsParamOf(const ElementRow& row, int32_t c);
bool CompileCase(int32_t index);
// Whether the element of item index has a row as a value of kind (a command for KindCmd).
bool HasElementRow(ValueKind kind, int32_t index);
// A call of a user function delivering a value of kind (KindCmd: none);
// index -1 is the entry call of the main function.
bool CompileFunctionCall(int32_t index, ValueKind kind);
// The LOCAL definition a call's reference (refTable, refIndex) names, found
// as the call finds it: a function defined among the locals of the frame the
// caller runs in (RefLocal), whose body (set here) runs in that frame, or
// the definition a GLOBAL declaration names. -1, with why, when it names
// none the call can run as kind.
int32_t CalledDefinition(int32_t refTable, int32_t refIndex, ValueKind kind, int32_t& body, CallProblem& why);

// The call step delivering each kind, in the order of ValueKind; with
// ExecCmdCallNested, the call of a local function, these are the steps whose
// Param1 is the callee's body.
extern const ExecFunction CallSteps[KindMusic + 1];

// Compiles every function body, the entry call and fixes up call targets.
// False when the image must be rejected (a call whose body is not a function body).
bool CompileProgram();
// The start-up state: no code, no pending locals, no frame. For a fresh
// compile in tests.
void ResetCompiler();
