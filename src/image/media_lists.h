// The media value lists (icons, pictures, maps, sprites, sounds, music) as the
// loader, the item links and the compiler see them: the entries that image
// records become, how many entries each list holds, copies for the storage of
// list variables, and the colour of an icon. MediaSys reaches the engine's
// lists in values/ (media_lists.cpp); a tool that compiles a program without
// making its media values puts counting calls in place.
#pragma once
#include <stdint.h>
#include "image/kind_declarations.h"

struct MediaListCalls {
  // The entries the media list of kind holds; 0 for other kinds.
  int32_t (*Count)(ValueKind kind);
  // Appends n copies (at least one) of entry index of the media list of kind
  // (the kind's default outside the list); returns the first new entry.
  int32_t (*AppendCopies)(ValueKind kind, int32_t index, int32_t n);
  // The colour (0x00BBGGRR) of pixel IconColorPixel of icon `icon`; white
  // for an index outside Icons.
  uint32_t (*IconColor)(int32_t icon);
  // Appends the entry that the record at `record` of the kind's image table
  // becomes; the checked image holds the record and outlives the list.
  void (*AppendImageRecord)(ValueKind kind, const uint8_t* record);
  // Appends a new entry of the kind: a blank icon, a map of the default size,
  // a new sprite.
  void (*AppendDefault)(ValueKind kind);
};
extern MediaListCalls MediaSys;

inline int32_t MediaListCount(ValueKind kind) { return MediaSys.Count(kind); }
inline int32_t AppendMediaCopies(ValueKind kind, int32_t index, int32_t n) {
  return MediaSys.AppendCopies(kind, index, n);
}
inline uint32_t IconColor(int32_t icon) { return MediaSys.IconColor(icon); }

// The entries a media list holds after loading even without records: one
// icon, the default map and the two built-in sprites.
inline int32_t MediaListMinimum(ValueKind kind) {
  return kind == KindIcon || kind == KindMap ? 1 : kind == KindSprite ? 2 : 0;
}
