// The image loader: the checked image's constant tables into the global value
// lists, and the three item tables with their links.
#pragma once
#include <stdint.h>

// The image the loader reads: where start-up found it (or a tool put it), its
// size, and whether its texts are stored transformed ("REL", CheckImageMagic).
extern const uint8_t* ProgramImage;
extern int32_t ProgramImageSize;
extern uint8_t ImageTextsTransformed;

// Points the loader at an image of `size` bytes: sets the three above, the
// transform from the image's magic. Returns CheckImageMagic's answer, -1 for
// an image with neither magic.
int32_t SetProgramImage(const uint8_t* image, int32_t size);

// Table k of ProgramImage (0..15): the image start plus headerSize plus the
// byte sizes of the tables before it.
const uint8_t* GetImageTable(int32_t k);
// The directory entry's record count of table k.
uint32_t GetImageTableCount(int32_t k);

// The loader's steps on an image CheckProgramImage accepted, in table order:
// numbers, texts in the current language, logic values, media (through
// MediaSys), then the item tables with their links. The host tools run them
// too, on the image they assembled (image_loader.cpp has no Windows part).
void LoadCheckedImage();

// Runs once at start-up, after the image was located. An image that fails
// CheckProgramImage ends the run with ExitBadImage before anything is read.
void LoadProgramImage();
// The state before LoadProgramImage: every value list empty and no items
// (the links the loader allocated are not freed). For the tests, which load
// one program after another.
void ResetProgramImage();
