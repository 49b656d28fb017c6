// The format header of a compressed sound: the WAVEFORMATEX that opens its
// data, and the rules it must meet before a codec or the wave device sees it.
// Plain bytes, no Windows.
#pragma once
#include <stdint.h>

const int32_t PcmFormatTag = 1;  // the one format without a header
const int32_t WaveFormatExSize = 18;  // WAVEFORMATEX up to and including cbSize
const int32_t WaveFormatExExtraSizeOffset = 16;  // its cbSize, the bytes that follow it

// A little-endian field of `bytes` bytes at p, wherever it lies (image data
// has no alignment).
uint32_t FormatHeaderWord(const uint8_t* p, int32_t bytes);

// The size of the format header that opens a compressed sound's data of
// `size` bytes: 18 + its cbSize when the data holds all of it, else 0. The
// image check refuses a sound whose header this finds outside its data, the
// loader sizes the header by it and FormatHeaderUsable compares with it.
int32_t FittingFormatHeaderSize(const uint8_t* data, int64_t size);

// Whether the header at the start of `data` (`size` bytes; `headerSize` of
// them the header, as the loader measured it) may be handed to a codec or the
// wave device for a sound of `formatTag`: it fits the data and is
// 18 + cbSize bytes, names the same format, and every field a decoder divides
// by, counts blocks with or sizes them with holds a value its format allows.
// Decoders trust these fields: a block size or samples per block of 0 divides
// by zero, samples per block beyond the block read past the data.
bool FormatHeaderUsable(int32_t formatTag, const uint8_t* data, int32_t size, int32_t headerSize);
