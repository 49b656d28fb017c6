// The rules a compressed sound's format header meets before a codec or the
// wave device is handed it: the WAVEFORMATEX fields every format needs, and
// the block layouts of MS ADPCM, IMA ADPCM and MPEG audio.
#include "values/sound_format.h"

// The registered format tags with rules of their own.
const uint32_t MsAdpcmTag = 2;
const uint32_t ImaAdpcmTag = 0x11;
const uint32_t MpegTag = 0x50;
const uint32_t MpegLayer3Tag = 0x55;

struct FormatHeader {
  uint32_t Tag, Channels, SamplesPerSec, AvgBytesPerSec, BlockAlign, BitsPerSample, ExtraSize;
  const uint8_t* Extra;  // the cbSize bytes after the header
};

uint32_t FormatHeaderWord(const uint8_t* p, int32_t bytes) {
  uint32_t v = 0;
  for (int32_t i = bytes - 1; i >= 0; i--) v = v << 8 | p[i];
  return v;
}

// cbSize: the bytes that follow the WAVEFORMATEX at p.
static uint32_t ExtraSizeOf(const uint8_t* p) {
  return FormatHeaderWord(p + WaveFormatExExtraSizeOffset, 2);
}

int32_t FittingFormatHeaderSize(const uint8_t* data, int64_t size) {
  if (size < WaveFormatExSize) return 0;
  int32_t headerSize = WaveFormatExSize + (int32_t)ExtraSizeOf(data);
  return headerSize <= size ? headerSize : 0;
}

static FormatHeader ReadHeader(const uint8_t* p) {
  return {FormatHeaderWord(p, 2),     FormatHeaderWord(p + 2, 2),  FormatHeaderWord(p + 4, 4),
          FormatHeaderWord(p + 8, 4), FormatHeaderWord(p + 12, 2), FormatHeaderWord(p + 14, 2),
          ExtraSizeOf(p),             p + WaveFormatExSize};
}

// MS ADPCM: 4-bit samples, mono or stereo; a block starts with 7 bytes a
// channel (predictor, delta and the first two samples) and packs the other
// samples two to a byte, so the samples a block announces must fit it in
// whole bytes. The extra bytes hold the samples per block, the coefficient
// count and the coefficient pairs, at least the seven standard ones.
static bool MsAdpcmUsable(const FormatHeader& h) {
  if (h.Channels > 2 || h.BitsPerSample != 4 || h.ExtraSize < 4) return false;
  uint64_t samplesPerBlock = FormatHeaderWord(h.Extra, 2), coefficients = FormatHeaderWord(h.Extra + 2, 2);
  if (coefficients < 7 || h.ExtraSize < 4 + 4 * coefficients || samplesPerBlock < 2) return false;
  uint64_t sampleBits = (samplesPerBlock - 2) * h.Channels * h.BitsPerSample;
  return sampleBits % 8 == 0 && 7 * h.Channels + sampleBits / 8 <= h.BlockAlign;
}

// IMA ADPCM: 4-bit samples, mono or stereo; a block starts with 4 bytes a
// channel (the first sample and the step index) and goes on in 4-byte words
// of 8 samples a channel, so the block is whole words and the samples it
// announces fill whole words inside it. The extra bytes hold the samples per
// block.
static bool ImaAdpcmUsable(const FormatHeader& h) {
  if (h.Channels > 2 || h.BitsPerSample != 4 || h.ExtraSize < 2) return false;
  uint32_t word = 4 * h.Channels;
  uint64_t samplesPerBlock = FormatHeaderWord(h.Extra, 2);
  if (h.BlockAlign % word != 0 || samplesPerBlock < 1 || (samplesPerBlock - 1) % 8 != 0) return false;
  return word + (samplesPerBlock - 1) / 8 * word <= h.BlockAlign;
}

// MPEG audio: mono or stereo at 8000 to 48000 Hz and 8 to 640 kbit/s (free
// format included); decoders count the bytes of a frame from the bytes per
// second and the rate.
static bool MpegUsable(const FormatHeader& h) {
  return h.Channels <= 2 && h.SamplesPerSec >= 8000 && h.SamplesPerSec <= 48000 && h.AvgBytesPerSec >= 1000 &&
         h.AvgBytesPerSec <= 80000;
}

bool FormatHeaderUsable(int32_t formatTag, const uint8_t* data, int32_t size, int32_t headerSize) {
  if (formatTag == PcmFormatTag) return false;
  int32_t fitting = FittingFormatHeaderSize(data, size);
  if (fitting == 0 || headerSize != fitting) return false;
  FormatHeader h = ReadHeader(data);
  // The engine reads the header by the sound's tag, the codec by the header's.
  if (h.Tag != (uint32_t)formatTag) return false;
  // Every format has channels, a rate and a block size that codecs divide by.
  if (h.Channels < 1 || h.SamplesPerSec < 1 || h.BlockAlign < 1) return false;
  switch (h.Tag) {
    case MsAdpcmTag:
      return MsAdpcmUsable(h);
    case ImaAdpcmTag:
      return ImaAdpcmUsable(h);
    case MpegTag:
    case MpegLayer3Tag:
      return MpegUsable(h);
  }
  return true;
}
