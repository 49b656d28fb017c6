// Tests of sounds: handle rules over heap and image records, the PCM
// conversions with exact samples, tones, unsafe input, and decompression
// through the audio compression manager with small hand-built or
// test-time-encoded blocks.
#include <gtest/gtest.h>
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>
#include <math.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "sound_setup.h"
#include "values/sound.h"

namespace {

typedef std::vector<uint8_t> Bytes;
typedef std::vector<int> Samples;

// A PCM sound of the given form; `samples` are bytes for 8 bits, signed values for 16.
Sound Pcm(int channels, int bits, int rate, const Samples& samples) {
  int sampleBytes = bits / 8;
  Sound s;
  s.New((int32_t)samples.size() * sampleBytes);
  s.Data->Channels = channels;
  s.Data->BitsPerSample = bits;
  s.Data->SamplesPerSec = rate;
  // Bytes are stored little-endian: the low byte first, then the high byte for 16 bits. For 8 bits
  // only the low byte is kept, so a value outside 0..255 wraps.
  for (size_t i = 0; i < samples.size(); i++) {
    s.Data->Data[i * sampleBytes] = (uint8_t)samples[i];
    if (bits == 16) s.Data->Data[i * 2 + 1] = (uint8_t)(samples[i] >> 8);
  }
  return s;
}

Samples SamplesOf(const Sound& s) {
  Samples out;
  const uint8_t* d = s.Data->Data;
  if (s.Data->BitsPerSample == 16) {
    // 16-bit bytes are read as signed little-endian values, and the loop stops before a lone
    // trailing byte, so a 3-byte 16-bit record gives one sample. 8-bit bytes are read as unsigned
    // 0..255.
    for (int32_t i = 0; i + 1 < s.Data->Size; i += 2) out.push_back((int16_t)(d[i] | d[i + 1] << 8));
  } else {
    for (int32_t i = 0; i < s.Data->Size; i++) out.push_back(d[i]);
  }
  return out;
}

// Puts the whole form into one string, so a single EXPECT_EQ compares every field and a failure
// prints them all.
std::string Form(const SoundData* r) {
  return "tag " + std::to_string(r->FormatTag) + ", " + std::to_string(r->Channels) + " ch, " +
         std::to_string(r->BitsPerSample) + " bits, " + std::to_string(r->SamplesPerSec) + " Hz, header " +
         std::to_string(r->FormatHeaderSize) + ", " + std::to_string(r->Size) + " bytes";
}

std::string PcmForm(int channels, int bits, int rate, int size) {
  // A record with no data pointer, made only to be formatted. The braces follow SoundData's field
  // order, the same order ImageRecord uses: count, size, rate, tag, channels, bits, header size,
  // data.
  SoundData r = {1, size, rate, PcmFormatTag, channels, bits, 0, nullptr};
  return Form(&r);
}

// A record over bytes that stand for program-image data: never freed.
SoundData ImageRecord(int tag, int channels, int bits, int rate, uint8_t* data, int32_t size, int32_t header) {
  // The count starts at ImageCountBase. The handle tests below show that a count at or above
  // ImageCountBase - 999 makes MakeDistinct keep the data pointer instead of copying it.
  return {ImageCountBase, size, rate, tag, channels, bits, header, data};
}

// Readable bytes between two inaccessible pages, so any read before or past
// the bytes placed at either edge faults.
class GuardedBytes {
 public:
  GuardedBytes() {
    // Three pages are reserved with no access, and only the middle one is then committed
    // read-write. The first and third pages stay reserved, so touching them faults.
    Base = (uint8_t*)VirtualAlloc(nullptr, 3 * Page, MEM_RESERVE, PAGE_NOACCESS);
    VirtualAlloc(Base + Page, Page, MEM_COMMIT, PAGE_READWRITE);
  }
  ~GuardedBytes() { VirtualFree(Base, 0, MEM_RELEASE); }
  // The bytes end exactly at the third page, so reading one byte past them faults. For an empty
  // vector the pointer is the guard page itself, and any read of it faults.
  uint8_t* AtEnd(const Bytes& b) { return Place(Base + 2 * Page - b.size(), b); }
  uint8_t* AtStart(const Bytes& b) { return Place(Base + Page, b); }
  // Address space that faults on every access, for records whose size
  // claims far more than any buffer holds.
  uint8_t* Unreadable() { return Base; }

