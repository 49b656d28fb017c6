// The two words the binder patches into a copy of the engine: the program
// image's offset from the module base and its size, behind a marker by which
// the binder finds them in the file. Shared by the engine and the binder.
#pragma once
#include <stdint.h>

#define IMAGE_LOCATION_MARKER "YeltoImageWords"

struct ImageLocationBlock {
  char Marker[sizeof IMAGE_LOCATION_MARKER];  // with its terminating zero
  uint32_t Words[2];                          // offset, size
};

static_assert(sizeof(ImageLocationBlock) == 24, "marker and words without padding");
