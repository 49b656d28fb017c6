// The loader's media step: every record of the icon, map, picture, sprite,
// sound and music tables of the checked image handed to MediaSys, in that
// order, with the defaults of lists left short.
#pragma once
#include <stdint.h>

// The byte after a record that is a u32 size word and the bytes it announces
// (an icon, a music, a sprite's picture).
const uint8_t* AfterSizedRecord(const uint8_t* p);

void LoadImageMedia();
