// The assembler's writers of the constant sections (icons, pictures, maps,
// sprites, sounds and music) from their attributes, keys and pixel rows, and
// the key and byte lines they share with the rest of the source.
#include <math.h>
#include <stdlib.h>
#include <string.h>
#include "base/pi.h"
#include "lib/program_asm_internal.h"

namespace program_asm {

// One entry of a key line, C=VALUE: the character and its value's text.
static bool KeyEntry(Assembler& a, const Word& w, uint8_t& c, std::string_view& value) {
  std::string_view text = a.Chars(w);
  if (w.Kind != WordBare || text.size() < 3 || text[1] != '=') return false;
  c = (uint8_t)text[0];
  value = text.substr(2);
  return true;
}

// A key line gives each character once: a second entry would replace the
// first, which would be lost.
static bool FirstInKey(LineReader& r, bool* given, uint8_t c) {
  if (given[c]) return r.R.Fail(r.Number(), std::string("the key gives '") + (char)c + "' twice");
  given[c] = true;
  return true;
}

// The refusal of a cell whose character no key gives.
static bool NoKey(LineReader& r, char c) {
  // A blank is a cell between a row's bars, and no key can name it.
  const char* blank = c == ' ' ? ": a blank between the bars of a row is a cell, and no key names it" : "";
  return r.R.Fail(r.Number(), std::string("no key for '") + c + "'" + blank);
}

// key .=0 o=200: grid characters and their palette indexes.
bool Assembler::ReadKey(LineReader& r, int* key) {
  Word w;
  bool given[256] = {};
  while (r.Next(w, "the key")) {
    uint8_t c;
    std::string_view value;
    int64_t v;
    if (!KeyEntry(*this, w, c, value) || !ParseInt(value, v))
      return Fail(r.Number(), "key entries are written C=INDEX");
    if (!InRange(r.Number(), "a key index", v, value, Field8) || !FirstInKey(r, given, c)) return false;
    key[c] = (int)v;
  }
  return R.Ok();
}

// Rows are written top row first; images are stored bottom row first. The
// caller bounds w x h (a picture's pixels, a sprite's) and counts them.
bool Assembler::Grid(LineReader& r, const int* baseKey, uint32_t w, uint32_t h, uint8_t fill,
                     std::vector<uint8_t>& pixels) {
  pixels.assign((size_t)w * h, fill);
  int key[256];
  memcpy(key, baseKey, sizeof key);
  uint32_t y = 0;
  return R.EachChild(r, [&](LineReader& c) {
    if (!c.IsRow()) {
      std::string_view word = c.Head();
      if (word == "key") return ReadKey(c, key);
      return Fail(c.Number(), "expected a pixel row or a key, found " + Shown(word));
    }
    c.Description = "a picture row";
    Word row;
    c.Next(row, "the row");
    std::string_view cells = R.RowCells(row);
    if (y >= h) return Fail(c.Number(), "more rows than the picture is high");
    if (cells.size() > w) return Fail(c.Number(), "row wider than the picture");
    for (size_t x = 0; x < cells.size(); x++) {
      int v = key[(uint8_t)cells[x]];
      if (v < 0) return NoKey(c, cells[x]);
      pixels[(size_t)(h - 1 - y) * w + x] = (uint8_t)v;
    }
    y++;
    return true;
  });
}

bool Assembler::HexBytes(LineReader& r, std::vector<uint8_t>& out, bool forRecord, const Bound* bound) {
  Word w;
  while (r.Next(w, "the bytes")) {
    std::string_view text = Chars(w);
    bool hex = w.Kind == WordBare && text.size() % 2 == 0;
    for (size_t k = 0; hex && k < text.size(); k++) hex = HexDigit(text[k]) >= 0;
    if (!hex) return Fail(r.Number(), "bytes are written as pairs of hexadecimal digits");
    uint64_t n = text.size() / 2;
    if ((bound && !Within(r.Number(), *bound, out.size() + n)) ||
        !(forRecord ? Spend(r.Number(), n) : SpendWritten(r.Number(), n)))
      return false;
    for (size_t k = 0; k < text.size(); k += 2)
      out.push_back((uint8_t)(HexDigit(text[k]) * 16 + HexDigit(text[k + 1])));
  }
  return R.Ok();
}

bool Assembler::EmitIcon(LineReader& r) {
  int64_t fill, size;
  std::vector<uint8_t> pixels;
  if (!IntAttr(r, "fill", fill, 0, Field8) || !IntAttr(r, "size", size, -1, Count32) ||
      !Spend(r.Number(), 32 * 32, 1, true) || !Grid(r, Key, 32, 32, (uint8_t)fill, pixels))
    return false;
  return Kept(r.Number(), W.AddIcon(pixels, size));
}

bool Assembler::EmitPicture(LineReader& r) {
  int64_t w, h, fill, size;
  std::vector<uint8_t> pixels;
  if (!IntAttr(r, "w", w, 32, Count32) || !IntAttr(r, "h", h, 32, Count32) || !IntAttr(r, "fill", fill, 0, Field8) ||
      !IntAttr(r, "size", size, -1, Count32))
    return false;
  // The record's pixels are those of the low 16 bits of its sides.
  uint32_t width = (uint32_t)w & 0xFFFF, height = (uint32_t)h & 0xFFFF;
  if (!Within(r.Number(), PicturePixels, (uint64_t)width * height,
              "(" + std::to_string(width) + " x " + std::to_string(height) + ")") ||
      !Spend(r.Number(), (uint64_t)width * height, 1, true) || !Grid(r, Key, width, height, (uint8_t)fill, pixels))
    return false;
  return Kept(r.Number(), W.AddPicture((uint32_t)w, (uint32_t)h, pixels, size));
}

bool Assembler::IconIndexOf(std::string_view ref, int line, int32_t& index) {
  int64_t v;
  Label l;
  if (ParseInt(ref, v)) return InRange(line, "an icon index", v, ref, Word32) && (index = (int32_t)v, true);
  if (!LookUp(ref, line, l, 1u << TablePicture)) return false;
  if (l.Table != TablePicture) return Fail(line, Shown(ref) + " is not a picture");
  index = l.Index;
  return true;
}

// key #=wall o=coin:0x801: map row characters and the icon (a picture or a
// raw index) and parameter of their cells; without :PARAM the map's param=.
bool Assembler::ReadMapKey(LineReader& r, uint32_t mapParam, MapCellKey* key) {
  Word w;
  bool given[256] = {};
  while (r.Next(w, "the key")) {
    uint8_t c;
    std::string_view value;
    if (!KeyEntry(*this, w, c, value)) return Fail(r.Number(), "map key entries are written C=ICON or C=ICON:PARAM");
    if (!FirstInKey(r, given, c)) return false;
    size_t colon = value.find(':');
    int64_t param = mapParam;
    if (colon != std::string_view::npos) {
      std::string_view text = value.substr(colon + 1);
      if (!ParseInt(text, param)) return Fail(r.Number(), "a map key's :PARAM needs an integer");
      if (!InRange(r.Number(), "a map key's :PARAM", param, text, Word32)) return false;
    }
    if (!IconIndexOf(value.substr(0, colon), r.Number(), key[c].Icon)) return false;
    key[c].Param = (uint32_t)param;
    key[c].Given = true;
  }
  return R.Ok();
}

// One map row of keys into cells row y (0 is the bottom row); y is below the
// map's height and w its width, both 32-bit, so x + y * w fits 64 bits.
bool Assembler::MapRow(LineReader& row, const MapCellKey* key, int64_t w, int64_t y, int64_t cellCount,
                       std::vector<uint32_t>& cells) {
  Word word;
  row.Next(word, "the row");
  std::string_view keys = R.RowCells(word);
  if ((int64_t)keys.size() != w)
    return Fail(row.Number(), "a map row holds one key per cell: " + std::to_string(w) + ", not " +
                                  std::to_string(keys.size()));
  for (int64_t x = 0; x < w; x++) {
    const MapCellKey& k = key[(uint8_t)keys[x]];
    if (!k.Given) return NoKey(row, keys[x]);
    uint64_t at = (uint64_t)x + (uint64_t)y * (uint64_t)w;
    if (at >= (uint64_t)cellCount) return Fail(row.Number(), "cell outside the map");
    cells[2 * at] = (uint32_t)k.Icon;
    cells[2 * at + 1] = k.Param;
  }
  return true;
}

// cell X Y [icon=] [param=]: one cell, the map's icon and param unless given.
bool Assembler::MapCell(LineReader& c, int64_t w, int64_t h, int64_t param, std::string_view icon,
                        int64_t cellCount, std::vector<uint32_t>& cells) {
  std::string xText, yText, iconRef(icon);
  int64_t x, y, cellParam;
  int32_t iconIndex;
  bool given;
  if (!c.NextText(xText, "the column") || !c.NextText(yText, "the row") || !ParseInt(xText, x) ||
      !ParseInt(yText, y))
    return R.Ok() && Fail(c.Number(), "map cells are written: cell X Y [icon=] [param=]");
  if (!c.Attr("icon", iconRef, given) || !IntAttr(c, "param", cellParam, param, Word32) ||
      !IconIndexOf(iconRef, c.Number(), iconIndex))
    return false;
  // Inside the sides before x + y * w is formed: then it fits 64 bits.
  if (x < 0 || y < 0 || x >= w || y >= h)
    return Fail(c.Number(), "cell outside the map: " + Shown(xText) + " " + Shown(yText) + " in " + std::to_string(w) +
                                " x " + std::to_string(h));
  uint64_t at = (uint64_t)x + (uint64_t)y * (uint64_t)w;
  if (at >= (uint64_t)cellCount)
    return Fail(c.Number(), "cell outside the map: " + Shown(xText) + " " + Shown(yText) + " beyond its " +
                                std::to_string(cellCount) + " cells");
  cells[2 * at] = (uint32_t)iconIndex;
  cells[2 * at + 1] = (uint32_t)cellParam;
  return true;
}

// The cells are the map's icon and param, then its rows (written top row
// first) and cell lines in the order given.
bool Assembler::EmitMap(LineReader& r) {
  int64_t w, h, param, cellCount;
  std::string icon = "0";
  bool given;
  int32_t iconIndex;
  if (!IntAttr(r, "w", w, 1, Count32) || !IntAttr(r, "h", h, 1, Count32) || !IntAttr(r, "param", param, 0, Word32) ||
      !IntAttr(r, "cells", cellCount, -1, Count32) || !r.Attr("icon", icon, given) ||
      !IconIndexOf(icon, r.Number(), iconIndex))
    return false;
  // Both sides fit 32 bits, so their product fits 64.
  uint64_t count = cellCount >= 0 ? (uint64_t)cellCount : (uint64_t)w * (uint64_t)h;
  std::string how = cellCount >= 0 ? "(cells=)" : "(" + std::to_string(w) + " x " + std::to_string(h) + ")";
  if (!Within(r.Number(), MapCells, count, how) || !Spend(r.Number(), count, sizeof(ImageMapCell))) return false;
  cellCount = (int64_t)count;
  std::vector<uint32_t> cells((size_t)count * 2);
  for (size_t k = 0; k < (size_t)count; k++) cells[2 * k] = (uint32_t)iconIndex, cells[2 * k + 1] = (uint32_t)param;
  MapCellKey key[256];
  key[(uint8_t)'.'] = {true, iconIndex, (uint32_t)param};
  int64_t rows = 0;
  bool ok = R.EachChild(r, [&](LineReader& c) {
    if (c.IsRow()) {
      c.Description = "a map row";
      if (rows >= h) return Fail(c.Number(), "more rows than the map is high");
      return MapRow(c, key, w, h - 1 - rows++, cellCount, cells);
    }
    std::string_view word = c.Head();
    if (word == "key") return ReadMapKey(c, (uint32_t)param, key);
    if (word != "cell") return Fail(c.Number(), "map cells are written: cell X Y [icon=] [param=]");
    return MapCell(c, w, h, param, icon, cellCount, cells);
  });
  if (!ok) return false;
  if (rows > 0 && rows < h)
    return Fail(r.Number(), "a map written in rows needs all " + std::to_string(h) + " of them, not " +
                                std::to_string(rows));
  return Kept(r.Number(), W.AddMap((uint32_t)w, (uint32_t)h, cells));
}

// frame [fill=] [size=]: one picture of a sprite.
bool Assembler::SpriteFrame(LineReader& f, const int* key, const ImageSpriteHeader& h, uint8_t fill,
                            std::vector<uint8_t>& pixels, int64_t& size) {
  int64_t frameFill;
  return IntAttr(f, "fill", frameFill, fill, Field8) && IntAttr(f, "size", size, -1, Count32) &&
         Grid(f, key, h.Width, h.Height, (uint8_t)frameFill, pixels);
}

bool Assembler::EmitSprite(LineReader& r) {
  ImageSpriteRecord s;
  ImageSpriteHeader& h = s.Header;
  int64_t phases, directions, rest, w, hi, delay, level, frames, fill;
  if (!IntAttr(r, "phases", phases, 1, Count32) || !IntAttr(r, "directions", directions, 1, Count32) ||
      !IntAttr(r, "rest", rest, 1, Count32) || !IntAttr(r, "w", w, 32, Field16) || !IntAttr(r, "h", hi, 32, Field16) ||
      !IntAttr(r, "delay", delay, 55, Word32) || !IntAttr(r, "level", level, 1000, Word32) ||
      !RealAttr(r, "step", h.StepsPerField, 8.0) || !IntAttr(r, "fill", fill, 0, Field8) ||
      !IntAttr(r, "frames", frames, -1, {0, (int64_t)SpritePictures.Most}))
    return false;
  h.Phases = (uint32_t)phases;
  h.Directions = (uint32_t)directions;
  h.RestPhases = (uint32_t)rest;
  h.Width = (uint16_t)w;
  h.Height = (uint16_t)hi;
  h.Delay = (uint32_t)delay;
  h.Level = (uint32_t)level;
  // Two 32-bit counts: their product fits 64 bits.
  uint64_t pictures = frames >= 0 ? (uint64_t)frames : (uint64_t)phases * (uint64_t)directions;
  if (!Within(r.Number(), SpritePictures, pictures, "(phases x directions; frames= gives fewer)")) return false;
  // At most 65536 pictures of 65535 x 65535 pixels: the product fits 64 bits.
  uint64_t pixels = pictures * h.Width * h.Height;
  if (!Within(r.Number(), SpritePixels, pixels,
              "(" + std::to_string(pictures) + " x " + std::to_string(h.Width) + " x " + std::to_string(h.Height) +
                  ", pictures x w x h)") ||
      !Spend(r.Number(), pixels, 1, true))
    return false;
  int key[256];
  memcpy(key, Key, sizeof key);
  bool ok = R.EachChild(r, [&](LineReader& c) {
    if (c.IsRow()) return Fail(c.Number(), "sprite pictures are written under frame lines");
    std::string_view word = c.Head();
    if (word == "key") return ReadKey(c, key);
    if (word != "frame") return Fail(c.Number(), "a sprite holds key and frame lines");
    if (s.Pictures.size() >= pictures)
      return Fail(c.Number(), "more frames than the sprite has pictures: it has " + std::to_string(pictures));
    s.Pictures.emplace_back();
    s.SizeWords.push_back(-1);
    return SpriteFrame(c, key, h, (uint8_t)fill, s.Pictures.back(), s.SizeWords.back());
  });
  if (!ok) return false;
  // Frames not given are the fill.
  s.Pictures.resize(pictures, std::vector<uint8_t>((size_t)h.Width * h.Height, (uint8_t)fill));
  s.SizeWords.resize(pictures, -1);
  return Kept(r.Number(), W.AddSprite(s));
}

// The frames of a sine tone, every channel alike.
static void AppendTone(std::vector<uint8_t>& data, double frequency, int64_t frames, double amplitude,
                       uint32_t rate, int bits, int channels) {
  for (int64_t i = 0; i < frames; i++) {
    double v = amplitude * sin(2 * Pi * frequency * (double)i / rate);
    for (int c = 0; c < channels; c++) {
      if (bits == 8) {
        data.push_back((uint8_t)lround(128 + v * 127));
      } else {
        Append16(data, (uint16_t)(int16_t)lround(v * 32767));
      }
    }
  }
}

// tone FREQUENCY SECONDS [AMPLITUDE]: its frames bounded in floating point
// before they are counted in integers, against the sound's data and the image's.
bool Assembler::Tone(LineReader& c, const ImageSoundHeader& h, std::vector<uint8_t>& data) {
  std::string frequencyText, secondsText, amplitudeText;
  double frequency, seconds, amplitude = 0.5;
  int line = c.Number();
  if (!c.NextText(frequencyText, "the frequency") || !ParseReal(frequencyText, frequency) ||
      !c.NextText(secondsText, "the seconds") || !ParseReal(secondsText, seconds) ||
      (c.More() && (!c.NextText(amplitudeText, "the amplitude") || !ParseReal(amplitudeText, amplitude))))
    return R.Ok() && Fail(line, "a tone is written: tone FREQUENCY SECONDS [AMPLITUDE]");
  if (!isfinite(frequency)) return Fail(line, "a tone's frequency is a finite number");
  if (!(seconds >= 0 && isfinite(seconds))) return Fail(line, "a tone lasts a finite number of seconds, 0 or more");
  if (!(amplitude >= 0 && amplitude <= 1)) return Fail(line, "a tone's amplitude is 0..1");
  int bits = h.BitsPerSample, channels = h.Channels < 1 ? 1 : h.Channels;
  uint64_t frameBytes = (uint64_t)channels * (bits == 8 ? 1 : 2);
  double exact = seconds * h.SamplesPerSecond + 0.5;
  double bytes = data.size() + floor(exact) * (double)frameBytes;
  if (!(bytes <= (double)SoundData.Most))
    return Within(line, SoundData, bytes < 1.8e19 ? (uint64_t)bytes : UINT64_MAX,
                  "(with a tone of " + secondsText + " s at " + std::to_string(h.SamplesPerSecond) + " Hz)");
  int64_t frames = (int64_t)exact;
  if (!Spend(line, (uint64_t)frames, frameBytes)) return false;
  AppendTone(data, frequency, frames, amplitude, h.SamplesPerSecond, bits, channels);
  return true;
}

// A line of a sound's data: bytes, samples or a tone, each counted against
// the sound's data and the image's before it is made.
bool Assembler::SoundLine(LineReader& c, const ImageSoundHeader& h, std::vector<uint8_t>& data) {
  std::string_view what = c.Head();
  if (what == "bytes") return HexBytes(c, data, true, &SoundData);
  if (what == "tone") return Tone(c, h, data);
  if (what != "samples") return Fail(c.Number(), "a sound holds bytes, samples and tone lines");
  bool eight = h.BitsPerSample == 8;
  std::string text;
  while (c.NextText(text, "the samples")) {
    int64_t v;
    if (!ParseInt(text, v)) return Fail(c.Number(), "samples are integers");
    if (!InRange(c.Number(), eight ? "an 8-bit sample" : "a 16-bit sample", v, text,
                 eight ? IntRange{-0x80, 0xFF} : IntRange{-0x8000, 0xFFFF}) ||
        !Within(c.Number(), SoundData, data.size() + (eight ? 1 : 2)) || !Spend(c.Number(), eight ? 1 : 2))
      return false;
    if (eight) data.push_back((uint8_t)v);
    else Append16(data, (uint16_t)v);
  }
  return R.Ok();
}

bool Assembler::EmitSound(LineReader& r) {
  ImageSoundHeader h = {0, 22050, 1, 1, 16};
  int64_t rate, bits, channels, format, size;
  // Each within its field of the header, so the data is written for the
  // channels and bits the header says.
  if (!IntAttr(r, "rate", rate, 22050, Count32) || !IntAttr(r, "bits", bits, 16, Field8) ||
      !IntAttr(r, "channels", channels, 1, Field8) || !IntAttr(r, "format", format, 1, Field16) ||
      !IntAttr(r, "size", size, -1, Count32))
    return false;
  h.SamplesPerSecond = (uint32_t)rate;
  h.BitsPerSample = (uint8_t)bits;
  h.Channels = (uint8_t)channels;
  h.FormatTag = (uint16_t)format;
  std::vector<uint8_t> data;
  if (!R.EachChild(r, [&](LineReader& c) { return SoundLine(c, h, data); })) return false;
  return Kept(r.Number(), W.AddSound(h, data, size));
}

// notes 60 62 64 (a tiny MIDI file) or the file's own bytes, not both.
bool Assembler::EmitMusic(LineReader& r) {
  int64_t size;
  if (!IntAttr(r, "size", size, -1, Count32)) return false;
  std::vector<uint8_t> data;
  std::vector<uint8_t> notes;
  bool raw = false, noted = false;
  bool ok = R.EachChild(r, [&](LineReader& c) {
    std::string_view what = c.Head();
    if (what != "bytes" && what != "notes") return Fail(c.Number(), "music holds notes or bytes lines");
    if ((what == "bytes" && noted) || (what == "notes" && raw))
      return Fail(c.Number(), "a music holds notes or bytes, not both");
    if (what == "bytes") return raw = true, HexBytes(c, data, true);
    noted = true;
    for (std::string text; c.NextText(text, "the notes");) {
      int64_t v;
      if (!ParseInt(text, v)) return Fail(c.Number(), "notes are integers");
      if (!InRange(c.Number(), "a note", v, text, {0, 127})) return false;
      if (!Spend(c.Number(), TinyMidiNoteBytes)) return false;
      notes.push_back((uint8_t)v);
    }
    return R.Ok();
  });
  if (!ok) return false;
  // Without notes, the file of one note.
  if (!raw) data = TinyMidiFile(notes.empty() ? std::vector<uint8_t>{60} : notes);
  return Kept(r.Number(), W.AddMusic(data, size));
}

}  // namespace program_asm
