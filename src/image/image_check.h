// Checking a program image before it is loaded: the header and directory,
// every table, record and text inside the image, and item trees that close
// inside their tables, so that no read of the loader leaves the image.
// Indexes, sizes and formats are not judged here: each reader guards the
// values it uses and gives what the program's language defines for them.
#pragma once
#include <stdint.h>

enum ImageFault {
  ImageGood,
  FaultBadMagic,
  FaultTooShort,          // shorter than the header with its directory
  FaultBadHeaderSize,     // headerSize beyond the image
  FaultTableOutside,      // a table ends beyond the image
  FaultTableTooSmall,     // a fixed-size table holds fewer bytes than its count needs
  FaultTextOutside,       // a text block or text runs past its table
  FaultIconOutside,
  FaultMapOutside,
  FaultPictureOutside,
  FaultSpriteOutside,
  FaultSoundOutside,
  FaultSoundFormatHeader,  // a compressed sound's format header beyond its data
  FaultMusicOutside,
  FaultTreeUnclosed,       // a subtree announced by the flags never closes
  FaultTreeTooDeep,        // a PROGRAM tree deeper than MaxProgramDepth
  ImageFaultCount
};

// What was found, and where: the table and the record or item index (-1 for
// the header or a whole table).
struct ImageVerdict {
  ImageFault Fault;
  int32_t Table;
  int32_t Record;
};

// PROGRAM items nest at most this many levels (top-level items are level 1):
// the compiler and the interpreter recurse once per level, and 200 nested
// calls of bodies this deep must fit the engine's stack (engine.cmake). GLOBAL
// and LOCAL trees are only ever walked in loops and may nest as deep as they like.
const int32_t MaxProgramDepth = 1024;

// The fewest bytes start-up takes for an image at all.
const int32_t MinImageSize = 500;

// 0 for a plain image, 1 for transformed texts, -1 for a bad magic or size.
int32_t CheckImageMagic(const uint8_t* image, int32_t size);

ImageVerdict CheckProgramImage(const uint8_t* image, uint32_t size);
const char* ImageFaultName(ImageFault fault);
