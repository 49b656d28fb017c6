// The walk over the media tables: the extent of each record, which the image
// check bounds and the loader follows, and the loader's media step. What a
// record becomes is MediaSys's (media_lists.cpp in the engine; a tool counts).
#include "image/image_media.h"
#include <stddef.h>
#include "image/image_format.h"
#include "image/media_lists.h"

// A size word and the bytes it announces, after `before` bytes at p, within
// `room` bytes: their extent, or 0.
static uint64_t SizedExtent(const uint8_t* p, uint64_t before, uint64_t room) {
  if (room < before + SizeWordSize) return 0;
  uint64_t n = before + SizeWordSize + ImageWord(p + before);
  return n <= room ? n : 0;
}

uint64_t MediaRecordSize(int32_t table, const uint8_t* p, uint64_t room) {
  switch (table) {
    case TableMap: {
      if (room < sizeof(ImageMapHeader)) return 0;
      // Two 32-bit sides: their product fits 64 bits, its bytes of cells may not.
      uint64_t cells = (uint64_t)ImageWord(p + offsetof(ImageMapHeader, Width)) *
                       ImageWord(p + offsetof(ImageMapHeader, Height));
      if (cells > (room - sizeof(ImageMapHeader)) / sizeof(ImageMapCell)) return 0;
      return sizeof(ImageMapHeader) + sizeof(ImageMapCell) * cells;
    }
    case TableBackgrnd:
      return SizedExtent(p, sizeof(ImagePictureHeader), room);
    case TableSprite: {
      if (room < sizeof(ImageSpriteHeader)) return 0;
      uint64_t pictures = (uint64_t)ImageWord(p + offsetof(ImageSpriteHeader, Phases)) *
                          ImageWord(p + offsetof(ImageSpriteHeader, Directions));
      uint64_t at = sizeof(ImageSpriteHeader);
      // Each picture takes at least its size word, so the walk ends at the
      // room's end however large the count.
      for (uint64_t k = 0; k < pictures; k++) {
        uint64_t n = SizedExtent(p + at, 0, room - at);
        if (n == 0) return 0;
        at += n;
      }
      return at;
    }
    case TableSound: {
      if (room < sizeof(ImageSoundHeader)) return 0;
      uint64_t n = sizeof(ImageSoundHeader) + ImageWord(p + offsetof(ImageSoundHeader, Size));
      return n <= room ? n : 0;
    }
    default:  // icons and music
      return SizedExtent(p, 0, room);
  }
}

// Icons first: map cells name them. Items 0 of Icons and Maps and items 0
// and 1 of Sprites are there even for empty tables (MediaListMinimum).
void LoadImageMedia(const ImageTableRecords* tables) {
  const ValueKind media[] = {KindIcon, KindMap, KindPicture, KindSprite, KindSound, KindMusic};
  for (ValueKind kind : media) {
    int32_t table = ValueKindTable(kind);
    const ImageTableRecords& records = tables[table];
    uint64_t at = 0;
    for (uint32_t k = 0; k < records.Count; k++) {
      MediaSys.AppendImageRecord(kind, records.Start + at);
      at += MediaRecordSize(table, records.Start + at, records.ByteSize - at);
    }
    while (MediaListCount(kind) < MediaListMinimum(kind)) MediaSys.AppendDefault(kind);
  }
}
