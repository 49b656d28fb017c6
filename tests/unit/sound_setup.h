// Format headers of compressed sounds for the sound tests, as the bytes that
// open a sound's data: a WAVEFORMATEX and MS ADPCM's extension.
#pragma once
#include <mmreg.h>
#include <stdint.h>
#include <vector>

inline void Put16(std::vector<uint8_t>& b, int v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, int v) {
  Put16(b, v & 0xFFFF);
  Put16(b, (v >> 16) & 0xFFFF);
}

// A WAVEFORMATEX, cbSize last; the caller appends the extra bytes.
inline std::vector<uint8_t> WaveFormat(int tag, int channels, int rate, int avgBytes, int blockAlign, int bits,
                                       int extra) {
  std::vector<uint8_t> b;
  Put16(b, tag);
  Put16(b, channels);
  Put32(b, rate);
  Put32(b, avgBytes);
  Put16(b, blockAlign);
  Put16(b, bits);
  Put16(b, extra);
  return b;
}

// MS ADPCM at 22050 Hz in blocks of `blockAlign` bytes and `samplesPerBlock`
// samples, with the seven standard coefficient pairs.
inline std::vector<uint8_t> MsAdpcmFormat(int channels, int blockAlign, int samplesPerBlock) {
  int avgBytes = samplesPerBlock ? 22050 * blockAlign / samplesPerBlock : 0;
  std::vector<uint8_t> f = WaveFormat(WAVE_FORMAT_ADPCM, channels, 22050, avgBytes, blockAlign, 4, 32);
  Put16(f, samplesPerBlock);
  Put16(f, 7);
  for (int c : {256, 0, 512, -256, 0, 0, 192, 64, 240, 0, 460, -208, 392, -232}) Put16(f, c);
  return f;
}
