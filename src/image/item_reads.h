// What the loader, the compiler and start-up read of an item's own fields,
// as what they read them, and which items they take as parts of another (a
// list's size, a frame's locals, a number's digits), told to a watching tool.
// The engine runs without a watcher: each read below is then a plain read.
// These accessors are the only place that reads an item's fields
// (scripts/check-layers.sh refuses any other read in src/).
#pragma once
#include <stdint.h>
#include "image/image_format.h"
#include "image/item_links.h"

enum ItemRead : uint8_t {
  ReadRef = 1,    // RefTable and RefIndex: the declaration an item refers to
  ReadData = 2,   // DataIndex (with DataTable): a value, a variable's storage or a body
  ReadText = 4,   // TextIndex
  ReadIcon = 8,   // IconIndex
  ReadTaken = 16, // the item is taken as a part of another, or as a declaration a reference names
  ReadOff = 32,   // the switched-off flags
  ReadLent = 64,  // the storage the loader lent the item in place of its DataIndex (ItemLinks::LentTable)
};
// The bits of an item's own fields.
const uint8_t ReadFields = ReadRef | ReadData | ReadText | ReadIcon;

// What a read of DataIndex takes the index as: the image table whose records
// it names (TableReal .. TableMusic for the value lists loaded from them,
// TableLocal for a definition, TableProgram for a body), or NoTable where no
// storage exists (a reference to a declaration of no variable kind).
const int8_t NoTable = -1;

// The tool's watcher, told of each read: for ReadData and ReadLent, `as` is
// what the index is read as, and for ReadLent `lent` the table of the storage
// lent; NoTable for the other reads.
typedef void (*ItemReadWatcher)(const ProgramItem* item, ItemRead read, int8_t as, int8_t lent);
extern ItemReadWatcher ItemReadWatch;

inline void TellItemRead(const ProgramItem& item, ItemRead read, int8_t as = NoTable, int8_t lent = NoTable) {
  if (ItemReadWatch) ItemReadWatch(&item, read, as, lent);
}

// The fields, each read told.
inline int32_t ItemRefTable(const ProgramItem& item) { return TellItemRead(item, ReadRef), item.RefTable; }
inline int32_t ItemRefIndex(const ProgramItem& item) { return TellItemRead(item, ReadRef), item.RefIndex; }
inline int32_t ItemTextIndex(const ProgramItem& item) { return TellItemRead(item, ReadText), item.TextIndex; }
inline int32_t ItemIconIndex(const ProgramItem& item) { return TellItemRead(item, ReadIcon), item.IconIndex; }
// Whether the item's data names table: the data taken as that table's, a
// read of it as such (a call's declaration as a definition, a definition as
// naming its body), whatever the item holds.
inline bool ItemDataIn(const ProgramItem& item, int32_t table) {
  return TellItemRead(item, ReadData, (int8_t)table), item.DataTable == table;
}
// DataTable looked at while searching the items for those that name a table,
// which tells nothing: each item found reads its DataIndex.
inline int32_t ItemDataTable(const ProgramItem& item) { return item.DataTable; }
// Whether the item's data names item `index` of table, looked at while
// searching the items for the one that does, which tells nothing: the item
// found is told read.
inline bool ItemDataNames(const ProgramItem& item, int32_t table, int32_t index) {
  return item.DataTable == table && item.DataIndex == index;
}
// DataIndex copied into the links, untold: LinkedDataIndex tells its reads.
inline int32_t ItemStoredDataIndex(const ProgramItem& item) { return item.DataIndex; }

// Whether the item is switched off (flag 0x10 or 0x80).
inline bool IsSwitchedOff(const ProgramItem& item) {
  return TellItemRead(item, ReadOff), (item.Flags & ItemSwitchedOff) != 0;
}

// A declaration's storage as its links hold it, read as the records of table
// `as`: its own DataIndex, or the storage the loader lent it in its place (a
// global list's copies, the sprite's storage for its property items), whose
// table the links keep and which no read of the item's own DataIndex is.
inline int32_t LinkedDataIndex(const ProgramItem& item, const ItemLinks& links, int8_t as) {
  if (links.LentTable == NoTable)
    TellItemRead(item, ReadData, as);
  else
    TellItemRead(item, ReadLent, as, links.LentTable);
  return links.Storage;
}
