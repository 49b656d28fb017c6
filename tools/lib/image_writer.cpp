// Writing program images for tests and tools.
#include "lib/image_writer.h"
#include <stdio.h>
#include <string.h>
#include "values/palette_rule.h"
#include "values/pixel_code.h"

const char* const ImageTableNames[ImageTableCount] = {
    "IMPORT", "CLASS", "GLOBAL", "LOCAL", "PROGRAM", "STRUC", "REAL", "TEXT",
    "BOOL", "PICTURE", "MAP", "BACKGRND", "SPRITE", "SOUND", "MUSIC", "PALETTE"};

// Size is reset before appending so the existing block is reused; without the self-check,
// assigning an object to itself would empty it before copying.
ImageBytes& ImageBytes::operator=(const ImageBytes& o) {
  if (this != &o) {
    Size = 0;
    Append(o.Data, o.Size);
  }
  return *this;
}

// Both grows and shrinks: Cut uses it to give memory back. Failure ends the process. Capacity
// records the size asked for, even when 1 byte was taken for a request of 0.
void ImageBytes::Resize(size_t capacity) {
  // Never 0 bytes, which realloc may take as a free.
  uint8_t* data = (uint8_t*)realloc(Data, capacity ? capacity : 1);
  if (!data) {
    fputs("out of memory\n", stderr);
    abort();
  }
  Data = data;
  Capacity = capacity;
}

// Never shrinks. From Capacity 100, Reserve(150) takes 200 and Reserve(500) takes 500.
void ImageBytes::Reserve(size_t n) {
  if (n <= Capacity) return;
  // Doubling keeps appending linear; the pages past the size are not touched.
  Resize(n > 2 * Capacity ? n : 2 * Capacity);
}

// Skipping n == 0 keeps a null Data pointer from an empty source away from memcpy.
void ImageBytes::Append(const uint8_t* bytes, size_t n) {
  if (n) memcpy(Extend(n), bytes, n);
}

// The returned pointer holds only until the next growth, since realloc may move the block.
uint8_t* ImageBytes::Extend(size_t n) {
  Reserve(Size + n);
  Size += n;
  return Data + Size - n;
}

// Capacity becomes exactly n, so the next push_back reallocates; Cut(0) still keeps a 1-byte
// block.
void ImageBytes::Cut(size_t n) {
  Size = n;
  Resize(n);
}

// Any negative sizeWord writes the real size; other values are written truncated to 32 bits.
static void AppendSizeWord(ImageBytes& b, size_t size, int64_t sizeWord) {
  Append32(b, sizeWord < 0 ? (uint32_t)size : (uint32_t)sizeWord);
}

// The buffer is one byte past CompressedPixelBound; CompressPixels returns the code length n,
// which becomes the size word, and only those n bytes are appended.
void AppendCompressedPixels(ImageBytes& b, const std::vector<uint8_t>& pixels, uint32_t width, int64_t sizeWord) {
  if (pixels.empty()) return AppendSizeWord(b, 0, sizeWord);  // no code
  std::vector<uint8_t> code((size_t)CompressedPixelBound((int32_t)pixels.size()) + 1);
  int32_t n = CompressPixels(code.data(), pixels.data(), (int32_t)pixels.size(), (int32_t)width);
  AppendSizeWord(b, (size_t)n, sizeWord);
  b.Append(code.data(), (size_t)n);
}

// A sum that does not fit 64 bits passes every limit.
static uint64_t Sum(uint64_t a, uint64_t b) { return b <= UINT64_MAX - a ? a + b : UINT64_MAX; }

// Both totals saturate, so an overflow is refused rather than wrapping. Example: Most 100, Bytes
// 90, data 5, pixels 10 gives 105, so PastBesidesPixels is false, Past 105, Before 90, and neither
// total changes.
bool ImageMeter::Count(uint64_t data, uint64_t pixels) {
  uint64_t bytes = Sum(Bytes, Sum(data, pixels)), besides = Sum(BytesBesidesPixels, data);
  PastBesidesPixels = bytes <= Most;
  if (bytes > Most || besides > MostBesidesPixels) {
    Past = PastBesidesPixels ? besides : bytes;
    Before = PastBesidesPixels ? BytesBesidesPixels : Bytes;
    return false;
  }
  Bytes = bytes;
  BytesBesidesPixels = besides;
  return true;
}

