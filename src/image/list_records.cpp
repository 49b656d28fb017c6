// Number literals of the item tables and the records of the program's lists,
// with the element storage of global lists.
#include "base/number_text.h"
#include "base/rounding.h"
#include "base/text.h"
#include "base/value_lists.h"
#include "image/item_links.h"
#include "image/item_reads.h"
#include "image/kind_declarations.h"
#include "image/variable_lists.h"

const int32_t MaxListSize = 1048576;

// The character of a part the literal counts: a digit, sign, point or
// exponent not switched off; 0 for any other item.
static char CountedPart(const ProgramItem& item) {
  return IsSwitchedOff(item) ? 0 : NumberLiteralChar(item.ElementId);
}

// Whether a part the literal counts lies inside item, whose subtree holds
// size items.
static bool HoldsCountedParts(const ProgramItem* item, int32_t size) {
  for (int32_t k = 1; k < size; k++)
    if (CountedPart(item[k])) return true;
  return false;
}

double GetNumberLiteral(const ProgramItem* item, const ItemLinks* links, NotALiteralPart notPart) {
  Text text;
  for (int32_t k = 1; k < links->SubtreeSize; k++) {
    const ProgramItem& part = item[k];
    if (IsSwitchedOff(part)) continue;
    char c = CountedPart(part);
    if (c) {
      TellItemRead(part, ReadTaken);
      text.AppendChar((uint8_t)c);
    } else if (notPart) {
      notPart(item, &part, HoldsCountedParts(&part, links[k].SubtreeSize));
    }
  }
  if (text.Length() == 0) text = Texts.Get(ItemTextIndex(*item));
  if (text.EqualsChars("-")) text.AssignChars("-1");
  return ParseReal(text.Chars());
}

// The list size a list_size value gives: 1..1048576, rounded half up.
static int32_t ListSizeOfValue(double v) {
  if (!(v >= 1)) v = 1;  // not a number counts as below 1
  if (v > 2147483647.0) v = 2147483647.0;
  int32_t n = (int32_t)(v + 0.5);
  return n > MaxListSize ? MaxListSize : n;
}

// The index a list_index value gives: rounded half away from zero, then taken
// modulo the size into 0..size-1.
static int32_t ListIndexOfValue(double x, int32_t size) {
  int32_t i = TruncToInt(x >= 0 ? x + 0.5 : x - 0.5);  // INT32_MIN outside the range
  int32_t m = i % size;
  return m < 0 ? m + size : m;
}

static int32_t FindListSize(const ProgramItem* items, const ItemLinks* links, int32_t i) {
  for (int32_t k = i + 1; k < i + links[i].SubtreeSize; k++)
    if (items[k].ElementId == El::list_size) {
      TellItemRead(items[k], ReadTaken);
      return ListSizeOfValue(GetNumberLiteral(&items[k], &links[k]));
    }
  return 1;
}

int32_t ListStorageCopies(int32_t elementId, const ListRecord& record) {
  return IsVariableKind(elementId) && record.Size >= 2 ? record.Size : 0;
}

static void FillListRecord(const ProgramItem* items, ItemLinks* links, int32_t i, int32_t a,
                           bool makeStorage) {
  for (int32_t k = i + 1; k < i + links[i].SubtreeSize; k++) {
    ListRecord& record = ListRecords[a];
    links[k].ListIndex = a;
    const ProgramItem& item = items[k];
    int32_t id = item.ElementId;
    if (IsVariableKind(id)) {
      TellItemRead(item, ReadTaken);
      int32_t copies = ListStorageCopies(id, record);
      if (makeStorage && copies) {
        int8_t table = (int8_t)ValueKindTable(VariableKindOf(id));
        links[k].Storage = AppendVariableCopies(id, LinkedDataIndex(item, links[k], table), copies);
        links[k].LentTable = table;
      }
    } else if (id == El::list_index) {
      TellItemRead(item, ReadTaken);
      record.Index = ListIndexOfValue(Numbers.Get(LinkedDataIndex(item, links[k], TableReal)), record.Size);
    } else if (id == El::list_auto) {
      TellItemRead(item, ReadTaken);
      record.Auto = RoundToInt(Numbers.Get(LinkedDataIndex(item, links[k], TableReal)));
    }
  }
}

void BuildListRecords(const ProgramItem* items, ItemLinks* links, int32_t count,
                      bool makeStorage) {
  for (int32_t i = 0; i < count; i++) {
    if (items[i].ElementId != El::list || links[i].ListIndex >= 0 || IsSwitchedOff(items[i]))
      continue;
    TellItemRead(items[i], ReadTaken);
    int32_t a = ListRecords.AppendNew();
    links[i].ListIndex = a;
    ListRecords[a].Size = FindListSize(items, links, i);
    FillListRecord(items, links, i, a, makeStorage);
  }
}
