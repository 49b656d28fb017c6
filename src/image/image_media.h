// The loader's media step: every record of the icon, map, picture, sprite,
// sound and music tables of the checked image handed to MediaSys, in that
// order, with the defaults of lists left short.
#pragma once
#include <stdint.h>

// A table of the checked image: its first record and how many it holds.
struct ImageTableRecords {
  const uint8_t* Start;
  uint32_t Count;
};

// tables[k] is table k of the image (ImageTableIndex); only the media tables
// are read.
void LoadImageMedia(const ImageTableRecords* tables);