// Bytes are remembered as counted ahead only once Count has accepted them.
bool ImageMeter::CountAhead(uint64_t data, uint64_t pixels) {
  if (!Count(data, pixels)) return false;
  AheadData = Sum(AheadData, data);
  AheadPixels = Sum(AheadPixels, pixels);
  return true;
}

// Example: 10 data bytes counted ahead; a record of 30 counts 20 more, and a record of 4 counts
// none. Either way the ahead amounts are then cleared.
bool ImageMeter::CountRecord(uint64_t data, uint64_t pixels) {
  // What was counted ahead and the record does not hold stays counted.
  uint64_t d = data > AheadData ? data - AheadData : 0, p = pixels > AheadPixels ? pixels - AheadPixels : 0;
  if (!Count(d, p)) return false;
  AheadData = AheadPixels = 0;
  return true;
}

// The smaller of the two remaining allowances; Count never lets either total pass its limit, so
// neither subtraction wraps.
uint64_t ImageMeter::Room() const {
  uint64_t all = Most - Bytes, besides = MostBesidesPixels - BytesBesidesPixels;
  return all < besides ? all : besides;
}

// Every call appends to Pool; offsets and lengths are 32-bit.
ImageTextTable::Version ImageTextTable::Pooled(std::string_view text) {
  Version v = {(uint32_t)Pool.size(), (uint32_t)text.size()};
  Pool.Append((const uint8_t*)text.data(), text.size());
  return v;
}

bool ImageTextTable::AddLanguage(uint32_t id, uint32_t codePage) {
  // A block starts with its language id and code page.
  if (Meter && !Meter->Count(8, 0)) return false;
  Languages.push_back(id);
  CodePages.push_back(codePage);
  return true;
}

// Each block gets an empty version, but its size word is counted now, one per block.
int32_t ImageTextTable::AddNowhere() {
  if (Meter && !Meter->Count(Languages.size() * (uint64_t)SizeWordSize, 0)) return -1;
  Versions.insert(Versions.end(), Languages.size(), Version{0, 0});
  return (int32_t)Texts++;
}

// Only the characters are counted, as AddNowhere already counted the size word. The version sits
// at text * blocks + block; a replaced version's characters stay in Pool.
bool ImageTextTable::Give(int32_t text, size_t block, std::string_view version) {
  if (Meter && !Meter->Count(version.size(), 0)) return false;
  Versions[(size_t)text * Languages.size() + block] = Pooled(version);
  return true;
}

// Counts a size word plus the characters for each block, saturating when blocks * each would
// overflow, but pools the characters once; every block's version points at them.
int32_t ImageTextTable::Add(std::string_view text) {
  uint64_t blocks = Languages.size(), each = SizeWordSize + (uint64_t)text.size();
  if (Meter && !Meter->Count(blocks && each > UINT64_MAX / blocks ? UINT64_MAX : blocks * each, 0)) return -1;
  Version v = Pooled(text);
  Versions.insert(Versions.end(), Languages.size(), v);
  return (int32_t)Texts++;
}

