// User function calls: the call step, the push group that builds the
// callee's frame (each local from its argument or its initial value) and the
// pop group that removes it.
#include "compiler/compile.h"
#include "compiler/compile_items.h"
#include "compiler/compile_refs.h"
#include "compiler/compile_watch.h"
#include "image/item_reads.h"

// Per kind of local, in the order the pop group pops them (number, text,
// logic, icon, map, picture, sprite, sound, music; list records last): the
// kind and its argument, local, local-list and pop steps.
struct FrameKind {
  ValueKind Kind;
  ExecFunction Arg, Local, LocalList, Pop;
};
#define FRAME_KIND(kind)                                                                   \
  {Kind##kind, EXEC_FN(Cmd, ExecCmdPush##kind##Arg), EXEC_FN(Cmd, ExecCmdPush##kind##Local), \
   EXEC_FN(Cmd, ExecCmdPush##kind##LocalList), EXEC_FN(Cmd, ExecCmdPopLocals##kind)}
static const FrameKind FrameKinds[] = {
    FRAME_KIND(Num),     FRAME_KIND(Text),   FRAME_KIND(Bool),  FRAME_KIND(Icon),  FRAME_KIND(Map),
    FRAME_KIND(Picture), FRAME_KIND(Sprite), FRAME_KIND(Sound), FRAME_KIND(Music),
};
const int32_t FrameKindCount = sizeof FrameKinds / sizeof FrameKinds[0];
const int32_t ListsCounter = FrameKindCount;  // the counter of list records, popped last
static_assert(FrameKindCount == KindMusic - KindNum + 1, "a frame kind for every variable kind");

static ValueKind KindOfFrame(int32_t f) {
  return FrameKinds[f].Kind;
}

// The frame kind of the local that element declares (TakesLocalSlot), or -1.
static int32_t FrameKindOf(int32_t element) {
  ValueKind kind = VariableKindOf(element);
  for (int32_t f = 0; f < FrameKindCount; f++)
    if (FrameKinds[f].Kind == kind) return f;
  return -1;
}

#define CALL_STEP(kind) EXEC_FN(kind, Exec##kind##Call)
const ExecFunction CallSteps[KindMusic + 1] = {
    CALL_STEP(Cmd),     CALL_STEP(Num), CALL_STEP(Bool),   CALL_STEP(Text),  CALL_STEP(Icon),
    CALL_STEP(Picture), CALL_STEP(Map), CALL_STEP(Sprite), CALL_STEP(Sound), CALL_STEP(Music),
};

// The body of LOCAL definition d, or -1 when d is no function definition.
static int32_t BodyOf(int32_t d) {
  if ((uint32_t)d >= (uint32_t)LocalItemCount || !ItemDataIn(LocalItems[d], DataProgram)) return -1;
  int32_t body = LinkedDataIndex(LocalItems[d], LocalItemLinks[d], TableProgram);
  return ProgramIndexValid(body) ? body : -1;
}

// The result slot: the LocalSlot of the first variable of the result kind in
// the definition's first oparam group; -1 when there is none.
static int32_t ResultSlot(int32_t d, ValueKind kind) {
  int32_t end = d + LocalItemLinks[d].SubtreeSize;
  for (int32_t g = d + 1; g < end; g += LocalItemLinks[g].SubtreeSize) {
    if (LocalItems[g].ElementId != El::oparam) continue;
    TellItemRead(LocalItems[g], ReadTaken);
    int32_t groupEnd = g + LocalItemLinks[g].SubtreeSize;
    for (int32_t k = g; k < groupEnd; k++)
      if (LocalItems[k].ElementId == KindDeclarations[kind]) return LocalItemLinks[k].LocalSlot;
    return -1;
  }
  return -1;
}

// Whether child c of a call names LOCAL item k.
static bool NamesLocal(int32_t c, int32_t k) {
  const ProgramItem& item = ProgItem(c);
  return ItemRefIndex(item) == k && ItemRefTable(item) == RefLocal;
}

// Whether local k belongs to a list of more than one element, whose members
// take no argument.
static bool InLongList(int32_t k) {
  int32_t list = LocalItemLinks[k].ListIndex;
  return list >= 0 && ListRecordSize(list) != 1;
}

// What child c of a call is to the local it names, a variable the push group
// pushes, when that local takes an argument.
static ArgProblem ArgumentOf(int32_t c) {
  if (IsSwitchedOff(ProgItem(c))) return ArgSwitchedOff;
  return ProgHasChildren(c) ? ArgGiven : ArgEmpty;
}

// What LOCAL item k is to the arguments of definition d: ArgGiven when it
// takes one (a variable of d's frame outside a long list), ArgListMember for
// a variable in a long list, ArgNoParameter for any other item. The push
// group and the report of a call's children both ask this.
static ArgProblem AsParameter(int32_t d, int32_t k) {
  if (k <= d || k >= d + LocalItemLinks[d].SubtreeSize || !TakesLocalSlot(LocalItems[k])) return ArgNoParameter;
  return InLongList(k) ? ArgListMember : ArgGiven;
}

// What child c of a call is to the callee's definition d (-1: a function
// defined among the locals, which runs in the caller's frame and takes no
// argument).
static ArgProblem ArgumentPart(int32_t d, int32_t c) {
  if (IsSwitchedOff(ProgItem(c))) return ArgSwitchedOff;
  if (d < 0) return ArgNestedCall;
  int32_t k = ItemRefIndex(ProgItem(c));
  ArgProblem parameter = NamesLocal(c, k) ? AsParameter(d, k) : ArgNoParameter;
  if (parameter == ArgNoParameter) return parameter;
  ArgProblem p = ArgumentOf(c);
  return p == ArgGiven ? parameter : p;
}

// The argument for local k, a variable the push group pushes outside a long
// list: the first child of call item index that gives one to k, or -1.
static int32_t ArgumentFor(int32_t index, int32_t k) {
  for (int32_t c = ProgFirstChild(index); c >= 0; c = ProgNextChild(index, c))
    if (NamesLocal(c, k) && ArgumentOf(c) == ArgGiven) return c;
  return -1;
}

// The children of call item index that give no argument to definition d,
// and those that give one to a local given before, are passed over.
static void PassOverArguments(int32_t index, int32_t d) {
  for (int32_t c = ProgFirstChild(index); c >= 0; c = ProgNextChild(index, c)) {
    ArgProblem p = ArgumentPart(d, c);
    if (p == ArgGiven && ArgumentFor(index, ItemRefIndex(ProgItem(c))) != c) p = ArgRepeated;
    if (p != ArgGiven && p != ArgSwitchedOff) WatchNote(NoteNotAnArgument, index, c, p);
  }
}

// The push group's members for the definition d: one per local, in item order.
static void EmitPushes(int32_t index, int32_t d, int32_t push, int32_t* counters) {
  int32_t end = d + LocalItemLinks[d].SubtreeSize;
  for (int32_t k = d; k < end; k++) {
    const ProgramItem& item = LocalItems[k];
    const ItemLinks& links = LocalItemLinks[k];
    int32_t start = CompiledCodeCount;
    if (item.ElementId == El::list) {
      EmitCode1(EXEC_FN(Cmd, ExecCmdPushListRecord), links.ListIndex);
      counters[ListsCounter]++;
      PendingLocalCounts[PendingLists]++;
    } else {
      // Every variable of the frame is pushed, from its argument when it
      // takes one; any other item of the definition is none of its members.
      ArgProblem parameter = AsParameter(d, k);
      if (parameter == ArgNoParameter) continue;
      int32_t f = FrameKindOf(item.ElementId);
      const FrameKind& fk = FrameKinds[f];
      int32_t m = links.ListIndex < 0 ? 1 : ListRecordSize(links.ListIndex);
      int32_t arg = index >= 0 && parameter == ArgGiven ? ArgumentFor(index, k) : -1;
      if (arg >= 0 && !TryOperand(KindOfFrame(f), arg, fk.Arg)) {
        WatchNote(NoteArgumentDropped, index, arg, 0, KindOfFrame(f));
        arg = -1;
      }
      if (arg < 0) {
        int32_t initial = LinkedDataIndex(item, links, (int8_t)ValueKindTable(KindOfFrame(f)));
        if (m == 1)
          EmitCode1(fk.Local, initial);
        else
          EmitCode(fk.LocalList, initial, m);
      }
      counters[f] += m;
      PendingLocalCounts[KindOfFrame(f)] += m;
    }
    CompiledCode[push].Param1++;
    CompiledCode[start].Skip = CompiledCodeCount - start;  // the member's size for now
  }
}

static void EmitPops(int32_t pop, const int32_t* counters) {
  for (int32_t f = 0; f <= ListsCounter; f++) {
    int32_t c = counters[f];
    if (c <= 0) continue;
    if (f == ListsCounter) {
      EmitCode1(EXEC_FN(Cmd, ExecCmdPopListRecords), c);
      PendingLocalCounts[PendingLists] -= c;
    } else {
      EmitCode1(FrameKinds[f].Pop, c);
      PendingLocalCounts[KindOfFrame(f)] -= c;
    }
    CompiledCode[pop].Param1++;
    CompiledCode[CompiledCodeCount - 1].Skip = 1;
  }
}

static bool CallUnresolved(int32_t index, CallProblem why, ValueKind kind = KindCmd) {
  WatchNote(index < 0 ? NoteNoMain : NoteCallUnresolved, index, -1, why, kind);
  return false;
}

// The definition GLOBAL declaration r names, or -1.
static int32_t GlobalDefinition(int32_t r) {
  if ((uint32_t)r >= (uint32_t)GlobalItemCount || !ItemDataIn(GlobalItems[r], DataLocal)) return -1;
  return LinkedDataIndex(GlobalItems[r], GlobalItemLinks[r], TableLocal);
}

int32_t CalledDefinition(int32_t refTable, int32_t refIndex, ValueKind kind, int32_t& body, CallProblem& why) {
  why = CallNoDeclaration;
  if (refTable == RefGlobal) return GlobalDefinition(refIndex);
  if (refTable != RefLocal) return -1;
  // A function defined among the locals of the function whose frame the
  // caller runs in: its body runs in that same frame.
  if (kind != KindCmd)
    why = CallLocalAsValue;
  else if (!InCompileFrame(refIndex))
    why = CallLocalOtherFrame;
  else if ((body = BodyOf(refIndex)) >= 0)
    return refIndex;
  else
    why = CallNoBody;
  return -1;
}

bool CompileFunctionCall(int32_t index, ValueKind kind) {
  int32_t d = 0;
  if (index >= 0) {
    const ProgramItem& call = ProgItem(index);
    int32_t refTable = ItemRefTable(call), body;
    CallProblem why;
    d = CalledDefinition(refTable, ItemRefIndex(call), kind, body, why);
    if (d < 0) return CallUnresolved(index, why);
    if (refTable == RefLocal) {
      if (Watching()) PassOverArguments(index, -1);
      WatchCall(index, d, EmitCode1(EXEC_FN(Cmd, ExecCmdCallNested), body));
      return true;
    }
  }
  int32_t body = BodyOf(d);
  if (body < 0) return CallUnresolved(index, CallNoBody);
  // A definition nested in another one has slots counted in the outer frame.
  if (LocalItemLinks[d].Parent != -1) return CallUnresolved(index, CallNested);
  ExecFunction fn = CallSteps[kind];
  int32_t slot = -1;
  if (kind != KindCmd) {
    slot = ResultSlot(d, kind);
    if (slot < 1) return CallUnresolved(index, CallNoResult, kind);
  }

  if (index >= 0 && Watching()) PassOverArguments(index, d);
  WatchCall(index, d, EmitCode(fn, body, slot));
  int32_t counters[FrameKindCount + 1] = {0};
  int32_t push = EmitCode1(EXEC_FN(Cmd, ExecCmdSequence), -1);
  EmitPushes(index, d, push, counters);
  int32_t pop = EmitCode1(EXEC_FN(Cmd, ExecCmdSequence), -1);
  SetSkipsToEnd(push + 1, pop);
  EmitPops(pop, counters);
  SetSkipsToEnd(pop + 1, CompiledCodeCount);
  return true;
}
