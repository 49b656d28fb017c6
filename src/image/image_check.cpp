// The image checker: walks the header, the directory, every record of every
// table the engine reads and the three item trees, never reading outside the
// image, and reports the first extent that does not fit.
#include "image/image_check.h"
#include <stddef.h>
#include <initializer_list>
#include "base/allocator.h"
#include "image/image_format.h"
#include "image/image_media.h"
#include "values/sound_format.h"

namespace {

uint16_t Get16(const uint8_t* p) {
  return (uint16_t)(p[0] | p[1] << 8);
}

// Whether the sound record at p, inside its table, is PCM or its data holds
// the whole format header that opens it.
bool SoundHeaderFits(const uint8_t* p) {
  if (Get16(p + offsetof(ImageSoundHeader, FormatTag)) == PcmFormatTag) return true;
  uint64_t size = ImageWord(p + offsetof(ImageSoundHeader, Size));
  return FittingFormatHeaderSize(p + sizeof(ImageSoundHeader), (int64_t)size) != 0;
}

// A table's bytes, and a cursor through its records.
struct TableWalk {
  const uint8_t* Start;
  uint64_t Size;
  uint64_t At;

  // Whether n more bytes lie inside the table.
  bool Has(uint64_t n) const { return n <= Size - At; }
  const uint8_t* Here() const { return Start + At; }
  // Steps over n bytes that Has(n) confirmed.
  void Skip(uint64_t n) { At += n; }
  // Steps over a size word and the bytes it announces.
  bool SkipSized() {
    if (!Has(SizeWordSize)) return false;
    uint64_t n = ImageWord(Here());
    if (!Has(SizeWordSize + n)) return false;
    Skip(SizeWordSize + n);
    return true;
  }
};

struct Checker {
  const uint8_t* Image;
  uint32_t Size;
  uint32_t Counts[ImageTableCount];
  TableWalk Tables[ImageTableCount];

  ImageVerdict Fail(ImageFault f, int32_t table, int32_t record) const {
    ImageVerdict v = {f, table, record};
    return v;
  }

