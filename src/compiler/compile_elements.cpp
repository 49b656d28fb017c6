// The ten compile functions: the common prologue, then the row of the item's
// element in the kind's table decides the steps (one routine per row form).
#include "compiler/compile.h"
#include "compiler/compile_items.h"
#include "compiler/compile_refs.h"
#include "compiler/compile_watch.h"

static bool CompileKind(ValueKind kind, int32_t index);

bool CompileCommand(int32_t index) { return CompileKind(KindCmd, index); }
bool CompileNum(int32_t index) { return CompileKind(KindNum, index); }
bool CompileBool(int32_t index) { return CompileKind(KindBool, index); }
bool CompileText(int32_t index) { return CompileKind(KindText, index); }
bool CompileIcon(int32_t index) { return CompileKind(KindIcon, index); }
bool CompilePicture(int32_t index) { return CompileKind(KindPicture, index); }
bool CompileMap(int32_t index) { return CompileKind(KindMap, index); }
bool CompileSprite(int32_t index) { return CompileKind(KindSprite, index); }
bool CompileSound(int32_t index) { return CompileKind(KindSound, index); }
bool CompileMusic(int32_t index) { return CompileKind(KindMusic, index); }

const ItemCompiler KindCompilers[KindMusic + 1] = {
    CompileCommand, CompileNum,    CompileBool,   CompileText,  CompileIcon,
    CompilePicture, CompileMap,    CompileSprite, CompileSound, CompileMusic,
};

// The step, then the named parameters in the row's order; the children that
// are none of them are passed over.
static bool CompileNamed(ValueKind kind, const ElementRow& row, int32_t index) {
  if (Watching())
    for (int32_t c = ProgFirstChild(index); c >= 0; c = ProgNextChild(index, c))
      if (!IsSwitchedOff(ProgItem(c)) && !IsParamOf(row, c)) WatchNote(NoteNotAParam, index, c, 0, kind);
  EmitCode0(row.Fn[0]);
  for (int32_t i = 0; i < row.ParamCount; i++) {
    const NamedParam& p = row.Params[i];
    int32_t id = ParamId(p.Id);
    if (p.Kind == KindCommands)
      CompileCommandParam(index, id);
    else if (!CompileParam((ValueKind)p.Kind, index, id, p.Default))
      WatchNote(NoteParamDefault, index, -1, i, kind);
  }
  return true;
}

static bool CompileOptional(const ElementRow& row, int32_t index) {
  if (TryOperand((ValueKind)row.Operand, index, row.Fn[0])) return true;
  if (ProgHasChildren(index)) WatchNote(NoteOptionalDropped, index, index + 1, 0, (ValueKind)row.Operand);
  if (row.Form == FormOptionalConst) {
    EmitCode0(row.Fn[0]);
    EmitNumConst(row.Value);
  } else {
    EmitCode0(row.Fn[1]);
  }
  return true;
}

static bool CompileRead(const ElementRow& row, int32_t index) {
  VariableRef ref;
  if (!ResolveVariable(index, (ValueKind)row.Store, true, ref)) return false;
  EmitCode(row.Fn[ref.Form], ref.Param1, ref.Param2);
  return true;
}

static bool CompileAssign(const ElementRow& row, int32_t index) {
  VariableRef ref;
  if (!ResolveVariable(index, (ValueKind)row.Store, false, ref)) return false;
  return EmitWithOperand((ValueKind)row.Operand, index, row.Fn[ref.Form], ref.Param1, ref.Param2, true);
}

static bool CompileListState(const ElementRow& row, int32_t index) {
  ListRef ref;
  // As commands these stand in bodies, where nothing is pending; as numbers
  // they may stand in arguments and count from the pending top.
  if (!ResolveListRef(index, row.Operand == KindNone, ref)) return false;
  ExecFunction fn = ref.Local ? row.Fn[1] : row.Fn[0];
  if (row.Operand == KindNone) {
    WatchExtraChildren(index, 0);
    EmitCode(fn, 0, ref.Number);
    return true;
  }
  return EmitWithOperand((ValueKind)row.Operand, index, fn, 0, ref.Number);
}

static bool CompileListSize(int32_t index) {
  ListRef ref;
  if (!ResolveListRef(index, false, ref)) return false;
  EmitNumConst(ListRecordSize(ref.ListIndex));
  return true;
}

static bool IsKeyElement(int32_t id) { return id >= FirstKeyElement && id <= LastKeyElement; }

bool HasElementRow(ValueKind kind, int32_t index) {
  int32_t id = ProgItem(index).ElementId;
  return (kind == KindNum && IsKeyElement(id)) || FindElementRow(kind, id);
}

// A form that takes children returns from the switch, having told what of
// them it passes over where it takes them; one that takes none breaks out
// of it, and they are all passed over.
static bool CompileRow(ValueKind kind, const ElementRow& row, int32_t index) {
  switch ((ElementForm)row.Form) {
    case FormOperand: return EmitWithOperand((ValueKind)row.Operand, index, row.Fn[0]);
    case FormOptional:
    case FormOptionalConst: return CompileOptional(row, index);
    case FormNamed: return CompileNamed(kind, row, index);
    case FormList:
      if (CompileList(KindCompilers[row.Operand], index, row.Fn[0], row.Fn[1])) return true;
      WatchNote(NoteNoOperands, index, -1, 0, (ValueKind)row.Operand);
      return false;
    case FormAssign: return CompileAssign(row, index);
    case FormListState: return CompileListState(row, index);
    case FormCall: return CompileFunctionCall(index, kind);
    case FormCase: return CompileCase(index);
    case FormNumLiteral: EmitNumConst(NumberLiteralOf(index)); return true;
    case FormNone: EmitCode0(row.Fn[0]); break;
    case FormRead:
      if (!CompileRead(row, index)) return false;
      break;
    case FormListSize:
      if (!CompileListSize(index)) return false;
      break;
    case FormConst: EmitNumConst(row.Value); break;
    case FormColor: EmitNumConst(IconColorOf(index)); break;
    case FormTextConst: EmitCode1(EXEC_FN(Text, ExecTextGlobal), AppendTextConstant(index)); break;
  }
  WatchExtraChildren(index, 0);
  return true;
}

static bool CompileElement(ValueKind kind, int32_t index) {
  int32_t id = ProgItem(index).ElementId;
  if (kind == KindNum && IsKeyElement(id)) {
    WatchExtraChildren(index, 0);
    EmitByteConst(KeyElementCodes[id - FirstKeyElement]);
    return true;
  }
  const ElementRow* row = FindElementRow(kind, id);
  if (!row) {
    WatchNote(NoteNoRow, index, -1, 0, kind);
    return false;
  }
  return CompileRow(kind, *row, index);
}

// The common prologue, then the element; what a failed element emitted goes.
static bool CompileKind(ValueKind kind, int32_t index) {
  if (!ProgramIndexValid(index)) return false;
  if (IsSwitchedOff(ProgItem(index))) {
    WatchNote(NoteSwitchedOff, index, -1, 0, kind);
    return false;
  }
  int32_t start = CompiledCodeCount;
  if (!CompileElement(kind, index)) {
    DropCode(start);
    return false;
  }
  WatchCompiled(index, start);
  return true;
}
