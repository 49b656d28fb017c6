// case: the selector decides the kind, the values of every branch follow,
// then the default group and the branch groups, linked by skip counts.
#include "compiler/compile.h"
#include "compiler/compile_items.h"
#include "compiler/compile_watch.h"
#include "base/lists.h"

// The kinds a selector is tried as, in order, with their case functions.
static const ValueKind SelectorKinds[] = {KindNum,    KindBool,    KindIcon,  KindMap,  KindSprite,
                                          KindMusic,  KindPicture, KindSound, KindText};
static const ExecFunction CaseFunctions[] = {
    EXEC_FN(Cmd, ExecCmdCaseNum),    EXEC_FN(Cmd, ExecCmdCaseBool),  EXEC_FN(Cmd, ExecCmdCaseIcon),
    EXEC_FN(Cmd, ExecCmdCaseMap),    EXEC_FN(Cmd, ExecCmdCaseSprite), EXEC_FN(Cmd, ExecCmdCaseMusic),
    EXEC_FN(Cmd, ExecCmdCasePicture), EXEC_FN(Cmd, ExecCmdCaseSound), EXEC_FN(Cmd, ExecCmdCaseText),
};

// The next child of index from k on with that element id and children,
// switched-off parts passed over; -1 when none is left.
static int32_t NextPart(int32_t index, int32_t k, int32_t id) {
  for (; k >= 0; k = ProgNextChild(index, k)) {
    const ProgramItem& item = ProgItem(k);
    if (item.ElementId == id && ProgHasChildren(k) && !IsSwitchedOff(item)) return k;
  }
  return -1;
}
#define FOR_PARTS(k, index, id) \
  for (int32_t k = NextPart(index, ProgFirstChild(index), id); k >= 0; k = NextPart(index, ProgNextChild(index, k), id))

// Compiles the first selector that compiles as any kind; returns the kind's
// position in SelectorKinds, or -1. The kinds tried in vain leave no report.
static int32_t CompileSelector(int32_t index, int32_t& chosen) {
  FOR_PARTS(c, index, El::case_expr) {
    int32_t mark = CompileWatch ? CompileWatch->Mark() : 0;
    bool kept = false;  // the reports of the first kind the value has a row of say why it failed
    for (int32_t i = 0; i < (int32_t)(sizeof SelectorKinds / sizeof SelectorKinds[0]); i++) {
      if (KindCompilers[SelectorKinds[i]](c + 1)) {
        chosen = c;
        return i;
      }
      if (!CompileWatch) continue;
      if (!kept && (IsSwitchedOff(ProgItem(c + 1)) || HasElementRow(SelectorKinds[i], c + 1)))
        kept = true;
      else
        CompileWatch->Forget(mark);
      mark = CompileWatch->Mark();
    }
    WatchNote(NoteSelectorNoKind, index, c, kept ? 1 : 0);
  }
  return -1;
}

// A branch's values are its children; one inside a group of the branch is
// passed over.
static void WatchBranchValues(int32_t on) {
  for (int32_t k = on + 1; k < on + ProgLinks(on).SubtreeSize; k++) {
    const ProgramItem& item = ProgItem(k);
    if (item.ElementId != El::case_equ || IsSwitchedOff(item)) continue;
    if (ProgLinks(k).Parent != on)
      WatchNote(NoteValueOutsideBranch, on, k);
    else if (!ProgHasChildren(k))
      WatchNote(NoteParamEmpty, on, k);
  }
}

// A branch's values are not among its commands.
static bool CompileBranchCommand(int32_t index) {
  return ProgItem(index).ElementId != El::case_equ && CompileCommand(index);
}

// What the compiler passes over of a case that compiled: parts after the
// chosen selector, parts without a value and children that are no part.
static void WatchCaseParts(int32_t index, int32_t chosen) {
  for (int32_t c = ProgFirstChild(index); c >= 0; c = ProgNextChild(index, c)) {
    const ProgramItem& item = ProgItem(c);
    int32_t id = item.ElementId;
    if (IsSwitchedOff(item) || id == El::default_) continue;  // default: as a named parameter
    if (id != El::case_expr && id != El::case_on)
      WatchNote(NoteNotACasePart, index, c);
    else if (!ProgHasChildren(c))
      WatchNote(NoteParamEmpty, index, c);
    else if (id == El::case_expr && c == chosen)
      WatchExtraChildren(c, 1);
    else if (id == El::case_expr && c > chosen)
      WatchNote(NoteSelectorIgnored, index, c);
  }
}

bool CompileCase(int32_t index) {
  if (!ProgHasChildren(index)) {
    WatchNote(NoteNoSelector, index);
    return false;
  }
  int32_t head = EmitCode1(EXEC_FN(Cmd, ExecCmdCaseNum), 0);
  int32_t chosen = -1;
  int32_t selector = CompileSelector(index, chosen);
  if (selector < 0) {
    WatchNote(NoteNoSelector, index);
    DropCode(head);
    return false;
  }
  if (CompileWatch) WatchCaseParts(index, chosen);
  CompiledCode[head].Exec = CaseFunctions[selector];
  ItemCompiler compileValue = KindCompilers[SelectorKinds[selector]];

  // Values, each marked with its branch number (-1, -2, ...) in its Skip.
  IntList values, groups;
  int32_t b = 0;
  FOR_PARTS(on, index, El::case_on) {
    b--;
    if (CompileWatch) WatchBranchValues(on);
    FOR_PARTS(equ, on, El::case_equ) {
      int32_t s = CompiledCodeCount;
      WatchExtraChildren(equ, 1);
      if (!compileValue(equ + 1)) {
        WatchNote(NoteCaseValueDropped, index, equ, 0, SelectorKinds[selector]);
        continue;
      }
      CompiledCode[head].Param1++;
      CompiledCode[s].Skip = b;
      values.Append(s);
    }
  }

  groups.Append(CompiledCodeCount);
  CompileCommandParam(index, ParamId(El::default_));

  b = 0;
  FOR_PARTS(on, index, El::case_on) {
    b--;
    int32_t s = CompiledCodeCount;
    CompileList(CompileBranchCommand, on, EXEC_FN(Cmd, ExecCmdSequence), EXEC_FN(Cmd, ExecCmdSingle));
    groups.Append(s);
    for (int32_t i = 0; i < values.Count; i++)
      if (CompiledCode[values[i]].Skip == b) CompiledCode[values[i]].Skip = s - values[i];
  }

  for (int32_t i = 0; i < groups.Count; i++) CompiledCode[groups[i]].Skip = CompiledCodeCount - groups[i];
  return true;
}