 private:
  static const int Page = 4096;
  uint8_t* Base;
  // memcpy is skipped for an empty vector because its data() may be null. Each placement
  // overwrites the middle page, so only the latest placement is valid.
  uint8_t* Place(uint8_t* at, const Bytes& b) {
    if (!b.empty()) memcpy(at, b.data(), b.size());
    return at;
  }
};

// A compressed sound as the loader makes it: the format header, then the data.
Sound Compressed(const Bytes& format, const Bytes& data) {
  // The form fields are read from the format bytes themselves, so the record agrees with its
  // header. The format must hold at least the WAVEFORMATEX fields read here.
  const WAVEFORMATEX* f = (const WAVEFORMATEX*)format.data();
  Sound s;
  s.New((int32_t)(format.size() + data.size()));
  memcpy(s.Data->Data, format.data(), format.size());
  if (!data.empty()) memcpy(s.Data->Data + format.size(), data.data(), data.size());
  s.Data->FormatTag = f->wFormatTag;
  s.Data->Channels = f->nChannels;
  s.Data->BitsPerSample = f->wBitsPerSample;
  s.Data->SamplesPerSec = (int32_t)f->nSamplesPerSec;
  // The header size covers the whole format vector, extension included, so the compressed data
  // starts right after it.
  s.Data->FormatHeaderSize = (int32_t)format.size();
  return s;
}

class SoundTest : public testing::Test {
 protected:
  void SetUp() override {
    // The empty sound is made only when it does not exist yet, so the identity checks below always
    // compare against one EmptySoundData.
    if (!EmptySound.Data) InitEmptySound();
  }
};

// --- Handle rules --------------------------------------------------------

class SoundHandle : public SoundTest {};

TEST_F(SoundHandle, EmptySoundsShareOneRecordOfTheDefaultForm) {
  Sound a, b;
  EXPECT_EQ(&EmptySoundData, a.Data);
  EXPECT_EQ(&EmptySoundData, EmptySound.Data);
  EXPECT_EQ(a.Data, b.Data);
  EXPECT_EQ(PcmForm(1, 16, 22050, 0), Form(a.Data));
  EXPECT_NE(nullptr, EmptySoundData.Data);
}

TEST_F(SoundHandle, NewRecordsTakeTheDefaultFormAndRaiseNegativeSizes) {
  Sound s;
  s.New(6);
  EXPECT_EQ(1, s.Data->RefCount);
  EXPECT_EQ(PcmForm(1, 16, 22050, 6), Form(s.Data));
  // A negative size is raised to 0 rather than rejected.
  s.New(-5);
  EXPECT_EQ(0, s.Data->Size);
  // InitNew is tried on raw storage that never held a handle, so the destructor must be called by
  // hand.
  alignas(Sound) uint8_t raw[sizeof(Sound)];
  Sound* t = reinterpret_cast<Sound*>(raw);
  t->InitNew(4);
  EXPECT_EQ(PcmForm(1, 16, 22050, 4), Form(t->Data));
  t->~Sound();
}

TEST_F(SoundHandle, ChangingAnEmptySoundNeverChangesAnotherEmptySound) {
  Sound a, b;
  // Resizing a handle to the shared empty sound moves it to a record of its own, and the shared
  // record keeps size 0.
  a.SetSize(2);
  a.Data->Data[0] = 7;
  EXPECT_NE(&EmptySoundData, a.Data);
  EXPECT_EQ(&EmptySoundData, b.Data);
  EXPECT_EQ(0, EmptySoundData.Size);
}

TEST_F(SoundHandle, SetSizeCopiesASharedRecordAndKeepsTheFirstBytes) {
  Sound a = Pcm(1, 8, 11025, {1, 2, 3, 4});
  Sound b(a);
  // b shares a's record, so SetSize must copy before resizing. The copy keeps the first two bytes
  // and the form.
  b.SetSize(2);
  EXPECT_EQ((Samples{1, 2, 3, 4}), SamplesOf(a));
  EXPECT_EQ((Samples{1, 2}), SamplesOf(b));
  EXPECT_EQ(PcmForm(1, 8, 11025, 2), Form(b.Data));
  b.SetSize(-1);
  EXPECT_EQ(0, b.Data->Size);
  b.SetSize(3);
  EXPECT_EQ(3, b.Data->Size);
}

TEST_F(SoundHandle, MakeDistinctKeepsImageDataAndCopiesHeapData) {
  uint8_t image[4] = {10, 20, 30, 40};
  SoundData record = ImageRecord(PcmFormatTag, 1, 8, 8000, image, 4, 0);
  Sound a;
  a.Assign(&record);
  Sound b(a);
  // Trace of the counts: Assign raises the record to ImageCountBase + 1, b(a) to +2, and
  // MakeDistinct drops b's share back to +1. b's new record shares the image bytes and carries
  // ImageCountBase itself, so its data is never freed.
  b.MakeDistinct();
  EXPECT_NE(&record, b.Data);
  EXPECT_EQ(image, b.Data->Data);
  EXPECT_EQ(ImageCountBase, b.Data->RefCount);
  EXPECT_EQ(ImageCountBase + 1, record.RefCount);
  EXPECT_EQ(PcmForm(1, 8, 8000, 4), Form(b.Data));

  Sound c = Pcm(1, 8, 8000, {5, 6});
  Sound d(c);
  // Heap data is copied instead, and both records end with count 1.
  d.MakeDistinct();
  EXPECT_NE(c.Data, d.Data);
  EXPECT_NE(c.Data->Data, d.Data->Data);
  EXPECT_EQ(1, d.Data->RefCount);
  EXPECT_EQ(1, c.Data->RefCount);
  EXPECT_EQ((Samples{5, 6}), SamplesOf(d));
}

TEST_F(SoundHandle, MakeDistinctTreatsCountsFromImageCountBaseLess999AsImageRecords) {
  struct Case {
    int32_t count;
    bool keepsData;
  } cases[] = {{ImageCountBase - 999, true}, {ImageCountBase - 1000, false}, {ImageCountBase + 5, true}};
  for (const Case& c : cases) {
    uint8_t bytes[2] = {1, 2};
    SoundData record = ImageRecord(PcmFormatTag, 1, 8, 8000, bytes, 2, 0);
    record.RefCount = c.count - 1;  // the count MakeDistinct sees includes this handle
    Sound s;
    s.Assign(&record);
    s.MakeDistinct();
    // The boundary is ImageCountBase - 999: counts from there up keep the bytes, while
    // ImageCountBase - 1000 gets a heap copy with count 1. In both cases the old record's count
    // drops back once this handle leaves it.
    EXPECT_EQ(c.keepsData, s.Data->Data == bytes) << c.count;
    EXPECT_EQ(c.keepsData ? ImageCountBase : 1, s.Data->RefCount) << c.count;
    EXPECT_EQ(c.count - 1, record.RefCount) << c.count;
    EXPECT_EQ((Samples{1, 2}), SamplesOf(s)) << c.count;
  }
}

TEST_F(SoundHandle, ChangingACopyOfAnImageSoundNeverChangesTheImageData) {
  uint8_t image[4] = {0, 128, 255, 64};
  SoundData record = ImageRecord(PcmFormatTag, 1, 8, 8000, image, 4, 0);
  {
    Sound a;
    a.Assign(&record);
    // To16Bit maps each byte to (byte - 128) * 256, so 0, 128, 255 and 64 become -32768, 0, 32512
    // and -16384, in a record apart from the image.
    a.To16Bit();
    EXPECT_EQ((Samples{-32768, 0, 32512, -16384}), SamplesOf(a));
    Sound b;
    b.Assign(&record);
    b.SetSize(2);
    b.Data->Data[0] = 99;
    Sound c;
    c.Assign(&record);
    c.MakeDistinct();
    c.SetSize(4);
    c.Data->Data[1] = 99;
  }
  // After the block every handle has left, so the count is back to its base, and the image bytes
  // and form are as they were.
  EXPECT_EQ(ImageCountBase, record.RefCount);
  EXPECT_EQ(0, memcmp(image, "\x00\x80\xff\x40", 4));
  EXPECT_EQ(PcmForm(1, 8, 8000, 4), Form(&record));
}

TEST_F(SoundHandle, ListCopiesOutsideTheListAreTheEmptySound) {
  uint8_t image[2] = {1, 2};
  SoundData record = ImageRecord(PcmFormatTag, 1, 8, 8000, image, 2, 0);
  {
    SoundList list;
    list.Init();
    EXPECT_EQ(0, list.AppendRecord(&record));
    // AppendCopy of an index inside the list shares that entry's record. At the next call the list
    // holds two entries, so index 2 lies outside it and gives the empty sound, as do the two
    // copies of index -1 appended at 3 and 4.
    EXPECT_EQ(1, list.AppendCopy(0));
    EXPECT_EQ(2, list.AppendCopy(2));
    EXPECT_EQ(3, list.AppendCopies(-1, 2));
    EXPECT_EQ(&record, list[1].Data);
    for (int i = 2; i < 5; i++) EXPECT_EQ(&EmptySoundData, list[i].Data) << i;
    // Get past the end returns the global EmptySound itself, not a copy.
    EXPECT_EQ(&EmptySound, &list.Get(5));
    // Only entries 0 and 1 hold the image record; RemoveAll gives both shares back.
    EXPECT_EQ(ImageCountBase + 2, record.RefCount);
    list.RemoveAll();
  }
  EXPECT_EQ(ImageCountBase, record.RefCount);
}

TEST_F(SoundHandle, StartUpInitialisersMakeTheEmptySoundAndAnEmptyList) {
  // After InitSounds the list is empty and has no item storage. An AppendCopy on it still works
  // and yields the empty sound.
  InitSounds();
  EXPECT_EQ(0, Sounds.Count);
  EXPECT_EQ(nullptr, Sounds.Items);
  Sounds.AppendCopy(0);
  EXPECT_EQ(&EmptySoundData, Sounds[0].Data);
  Sounds.RemoveAll();
}

// --- Bits and channels ---------------------------------------------------

class SoundFormat : public SoundTest {};

TEST_F(SoundFormat, To8BitMapsSamplesExactly) {
  // The expected bytes equal (v + 32768 + 128) / 256, capped at 255. So -32640 gives 256 / 256 = 1
  // while -32641 gives 255 / 256 = 0, and 32767 would give 256 but stays 255.
  Sound s = Pcm(1, 16, 22050, {-32768, -32641, -32640, -129, -128, -1, 0, 127, 128, 32383, 32384, 32639, 32640, 32767});
  s.To8Bit();
  EXPECT_EQ(PcmForm(1, 8, 22050, 14), Form(s.Data));
  EXPECT_EQ((Samples{0, 0, 1, 127, 128, 128, 128, 128, 129, 254, 255, 255, 255, 255}), SamplesOf(s));
}

TEST_F(SoundFormat, To16BitMapsBytesExactly) {
  Sound s = Pcm(2, 8, 8000, {0, 1, 127, 128, 129, 255});
  s.To16Bit();
  EXPECT_EQ(PcmForm(2, 16, 8000, 12), Form(s.Data));
  // 1 becomes -32512 and 255 becomes 32512. The size doubles from 6 bytes to 12.
  EXPECT_EQ((Samples{-32768, -32512, -256, 0, 256, 32512}), SamplesOf(s));
}

TEST_F(SoundFormat, ToStereoDoublesEverySample) {
  Sound a = Pcm(1, 8, 11025, {1, 200, 3});
  a.ToStereo();
  EXPECT_EQ(PcmForm(2, 8, 11025, 6), Form(a.Data));
  EXPECT_EQ((Samples{1, 1, 200, 200, 3, 3}), SamplesOf(a));
  Sound b = Pcm(1, 16, 11025, {-2, 30000});
  b.ToStereo();
  EXPECT_EQ(PcmForm(2, 16, 11025, 8), Form(b.Data));
  EXPECT_EQ((Samples{-2, -2, 30000, 30000}), SamplesOf(b));
}

TEST_F(SoundFormat, ToMonoAveragesFramesWith8BitTiesAlternating) {
  struct Case {
    int bits;
    Samples in, out;
  } cases[] = {
      {8, {1, 2, 1, 2, 1, 2}, {1, 2, 1}},
      {8, {0, 255, 0, 255}, {127, 128}},
      {8, {255, 255, 0, 0}, {255, 0}},
      {16, {-1, -2, 1, 2}, {-1, 1}},
      {16, {-32768, 32767, 32767, -32768}, {0, 0}},
      {16, {-32768, -32768, 32767, 32767, -3, 0}, {-32768, 32767, -1}},
  };
  // For 8 bits a frame of 1 and 2 averages 1.5 and comes out as 1, 2, 1 by turns, and 0 with 255
  // gives 127 then 128. For 16 bits the cases cut toward zero: -1.5 gives -1, 1.5 gives 1, and
  // -0.5 gives 0.
  for (const Case& c : cases) {
    Sound s = Pcm(2, c.bits, 44100, c.in);
    s.ToMono();
    // Mono halves the byte count: six 8-bit values are 6 bytes and become 3, and four 16-bit
    // values are 8 bytes and become 4.
    EXPECT_EQ(PcmForm(1, c.bits, 44100, (int)c.in.size() * c.bits / 16), Form(s.Data)) << c.bits;
    EXPECT_EQ(c.out, SamplesOf(s)) << c.bits << " bits, first input " << c.in[0];
  }
}

TEST_F(SoundFormat, OddTrailingBytesAreDroppedOrSilent) {
  Sound a = Pcm(1, 8, 8000, {0, 0, 0, 0, 0});
  memcpy(a.Data->Data, "\x00\x80\xff\x7f\x55", 5);
  a.Data->BitsPerSample = 16;  // 2.5 samples: 0x8000, 0x7fff, a stray byte
  // The stray fifth byte is dropped, leaving the two samples -32768 and 32767 as 0 and 255.
  a.To8Bit();
  EXPECT_EQ((Samples{0, 255}), SamplesOf(a));

  Sound b = Pcm(1, 8, 8000, {0x34, 0x12, 0x55});
  b.Data->BitsPerSample = 16;
  // The half sample left by the stray byte becomes a zero sample in the doubled output: 3 bytes
  // become 6.
  b.ToStereo();
  EXPECT_EQ(6, b.Data->Size);
  EXPECT_EQ((Samples{0x1234, 0x1234, 0}), SamplesOf(b));

  Sound c = Pcm(2, 8, 8000, {2, 4, 6, 8, 10, 12, 14});
  c.Data->BitsPerSample = 16;  // one frame of 16-bit stereo and three stray bytes
  // The one frame averages 0x0402 and 0x0806 into one sample. The three stray bytes leave a single
  // zero byte, so the record is 3 bytes.
  c.ToMono();
  EXPECT_EQ(3, c.Data->Size);
  EXPECT_EQ(0, c.Data->Data[2]);
  EXPECT_EQ((Samples{(0x0402 + 0x0806) / 2}), SamplesOf(c));
}

TEST_F(SoundFormat, SoundsAlreadyInTheRequestedFormKeepTheirRecord) {
  Sound mono8 = Pcm(1, 8, 8000, {1, 2});
  Sound stereo16 = Pcm(2, 16, 8000, {1, 2});
  SoundData* m = mono8.Data;
  SoundData* s = stereo16.Data;
  mono8.To8Bit();
  mono8.ToMono();
  stereo16.To16Bit();
  stereo16.ToStereo();
  // Each call whose target form the sound already has keeps the record pointer, so nothing is
  // copied.
  EXPECT_EQ(m, mono8.Data);
  EXPECT_EQ(s, stereo16.Data);
  EXPECT_EQ((Samples{1, 2}), SamplesOf(mono8));
}

TEST_F(SoundFormat, AConversionLeavesOtherSharersUnchanged) {
  Sound a = Pcm(1, 8, 8000, {0, 255});
  Sound b(a);
  // b first leaves the shared record, so a keeps its bytes and its count drops back to 1.
  b.To16Bit();
  EXPECT_EQ((Samples{0, 255}), SamplesOf(a));
  EXPECT_EQ(1, a.Data->RefCount);
  EXPECT_EQ((Samples{-32768, 32512}), SamplesOf(b));
}

// --- Speed and rate ------------------------------------------------------

class SoundSpeed : public SoundTest {};

TEST_F(SoundSpeed, ResamplesByLinearInterpolationRoundingTiesToEven) {
  struct Case {
    const char* name;
    int channels, bits;
    double factor;
    Samples in, out;
  } cases[] = {
      {"double speed, 7 samples", 1, 16, 2, {0, 1, 2, 3, 4, 5, 6}, {0, 2, 4}},
      {"half speed", 1, 16, 0.5, {0, 100}, {0, 50, 100, 100}},
      {"half speed, tie to even 0", 1, 16, 0.5, {0, 1}, {0, 0, 1, 1}},
      {"half speed, tie to even 2", 1, 16, 0.5, {0, 3}, {0, 2, 3, 3}},
      {"half speed, negative tie", 1, 16, 0.5, {0, -3}, {0, -2, -3, -3}},
      {"quarter speed", 1, 16, 0.25, {0, 40}, {0, 10, 20, 30, 40, 40, 40, 40}},
      {"8-bit stereo", 2, 8, 0.5, {0, 255, 100, 50}, {0, 255, 50, 153, 100, 50, 100, 50}},
      {"1.5 times, 16-bit stereo", 2, 16, 1.5, {0, -10, 10, -20, 20, -30, 30, -40},
       {0, -10, 15, -25}},
      {"factor above 100 acts as 100", 1, 8, 150, Samples(200, 7), {7, 7}},
  };
  // Output sample k is read at input position k * factor, and positions past the last frame repeat
  // it. At half speed {0, 100} gives 0, 50, 100, then 100 for position 1.5. The 16-bit ties 0.5,
  // 1.5 and -1.5 become 0, 2 and -2. At 1.5 times, frame 1 lies between (10, -20) and (20, -30),
  // giving (15, -25).
  for (const Case& c : cases) {
    Sound s = Pcm(c.channels, c.bits, 22050, c.in);
    s.ChangeSpeed(c.factor);
    // The expected size is the output count in bytes: for 8 bits one byte a sample, for 16 bits
    // two.
    EXPECT_EQ(PcmForm(c.channels, c.bits, 22050, (int)c.out.size() * c.bits / 8), Form(s.Data)) << c.name;
    EXPECT_EQ(c.out, SamplesOf(s)) << c.name;
  }
}

TEST_F(SoundSpeed, NewLengthIsRoundedAndCutToWholeFrames) {
  struct Case {
    int channels, bits, size;
    double factor;
    int newSize;
  } cases[] = {
      {1, 16, 14, 2, 6},        // 7 bytes, cut to 3 samples
      {2, 16, 8, 0.8, 8},       // 10 bytes, cut to 2 frames
      {2, 16, 12, 1.1, 8},      // 10.9 rounds to 11, cut to 2 frames
      {1, 8, 3, 2, 2},          // 1.5 rounds to even: 2
      {1, 8, 5, 2, 2},          // 2.5 rounds to even: 2
      {1, 16, 2, 0.005, 200},   // below 0.01 acts as 0.01
      {1, 16, 2, 0.01, 200},
      {1, 16, 4, 100, 0},       // 0.04 bytes: an empty sound
  };
  for (const Case& c : cases) {
    // The samples only fill the record; the size and factor alone decide the new length.
    Sound s = Pcm(c.channels, c.bits, 22050, Samples(c.size / (c.bits / 8), 9));
    s.SetSize(c.size);
    s.ChangeSpeed(c.factor);
    EXPECT_EQ(c.newSize, s.Data->Size) << c.channels << " ch, " << c.bits << " bits, " << c.size << " bytes, factor "
                                       << c.factor;
  }
}

TEST_F(SoundSpeed, FactorOneOrNotANumberChangesNothing) {
  Sound s = Pcm(1, 16, 22050, {1, 2, 3});
  SoundData* r = s.Data;
  // Both factor 1 and NaN leave the record pointer and the bytes untouched.
  s.ChangeSpeed(1);
  s.ChangeSpeed(nan(""));
  EXPECT_EQ(r, s.Data);
  EXPECT_EQ((Samples{1, 2, 3}), SamplesOf(s));
}

TEST_F(SoundSpeed, SetRateResamplesAndTakesRatesFrom100To200000) {
  struct Case {
    int from, to, rate, size;
  } cases[] = {
      {11025, 22050, 22050, 16}, {22050, 11025, 11025, 4}, {200, 100, 100, 4}, {8000, 100, 100, 0},
      {100, 200000, 200000, 800},  // factor 0.0005 acts as 0.01
      {8000, 99, 8000, 8},         {8000, 200001, 8000, 8}, {8000, 8000, 8000, 8},
  };
  // The factor is the old rate over the new one. 8000 to 100 is factor 80, so 8 bytes shrink to
  // 0.1 and give an empty sound. Rates 99 and 200001 are refused, leaving rate and size as they
  // were.
  for (const Case& c : cases) {
    Sound s = Pcm(1, 16, c.from, {0, 100, 200, 300});
    s.SetRate(c.to);
    EXPECT_EQ(PcmForm(1, 16, c.rate, c.size), Form(s.Data)) << c.from << " to " << c.to;
  }
  Sound s = Pcm(1, 16, 11025, {0, 100, 200, 300});
  s.SetRate(22050);
  // 11025 to 22050 is half speed, so each gap is halved and the last sample repeats.
  EXPECT_EQ((Samples{0, 50, 100, 150, 200, 250, 300, 300}), SamplesOf(s));
}

TEST_F(SoundSpeed, SetRateOnASharedSoundLeavesTheOtherSharer) {
  Sound a = Pcm(1, 16, 8000, {});
  Sound b(a);
  // b must leave the shared record before its rate changes, so a's rate stays 8000.
  b.SetRate(11025);
  EXPECT_EQ(8000, a.Data->SamplesPerSec);
  EXPECT_EQ(11025, b.Data->SamplesPerSec);
}

// --- Joining -------------------------------------------------------------

class SoundAppend : public SoundTest {};

TEST_F(SoundAppend, RatesMeetAtTheTargetRateOfTheLarger) {
  struct Case {
    int a, b, joined;
  } cases[] = {
      {11025, 22050, 22050}, {22050, 44100, 44100}, {8000, 8000, 8000},   {48000, 48000, 48000},
      {11050, 8000, 11025},  {8000, 11051, 22050},  {22100, 11025, 22050}, {22101, 22050, 44100},
      {96000, 11025, 44100},
  };
  // Equal rates are kept, even 48000. Otherwise these cases show the larger rate choosing the join
  // rate: 11050 gives 11025, 11051 and 22100 give 22050, and 22101 and 96000 give 44100. The
  // argument's rate is never changed.
  for (const Case& c : cases) {
    Sound s = Pcm(1, 16, c.a, {1, 2, 3, 4});
    Sound t = Pcm(1, 16, c.b, {5, 6});
    s.Append(t);
    EXPECT_EQ(c.joined, s.Data->SamplesPerSec) << c.a << " + " << c.b;
    EXPECT_EQ(c.b, t.Data->SamplesPerSec) << c.a << " + " << c.b;
  }
}

TEST_F(SoundAppend, ResamplesBothSoundsToTheTargetRate) {
  Sound s = Pcm(1, 16, 11025, {0, 100});
  Sound t = Pcm(1, 16, 44100, {0, 10, 20, 30});
  // The first sound goes from 11025 to 44100, a factor of 0.25, so 2 samples become 8. The second
  // is already at 44100 and is appended as it is: 16 + 8 bytes.
  s.Append(t);
  EXPECT_EQ(PcmForm(1, 16, 44100, 16 + 8), Form(s.Data));
  EXPECT_EQ((Samples{0, 25, 50, 75, 100, 100, 100, 100, 0, 10, 20, 30}), SamplesOf(s));
}

TEST_F(SoundAppend, JoinsInTheWiderFormAndNeverChangesTheArgument) {
  Sound s = Pcm(1, 8, 8000, {128, 255});
  Sound t = Pcm(2, 16, 8000, {-5, 5});
  SoundData* other = t.Data;
  // The join takes the wider form of each part, 16 bits and stereo. So 128 and 255 become 0 and
  // 32512, each doubled, and t's own record stays as it was.
  s.Append(t);
  EXPECT_EQ(PcmForm(2, 16, 8000, 12), Form(s.Data));
  EXPECT_EQ((Samples{0, 0, 32512, 32512, -5, 5}), SamplesOf(s));
  EXPECT_EQ(other, t.Data);
  EXPECT_EQ(PcmForm(2, 16, 8000, 4), Form(t.Data));
  EXPECT_EQ((Samples{-5, 5}), SamplesOf(t));

  Sound u = Pcm(2, 16, 8000, {1, 2});
  Sound v = Pcm(1, 8, 8000, {0});
  u.Append(v);
  // An 8-bit 0 joined to 16-bit stereo becomes -32768 in both channels.
  EXPECT_EQ((Samples{1, 2, -32768, -32768}), SamplesOf(u));
  EXPECT_EQ(PcmForm(1, 8, 8000, 1), Form(v.Data));
}

TEST_F(SoundAppend, CutsAPartialFrameBeforeTheJoinAndJoinsToItself) {
  Sound s = Pcm(2, 8, 8000, {1, 2, 3});
  Sound t = Pcm(2, 8, 8000, {4, 5});
  // The third byte is half a stereo frame, so it is cut before t is joined.
  s.Append(t);
  EXPECT_EQ((Samples{1, 2, 4, 5}), SamplesOf(s));
  // Appending a sound to itself doubles it.
  s.Append(s);
  EXPECT_EQ((Samples{1, 2, 4, 5, 1, 2, 4, 5}), SamplesOf(s));
  Sound empty;
  // Appending to the empty sound gives the handle its own record; the shared empty record stays at
  // size 0.
  empty.Append(Pcm(1, 16, 22050, {4, 5}));
  EXPECT_EQ((Samples{4, 5}), SamplesOf(empty));
  EXPECT_EQ(0, EmptySoundData.Size);
}

// --- Tones ---------------------------------------------------------------

class SoundTone : public SoundTest {};

TEST_F(SoundTone, LengthIsWholePeriodsOfTheLimitedFrequency) {
  struct Case {
    double frequency, duration;
    int samples;
  } cases[] = {
      {1000, 1, 22050},   {0.2, 0, 22050},        {-440, 1, 22050},     {440, -3, 50},
      {nan(""), 0.5, 22050}, {1, nan(""), 22050}, {20000, 0.01, 220},    {3, 0.5, 14700},
      {2756.25, 1, 22048},
  };
  // Every tone is mono, 16-bit and 22050 Hz whatever the old form. 3 Hz for 0.5 s is 1.5 periods
  // and gives 2 periods of 7350 samples. 2756.25 Hz for 1 s keeps 2756 periods of 8 samples, 22048
  // in all. The 0.2 Hz and NaN cases give 22050 samples, one 1 Hz period, and 440 Hz for -3 s
  // gives one period of 50 samples.
  for (const Case& c : cases) {
    Sound s = Pcm(2, 8, 8000, {1, 2});
    s.MakeTone(c.frequency, c.duration);
    EXPECT_EQ(PcmForm(1, 16, 22050, 2 * c.samples), Form(s.Data)) << c.frequency << " Hz, " << c.duration << " s";
  }
}

TEST_F(SoundTone, SamplesRunBackwardsFromAZeroCrossing) {
  Sound s;
  s.MakeTone(2756.25, 1);  // an eighth of a period per sample
  Samples all = SamplesOf(s);
  ASSERT_EQ(22048u, all.size());
  Samples first(all.begin(), all.begin() + 9);
  // -23170 is 32767 times sin 45 degrees (23169.8), rounded and negated, so the wave starts at 0
  // and goes down.
  EXPECT_EQ((Samples{0, -23170, -32767, -23170, 0, 23170, 32767, 23170, 0}), first);
  // The last sample is one step before the zero crossing that ends the tone.
  EXPECT_EQ((Samples{23170, 32767, 23170}), Samples(all.end() - 3, all.end()));

  Sound q;
  q.MakeTone(5512.5, 1);  // a quarter period per sample: 5512 periods
  Samples quarter = SamplesOf(q);
  ASSERT_EQ(22048u, quarter.size());
  EXPECT_EQ((Samples{0, -32767, 0, 32767, 0}), Samples(quarter.begin(), quarter.begin() + 5));
}

TEST_F(SoundTone, NegativeFrequencyGivesTheSameTone) {
  Sound a, b;
  a.MakeTone(440, 1);
  b.MakeTone(-440, 1);
  // A negative frequency gives the same samples as a positive one, and the peak reaches exactly
  // 32767.
  EXPECT_EQ(SamplesOf(a), SamplesOf(b));
  Samples s = SamplesOf(a);
  int peak = 0;
  for (int v : s) peak = v > peak ? v : peak;
  EXPECT_EQ(32767, peak);
  EXPECT_EQ(0, s[0]);
}

// --- Unsafe input --------------------------------------------------------

class SoundBadInput : public SoundTest {};

// Every conversion on a record that must stay as it is.
void ExpectEveryConversionLeaves(SoundData* record, const char* name) {
  // The record is copied first so that its bytes can be compared after all eight steps.
  SoundData before = *record;
  Sound other = Pcm(1, 16, 22050, {1, 2});
  void (*steps[])(Sound&, const Sound&) = {
      [](Sound& s, const Sound&) { s.To8Bit(); },        [](Sound& s, const Sound&) { s.To16Bit(); },
      [](Sound& s, const Sound&) { s.ToStereo(); },      [](Sound& s, const Sound&) { s.ToMono(); },
      [](Sound& s, const Sound&) { s.ChangeSpeed(0.5); }, [](Sound& s, const Sound&) { s.SetRate(11025); },
      [](Sound& s, const Sound& o) { s.Append(o); },     [](Sound& s, const Sound&) { s.DecompressToPcm(); },
  };
  int step = 0;
  // Each step runs on a new handle to the record, and the handle must still point at it
  // afterwards: no new record, no copy of unreadable bytes, no release.
  for (auto run : steps) {
    Sound s;
    s.Assign(record);
    run(s, other);
    EXPECT_EQ(record, s.Data) << name << ", step " << step;
    step++;
  }
  EXPECT_EQ(0, memcmp(&before, record, sizeof before)) << name;
  // Joining the record to a playable sound leaves that sound too.
  SoundData* o = other.Data;
  Sound r;
  r.Assign(record);
  // Here the bad record is the argument: a playable sound joined with it must keep its own record
  // as well.
  other.Append(r);
  EXPECT_EQ(o, other.Data) << name;
}

TEST_F(SoundBadInput, UnplayablePcmFormatsAreNeverConverted) {
  struct Case {
    const char* name;
    int channels, bits, rate;
  } cases[] = {
      {"no channels", 0, 16, 22050}, {"no bits", 1, 0, 22050},       {"rate 0", 2, 8, 0},
      {"negative rate", 1, 8, -5},   {"three channels", 3, 16, 22050}, {"24 bits", 2, 24, 22050},
  };
  GuardedBytes guard;
  for (const Case& c : cases) {
    // The bytes sit at the guard page's edge, so a read past the 6 bytes faults instead of passing
    // unseen.
    uint8_t* bytes = guard.AtEnd(Bytes{1, 2, 3, 4, 5, 6});
    SoundData record = ImageRecord(PcmFormatTag, c.channels, c.bits, c.rate, bytes, 6, 0);
    ExpectEveryConversionLeaves(&record, c.name);
  }
}

TEST_F(SoundBadInput, CompressedRecordsTooShortForTheirHeaderStayAsTheyAre) {
  struct Case {
    const char* name;
    int size, extra;
  } cases[] = {
      {"no bytes", 0, 0},         {"17 bytes", 17, 0},          {"18 bytes, 1 extra", 18, 1},
      {"20 bytes, 3 extra", 20, 3}, {"50 bytes, 65535 extra", 50, 65535},
  };
  GuardedBytes guard;
  for (const Case& c : cases) {
    // The built 18-byte header is cut or padded with 0xFF to c.size. The record's header size
    // claims 18 + extra, which is more than c.size holds in every case.
    Bytes b = WaveFormat(WAVE_FORMAT_MULAW, 1, 8000, 8000, 1, 8, c.extra);
    b.resize(c.size, 0xFF);
    // Both edges, so neither a read past the end nor one before the start goes unseen.
    for (uint8_t* bytes : {guard.AtEnd(b), guard.AtStart(b)}) {
      SoundData record = ImageRecord(WAVE_FORMAT_MULAW, 1, 8, 8000, bytes, c.size, WaveFormatExSize + c.extra);
      ExpectEveryConversionLeaves(&record, c.name);
    }
  }
}

// The measure of a compressed sound's format header that the image check,
// the loader and the codec guard share: 18 + cbSize when the data holds it
// all, else 0, for every size a record's 32-bit word can give.
TEST(SoundFormatHeader, SizeIsTheHeaderThatFitsTheDataElseZero) {
  struct Case {
    const char* name;
    int64_t size;
    int extra;
    int32_t fitting;
  } cases[] = {
      {"no bytes", 0, 0, 0},
      {"17 bytes", 17, 0, 0},
      {"18 bytes, no extra", 18, 0, 18},
      {"20 bytes, 2 extra", 20, 2, 20},
      {"20 bytes, 3 extra", 20, 3, 0},
      {"a size below 0", -1, 0, 0},
      {"the largest size word, 65535 extra", 0xFFFFFFFF, 65535, WaveFormatExSize + 65535},
  };
  // Only the 18 header bytes are built; c.size is what the record claims to hold. 20 bytes with 2
  // extra give exactly 20, and 3 extra would need 21, so the result is 0.
  for (const Case& c : cases) {
    Bytes b = WaveFormat(WAVE_FORMAT_MULAW, 1, 8000, 8000, 1, 8, c.extra);
    EXPECT_EQ(c.fitting, FittingFormatHeaderSize(b.data(), c.size)) << c.name;
  }
}

TEST_F(SoundBadInput, ChangeSpeedOfLessThanOneFrameReadsNothing) {
  struct Case {
    int channels, bits, size;
  } cases[] = {{1, 16, 1}, {2, 16, 3}, {2, 8, 1}, {1, 8, 0}};
  GuardedBytes guard;
  for (const Case& c : cases) {
    Bytes b(c.size, 0x40);
    for (uint8_t* bytes : {guard.AtEnd(b), guard.AtStart(b)}) {
      SoundData record = ImageRecord(PcmFormatTag, c.channels, c.bits, 8000, bytes, c.size, 0);
      // Each record is less than one frame, such as 1 byte of 16-bit mono or 3 bytes of 16-bit
      // stereo, so at every factor the handle keeps the record.
      for (double factor : {0.01, 0.5, 2.0}) {
        Sound s;
        s.Assign(&record);
        s.ChangeSpeed(factor);
        EXPECT_EQ(&record, s.Data) << c.channels << " ch, " << c.bits << " bits, " << c.size << " bytes";
      }
      // The rate still changes: there is no sample to resample.
      Sound s;
      s.Assign(&record);
      s.SetRate(16000);
      EXPECT_EQ(16000, s.Data->SamplesPerSec);
      EXPECT_EQ(c.size, s.Data->Size);
    }
  }
}

TEST_F(SoundBadInput, ResultsLargerThan32BitsLeaveTheSoundUnread) {
  GuardedBytes guard;
  uint8_t* nowhere = guard.Unreadable();
  struct Case {
    const char* name;
    int channels, bits, size;
    void (*run)(Sound&);
  } cases[] = {
      {"To16Bit", 1, 8, 0x40000000, [](Sound& s) { s.To16Bit(); }},
      {"ToStereo", 1, 16, 0x40000000, [](Sound& s) { s.ToStereo(); }},
      {"ChangeSpeed", 1, 16, 0x02000000, [](Sound& s) { s.ChangeSpeed(0.01); }},
      {"SetRate", 2, 16, 0x02000000, [](Sound& s) { s.SetRate(200000); }},
  };
  for (const Case& c : cases) {
    // nowhere faults on any read, so these pass only if a step is refused before it touches the
    // data. 0x40000000 bytes doubled, or 0x02000000 bytes at factor 0.01 (times 100), need more
    // than 32 bits of size.
    SoundData record = ImageRecord(PcmFormatTag, c.channels, c.bits, 2000, nowhere, c.size, 0);
    Sound s;
    s.Assign(&record);
    c.run(s);
    EXPECT_EQ(&record, s.Data) << c.name;
    EXPECT_EQ(2000, record.SamplesPerSec) << c.name;
  }
  SoundData a = ImageRecord(PcmFormatTag, 1, 16, 8000, nowhere, 0x40000000, 0);
  SoundData b = a;
  Sound s, t;
  s.Assign(&a);
  t.Assign(&b);
  // Two 0x40000000-byte records would join into 0x80000000 bytes, so the join is refused as well.
  s.Append(t);
  EXPECT_EQ(&a, s.Data);
}

// --- Decompression through the audio compression manager -----------------

class SoundAcm : public SoundTest {};

TEST_F(SoundAcm, G711BlocksDecodeToExactSamples) {
  struct Case {
    const char* name;
    int tag;
    Bytes in;
    Samples out;
  } cases[] = {
      {"mu-law", WAVE_FORMAT_MULAW, {0xFF, 0x7F, 0x80, 0x00, 0xF0, 0x70}, {0, 0, 32124, -32124, 120, -120}},
      {"A-law", WAVE_FORMAT_ALAW, {0xD5, 0x55, 0xAA, 0x2A}, {8, -8, 32256, -32256}},
  };
  // Each input byte decodes to one 16-bit sample at the same rate, so the size is twice the input
  // length.
  for (const Case& c : cases) {
    Sound s = Compressed(WaveFormat(c.tag, 1, 8000, 8000, 1, 8, 0), c.in);
    s.DecompressToPcm();
    EXPECT_EQ(PcmForm(1, 16, 8000, (int)c.out.size() * 2), Form(s.Data)) << c.name;
    EXPECT_EQ(c.out, SamplesOf(s)) << c.name;
  }
}

TEST_F(SoundAcm, ConversionsDecompressFirst) {
  Sound s = Compressed(WaveFormat(WAVE_FORMAT_MULAW, 1, 8000, 8000, 1, 8, 0), {0xFF, 0x80, 0x00});
  s.To8Bit();
  EXPECT_EQ(PcmForm(1, 8, 8000, 3), Form(s.Data));
  // The mu-law bytes are decoded first, then cut to 8 bits by the To8Bit rule: 32124 gives (32124
  // + 32768 + 128) / 256 = 253, and -32124 gives 3.
  EXPECT_EQ((Samples{128, 253, 3}), SamplesOf(s));

  Sound t = Compressed(WaveFormat(WAVE_FORMAT_ALAW, 1, 8000, 8000, 1, 8, 0), {0xD5});
  Sound u = Pcm(1, 16, 8000, {1});
  // The argument is decoded for the join only; t keeps its A-law record.
  u.Append(t);
  EXPECT_EQ((Samples{1, 8}), SamplesOf(u));
  EXPECT_EQ(WAVE_FORMAT_ALAW, t.Data->FormatTag);
}

TEST_F(SoundAcm, ImageSoundIsDecodedIntoANewRecord) {
  Bytes b = WaveFormat(WAVE_FORMAT_MULAW, 1, 8000, 8000, 1, 8, 0);
  b.push_back(0x80);
  Bytes image = b;
  SoundData record = ImageRecord(WAVE_FORMAT_MULAW, 1, 8, 8000, image.data(), (int32_t)image.size(), 18);
  Sound s;
  s.Assign(&record);
  // The decoded samples go into a new heap record with count 1. The image record's count and bytes
  // stay as they were.
  s.DecompressToPcm();
  EXPECT_EQ((Samples{32124}), SamplesOf(s));
  EXPECT_EQ(1, s.Data->RefCount);
  EXPECT_EQ(ImageCountBase, record.RefCount);
  EXPECT_EQ(b, image);
}

TEST_F(SoundAcm, MsAdpcmBlockWithoutErrorsHoldsItsStartSamples) {
  // Predictor 0 repeats the last sample; zero nibbles add nothing to it.
  Bytes block = {0};
  Put16(block, 16);    // delta
  Put16(block, 1000);  // sample 1
  Put16(block, 500);   // sample 2, played first
  // 7 header bytes leave 249 bytes of nibbles, 498 samples, plus the 2 in the header: 500 samples
  // a block.
  block.resize(256, 0);
  Bytes data = block;
  data.insert(data.end(), block.begin(), block.end());
  // 500 samples a block: 2 in the header, 2 per byte after it.
  Sound s = Compressed(MsAdpcmFormat(1, 256, 500), data);
  s.DecompressToPcm();
  ASSERT_EQ(PcmForm(1, 16, 22050, 2 * 1000), Form(s.Data));
  Samples out = SamplesOf(s);
  Samples expected(1000, 1000);
  // The second header sample opens each block, so positions 0 and 500 hold 500.
  expected[0] = expected[500] = 500;
  EXPECT_EQ(expected, out);
}

TEST_F(SoundAcm, Gsm610ZeroBlocksDecodeToTheirLength) {
  // 65-byte blocks of 320 samples, with the count in the 2-byte extension, so three zero blocks
  // give 960 samples.
  Bytes f = WaveFormat(WAVE_FORMAT_GSM610, 1, 8000, 1625, 65, 0, 2);
  Put16(f, 320);
  Sound s = Compressed(f, Bytes(3 * 65, 0));
  s.DecompressToPcm();
  EXPECT_EQ(PcmForm(1, 16, 8000, 3 * 320 * 2), Form(s.Data));
}

TEST_F(SoundAcm, Mp3SilentFramesDecodeToNearSilence) {
  // MPEG-1 layer III, 128 kbit/s, 44100 Hz, mono: 417-byte frames of 1152
  // samples; zero side information and main data code silence.
  Bytes f = WaveFormat(WAVE_FORMAT_MPEGLAYER3, 1, 44100, 16000, 1, 0, 12);
  // The MPEGLAYER3WAVEFORMAT extension in field order: ID, flags, block size 417, one frame per
  // block, and codec delay 1393.
  Put16(f, MPEGLAYER3_ID_MPEG);
  Put32(f, MPEGLAYER3_FLAG_PADDING_OFF);
  Put16(f, 417);
  Put16(f, 1);
  Put16(f, 1393);
  Bytes data;
  for (int i = 0; i < 4; i++) {
    Bytes frame(417, 0);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0xC0;
    data.insert(data.end(), frame.begin(), frame.end());
  }
  Sound s = Compressed(f, data);
  s.DecompressToPcm();
  // Four frames of 1152 samples each.
  EXPECT_EQ(PcmForm(1, 16, 44100, 4 * 1152 * 2), Form(s.Data));
  // Wine's decoder dithers its output: silence comes out as noise of a few
  // steps (at most 2 seen), whatever the frames' gain.
  for (int v : SamplesOf(s)) ASSERT_LE(abs(v), 4);
}

// PCM encoded through the manager at test time; the format header and the data.
struct Encoded {
  Bytes Format, Data;
};

Encoded EncodeWithAcm(int tag, int channels, const std::vector<int16_t>& pcm) {
  WAVEFORMATEX source = {WAVE_FORMAT_PCM, (WORD)channels, 22050, (DWORD)(44100 * channels), (WORD)(2 * channels), 16, 0};
  DWORD maxFormat = 0;
  // The format buffer is as large as the largest format any installed driver reports, and never
  // smaller than a WAVEFORMATEX.
  acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &maxFormat);
  Bytes format(maxFormat < sizeof(WAVEFORMATEX) ? sizeof(WAVEFORMATEX) : maxFormat, 0);
  WAVEFORMATEX* target = (WAVEFORMATEX*)format.data();
  target->wFormatTag = (WORD)tag;
  Encoded e;
  // The manager's calls return 0 on success. On any failure e comes back with no data, which the
  // caller's ASSERT_FALSE catches.
  if (acmFormatSuggest(nullptr, &source, target, (DWORD)format.size(), ACM_FORMATSUGGESTF_WFORMATTAG)) return e;
  HACMSTREAM stream;
  if (acmStreamOpen(&stream, nullptr, &source, target, nullptr, 0, 0, ACM_STREAMOPENF_NONREALTIME)) return e;
  DWORD length = (DWORD)pcm.size() * 2, size = 0;
  // acmStreamSize gives the largest destination the source length can need; the data is cut to the
  // bytes actually used after conversion.
  acmStreamSize(stream, length, &size, ACM_STREAMSIZEF_SOURCE);
  e.Data.resize(size);
  ACMSTREAMHEADER h;
  memset(&h, 0, sizeof h);
  h.cbStruct = sizeof h;
  h.pbSrc = (BYTE*)pcm.data();
  h.cbSrcLength = length;
  h.pbDst = e.Data.data();
  h.cbDstLength = size;
  acmStreamPrepareHeader(stream, &h, 0);
  bool done = acmStreamConvert(stream, &h, 0) == MMSYSERR_NOERROR;
  acmStreamUnprepareHeader(stream, &h, 0);
  acmStreamClose(stream, 0);
  // A failed conversion returns an empty Encoded, dropping the partly filled data.
  if (!done) return Encoded();
  e.Data.resize(h.cbDstLengthUsed);
  // The format is cut to 18 + cbSize, the header size the sound code measures.
  format.resize(WaveFormatExSize + target->cbSize);
  e.Format = format;
  return e;
}

