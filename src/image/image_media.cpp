// The loader's media step: the walk over the media tables. What a record
// becomes is MediaSys's (media_lists.cpp in the engine; a tool counts).
#include "image/image_media.h"
#include <string.h>
#include "image/image_format.h"
#include "image/media_lists.h"

// The byte after the record at p of a media table (the checker saw it inside).
static const uint8_t* RecordEnd(int32_t table, const uint8_t* p) {
  switch (table) {
    case TableMap: {
      ImageMapHeader h;
      memcpy(&h, p, sizeof h);
      return p + sizeof h + sizeof(ImageMapCell) * ((uint64_t)h.Width * h.Height);
    }
    case TableBackgrnd:
      return AfterSizedRecord(p + sizeof(ImagePictureHeader));
    case TableSprite: {
      ImageSpriteHeader h;
      memcpy(&h, p, sizeof h);
      p += sizeof h;
      for (uint64_t i = 0; i < (uint64_t)h.Phases * h.Directions; i++) p = AfterSizedRecord(p);
      return p;
    }
    case TableSound: {
      ImageSoundHeader h;
      memcpy(&h, p, sizeof h);
      return p + sizeof h + h.Size;
    }
    default:  // icons and music
      return AfterSizedRecord(p);
  }
}

// Icons first: map cells name them. Items 0 of Icons and Maps and items 0
// and 1 of Sprites are there even for empty tables (MediaListMinimum).
void LoadImageMedia(const ImageTableRecords* tables) {
  const struct {
    int32_t Table;
    ValueKind Kind;
  } media[] = {{TablePicture, KindIcon},  {TableMap, KindMap},     {TableBackgrnd, KindPicture},
               {TableSprite, KindSprite}, {TableSound, KindSound}, {TableMusic, KindMusic}};
  for (const auto& t : media) {
    const uint8_t* p = tables[t.Table].Start;
    for (uint32_t k = 0; k < tables[t.Table].Count; k++) {
      MediaSys.AppendImageRecord(t.Kind, p);
      p = RecordEnd(t.Table, p);
    }
    while (MediaListCount(t.Kind) < MediaListMinimum(t.Kind)) MediaSys.AppendDefault(t.Kind);
  }
}
