// Writing program images for tests and tools: the 528-byte header, the
// directory of 16 tables and the tables back to back, with one helper per
// record kind, each counting the bytes it writes. Every field can be
// overridden, so malformed images are easy to make.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string>
#include <string.h>
#include <string_view>
#include <utility>
#include <vector>
#include "image/image_format.h"

extern const char* const ImageTableNames[ImageTableCount];

// Bytes appended at the end, held in one block that grows and shrinks with
// realloc: where the system moves pages rather than bytes, a large table
// grows without standing twice in memory, as a vector does while it copies
// itself, and Cut gives back what it cuts.
class ImageBytes {
 public:
  ImageBytes() {}
  ImageBytes(const ImageBytes& o) { Append(o.Data, o.Size); }
  ImageBytes(ImageBytes&& o) noexcept { Swap(o); }
  ImageBytes& operator=(const ImageBytes& o);
  ImageBytes& operator=(ImageBytes&& o) noexcept {
    Swap(o);
    return *this;
  }
  void Swap(ImageBytes& o) noexcept {
    std::swap(Data, o.Data);
    std::swap(Size, o.Size);
    std::swap(Capacity, o.Capacity);
  }
  ~ImageBytes() { free(Data); }
  size_t size() const { return Size; }
  bool empty() const { return Size == 0; }
  uint8_t* data() { return Data; }
  const uint8_t* data() const { return Data; }
  uint8_t& operator[](size_t i) { return Data[i]; }
  uint8_t operator[](size_t i) const { return Data[i]; }
  const uint8_t* begin() const { return Data; }
  const uint8_t* end() const { return Data + Size; }
  void push_back(uint8_t b) {
    if (Size == Capacity) Reserve(Size + 1);
    Data[Size++] = b;
  }
  void Append(const uint8_t* bytes, size_t n);
  // Room for n bytes in all, the size unchanged.
  void Reserve(size_t n);
  // The first n bytes kept (n no more than the size), the rest given back.
  void Cut(size_t n);
  // n bytes more, left as they are, for the caller to fill.
  uint8_t* Extend(size_t n);

 private:
  uint8_t* Data = nullptr;
  size_t Size = 0, Capacity = 0;
  void Resize(size_t capacity);
};

struct ImageTableData {
  ImageBytes Bytes;  // the table's data as stored (after its laid bytes, once laid)
  uint64_t LaidAt = 0, LaidSize = 0;  // where its bytes are in ImageWriter::Laid
  uint32_t Count = 0;
  uint32_t Extra[4] = {0, 0, 0, 0};
  std::string Name;           // blank-padded to 8 characters when written
  bool OverrideByteSize = false;
  uint32_t ByteSize = 0;      // written instead of the size when overridden
  uint64_t Size() const { return LaidSize + Bytes.size(); }
};

// The bytes of an image's records, counted as they are written against two
// limits: all of them, and all but the pixels' code (which a writer holds
// compressed). Bytes may be counted ahead of the record that will hold them,
// to bound what is made for it before it is made; that record's own bytes
// then take them first, so no byte is counted twice and every byte written
// is counted. The header, the directory and the palette, alike in every
// image, are not.
struct ImageMeter {
  uint64_t Most = UINT64_MAX;               // the bytes of all the records
  uint64_t MostBesidesPixels = UINT64_MAX;  // the same but the pixel code
  uint64_t Bytes = 0, BytesBesidesPixels = 0;
  uint64_t AheadData = 0, AheadPixels = 0;  // counted ahead of their record

  // The last count refused: which limit it passed (the second when
  // PastBesidesPixels), the count it would have made and the count before it.
  bool PastBesidesPixels = false;
  uint64_t Past = 0, Before = 0;

  // Counts bytes of data and of pixel code, or, when they pass a limit,
  // counts nothing and says so.
  bool Count(uint64_t data, uint64_t pixels);
  // The same, ahead of the record that will hold them.
  bool CountAhead(uint64_t data, uint64_t pixels);
  // A record's bytes, less what was counted ahead for it.
  bool CountRecord(uint64_t data, uint64_t pixels);
  // The bytes of data that may still be counted.
  uint64_t Room() const;
};

// The TEXT table before it is laid out: one language block per entry of
// Languages, and per text one version for each block ("" = not given there).
// The characters are kept once, in Pool; a text stored alike in every block
// is kept once for all of them.
// Every byte is counted by Meter, when set, as it is added: a block's
// language id and code page, each text's size word in every block and its
// characters in each block that gives it; what a limit refuses is not added.
struct ImageTextTable {
  std::vector<uint32_t> Languages;
  std::vector<uint32_t> CodePages;  // one per block
  ImageMeter* Meter = nullptr;

  // Appends a block; false when the meter refuses it.
  bool AddLanguage(uint32_t id, uint32_t codePage);
  // Appends a text given in no block (each gets "") and returns its index,
  // -1 when the meter refuses it; Give then gives it in one block.
  int32_t AddNowhere();
  bool Give(int32_t text, size_t block, std::string_view version);
  // Appends a text stored in every block; returns its index, or -1.
  int32_t Add(std::string_view text);
  uint64_t Count() const { return Texts; }
  // Lays the blocks out into table (bytes, count, extra[1]), transformed
  // texts stored as TextTransformConstant - b, and lets the texts go: they
  // are then held once, in the table.
  void WriteTo(ImageTableData& table, bool transformed);

 private:
  ImageBytes Pool;
  struct Version {
    uint32_t Offset, Length;
  };
  std::vector<Version> Versions;  // per text, one per block
  uint64_t Texts = 0;
  Version Pooled(std::string_view text);
};