TEST_F(SoundAcm, ImaAdpcmEncodedAtTestTimeDecodesCloseToTheOriginal) {
  for (int channels : {1, 2}) {
    std::vector<int16_t> pcm(3000 * channels);
    for (size_t i = 0; i < pcm.size(); i++)
      pcm[i] = (int16_t)lrint(12000 * sin((int)(i / channels) * 2 * 3.14159265358979 * 441 / 22050) + 3000 * (i % channels));
    Encoded e = EncodeWithAcm(WAVE_FORMAT_IMA_ADPCM, channels, pcm);
    ASSERT_FALSE(e.Data.empty()) << channels;
    const IMAADPCMWAVEFORMAT* f = (const IMAADPCMWAVEFORMAT*)e.Format.data();
    int blocks = (int)e.Data.size() / f->wfx.nBlockAlign;
    ASSERT_GT(blocks, 0) << channels;
    Sound s = Compressed(e.Format, e.Data);
    s.DecompressToPcm();
    // The decoded length is whole blocks times samples per block.
    int frames = blocks * f->wSamplesPerBlock;
    ASSERT_EQ(PcmForm(channels, 16, 22050, frames * channels * 2), Form(s.Data)) << channels;
    Samples out = SamplesOf(s);
    // The encoder's step size needs a few samples to adapt at the start.
    int worst = 0;
    for (int i = 200 * channels; i < frames * channels; i++) worst = std::max(worst, abs(out[i] - pcm[i]));
    EXPECT_LT(worst, 600) << channels << " channels";
  }
}