  TableWalk Walk(int t) const { return Tables[t]; }
  const uint8_t* Entry(int t) const {
    return Image + offsetof(ImageHeader, Directory) + sizeof(ImageTableEntry) * t;
  }
  ImageVerdict Directory();
  ImageVerdict FixedTables();
  ImageVerdict Texts();
  ImageVerdict Media();
  ImageVerdict Tree(int t);
};

const ImageVerdict Good = {ImageGood, -1, -1};

ImageVerdict Checker::Directory() {
  if (Size < sizeof MagicPlainTexts) return Fail(FaultTooShort, -1, -1);
  uint32_t magic = ImageWord(Image + offsetof(ImageHeader, Magic));
  if (magic != MagicPlainTexts && magic != MagicTransformedTexts) return Fail(FaultBadMagic, -1, -1);
  if (Size < ImageHeaderSize) return Fail(FaultTooShort, -1, -1);
  uint64_t offset = ImageWord(Image + offsetof(ImageHeader, HeaderSize));
  // Tables are found by this offset alone: one below the header's own size
  // lets them overlap it, which reads nothing outside the image.
  if (offset > Size) return Fail(FaultBadHeaderSize, -1, -1);
  for (int t = 0; t < ImageTableCount; t++) {
    uint64_t byteSize = ImageWord(Entry(t) + offsetof(ImageTableEntry, ByteSize));
    Counts[t] = ImageWord(Entry(t) + offsetof(ImageTableEntry, Count));
    if (offset + byteSize > Size) return Fail(FaultTableOutside, t, -1);
    Tables[t].Start = Image + offset;
    Tables[t].Size = byteSize;
    Tables[t].At = 0;
    offset += byteSize;
  }
  return Good;
}

ImageVerdict Checker::FixedTables() {
  const struct {
    int Table;
    uint64_t RecordSize;
  } fixed[] = {{TableGlobal, sizeof(ProgramItem)},  {TableLocal, sizeof(ProgramItem)},
               {TableProgram, sizeof(ProgramItem)}, {TableReal, RealRecordSize},
               {TableBool, BoolRecordSize}};
  for (const auto& f : fixed)
    if ((uint64_t)Counts[f.Table] * f.RecordSize > Tables[f.Table].Size)
      return Fail(FaultTableTooSmall, f.Table, -1);
  return Good;
}

ImageVerdict Checker::Texts() {
  TableWalk w = Walk(TableText);
  uint32_t blocks = ImageWord(Entry(TableText) + offsetof(ImageTableEntry, Extra[TextBlockCountWord]));
  for (uint32_t b = 0; b < blocks; b++) {
    if (!w.Has(TextBlockHeaderSize)) return Fail(FaultTextOutside, TableText, -1);
    w.Skip(TextBlockHeaderSize);
    for (uint32_t k = 0; k < Counts[TableText]; k++)
      if (!w.SkipSized()) return Fail(FaultTextOutside, TableText, (int32_t)k);
  }
  return Good;
}

// Every record of the media tables inside its table, measured by the
// loader's own walk (MediaRecordSize), table by table in the loader's order;
// a compressed sound's data must also hold the WAVEFORMATEX that opens it,
// with the cbSize bytes it announces.
ImageVerdict Checker::Media() {
  const struct {
    int Table;
    ImageFault Outside;
  } media[] = {{TablePicture, FaultIconOutside},     {TableMap, FaultMapOutside},
               {TableBackgrnd, FaultPictureOutside}, {TableSprite, FaultSpriteOutside},
               {TableSound, FaultSoundOutside},      {TableMusic, FaultMusicOutside}};
  for (const auto& m : media) {
    TableWalk w = Walk(m.Table);
    for (uint32_t k = 0; k < Counts[m.Table]; k++) {
      uint64_t n = MediaRecordSize(m.Table, w.Here(), w.Size - w.At);
      if (n == 0) return Fail(m.Outside, m.Table, (int32_t)k);
      if (m.Table == TableSound && !SoundHeaderFits(w.Here()))
        return Fail(FaultSoundFormatHeader, m.Table, (int32_t)k);
      w.Skip(n);
    }
  }
  return Good;
}

// Follows the flags as the link builder does: the table must end with every
// announced subtree closed. Only PROGRAM trees have a depth limit; the stack
// of has-next flags of the open levels is as deep as the table is long.
ImageVerdict Checker::Tree(int t) {
  uint32_t count = Counts[t];
  int32_t limit = t == TableProgram ? MaxProgramDepth : -1;
  uint8_t* next = (uint8_t*)MemAlloc((int32_t)count + 1);
  int32_t depth = 0;
  ImageVerdict v = Good;
  for (uint32_t k = 0; k < count && v.Fault == ImageGood; k++) {
    const uint8_t* item = Tables[t].Start + sizeof(ProgramItem) * (uint64_t)k;
    uint32_t flags = ImageWord(item + offsetof(ProgramItem, Flags));
    next[depth] = (flags & ItemHasNext) != 0;
    if (flags & ItemHasChildren) {
      if (limit > 0 && depth + 1 >= limit) v = Fail(FaultTreeTooDeep, t, (int32_t)k);
      depth++;
    } else {
      while (!next[depth] && depth > 0) depth--;
    }
  }
  MemFree(next);
  if (v.Fault == ImageGood && depth != 0) v = Fail(FaultTreeUnclosed, t, -1);
  return v;
}

}  // namespace

ImageVerdict CheckProgramImage(const uint8_t* image, uint32_t size) {
  Checker c;
  c.Image = image;
  c.Size = image ? size : 0;
  ImageVerdict (Checker::*const steps[])() = {
      &Checker::Directory, &Checker::FixedTables, &Checker::Texts, &Checker::Media};
  for (ImageVerdict (Checker::*step)() : steps) {
    ImageVerdict v = (c.*step)();
    if (v.Fault != ImageGood) return v;
  }
  for (int t : {TableGlobal, TableLocal, TableProgram}) {
    ImageVerdict v = c.Tree(t);
    if (v.Fault != ImageGood) return v;
  }
  return Good;
}

int32_t CheckImageMagic(const uint8_t* image, int32_t size) {
  if (!image || size < MinImageSize) return -1;
  uint32_t magic = ImageWord(image);
  if (magic == MagicPlainTexts) return 0;
  if (magic == MagicTransformedTexts) return 1;
  return -1;
}

const char* ImageFaultName(ImageFault fault) {
  static const char* const names[ImageFaultCount] = {
      "good", "bad magic", "too short", "bad header size", "table outside the image",
      "table too small for its count", "text outside its table", "icon outside its table",
      "map outside its table", "picture outside its table", "sprite outside its table",
      "sound outside its table", "bad sound format header", "music outside its table",
      "unclosed item tree", "item tree too deep"};
  return (unsigned)fault < ImageFaultCount ? names[fault] : "?";
}
