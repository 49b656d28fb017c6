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

// What a child of a case is to it.
enum CasePart : uint8_t {
  CaseOff,        // switched off: passed over without a report
  CaseNoPart,     // passed over
  CaseEmptyPart,  // a case_expr or case_on without children: passed over
  CaseSelector,   // a case_expr: the first whose value compiles as some kind decides the kind
  CaseBranch,     // a case_on: its values and its commands
  CaseDefault,    // default: a named parameter, taken by CompileCommandParam
};

static CasePart CasePartOf(int32_t c) {
  const ProgramItem& item = ProgItem(c);
  if (IsSwitchedOff(item)) return CaseOff;
  switch (item.ElementId) {
    case El::case_expr: return ProgHasChildren(c) ? CaseSelector : CaseEmptyPart;
    case El::case_on: return ProgHasChildren(c) ? CaseBranch : CaseEmptyPart;
    case El::default_: return CaseDefault;
    default: return CaseNoPart;
  }
}

// What an item among a branch's commands (a child of its case_on or, taken
// in their place, of its groups) is to the branch.
enum BranchPart : uint8_t {
  BranchCommand,       // compiled as a command of the branch
  BranchOff,           // a case_equ switched off: passed over without a report
  BranchValue,         // a case_equ child of the case_on: one of the values that choose the branch
  BranchEmptyValue,    // a case_equ child without a value: passed over
  BranchValueInGroup,  // a case_equ in a group of the branch: passed over
};

static BranchPart BranchPartOf(int32_t k) {
  const ProgramItem& item = ProgItem(k);
  if (item.ElementId != El::case_equ) return BranchCommand;
  if (IsSwitchedOff(item)) return BranchOff;
  if (ProgItem(ProgLinks(k).Parent).ElementId != El::case_on) return BranchValueInGroup;
  return ProgHasChildren(k) ? BranchValue : BranchEmptyValue;
}

// The next branch of case index from child k on, or -1.
static int32_t NextBranch(int32_t index, int32_t k) {
  while (k >= 0 && CasePartOf(k) != CaseBranch) k = ProgNextChild(index, k);
  return k;
}
#define FOR_BRANCHES(on, index)                                         \
  for (int32_t on = NextBranch(index, ProgFirstChild(index)); on >= 0; \
       on = NextBranch(index, ProgNextChild(index, on)))

// The kind that the value of selector c compiles as, its position in
// SelectorKinds, or -1. A kind tried in vain leaves no report, except the
// first that the value is an element of (any, for a value switched off):
// those reports say why it failed, and they go too when a later kind compiles it.
static int32_t CompileSelectorValue(int32_t index, int32_t c) {
  int32_t kept = -1;  // the mark before the reports kept
  for (int32_t i = 0; i < (int32_t)(sizeof SelectorKinds / sizeof SelectorKinds[0]); i++) {
    int32_t mark = WatchMark();
    if (KindCompilers[SelectorKinds[i]](c + 1)) {
      if (kept >= 0) WatchForget(kept, mark);
      return i;
    }
    if (Watching() && kept < 0 && (IsSwitchedOff(ProgItem(c + 1)) || HasElementRow(SelectorKinds[i], c + 1)))
      kept = mark;
    else
      WatchForget(mark, WatchMark());
  }
  WatchNote(NoteSelectorNoKind, index, c, kept >= 0 ? 1 : 0);
  return -1;
}

// Tells the watcher of child c of case index, of that part, passed over by
// the selector's walk; a selector is passed over only after the one taken.
static void ReportCasePart(int32_t index, int32_t c, CasePart part) {
  switch (part) {
    case CaseNoPart: WatchNote(NoteNotACasePart, index, c); break;
    case CaseEmptyPart: WatchNote(NoteParamEmpty, index, c); break;
    case CaseSelector: WatchNote(NoteSelectorIgnored, index, c); break;
    case CaseOff:
    case CaseBranch:
    case CaseDefault: break;
  }
}

// Tells the watcher of the children of case index after the selector c taken.
static void ReportCasePartsAfter(int32_t index, int32_t c) {
  for (int32_t k = ProgNextChild(index, c); k >= 0; k = ProgNextChild(index, k))
    ReportCasePart(index, k, CasePartOf(k));
}

// Compiles the first selector that compiles as any kind; returns the kind's
// position in SelectorKinds, or -1. The children of the case that are no
// part of it or have no value, and the selectors after the one taken, are
// passed over. The compile ends at the selector taken, watched or not; a
// watcher is then told of the children after it.
static int32_t CompileSelector(int32_t index) {
  for (int32_t c = ProgFirstChild(index); c >= 0; c = ProgNextChild(index, c)) {
    CasePart part = CasePartOf(c);
    if (part != CaseSelector) {
      ReportCasePart(index, c, part);
      continue;
    }
    int32_t selector = CompileSelectorValue(index, c);
    if (selector < 0) continue;
    WatchExtraChildren(c, 1);
    if (Watching()) ReportCasePartsAfter(index, c);
    return selector;
  }
  return -1;
}

// The branch's values, compiled as the selector's kind, each marked with
// the branch number b in its Skip.
static void CompileBranchValues(int32_t index, int32_t on, int32_t head, ValueKind kind, int32_t b,
                                IntList& values) {
  for (int32_t k = ProgFirstChild(on); k >= 0; k = ProgNextChild(on, k)) {
    switch (BranchPartOf(k)) {
      case BranchEmptyValue: WatchNote(NoteParamEmpty, on, k); break;
      case BranchValue: {
        int32_t s = CompiledCodeCount;
        if (!CompileValueOf(kind, k)) {
          WatchNote(NoteCaseValueDropped, index, k, 0, kind);
          break;
        }
        CompiledCode[head].Param1++;
        CompiledCode[s].Skip = b;
        values.Append(s);
        break;
      }
      case BranchCommand:
      case BranchOff:
      case BranchValueInGroup: break;
    }
  }
}

// A member of a branch's command group: its values are none of its commands.
static bool CompileBranchCommand(int32_t k) {
  switch (BranchPartOf(k)) {
    case BranchCommand: return CompileCommand(k);
    case BranchValueInGroup: WatchNote(NoteValueOutsideBranch, ProgLinks(k).Parent, k); return false;
    default: return false;
  }
}

bool CompileCase(int32_t index) {
  if (!ProgHasChildren(index)) {
    WatchNote(NoteNoSelector, index);
    return false;
  }
  int32_t head = EmitCode1(EXEC_FN(Cmd, ExecCmdCaseNum), 0);
  int32_t selector = CompileSelector(index);
  if (selector < 0) {
    WatchNote(NoteNoSelector, index);
    DropCode(head);
    return false;
  }
  CompiledCode[head].Exec = CaseFunctions[selector];

  // Values, each marked with its branch number (-1, -2, ...) in its Skip.
  IntList values, groups;
  int32_t b = 0;
  FOR_BRANCHES(on, index) CompileBranchValues(index, on, head, SelectorKinds[selector], --b, values);

  groups.Append(CompiledCodeCount);
  CompileCommandParam(index, ParamId(El::default_));

  b = 0;
  FOR_BRANCHES(on, index) {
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
