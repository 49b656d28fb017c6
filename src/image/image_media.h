// The walk over the media tables: how far each record of the icon, map,
// picture, sprite, sound and music tables reaches, and the loader's media
// step, which hands every record of the checked image to MediaSys, in that
// order, with the defaults of lists left short.
#pragma once
#include <stdint.h>

// A table of the checked image: its first record, how many it holds and its
// bytes.
struct ImageTableRecords {
  const uint8_t* Start;
  uint32_t Count;
  uint32_t ByteSize;
};

// The bytes of the record of media table `table` (ImageTableIndex: TablePicture
// to TableMusic) at p, when all of them lie within the `room` bytes from p;
// else 0 (every record takes at least its size word or header). The image
// check refuses a record this finds outside its table; the loader steps by it.
uint64_t MediaRecordSize(int32_t table, const uint8_t* p, uint64_t room);

// tables[k] is table k of the image (ImageTableIndex); only the media tables
// are read.
void LoadImageMedia(const ImageTableRecords* tables);