struct ImageSpriteRecord {
  ImageSpriteHeader Header = {1, 1, 1, 32, 32, 55, 1000, 8.0};
  std::vector<std::vector<uint8_t>> Pictures;  // Width x Height palette indexes each
  std::vector<int64_t> SizeWords;              // per picture: -1 = the real size
};

struct ImageWriter {
  char Magic[3] = {'Y', 'L', 'T'};
  uint8_t Version = 1;
  uint32_t Word4 = 0;
  uint32_t HeaderSize = 528;
  uint32_t TableCount = 16;
  ImageTableData Tables[ImageTableCount];
  ImageBytes Trailer;            // bytes appended after the last table
  int64_t FinalSize = -1;        // when not -1, the image is cut or zero-padded to it
  ImageMeter Meter;              // counts the records the helpers write

  ImageWriter();
  std::vector<uint8_t> Write() const;
  // The image in pieces, in order, each handed to put(data, size): what
  // Write joins, for a caller that writes it out without a copy.
  template <class Put>
  void EachPiece(Put put) const;
  // Writes the image to a file, piece by piece.
  bool WriteFile(const std::string& path) const;
  // Joins the tables into one block, the image as Write makes it but for
  // the trailer and the final size, for a reader that needs it whole (the
  // engine's loader): each table's bytes are given back as they are copied,
  // so the image stands once in memory. Records and bytes added to a table
  // later follow its laid bytes, where Write and EachPiece put them.
  void Lay();
  const ImageBytes& LaidImage() const { return Laid; }
  // A table's bytes, laid and added, as one copy.
  std::vector<uint8_t> TableBytes(int table) const;
  bool TransformsTexts() const { return Magic[0] == 'R' && Magic[1] == 'E' && Magic[2] == 'L'; }

  // Record helpers: append one record to a table, count it and return its
  // index; -1 when the meter refuses its bytes, and then nothing is written.
  // A sizeWord of -1 writes the real size; any other value is written instead.
  int32_t AddReal(double v);
  int32_t AddBool(bool v);
  int32_t AddItem(int table, uint32_t flags, int32_t refTable, int32_t refIndex,
                  int32_t dataTable, int32_t dataIndex, int32_t iconIndex, int32_t textIndex,
                  int32_t elementId);
  int32_t AddImportName(const std::string& name);
  // 1024 palette indexes, bottom row first.
  int32_t AddIcon(const std::vector<uint8_t>& pixels, int64_t sizeWord = -1);
  // cells: icon index and parameter word of each cell, row after row; as many
  // as given, whatever width x height says.
  int32_t AddMap(uint32_t width, uint32_t height, const std::vector<uint32_t>& cells);
  int32_t AddPicture(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels,
                     int64_t sizeWord = -1);
  int32_t AddSprite(const ImageSpriteRecord& sprite);
  int32_t AddSound(const ImageSoundHeader& header, const std::vector<uint8_t>& data,
                   int64_t sizeWord = -1);
  int32_t AddMusic(const std::vector<uint8_t>& midi, int64_t sizeWord = -1);

 private:
  ImageBytes Laid;
  std::vector<uint8_t> Directory() const;
  // Counts the record appended to table from start, of which pixels bytes
  // are pixel code; takes it back when the meter refuses it.
  int32_t Keep(int table, size_t start, uint64_t pixels = 0);
};

template <class Put>
void ImageWriter::EachPiece(Put put) const {
  uint64_t size = 0, most = FinalSize >= 0 ? (uint64_t)FinalSize : UINT64_MAX;
  auto piece = [&](const uint8_t* data, size_t n) {
    if (size >= most) return;
    if (n > most - size) n = (size_t)(most - size);
    if (n) put(data, n);
    size += n;
  };
  std::vector<uint8_t> directory = Directory();
  piece(directory.data(), directory.size());
  for (const ImageTableData& t : Tables) {
    if (t.LaidSize) piece(Laid.data() + t.LaidAt, (size_t)t.LaidSize);
    piece(t.Bytes.data(), t.Bytes.size());
  }
  piece(Trailer.data(), Trailer.size());
  static const uint8_t zeros[4096] = {};
  while (FinalSize >= 0 && size < most) piece(zeros, most - size < sizeof zeros ? (size_t)(most - size) : sizeof zeros);
}

// Little-endian appenders shared by the writers, to a vector or ImageBytes.
template <class Bytes>
void Append16(Bytes& b, uint16_t v) {
  b.push_back((uint8_t)v);
  b.push_back((uint8_t)(v >> 8));
}
template <class Bytes>
void Append32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; i++) b.push_back((uint8_t)(v >> (8 * i)));
}
template <class Bytes>
void AppendF64(Bytes& b, double v) {
  uint64_t bits;
  memcpy(&bits, &v, 8);
  Append32(b, (uint32_t)bits);
  Append32(b, (uint32_t)(bits >> 32));
}
// A u32 size word (the real size unless sizeWord is not -1), then the pixel
// code of `pixels` in rows `width` bytes long.
void AppendCompressedPixels(ImageBytes& b, const std::vector<uint8_t>& pixels, uint32_t width,
                            int64_t sizeWord = -1);

// A standard MIDI file of one track playing the notes (0..127) one after
// the other: TinyMidiNoteBytes for each note, besides its headers.
const uint32_t TinyMidiNoteBytes = 8;
std::vector<uint8_t> TinyMidiFile(const std::vector<uint8_t>& notes);

// A valid image whose program is a main function with an empty body.
std::vector<uint8_t> MinimalImage();
