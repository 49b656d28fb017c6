// The routines every compile function shares: operand lists with folders,
// single operands, named parameters with defaults and command groups.
#include "compiler/compile.h"
#include <string.h>
#include "compiler/compile_items.h"
#include "compiler/compile_watch.h"

int32_t PendingLocalCounts[PendingLists + 1];
int32_t CompileFrameFirst;
int32_t CompileFrameEnd;

void ResetCompiler() {
  ResetCompiledCode();
  memset(PendingLocalCounts, 0, sizeof PendingLocalCounts);
  CompileFrameFirst = CompileFrameEnd = 0;
}

// The operands of parent, folders taken in their place at any depth. Each
// operand's first step holds the operand's size until CompileList turns it
// into the distance to the end of the list.
static void CompileOperands(ItemCompiler compile, int32_t parent, int32_t head) {
  for (int32_t k = ProgFirstChild(parent); k >= 0; k = ProgNextChild(parent, k)) {
    const ProgramItem& item = ProgItem(k);
    if (item.ElementId == El::group && ProgHasChildren(k) && !IsSwitchedOff(item)) {
      CompileOperands(compile, k, head);
      continue;
    }
    int32_t start = CompiledCodeCount;
    if (compile(k)) {
      CompiledCode[head].Param1++;
      CompiledCode[start].Skip = CompiledCodeCount - start;
    }
  }
}

bool CompileList(ItemCompiler compile, int32_t index, ExecFunction naryFn, ExecFunction oneFn) {
  int32_t head = EmitCode1(naryFn, -1);
  CompileOperands(compile, index, head);
  SetSkipsToEnd(head + 1, CompiledCodeCount);
  ExecItem& step = CompiledCode[head];
  if (step.Param1 < 0) {
    if (oneFn == EXEC_FN(Cmd, ExecCmdSingle)) {
      step.Exec = EXEC_FN(Cmd, DoNothing);
      return true;
    }
    DropCode(head);
    return false;
  }
  if (step.Param1 == 0) step.Exec = oneFn;
  return true;
}

bool CompileValueOf(ValueKind kind, int32_t holder) {
  WatchExtraChildren(holder, 1);
  return ProgHasChildren(holder) && KindCompilers[kind](holder + 1);
}

bool TryOperand(ValueKind kind, int32_t index, ExecFunction fn, int32_t p1, int32_t p2) {
  int32_t e = EmitCode(fn, p1, p2);
  if (CompileValueOf(kind, index)) return true;
  DropCode(e);
  return false;
}

bool EmitWithOperand(ValueKind kind, int32_t index, ExecFunction fn, int32_t p1, int32_t p2, bool assigned) {
  if (TryOperand(kind, index, fn, p1, p2)) return true;
  OperandRole role = assigned ? RoleAssigned : RoleOperand;
  if (ProgHasChildren(index))
    WatchNote(NoteOperandDropped, index, index + 1, role, kind);
  else
    WatchNote(NoteNoOperand, index, -1, role, kind);
  return false;
}

// What child c of an element is to its named parameter paramId.
enum ParamPart : uint8_t {
  NotThisParam,
  ParamOff,           // switched off: passed over without a report
  ParamWithoutValue,  // passed over
  ParamValue,         // tried, unless an earlier one was taken
};

static ParamPart ParamPartOf(int32_t c, int32_t paramId) {
  const ProgramItem& item = ProgItem(c);
  if (ParamId(item.ElementId) != paramId) return NotThisParam;
  if (IsSwitchedOff(item)) return ParamOff;
  return ProgHasChildren(c) ? ParamValue : ParamWithoutValue;
}

static bool CompileParamValue(ValueKind kind, int32_t c) {
  if (kind == KindCommands)
    return CompileList(CompileCommand, c, EXEC_FN(Cmd, ExecCmdSequence), EXEC_FN(Cmd, ExecCmdSingle));
  return CompileValueOf(kind, c);
}

// Tells the watcher of child c of index, of that part, passed over by the
// walk for one named parameter; a value is passed over only after the one
// taken, as one given before.
static void ReportParamPart(int32_t index, int32_t c, ParamPart part) {
  switch (part) {
    case ParamWithoutValue: WatchNote(NoteParamEmpty, index, c); break;
    case ParamValue: WatchNote(NoteParamRepeated, index, c); break;
    case NotThisParam:
    case ParamOff: break;
  }
}

// Tells the watcher of the items of named parameter paramId among the
// children of index after the one taken, c.
static void ReportParamsAfter(int32_t index, int32_t c, int32_t paramId) {
  for (int32_t k = ProgNextChild(index, c); k >= 0; k = ProgNextChild(index, k))
    ReportParamPart(index, k, ParamPartOf(k, paramId));
}

// The named parameter paramId of index compiled as kind (KindCommands: a
// command group): the first of its items whose value compiles. Returns that
// item, or -1 when none compiles. The compile ends at the item taken, watched
// or not; a watcher is then told of the items after it.
static inline int32_t TakeParam(ValueKind kind, int32_t index, int32_t paramId) {
  for (int32_t c = ProgFirstChild(index); c >= 0; c = ProgNextChild(index, c)) {
    ParamPart part = ParamPartOf(c, paramId);
    if (part != ParamValue) {
      ReportParamPart(index, c, part);
      continue;
    }
    if (CompileParamValue(kind, c)) {
      if (Watching()) ReportParamsAfter(index, c, paramId);
      return c;
    }
    WatchNote(NoteParamDropped, index, c, 0, kind);
  }
  return -1;
}

static void EmitParamDefault(ValueKind kind, double x) {
  switch (kind) {
    case KindNum: EmitNumConst(x); break;
    case KindBool: EmitCode0(x != 0 ? EXEC_FN(Bool, ExecBoolTrue) : EXEC_FN(Bool, ExecBoolFalse)); break;
    case KindText: EmitCode0(EXEC_FN(Text, ExecTextEmpty)); break;
    case KindIcon: EmitCode0(EXEC_FN(Icon, ExecIconEmpty)); break;
    case KindPicture: EmitCode0(EXEC_FN(Picture, ExecPictureEmpty)); break;
    case KindMap: EmitCode0(EXEC_FN(Map, ExecMapMain)); break;
    case KindSound: EmitCode0(EXEC_FN(Sound, ExecSoundEmpty)); break;
    default: break;  // no element takes a named parameter of the other kinds
  }
}

bool CompileParam(ValueKind kind, int32_t index, int32_t paramId, double x) {
  if (TakeParam(kind, index, paramId) >= 0) return true;
  EmitParamDefault(kind, x);
  return false;
}

int32_t CompileCommandParam(int32_t index, int32_t paramId) {
  int32_t s = CompiledCodeCount;
  if (TakeParam(KindCommands, index, paramId) < 0) EmitCode0(EXEC_FN(Cmd, DoNothing));
  CompiledCode[s].Skip = CompiledCodeCount - s;
  return CompiledCodeCount - s;
}

bool IsParamOf(const ElementRow& row, int32_t c) {
  for (int32_t i = 0; i < row.ParamCount; i++)
    if (ParamPartOf(c, ParamId(row.Params[i].Id)) != NotThisParam) return true;
  return false;
}
