// What the loader, the compiler and start-up read of an item's own fields,
// and which items they take as parts of another (a list's size, a frame's
// locals, a number's digits), told to a watching tool. The engine runs
// without a watcher: each read below is then a plain read.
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
};
// The bits of an item's own fields.
const uint8_t ReadFields = ReadRef | ReadData | ReadText | ReadIcon;

// The tool's watcher, told of each read; null in the engine.
typedef void (*ItemReadWatcher)(const ProgramItem* item, ItemRead read);
extern ItemReadWatcher ItemReadWatch;

inline void TellItemRead(const ProgramItem& item, ItemRead read) {
  if (ItemReadWatch) ItemReadWatch(&item, read);
}

// The fields, each read told. DataTable alone tells nothing: it only says
// what DataIndex holds.
inline int32_t ItemRefTable(const ProgramItem& item) { return TellItemRead(item, ReadRef), item.RefTable; }
inline int32_t ItemRefIndex(const ProgramItem& item) { return TellItemRead(item, ReadRef), item.RefIndex; }
inline int32_t ItemDataIndex(const ProgramItem& item) { return TellItemRead(item, ReadData), item.DataIndex; }
inline int32_t ItemTextIndex(const ProgramItem& item) { return TellItemRead(item, ReadText), item.TextIndex; }
inline int32_t ItemIconIndex(const ProgramItem& item) { return TellItemRead(item, ReadIcon), item.IconIndex; }
// A declaration's DataIndex as its links hold it: its own, read for item,
// unless the loader lent it another (a global list's copies, the sprite's
// storage for its property items), whose read it told then.
inline int32_t LinkedDataIndex(const ProgramItem& item, const ItemLinks& links) {
  if (!links.DataLent) TellItemRead(item, ReadData);
  return links.DataIndex;
}
