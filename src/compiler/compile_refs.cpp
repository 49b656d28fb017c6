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

// The declaration item index refers to, with its links, or null. A local
// reference must name an item of the frame the body runs in: any other
// function's locals are not on the lists at that offset.
static const ProgramItem* Declaration(int32_t index, bool& local, const ItemLinks*& links) {
  const ProgramItem& item = ProgItem(index);
  int32_t refTable = ItemRefTable(item), refIndex = ItemRefIndex(item);
  ItemTable table;
  if (refTable == RefGlobal) {
    table = GlobalTable();
    local = false;
  } else if (refTable == RefLocal) {
    table = LocalTable();
    local = true;
    if ((uint32_t)refIndex < (uint32_t)table.Count && !InCompileFrame(refIndex))
      return Unresolved(index, RefOtherFrame);
  } else {
    return Unresolved(index, RefNoDeclaration);
  }
  if ((uint32_t)refIndex >= (uint32_t)table.Count) return Unresolved(index, RefNoDeclaration);
  TellItemRead(table.Items[refIndex], ReadTaken);
  links = &table.Links[refIndex];
  return &table.Items[refIndex];
}

static bool ListIndexValid(int32_t listIndex) {
  return (uint32_t)listIndex < (uint32_t)ListRecordCount();
}

bool ResolveVariable(int32_t index, ValueKind store, bool read, VariableRef& ref) {
  bool local;
  const ItemLinks* d;
  const ProgramItem* declared = Declaration(index, local, d);
  if (!declared) return false;
  if ((uint32_t)LinkedDataIndex(*declared, d->DataIndex) >= (uint32_t)ValueListCount(store))
    return Unresolved(index, RefNoStorage);
  bool inList = d->ListIndex >= 0;
  if (inList && !ListIndexValid(d->ListIndex)) return Unresolved(index, RefNoList);
  if (!local) {
    ref.Form = inList ? FormGlobalListItem : FormGlobal;
    ref.Param1 = d->DataIndex;
    ref.Param2 = inList ? d->ListIndex : -1;
    return true;
  }
  if (d->LocalSlot < 1 || (inList && d->LocalListNumber < 1)) return Unresolved(index, RefNoSlot);
  ref.Form = inList ? FormLocalListItem : FormLocal;
  ref.Param1 = d->LocalSlot + (read ? PendingLocalCounts[store] : 0);
  ref.Param2 = inList ? d->LocalListNumber + (read ? PendingLocalCounts[PendingLists] : 0) : -1;
  return true;
}

bool ResolveListRef(int32_t index, bool read, ListRef& ref) {
  bool local;
  const ItemLinks* d;
  if (!Declaration(index, local, d)) return false;
  if (!ListIndexValid(d->ListIndex)) return Unresolved(index, RefNoList);
  ref.Local = local;
  ref.ListIndex = d->ListIndex;
  if (!local) {
    ref.Number = d->ListIndex;
    return true;
  }
  if (d->LocalListNumber < 1) return Unresolved(index, RefNoSlot);
  ref.Number = d->LocalListNumber + (read ? PendingLocalCounts[PendingLists] : 0);
  return true;
}

static void PassOverLiteralPart(const ProgramItem* literal, const ProgramItem* item, bool holdsParts) {
  WatchNote(NoteNotALiteralPart, (int32_t)(literal - ProgramItems), (int32_t)(item - ProgramItems), holdsParts);
}

double NumberLiteralOf(int32_t index) {
  return GetNumberLiteral(&ProgItem(index), &ProgLinks(index), PassOverLiteralPart);
}

int32_t AppendTextConstant(int32_t index) { return Texts.AppendCopy(ItemTextIndex(ProgItem(index))); }
