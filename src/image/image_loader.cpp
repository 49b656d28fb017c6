// The image loader's steps: the value lists in table order, then the item
// tables, as later steps read earlier ones.
#include "image/image_loader.h"
#include <string.h>
#include "base/allocator.h"
#include "base/value_lists.h"
#include "image/image_check.h"
#include "image/image_format.h"
#include "image/image_media.h"
#include "image/image_texts.h"
#include "image/item_links.h"

const uint8_t* ProgramImage;
int32_t ProgramImageSize;
uint8_t ImageTextsTransformed;

int32_t SetProgramImage(const uint8_t* image, int32_t size) {
  ProgramImage = image;
  ProgramImageSize = size;
  int32_t kind = CheckImageMagic(image, size);
  ImageTextsTransformed = kind > 0;
  return kind;
}

static const ImageHeader* Header() {
  return reinterpret_cast<const ImageHeader*>(ProgramImage);
}

// Every table of ProgramImage, in one walk of the directory: the image start
// plus headerSize plus the byte sizes of the tables before it.
static void LocateImageTables(ImageTableRecords* tables) {
  const ImageHeader* h = Header();
  const uint8_t* p = ProgramImage + h->HeaderSize;
  for (int32_t k = 0; k < ImageTableCount; k++) {
    tables[k] = {p, h->Directory[k].Count, h->Directory[k].ByteSize};
    p += h->Directory[k].ByteSize;
  }
}

const uint8_t* GetImageTable(int32_t k) {
  ImageTableRecords tables[ImageTableCount];
  LocateImageTables(tables);
  return tables[k].Start;
}

uint32_t GetImageTableCount(int32_t k) {
  return Header()->Directory[k].Count;
}

static void LoadNumbers(const ImageTableRecords& table) {
  const uint8_t* p = table.Start;
  for (uint32_t k = 0; k < table.Count; k++, p += RealRecordSize) {
    double v;
    memcpy(&v, p, 8);
    Numbers.Append(v);
  }
}

static void LoadLogics(const ImageTableRecords& table) {
  for (uint32_t k = 0; k < table.Count; k++) Logics.Append(table.Start[k] != 0 ? 1 : 0);
}

// Points the table's globals at its items and at room for their links.
static void PointItems(const ImageTableRecords& table, const ProgramItem*& items, int32_t& count,
                       ItemLinks*& links) {
  count = (int32_t)table.Count;
  links = (ItemLinks*)MemAlloc(count * (int32_t)sizeof(ItemLinks));
  items = reinterpret_cast<const ProgramItem*>(table.Start);
}

void LoadCheckedImage() {
  ImageTableRecords tables[ImageTableCount];
  LocateImageTables(tables);
  LoadNumbers(tables[TableReal]);
  LoadImageTexts(tables[TableText].Start, tables[TableText].Count,
                 Header()->Directory[TableText].Extra[TextBlockCountWord]);
  LoadLogics(tables[TableBool]);
  LoadImageMedia(tables);
  PointItems(tables[TableGlobal], GlobalItems, GlobalItemCount, GlobalItemLinks);
  PointItems(tables[TableLocal], LocalItems, LocalItemCount, LocalItemLinks);
  PointItems(tables[TableProgram], ProgramItems, ProgramItemCount, ProgramItemLinks);
  LinkItemTables();
}