// Blocks of either channel count decode, and so do blocks that announce fewer
// samples than they could hold. Predictor 0 and zero nibbles repeat the
// block's first sample; the second one is played first.
TEST_F(SoundAcm, MsAdpcmStereoAndPaddedBlocksDecode) {
  struct Case {
    const char* name;
    int channels, blockAlign, samplesPerBlock;
  } cases[] = {{"stereo", 2, 512, 500}, {"mono, 250 samples in 256 bytes", 1, 256, 250}};
  for (const Case& c : cases) {
    Bytes block(c.channels, 0);  // predictors
    for (int ch = 0; ch < c.channels; ch++) Put16(block, 16);
    // The header fields are interleaved by channel: predictor bytes, then deltas, first samples
    // and second samples. Channel 1 gets -1000 and -500.
    for (int ch = 0; ch < c.channels; ch++) Put16(block, 1000 - 2000 * ch);
    for (int ch = 0; ch < c.channels; ch++) Put16(block, 500 - 1000 * ch);
    block.resize(c.blockAlign, 0);
    Bytes data = block;
    data.insert(data.end(), block.begin(), block.end());
    Sound s = Compressed(MsAdpcmFormat(c.channels, c.blockAlign, c.samplesPerBlock), data);
    s.DecompressToPcm();
    // Two blocks of samplesPerBlock frames, each frame channels × 2 bytes. A stereo 512-byte block
    // has 14 header bytes and 498 data bytes, one nibble per channel per frame: 498 + 2 = 500.
    ASSERT_EQ(PcmForm(c.channels, 16, 22050, 2 * 2 * c.samplesPerBlock * c.channels), Form(s.Data)) << c.name;
    Samples expected;
    for (int b = 0; b < 2; b++)
      for (int i = 0; i < c.samplesPerBlock; i++)
        for (int ch = 0; ch < c.channels; ch++) expected.push_back((i == 0 ? 500 : 1000) * (ch ? -1 : 1));
    EXPECT_EQ(expected, SamplesOf(s)) << c.name;
  }
}

