// The engine's media value lists behind MediaSys, and the values the image's
// media records become in them. Icons, pictures, sprite pictures, sounds and
// music stay in the image: their records point into it and start at
// ImageCountBase, so they are never freed and a change first makes a private
// copy. Maps and sprite data are built new from their records.
#include "image/media_lists.h"
#include <string.h>
#include "base/allocator.h"
#include "image/image_format.h"
#include "values/icon.h"
#include "values/map.h"
#include "values/music.h"
#include "values/picture.h"
#include "values/sound.h"
#include "values/sprite.h"

static int32_t CountOf(ValueKind kind) {
  switch (kind) {
    case KindIcon: return Icons.Count;
    case KindPicture: return Pictures.Count;
    case KindMap: return Maps.Count;
    case KindSprite: return Sprites.Count;
    case KindSound: return Sounds.Count;
    case KindMusic: return Musics.Count;
    default: return 0;
  }
}

static int32_t AppendCopiesOf(ValueKind kind, int32_t index, int32_t n) {
  switch (kind) {
    case KindIcon: return Icons.AppendCopies(index, n);
    case KindPicture: return Pictures.AppendCopies(index, n);
    case KindMap: return Maps.AppendCopies(index, n);
    case KindSprite: return Sprites.AppendCopies(index, n);
    case KindSound: return Sounds.AppendCopies(index, n);
    case KindMusic: return Musics.AppendCopies(index, n);
    default: return -1;
  }
}

// The icon is decompressed in its shared record and stays so.
static uint32_t ColorOfIcon(int32_t icon) {
  return IconColorOfPixels(Icons.Inside(icon) ? Icons[icon].Pixels() : nullptr);
}

// The image is read-only; records over it only ever read through these pointers.
static uint8_t* InImage(const uint8_t* p) {
  return const_cast<uint8_t*>(p);
}

template <class Record>
static Record* NewImageRecord() {
  Record* r = (Record*)MemAlloc((int32_t)sizeof(Record));
  memset(r, 0, sizeof(Record));
  r->RefCount = ImageCountBase;
  return r;
}

static void AppendImageIcon(const uint8_t* p) {
  IconData* r = NewImageRecord<IconData>();
  r->State = Compressed;
  r->Pixels = InImage(p);
  Icons.AppendRecord(r);
}

// A side of 0 is raised to 1 by the map; such a record stores no cells, so
// only the cells the record holds are read and the others stay clear.
static void AppendImageMap(const uint8_t* p) {
  uint32_t width = ImageWord(p), height = ImageWord(p + 4);
  uint64_t stored = (uint64_t)width * height;
  Map map((int32_t)width, (int32_t)height);
  MapCell* cells = map.Data->Cells();
  int32_t n = stored < (uint64_t)map.Data->CellCount() ? (int32_t)stored : map.Data->CellCount();
  const uint8_t* cell = p + 8;
  for (int32_t i = 0; i < n; i++, cell += 8) {
    cells[i].Icon = Icons.Get((int32_t)ImageWord(cell));  // outside Icons: the empty icon
    cells[i].Param = ImageWord(cell + 4);
  }
  Maps.Append(map);
}

// The low 16 bits of an image side; one that is no picture side (0, or above
// 32767) gives 1, as every new picture's does, so the picture's size reads
// the same before and after it is decoded.
static int16_t ImagePictureSide(uint32_t side) {
  uint32_t low = side & 0xFFFF;
  return (int16_t)(low >= 1 && low <= (uint32_t)MaxPictureSide ? low : 1);
}

// A picture over image pixel code: the u32 size word, then the code, decoded
// with the picture's own row width.
static PictureData* ImagePicture(uint32_t width, uint32_t height, const uint8_t* code) {
  PictureData* r = NewImageRecord<PictureData>();
  r->State = Compressed;
  r->Width = ImagePictureSide(width);
  r->Height = ImagePictureSide(height);
  r->Pixels = InImage(code);
  return r;
}

static void AppendImagePicture(const uint8_t* p) {
  Pictures.AppendRecord(ImagePicture(ImageWord(p), ImageWord(p + 4), p + 8));
}

static void AppendImageSprite(const uint8_t* p) {
  ImageSpriteHeader h;
  memcpy(&h, p, sizeof h);
  // Counts of 0 are raised to 1 by the sprite data; the record then holds
  // no pictures, and every slot keeps the empty picture.
  Sprite sprite((int32_t)h.Phases, (int32_t)h.Directions);
  SpriteData* data = sprite.Data.Data;
  uint64_t stored = (uint64_t)h.Phases * h.Directions;
  // Kept within 1..phases, so nothing later divides by a rest count of 0.
  data->SetRestPhaseCount((int32_t)(h.RestPhases > h.Phases ? h.Phases : h.RestPhases));
  data->Delay = (int32_t)h.Delay;
  data->Level = (int32_t)h.Level;
  data->Step = h.StepsPerField;
  p += sizeof h;
  for (uint64_t i = 0; i < stored && i < (uint64_t)data->PictureCount(); i++) {
    data->Pictures()[i].AttachRecord(ImagePicture(h.Width, h.Height, p));
    p = AfterSizedRecord(p);
  }
  Sprites.Append(sprite);
}

static void AppendImageSound(const uint8_t* p) {
  ImageSoundHeader h;
  memcpy(&h, p, sizeof h);
  SoundData* r = NewImageRecord<SoundData>();
  r->Size = (int32_t)h.Size;
  r->SamplesPerSec = (int32_t)h.SamplesPerSecond;
  r->FormatTag = h.FormatTag;
  r->Channels = h.Channels;
  r->BitsPerSample = h.BitsPerSample;
  // The checker saw a compressed sound's data hold its format header.
  if (h.FormatTag != PcmFormatTag) r->FormatHeaderSize = FittingFormatHeaderSize(p + sizeof h, h.Size);
  r->Data = InImage(p + sizeof h);
  Sounds.AppendRecord(r);
}

static void AppendImageMusic(const uint8_t* p) {
  MusicData* r = NewImageRecord<MusicData>();
  r->Size = (int32_t)ImageWord(p);
  r->Data = InImage(p + 4);
  Musics.AppendRecord(r);
}

static void AppendImageRecordOf(ValueKind kind, const uint8_t* record) {
  switch (kind) {
    case KindIcon: return AppendImageIcon(record);
    case KindMap: return AppendImageMap(record);
    case KindPicture: return AppendImagePicture(record);
    case KindSprite: return AppendImageSprite(record);
    case KindSound: return AppendImageSound(record);
    case KindMusic: return AppendImageMusic(record);
    default: return;
  }
}

static void AppendDefaultOf(ValueKind kind) {
  switch (kind) {
    case KindIcon: Icons.AppendNew(); return;
    case KindMap: Maps.AppendNew(DefaultMapWidth, DefaultMapHeight); return;
    case KindSprite: Sprites.AppendNew(); return;
    default: return;
  }
}

MediaListCalls MediaSys = {CountOf, AppendCopiesOf, ColorOfIcon, AppendImageRecordOf, AppendDefaultOf};