// The size counts a shared text's characters once per block, as they are written. Each block is
// its id, its code page (1252 when CodePages is shorter), then every text's length word and bytes;
// the transform wraps modulo 256. Pool and Versions are released afterwards, while Texts is kept
// so Count stays right.
void ImageTextTable::WriteTo(ImageTableData& table, bool transformed) {
  size_t blocks = Languages.size(), size = blocks * 8 + Versions.size() * SizeWordSize;
  for (const Version& v : Versions) size += v.Length;
  table.Bytes.Cut(0);
  table.Bytes.Reserve(size);
  for (size_t block = 0; block < blocks; block++) {
    Append32(table.Bytes, Languages[block]);
    Append32(table.Bytes, block < CodePages.size() ? CodePages[block] : 1252);
    for (uint64_t k = 0; k < Texts; k++) {
      const Version& v = Versions[k * blocks + block];
      Append32(table.Bytes, v.Length);
      for (uint32_t i = 0; i < v.Length; i++) {
        uint8_t c = (uint8_t)Pool[v.Offset + i];
        table.Bytes.push_back(transformed ? (uint8_t)(TextTransformConstant - c) : c);
      }
    }
  }
  table.Count = (uint32_t)Texts;
  table.Extra[TextBlockCountWord] = (uint32_t)blocks;
  Pool.Cut(0);
  std::vector<Version>().swap(Versions);
}

// Each colour is 4 bytes (blue, green, red, 0), so PALETTE holds PaletteColorCount * 4 bytes.
ImageWriter::ImageWriter() {
  for (int i = 0; i < ImageTableCount; i++) Tables[i].Name = ImageTableNames[i];
  // PALETTE holds the engine's 224 colours, as the environment writes them.
  ImageTableData& palette = Tables[TablePalette];
  for (int i = 0; i < PaletteColorCount; i++) {
    PaletteRgb c = PaletteColorAt(i);
    for (uint8_t b : {c.Blue, c.Green, c.Red, (uint8_t)0}) palette.Bytes.push_back(b);
  }
  palette.Count = PaletteColorCount;
}

// A first pass only sums the pieces, so out is reserved once at its exact size.
std::vector<uint8_t> ImageWriter::Write() const {
  uint64_t size = 0;
  EachPiece([&](const uint8_t*, size_t n) { size += n; });
  std::vector<uint8_t> out;
  out.reserve((size_t)size);
  EachPiece([&](const uint8_t* data, size_t n) { out.insert(out.end(), data, data + n); });
  return out;
}

// After a short write, ok stays false and later pieces are not written; a failing fclose also
// fails the call.
bool ImageWriter::WriteFile(const std::string& path) const {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = true;
  EachPiece([&](const uint8_t* data, size_t n) { ok = ok && fwrite(data, 1, n, f) == n; });
  return fclose(f) == 0 && ok;
}

// The total is summed first, so laid is reserved once and Extend never moves it. Each table's
// earlier laid bytes come first, then its Bytes from the end: a 2.5 MiB table copies [2, 2.5) MiB,
// is cut to 2 MiB, then copies [1, 2) and [0, 1).
void ImageWriter::Lay() {
  // The tables are copied from their ends, a piece at a time, each piece
  // given back once copied.
  const size_t piece = 1 << 20;
  std::vector<uint8_t> directory = Directory();
  uint64_t size = directory.size();
  for (const ImageTableData& t : Tables) size += t.Size();
  ImageBytes laid;
  laid.Reserve((size_t)size);
  laid.Append(directory.data(), directory.size());
  for (ImageTableData& t : Tables) {
    uint64_t at = laid.size();
    if (t.LaidSize) laid.Append(Laid.data() + t.LaidAt, (size_t)t.LaidSize);
    uint8_t* to = laid.Extend(t.Bytes.size());
    for (size_t n = t.Bytes.size(); n > 0;) {
      size_t k = n < piece ? n : piece;
      n -= k;
      memcpy(to + n, t.Bytes.data() + n, k);
      t.Bytes.Cut(n);
    }
    t.LaidAt = at;
    t.LaidSize = laid.size() - at;
  }
  Laid.Swap(laid);
}

// Laid bytes first, then what was added since Lay, the order EachPiece writes them.
std::vector<uint8_t> ImageWriter::TableBytes(int table) const {
  const ImageTableData& t = Tables[table];
  std::vector<uint8_t> bytes;
  if (t.LaidSize) bytes.assign(Laid.data() + t.LaidAt, Laid.data() + t.LaidAt + t.LaidSize);
  bytes.insert(bytes.end(), t.Bytes.begin(), t.Bytes.end());
  return bytes;
}