// The fields the system's codecs divide by or lay their blocks out with: each
// header here ended a conversion with a division by zero or a read past the
// data before headers were checked, and now leaves its sound as it is (MS
// ADPCM's fields: ExecSound.DamagedFormatHeadersNeverReachACodec).
TEST_F(SoundAcm, HeadersTheCodecsCannotTakeStayAsTheyAre) {
  // A 20-byte IMA ADPCM header whose extension holds only samples per block.
  auto ima = [](int blockAlign, int samplesPerBlock) {
    Bytes f = WaveFormat(WAVE_FORMAT_IMA_ADPCM, 1, 22050, 11100, blockAlign, 4, 2);
    Put16(f, samplesPerBlock);
    return f;
  };
  // The MP3 header above with only the bytes-a-second field varied: 3728271 × 1152 = 4294968192,
  // which wraps to 896 in 32 bits.
  auto mp3 = [](uint32_t bytesPerSecond) {
    Bytes f = WaveFormat(WAVE_FORMAT_MPEGLAYER3, 1, 44100, (int)bytesPerSecond, 1, 0, 12);
    Put16(f, MPEGLAYER3_ID_MPEG);
    Put32(f, MPEGLAYER3_FLAG_PADDING_OFF);
    Put16(f, 417);
    Put16(f, 1);
    Put16(f, 1393);
    return f;
  };
  Bytes frames;
  for (int i = 0; i < 4; i++) {
    Bytes frame = {0xFF, 0xFB, 0x90, 0xC0};
    frame.resize(417, 0);
    frames.insert(frames.end(), frame.begin(), frame.end());
  }
  struct Case {
    const char* name;
    Bytes format, data;
  } cases[] = {
      {"IMA ADPCM, block align 0", ima(0, 505), Bytes(512, 0)},
      {"IMA ADPCM, 65529 samples in 256-byte blocks", ima(256, 65529), Bytes(512, 0x77)},
      {"MPEG layer 3, 0 bytes a second", mp3(0), frames},
      {"MPEG layer 3, 1 byte a second", mp3(1), frames},
      {"MPEG layer 3, bytes a second x 1152 wrapping to 896", mp3(3728271), frames},
  };
  GuardedBytes guard;
  for (const Case& c : cases) {
    Bytes b = c.format;
    b.insert(b.end(), c.data.begin(), c.data.end());
    // The tag comes from the header's first two bytes, little-endian. The header size is the
    // format alone, and the data lies at the guard page's edge.
    SoundData record = ImageRecord(b[0] | b[1] << 8, 1, 4, 22050, guard.AtEnd(b), (int32_t)b.size(),
                                   (int32_t)c.format.size());
    ExpectEveryConversionLeaves(&record, c.name);
  }
}

TEST_F(SoundAcm, FormatsWithoutADriverStayAsTheyAre) {
  Sound s = Compressed(WaveFormat(0x1234, 1, 8000, 8000, 1, 8, 0), Bytes(10, 0));
  SoundData* r = s.Data;
  // No driver takes tag 0x1234, so decompression and the conversions after it keep the record. The
  // size 28 is the 18-byte header plus 10 data bytes.
  s.DecompressToPcm();
  s.To16Bit();
  s.SetRate(11025);
  EXPECT_EQ(r, s.Data);
  EXPECT_EQ("tag 4660, 1 ch, 8 bits, 8000 Hz, header 18, 28 bytes", Form(s.Data));
}

}  // namespace
