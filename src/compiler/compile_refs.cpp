// Resolving references to variables and lists against the declarations'
// links, with the checks that keep every compiled address inside its list.
#include "compiler/compile_refs.h"
#include "compiler/compile.h"
#include "compiler/compile_items.h"
#include "compiler/compile_watch.h"
#include "base/value_lists.h"
#include "image/item_reads.h"

bool InCompileFrame(int32_t k) { return k >= CompileFrameFirst && k < CompileFrameEnd; }

static const ProgramItem* Unresolved(int32_t index, RefProblem why) {
  WatchNote(NoteUnresolved, index, -1, why);
  return nullptr;
}

// A reference as an item names it: the table (RefGlobal or RefLocal; any
// other names no declaration) and the index there. Item is the PROGRAM item
// that makes it, -1 for a use asked without one.
struct NamedRef {
  int32_t Item, Table, Index;
};

static NamedRef ReferenceOf(int32_t index) {
  const ProgramItem& item = ProgItem(index);
  return {index, ItemRefTable(item), ItemRefIndex(item)};
}

// The declaration r refers to, with its links, or null. A local reference
// must name an item of the frame the body runs in: any other function's
// locals are not on the lists at that offset.
static const ProgramItem* Declaration(const NamedRef& r, bool& local, const ItemLinks*& links) {
  ItemTable table;
  if (r.Table == RefGlobal) {
    table = GlobalTable();
    local = false;
  } else if (r.Table == RefLocal) {
    table = LocalTable();
    local = true;
    if ((uint32_t)r.Index < (uint32_t)table.Count && !InCompileFrame(r.Index))
      return Unresolved(r.Item, RefOtherFrame);
  } else {
    return Unresolved(r.Item, RefNoDeclaration);
  }
  if ((uint32_t)r.Index >= (uint32_t)table.Count) return Unresolved(r.Item, RefNoDeclaration);
  TellItemRead(table.Items[r.Index], ReadTaken);
  links = &table.Links[r.Index];
  return &table.Items[r.Index];
}

static bool ListIndexValid(int32_t listIndex) {
  return (uint32_t)listIndex < (uint32_t)ListRecordCount();
}

static bool ResolveVariableAt(const NamedRef& r, ValueKind store, bool read, VariableRef& ref) {
  bool local;
  const ItemLinks* d;
  const ProgramItem* declared = Declaration(r, local, d);
  if (!declared) return false;
  if ((uint32_t)LinkedDataIndex(*declared, *d, (int8_t)ValueKindTable(store)) >= (uint32_t)ValueListCount(store))
    return Unresolved(r.Item, RefNoStorage);
  bool inList = d->ListIndex >= 0;
  if (inList && !ListIndexValid(d->ListIndex)) return Unresolved(r.Item, RefNoList);
  if (!local) {
    ref.Form = inList ? FormGlobalListItem : FormGlobal;
    ref.Param1 = d->Storage;
    ref.Param2 = inList ? d->ListIndex : -1;
    return true;
  }
  if (d->LocalSlot < 1 || (inList && d->LocalListNumber < 1)) return Unresolved(r.Item, RefNoSlot);
  ref.Form = inList ? FormLocalListItem : FormLocal;
  ref.Param1 = d->LocalSlot + (read ? PendingLocalCounts[store] : 0);
  ref.Param2 = inList ? d->LocalListNumber + (read ? PendingLocalCounts[PendingLists] : 0) : -1;
  return true;
}

bool ResolveVariable(int32_t index, ValueKind store, bool read, VariableRef& ref) {
  return ResolveVariableAt(ReferenceOf(index), store, read, ref);
}

static bool ResolveListRefAt(const NamedRef& r, bool read, ListRef& ref) {
  bool local;
  const ItemLinks* d;
  if (!Declaration(r, local, d)) return false;
  if (!ListIndexValid(d->ListIndex)) return Unresolved(r.Item, RefNoList);
  ref.Local = local;
  ref.ListIndex = d->ListIndex;
  if (!local) {
    ref.Number = d->ListIndex;
    return true;
  }
  if (d->LocalListNumber < 1) return Unresolved(r.Item, RefNoSlot);
  ref.Number = d->LocalListNumber + (read ? PendingLocalCounts[PendingLists] : 0);
  return true;
}

bool ResolveListRef(int32_t index, bool read, ListRef& ref) {
  return ResolveListRefAt(ReferenceOf(index), read, ref);
}

// Whether a reference of element id compiles as a call, by the element's
// rows; else store is the kind its variable rows store (KindNone when it has
// none: a reference to it reads no storage).
static bool ReferenceCalls(int32_t id, ValueKind& store) {
  store = KindNone;
  bool calls = false;
  for (int32_t k = KindCmd; k <= KindMusic; k++) {
    const ElementRow* row = FindElementRow((ValueKind)k, id);
    if (!row) continue;
    if (row->Form == FormCall) calls = true;
    if (row->Form == FormRead || row->Form == FormAssign) store = (ValueKind)row->Store;
  }
  return calls;
}

// Declaration k of table, as a reference of its own element would read it:
// as a callee, or as a variable; and as a list, which reads no field.
static void ReadOneAsReferenced(int32_t refTable, const ItemTable& table, int32_t k) {
  const NamedRef r = {-1, refTable, k};
  ValueKind store;
  if (ReferenceCalls(table.Items[k].ElementId, store)) {
    int32_t body;
    CallProblem why;
    CalledDefinition(refTable, k, KindCmd, body, why);
  } else {
    VariableRef variable;
    ResolveVariableAt(r, store, false, variable);
  }
  ListRef list;
  ResolveListRefAt(r, false, list);
}

void ReadAsReferenced(int32_t refTable) {
  bool local = refTable == RefLocal;
  if (!local && refTable != RefGlobal) return;
  const ItemTable table = local ? LocalTable() : GlobalTable();
  int32_t first = CompileFrameFirst, end = CompileFrameEnd;
  for (int32_t t = 0; t < table.Count; t += table.Links[t].SubtreeSize) {
    // A local is referred to from a body that runs in its top-level
    // definition's frame.
    if (local) SetCompileFrame(t);
    for (int32_t k = t; k < t + table.Links[t].SubtreeSize && k < table.Count; k++)
      ReadOneAsReferenced(refTable, table, k);
  }
  CompileFrameFirst = first;
  CompileFrameEnd = end;
}

static void PassOverLiteralPart(const ProgramItem* literal, const ProgramItem* item, bool holdsParts) {
  WatchNote(NoteNotALiteralPart, (int32_t)(literal - ProgramItems), (int32_t)(item - ProgramItems), holdsParts);
}

double NumberLiteralOf(int32_t index) {
  return GetNumberLiteral(&ProgItem(index), &ProgLinks(index), Watching() ? PassOverLiteralPart : nullptr);
}

int32_t AppendTextConstant(int32_t index) { return Texts.AppendCopy(ItemTextIndex(ProgItem(index))); }
