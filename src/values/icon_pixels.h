// An icon's pixels as the engine and the host tools both read them: 32 x 32
// palette indexes, bottom row first, and the colour that stands for the icon.
#pragma once
#include <stdint.h>
#include "values/palette_rule.h"

const int32_t IconSide = 32;
const int32_t IconPixelCount = IconSide * IconSide;

// Column 16 of row 16 from the bottom: the pixel whose colour stands for the icon.
const int32_t IconColorPixel = 16 * IconSide + 16;

// The colour value (0x00BBGGRR) that an icon of these pixels stands for;
// white where there is no icon (pixels null: an index outside Icons).
inline uint32_t IconColorOfPixels(const uint8_t* pixels) {
  return PaletteColorValue(pixels ? pixels[IconColorPixel] : WhiteColor);
}