// The header and the directory. The tables follow at the standard offset; a
// different HeaderSize only changes the word, so readers can be tested
// against a lying header.
std::vector<uint8_t> ImageWriter::Directory() const {
  std::vector<uint8_t> out;
  // Magic, version and three words make 16 bytes; each of the 16 table entries below adds 32
  // (size, count, 8-byte name, four Extra words), giving 528.
  out.insert(out.end(), Magic, Magic + 3);
  out.push_back(Version);
  Append32(out, Word4);
  Append32(out, HeaderSize);
  Append32(out, TableCount);
  for (const ImageTableData& t : Tables) {
    // The true size is truncated to 32 bits unless overridden.
    Append32(out, t.OverrideByteSize ? t.ByteSize : (uint32_t)t.Size());
    Append32(out, t.Count);
    std::string name = t.Name;
    // Longer names are cut to 8 characters.
    name.resize(8, ' ');
    out.insert(out.end(), name.begin(), name.end());
    for (uint32_t e : t.Extra) Append32(out, e);
  }
  return out;
}

// The data counted is what was appended since start, less the pixel code; a refused record is cut
// off, and Count is raised only when it is kept.
int32_t ImageWriter::Keep(int table, size_t start, uint64_t pixels) {
  ImageTableData& t = Tables[table];
  if (!Meter.CountRecord(t.Bytes.size() - start - pixels, pixels)) {
    t.Bytes.Cut(start);
    return -1;
  }
  return (int32_t)t.Count++;
}

// 8 bytes: the double's bits, low word first.
int32_t ImageWriter::AddReal(double v) {
  size_t start = Tables[TableReal].Bytes.size();
  AppendF64(Tables[TableReal].Bytes, v);
  return Keep(TableReal, start);
}

int32_t ImageWriter::AddBool(bool v) {
  size_t start = Tables[TableBool].Bytes.size();
  Tables[TableBool].Bytes.push_back(v ? 1 : 0);
  return Keep(TableBool, start);
}

// Eight 32-bit words, flags first: a 32-byte record.
int32_t ImageWriter::AddItem(int table, uint32_t flags, int32_t refTable, int32_t refIndex,
                             int32_t dataTable, int32_t dataIndex, int32_t iconIndex,
                             int32_t textIndex, int32_t elementId) {
  ImageBytes& b = Tables[table].Bytes;
  size_t start = b.size();
  for (int32_t v : {(int32_t)flags, refTable, refIndex, dataTable, dataIndex, iconIndex,
                    textIndex, elementId})
    Append32(b, (uint32_t)v);
  return Keep(table, start);
}

// A length byte, then at most 255 characters; longer names are cut.
int32_t ImageWriter::AddImportName(const std::string& name) {
  ImageBytes& b = Tables[TableImport].Bytes;
  size_t n = name.size() < 255 ? name.size() : 255, start = b.size();
  b.push_back((uint8_t)n);
  b.Append((const uint8_t*)name.data(), n);
  return Keep(TableImport, start);
}

// Icons go to PICTURE in 32-byte rows; everything after the size word counts as pixel code.
int32_t ImageWriter::AddIcon(const std::vector<uint8_t>& pixels, int64_t sizeWord) {
  size_t start = Tables[TablePicture].Bytes.size();
  AppendCompressedPixels(Tables[TablePicture].Bytes, pixels, 32, sizeWord);
  return Keep(TablePicture, start, Tables[TablePicture].Bytes.size() - start - SizeWordSize);
}

int32_t ImageWriter::AddMap(uint32_t width, uint32_t height, const std::vector<uint32_t>& cells) {
  ImageBytes& b = Tables[TableMap].Bytes;
  size_t start = b.size();
  Append32(b, width);
  Append32(b, height);
  for (uint32_t w : cells) Append32(b, w);
  return Keep(TableMap, start);
}

