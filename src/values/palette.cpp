// The palette tables made at start-up and the colour-import map of sprite files.
#include "values/palette.h"

#include <string.h>

#include "base/memory.h"
#include "base/process.h"
#include "values/lz_decode.h"

BITMAPINFO* DibHeader;
LOGPALETTE* LogPalette;
HPALETTE PaletteHandle;
uint32_t* PaletteColors;
uint8_t* DarkerColor;
uint8_t* ColorCube;
uint8_t* ColorImportMap;

// Full 256-entry storage: the display's DirectDraw palette takes all 256.
static const int LogPaletteEntries = 256;

// The memset leaves entries 224..255 and every reserved byte 0, and the loop turns each PaletteRgb
// into RGBQUAD's blue-green-red order. The header then describes a 32 x 32 bottom-up 8-bit image.
void BuildDibHeader() {
  DibHeader = (BITMAPINFO*)MemAlloc(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  memset(DibHeader, 0, sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  BITMAPINFOHEADER& h = DibHeader->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = 32;
  h.biHeight = 32;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RGB;
  h.biClrImportant = PaletteColorCount;
  for (int i = 0; i < PaletteColorCount; i++) {
    PaletteRgb c = PaletteColorAt(i);
    DibHeader->bmiColors[i] = RGBQUAD{c.Blue, c.Green, c.Red, 0};
  }
}

// This returns false only when the resource cannot be found, loaded or locked. The cube is
// allocated on the first call and reused after that. A resource no longer than its header leaves
// the cube undecoded.
bool UnpackColorCube(HMODULE module) {
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(ColorCubeResourceId), "LOADER");
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const uint8_t* data = loaded ? (const uint8_t*)LockResource(loaded) : nullptr;
  if (!data) return false;
  int32_t size = (int32_t)SizeofResource(module, found) - ColorCubeHeaderSize;
  if (!ColorCube) ColorCube = (uint8_t*)MemAlloc(ColorCubeSize);
  // A damaged stream only leaves part of the cube wrong; nothing to report.
  if (size > 0) DecompressResource(ColorCube, ColorCubeSize, data + ColorCubeHeaderSize, size);
  return true;
}

static void DeletePaletteAtExit() { DeleteObject(PaletteHandle); }

// This must follow BuildDibHeader, because it copies that header's colours. The import map starts
// all black until BuildColorImportMap fills it.
void BuildSystemPalette() {
  ColorImportMap = (uint8_t*)MemAlloc(256);
  memset(ColorImportMap, BlackColor, 256);

  int32_t bytes = (int32_t)(offsetof(LOGPALETTE, palPalEntry) +
                            LogPaletteEntries * sizeof(PALETTEENTRY));
  LogPalette = (LOGPALETTE*)MemAlloc(bytes);
  memset(LogPalette, 0, bytes);
  LogPalette->palVersion = 0x300;
  // Only the 224 palette colours go into the handle; the zeroed rest of the 256-entry storage
  // stays outside it.
  LogPalette->palNumEntries = PaletteColorCount;
  for (int i = 0; i < PaletteColorCount; i++) {
    const RGBQUAD& q = DibHeader->bmiColors[i];
    LogPalette->palPalEntry[i] = PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
  }
  PaletteHandle = CreatePalette(LogPalette);
  Exits.DeletePalette = DeletePaletteAtExit;

  PaletteColors = (uint32_t*)MemAlloc(256 * sizeof(uint32_t));
  // Every one of the 256 indexes gets a value, so lookups need no range check. Indexes 0, 1 and
  // 224..255 hold 0.
  for (int i = 0; i < 256; i++) PaletteColors[i] = PaletteColorValue(i);
}

bool BuildPaletteTables() {
  BuildDibHeader();
  // Without the cube, no later table is built.
  if (!UnpackColorCube(Instance)) return false;
  BuildSystemPalette();
  return true;
}

void BuildDarkerColors() {
  DarkerColor = (uint8_t*)MemAlloc(256);
  ComputeDarkerColors(DarkerColor);
}

// The reserved byte is compared as well; DibHeader's reserved bytes are all 0.
static bool SameQuad(const RGBQUAD& a, const RGBQUAD& b) {
  return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed &&
         a.rgbReserved == b.rgbReserved;
}

// The count is biClrUsed, or 2 to the bit depth when that is 0. For example, a 4-bit table gives
// 16 entries and indexes 16..255 become black. Depths above 8 with no count, and counts above 256,
// leave the map as it was.
void BuildColorImportMap(const BITMAPINFO* info) {
  uint32_t count = info->bmiHeader.biClrUsed;
  if (count == 0) count = info->bmiHeader.biBitCount <= 8 ? 1u << info->bmiHeader.biBitCount : 0;
  if (count < 1 || count > 256) return;
  for (uint32_t i = 0; i < count; i++) {
    const RGBQUAD& q = info->bmiColors[i];
    // Only exact matches keep index 0 or 1. Every other colour goes through the cube, which never
    // yields 0 or 1.
    if (SameQuad(q, DibHeader->bmiColors[TransparentColor]))
      ColorImportMap[i] = TransparentColor;
    else if (SameQuad(q, DibHeader->bmiColors[ShadowColor]))
      ColorImportMap[i] = ShadowColor;
    else
      ColorImportMap[i] = ColorCube[ColorCubeCell(q.rgbRed, q.rgbGreen, q.rgbBlue)];
  }
  for (uint32_t i = count; i < 256; i++) ColorImportMap[i] = BlackColor;
}
