// The media value lists (icons, pictures, maps, sprites, sounds, music) as the
// item links and the compiler see them: how many entries each holds, copies
// for the storage of list variables, and the colour of an icon. MediaSys
// reaches the engine's lists in values/ (media_lists.cpp); a tool that
// compiles a program without loading its media puts counting calls in place.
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
};
extern MediaListCalls MediaSys;

inline int32_t MediaListCount(ValueKind kind) { return MediaSys.Count(kind); }
inline int32_t AppendMediaCopies(ValueKind kind, int32_t index, int32_t n) {
  return MediaSys.AppendCopies(kind, index, n);
}
inline uint32_t IconColor(int32_t icon) { return MediaSys.IconColor(icon); }

// Column 16 of row 16 from the bottom of an icon's 32 x 32 pixels: the pixel
// whose colour stands for the icon.
const int32_t IconColorPixel = 16 * 32 + 16;

// The entries a media list holds after loading even without records: one
// icon, the default map and the two built-in sprites.
inline int32_t MediaListMinimum(ValueKind kind) {
  return kind == KindIcon || kind == KindMap ? 1 : kind == KindSprite ? 2 : 0;
}