// Stored in BACKGRND. The full width is written, but only its low 16 bits set the compression row
// length; what follows the picture header and size word counts as pixel code.
int32_t ImageWriter::AddPicture(uint32_t width, uint32_t height,
                                const std::vector<uint8_t>& pixels, int64_t sizeWord) {
  ImageBytes& b = Tables[TableBackgrnd].Bytes;
  size_t start = b.size();
  Append32(b, width);
  Append32(b, height);
  AppendCompressedPixels(b, pixels, width & 0xFFFF, sizeWord);
  return Keep(TableBackgrnd, start, b.size() - start - sizeof(ImagePictureHeader) - SizeWordSize);
}

// The header is copied as it lies in memory; pictures beyond SizeWords get their real size.
int32_t ImageWriter::AddSprite(const ImageSpriteRecord& sprite) {
  ImageBytes& b = Tables[TableSprite].Bytes;
  size_t start = b.size();
  const uint8_t* header = reinterpret_cast<const uint8_t*>(&sprite.Header);
  b.Append(header, sizeof sprite.Header);
  for (size_t k = 0; k < sprite.Pictures.size(); k++)
    AppendCompressedPixels(b, sprite.Pictures[k], sprite.Header.Width,
                           k < sprite.SizeWords.size() ? sprite.SizeWords[k] : -1);
  uint64_t data = sizeof sprite.Header + sprite.Pictures.size() * (uint64_t)SizeWordSize;
  return Keep(TableSprite, start, b.size() - start - data);
}

// Size word, rate, format, channels and bits come before the samples; all of it counts as data.
int32_t ImageWriter::AddSound(const ImageSoundHeader& header, const std::vector<uint8_t>& data,
                              int64_t sizeWord) {
  ImageBytes& b = Tables[TableSound].Bytes;
  size_t start = b.size();
  AppendSizeWord(b, data.size(), sizeWord);
  Append32(b, header.SamplesPerSecond);
  Append16(b, header.FormatTag);
  b.push_back(header.Channels);
  b.push_back(header.BitsPerSample);
  b.Append(data.data(), data.size());
  return Keep(TableSound, start);
}

int32_t ImageWriter::AddMusic(const std::vector<uint8_t>& midi, int64_t sizeWord) {
  ImageBytes& b = Tables[TableMusic].Bytes;
  size_t start = b.size();
  AppendSizeWord(b, midi.size(), sizeWord);
  b.Append(midi.data(), midi.size());
  return Keep(TableMusic, start);
}

// MIDI words are big-endian, unlike the image's.
static void AppendBig32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 3; i >= 0; i--) b.push_back((uint8_t)(v >> (8 * i)));
}

// Per note: delta 0, note on at velocity 0x40, delta 0x60 (96 ticks), note off; 8 bytes, as
// TinyMidiNoteBytes says. The mask keeps each note in 0..127.
std::vector<uint8_t> TinyMidiFile(const std::vector<uint8_t>& notes) {
  // Format 0, one track, 96 ticks per quarter note; each note a quarter long.
  std::vector<uint8_t> track;
  for (uint8_t n : notes)
    track.insert(track.end(), {0x00, 0x90, (uint8_t)(n & 0x7F), 0x40,
                               0x60, 0x80, (uint8_t)(n & 0x7F), 0x00});
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<uint8_t> midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
  midi.insert(midi.end(), {'M', 'T', 'r', 'k'});
  AppendBig32(midi, (uint32_t)track.size());
  midi.insert(midi.end(), track.begin(), track.end());
  return midi;
}

// The GLOBAL item's data points to LOCAL 0, whose data points to PROGRAM 0, which has none; all
// three pass RefElement with index 0.
std::vector<uint8_t> MinimalImage() {
  ImageWriter w;
  w.AddImportName("function");
  w.AddItem(TableGlobal, 0, RefElement, 0, DataLocal, 0, -1, -1, El::function);
  w.AddItem(TableLocal, 0, RefElement, 0, DataProgram, 0, -1, -1, El::function);
  w.AddItem(TableProgram, 0, RefElement, 0, DataNone, -1, -1, -1, El::function);
  return w.Write();
}
