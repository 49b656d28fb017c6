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
static bool KeyEntry(const Token& t, uint8_t& c, std::string& value) {
  if (t.Kind != TokenWord || t.Text.size() < 3 || t.Text[1] != '=') return false;
  c = (uint8_t)t.Text[0];
  value = t.Text.substr(2);
  return true;
}

// key .=0 o=200: grid characters and their palette indexes.
bool Assembler::ReadKey(const Node& n, int* key) {
  for (size_t i = 1; i < n.Tokens.size(); i++) {
    uint8_t c;
    std::string value;
    int64_t v;
    if (!KeyEntry(n.Tokens[i], c, value) || !ParseInt(value, v) || v < 0 || v > 255)
      return Fail(n.Line, "key entries are written C=INDEX (0..255)");
    key[c] = (int)v;
  }
  return true;
}

// Rows are written top row first; images are stored bottom row first.
bool Assembler::Grid(const Node& n, const int* baseKey, uint32_t w, uint32_t h, uint8_t fill,
                     std::vector<uint8_t>& pixels) {
  if ((uint64_t)w * h > MaxPixels)
    return Fail(n.Line, "picture too large to write: " + std::to_string(w) + " x " + std::to_string(h) +
                            " pixels, at most " + std::to_string(MaxPixels));
  pixels.assign((size_t)w * h, fill);
  int key[256];
  memcpy(key, baseKey, sizeof key);
  uint32_t y = 0;
  for (const Node& c : n.Children) {
    if (!c.IsRow) {
      if (c.Tokens[0].Text == "key") {
        if (!ReadKey(c, key)) return false;
        continue;
      }
      if (c.Tokens[0].Text == "frame") continue;  // a sprite's pictures, read by EmitSprite
      return Fail(c.Line, "expected a pixel row or a key, found " + c.Tokens[0].Text);
    }
    if (y >= h) return Fail(c.Line, "more rows than the picture is high");
    if (c.Row.size() > w) return Fail(c.Line, "row wider than the picture");
    for (size_t x = 0; x < c.Row.size(); x++) {
      int v = key[(uint8_t)c.Row[x]];
      if (v < 0) return Fail(c.Line, std::string("no key for '") + c.Row[x] + "'");
      pixels[(size_t)(h - 1 - y) * w + x] = (uint8_t)v;
    }
    y++;
  }
  return true;
}

bool Assembler::HexBytes(const Node& n, size_t first, std::vector<uint8_t>& out) {
  for (size_t i = first; i < n.Tokens.size(); i++) {
    const std::string& w = n.Tokens[i].Text;
    if (w.size() % 2 != 0 || w.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
      return Fail(n.Line, "bytes are written as pairs of hexadecimal digits");
    for (size_t k = 0; k < w.size(); k += 2)
      out.push_back((uint8_t)strtol(w.substr(k, 2).c_str(), nullptr, 16));
  }
  return true;
}

bool Assembler::EmitIcon(const Node& n) {
  int64_t fill, size;
  std::vector<uint8_t> pixels;
  if (!CheckAttrs(n, 2, {"fill", "size"}) || !IntAttr(n, "fill", fill, 0, Field8) ||
      !IntAttr(n, "size", size, -1, Count32) || !Grid(n, Key, 32, 32, (uint8_t)fill, pixels) ||
      !Spend(n.Line, pixels.size()))
    return false;
  W.AddIcon(pixels, size);
  return true;
}

bool Assembler::EmitPicture(const Node& n) {
  int64_t w, h, fill, size;
  std::vector<uint8_t> pixels;
  if (!CheckAttrs(n, 2, {"w", "h", "fill", "size"}) || !IntAttr(n, "w", w, 32, Count32) ||
      !IntAttr(n, "h", h, 32, Count32) || !IntAttr(n, "fill", fill, 0, Field8) ||
      !IntAttr(n, "size", size, -1, Count32) ||
      !Grid(n, Key, (uint32_t)w & 0xFFFF, (uint32_t)h & 0xFFFF, (uint8_t)fill, pixels) ||
      !Spend(n.Line, pixels.size()))
    return false;
  W.AddPicture((uint32_t)w, (uint32_t)h, pixels, size);
  return true;
}

bool Assembler::IconIndexOf(const std::string& ref, int line, int32_t& index) {
  int64_t v;
  Label l;
  if (ParseInt(ref, v)) return InRange(line, "an icon index", v, ref, Word32) && (index = (int32_t)v, true);
  if (!LookUp(ref, line, l)) return false;
  if (l.Table != TablePicture) return Fail(line, ref + " is not a picture");
  index = l.Index;
  return true;
}

// key #=wall o=coin:0x801: map row characters and the icon (a picture or a
// raw index) and parameter of their cells; without :PARAM the map's param=.
bool Assembler::ReadMapKey(const Node& n, uint32_t mapParam, MapCellKey* key) {
  for (size_t i = 1; i < n.Tokens.size(); i++) {
    uint8_t c;
    std::string value;
    if (!KeyEntry(n.Tokens[i], c, value))
      return Fail(n.Line, "map key entries are written C=ICON or C=ICON:PARAM");
    size_t colon = value.find(':');
    int64_t param = mapParam;
    if (colon != std::string::npos && !ParseInt(value.substr(colon + 1), param))
      return Fail(n.Line, "a map key's :PARAM needs an integer");
    if (colon != std::string::npos && !InRange(n.Line, "a map key's :PARAM", param, value.substr(colon + 1), Word32))
      return false;
    if (!IconIndexOf(value.substr(0, colon), n.Line, key[c].Icon)) return false;
    key[c].Param = (uint32_t)param;
    key[c].Given = true;
  }
  return true;
}

// One map row of keys into cells row y (0 is the bottom row); y is below the
// map's height and w its width, both 32-bit, so x + y * w fits 64 bits.
bool Assembler::MapRow(const Node& row, const MapCellKey* key, int64_t w, int64_t y,
                       int64_t cellCount, std::vector<uint32_t>& cells) {
  if ((int64_t)row.Row.size() != w)
    return Fail(row.Line, "a map row holds one key per cell: " + std::to_string(w) + ", not " +
                              std::to_string(row.Row.size()));
  for (int64_t x = 0; x < w; x++) {
    const MapCellKey& k = key[(uint8_t)row.Row[x]];
    if (!k.Given) return Fail(row.Line, std::string("no key for '") + row.Row[x] + "'");
    uint64_t at = (uint64_t)x + (uint64_t)y * (uint64_t)w;
    if (at >= (uint64_t)cellCount) return Fail(row.Line, "cell outside the map");
    cells[2 * at] = (uint32_t)k.Icon;
    cells[2 * at + 1] = k.Param;
  }
  return true;
}

// The cells are the map's icon and param, then its rows (written top row
// first) and cell lines in the order given.
bool Assembler::EmitMap(const Node& n) {
  int64_t w, h, param, cellCount;
  std::string icon = "0";
  FindAttr(n, "icon", icon);
  int32_t iconIndex;
  if (!CheckAttrs(n, 2, {"w", "h", "icon", "param", "cells"}) || !IntAttr(n, "w", w, 1, Count32) ||
      !IntAttr(n, "h", h, 1, Count32) || !IntAttr(n, "param", param, 0, Word32) ||
      !IntAttr(n, "cells", cellCount, -1, Count32) || !IconIndexOf(icon, n.Line, iconIndex))
    return false;
  // Both sides fit 32 bits, so their product fits 64.
  uint64_t count = cellCount >= 0 ? (uint64_t)cellCount : (uint64_t)w * (uint64_t)h;
  if (count > (uint64_t)MaxMapCells)
    return Fail(n.Line, "too many map cells to write: " + std::to_string(count) + ", at most " +
                            std::to_string(MaxMapCells));
  if (!Spend(n.Line, count, sizeof(ImageMapCell))) return false;
  cellCount = (int64_t)count;
  std::vector<uint32_t> cells;
  for (int64_t k = 0; k < cellCount; k++) cells.insert(cells.end(), {(uint32_t)iconIndex, (uint32_t)param});
  MapCellKey key[256];
  key[(uint8_t)'.'] = {true, iconIndex, (uint32_t)param};
  int64_t rows = 0;
  for (const Node& c : n.Children) {
    if (c.IsRow) {
      if (rows >= h) return Fail(c.Line, "more rows than the map is high");
      if (!MapRow(c, key, w, h - 1 - rows++, cellCount, cells)) return false;
      continue;
    }
    if (c.Tokens[0].Text == "key") {
      if (!ReadMapKey(c, (uint32_t)param, key)) return false;
      continue;
    }
    int64_t x, y, cellParam;
    std::string iconRef = icon;
    if (c.Tokens[0].Text != "cell" || c.Tokens.size() < 3 || !ParseInt(c.Tokens[1].Text, x) ||
        !ParseInt(c.Tokens[2].Text, y))
      return Fail(c.Line, "map cells are written: cell X Y [icon=] [param=]");
    FindAttr(c, "icon", iconRef);
    if (!CheckAttrs(c, 3, {"icon", "param"}) || !IntAttr(c, "param", cellParam, param, Word32) ||
        !IconIndexOf(iconRef, c.Line, iconIndex))
      return false;
    // Inside the sides before x + y * w is formed: then it fits 64 bits.
    if (x < 0 || y < 0 || x >= w || y >= h)
      return Fail(c.Line, "cell outside the map: " + c.Tokens[1].Text + " " + c.Tokens[2].Text + " in " +
                              std::to_string(w) + " x " + std::to_string(h));
    uint64_t at = (uint64_t)x + (uint64_t)y * (uint64_t)w;
    if (at >= (uint64_t)cellCount)
      return Fail(c.Line, "cell outside the map: " + c.Tokens[1].Text + " " + c.Tokens[2].Text + " beyond its " +
                              std::to_string(cellCount) + " cells");
    cells[2 * at] = (uint32_t)iconIndex;
    cells[2 * at + 1] = (uint32_t)cellParam;
  }
  if (rows > 0 && rows < h)
    return Fail(n.Line, "a map written in rows needs all " + std::to_string(h) + " of them, not " +
                            std::to_string(rows));
  W.AddMap((uint32_t)w, (uint32_t)h, cells);
  return true;
}

bool Assembler::EmitSprite(const Node& n) {
  ImageSpriteRecord s;
  ImageSpriteHeader& h = s.Header;
  int64_t phases, directions, rest, w, hi, delay, level, frames, fill;
  if (!CheckAttrs(n, 2, {"phases", "directions", "rest", "w", "h", "delay", "level", "step",
                         "frames", "fill"}) ||
      !IntAttr(n, "phases", phases, 1, Count32) || !IntAttr(n, "directions", directions, 1, Count32) ||
      !IntAttr(n, "rest", rest, 1, Count32) || !IntAttr(n, "w", w, 32, Field16) ||
      !IntAttr(n, "h", hi, 32, Field16) || !IntAttr(n, "delay", delay, 55, Word32) ||
      !IntAttr(n, "level", level, 1000, Word32) || !RealAttr(n, "step", h.StepsPerField, 8.0) ||
      !IntAttr(n, "fill", fill, 0, Field8) ||
      !IntAttr(n, "frames", frames, -1, {0, MaxSpritePictures}))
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
  if (pictures > (uint64_t)MaxSpritePictures)
    return Fail(n.Line, "too many sprite pictures to write: " + std::to_string(pictures) + ", at most " +
                            std::to_string(MaxSpritePictures) + "; use frames=");
  frames = (int64_t)pictures;
  // At most 65536 pictures of 65535 x 65535 pixels: the product fits 64 bits.
  uint64_t pixels = (uint64_t)frames * h.Width * h.Height;
  if (pixels > MaxPixels)
    return Fail(n.Line, "sprite too large to write: " + std::to_string(frames) + " x " + std::to_string(h.Width) +
                            " x " + std::to_string(h.Height) + " pixels (pictures x w x h), at most " +
                            std::to_string(MaxPixels));
  if (!Spend(n.Line, pixels)) return false;
  int key[256];
  memcpy(key, Key, sizeof key);
  std::vector<const Node*> given;
  for (const Node& c : n.Children) {
    if (c.IsRow) return Fail(c.Line, "sprite pictures are written under frame lines");
    if (c.Tokens[0].Text == "key") {
      if (!ReadKey(c, key)) return false;
    } else if (c.Tokens[0].Text == "frame") {
      given.push_back(&c);
    } else {
      return Fail(c.Line, "a sprite holds key and frame lines");
    }
  }
  if ((int64_t)given.size() > frames) return Fail(n.Line, "more frames than the sprite has pictures");
  for (int64_t k = 0; k < frames; k++) {
    std::vector<uint8_t> pixels((size_t)h.Width * h.Height, (uint8_t)fill);
    int64_t size = -1;
    if (k < (int64_t)given.size()) {
      const Node& f = *given[k];
      int64_t frameFill;
      if (!CheckAttrs(f, 1, {"fill", "size"}) || !IntAttr(f, "fill", frameFill, fill, Field8) ||
          !IntAttr(f, "size", size, -1, Count32) ||
          !Grid(f, key, h.Width, h.Height, (uint8_t)frameFill, pixels))
        return false;
    }
    s.Pictures.push_back(pixels);
    s.SizeWords.push_back(size);
  }
  W.AddSprite(s);
  return true;
}

// The frames of a sine tone, every channel alike.
static void AppendTone(std::vector<uint8_t>& data, double frequency, int64_t frames,
                       double amplitude, uint32_t rate, int bits, int channels) {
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

// The frames of a tone, bounded in floating point before they are counted
// in integers: the sound's data holds at most MaxSoundBytes.
bool Assembler::ToneFrames(const Node& c, double frequency, double seconds, double amplitude, uint32_t rate,
                           int bits, int channels, size_t dataSize, int64_t& frames) {
  if (!isfinite(frequency)) return Fail(c.Line, "a tone's frequency is a finite number");
  if (!(seconds >= 0 && isfinite(seconds))) return Fail(c.Line, "a tone lasts a finite number of seconds, 0 or more");
  if (!(amplitude >= 0 && amplitude <= 1)) return Fail(c.Line, "a tone's amplitude is 0..1");
  uint64_t frameBytes = (uint64_t)channels * (bits == 8 ? 1 : 2);
  uint64_t room = dataSize < MaxSoundBytes ? (MaxSoundBytes - dataSize) / frameBytes : 0;
  double exact = seconds * rate + 0.5;
  if (!(exact < (double)room + 1))
    return Fail(c.Line, "a sound's data is at most " + std::to_string(MaxSoundBytes) + " bytes: a tone of " +
                            c.Tokens[2].Text + " s at " + std::to_string(rate) + " Hz does not fit");
  frames = (int64_t)exact;
  return Spend(c.Line, (uint64_t)frames, frameBytes);
}

bool Assembler::EmitSound(const Node& n) {
  ImageSoundHeader h = {0, 22050, 1, 1, 16};
  int64_t rate, bits, channels, format, size;
  // Each within its field of the header, so the data is written for the
  // channels and bits the header says.
  if (!CheckAttrs(n, 2, {"rate", "bits", "channels", "format", "size"}) ||
      !IntAttr(n, "rate", rate, 22050, Count32) || !IntAttr(n, "bits", bits, 16, Field8) ||
      !IntAttr(n, "channels", channels, 1, Field8) || !IntAttr(n, "format", format, 1, Field16) ||
      !IntAttr(n, "size", size, -1, Count32))
    return false;
  h.SamplesPerSecond = (uint32_t)rate;
  h.BitsPerSample = (uint8_t)bits;
  h.Channels = (uint8_t)channels;
  h.FormatTag = (uint16_t)format;
  std::vector<uint8_t> data;
  for (const Node& c : n.Children) {
    const std::string& what = c.IsRow ? std::string() : c.Tokens[0].Text;
    if (what == "bytes") {
      if (!HexBytes(c, 1, data)) return false;
    } else if (what == "samples") {
      for (size_t i = 1; i < c.Tokens.size(); i++) {
        int64_t v;
        if (!ParseInt(c.Tokens[i].Text, v)) return Fail(c.Line, "samples are integers");
        if (!InRange(c.Line, bits == 8 ? "an 8-bit sample" : "a 16-bit sample", v, c.Tokens[i].Text,
                     bits == 8 ? IntRange{-0x80, 0xFF} : IntRange{-0x8000, 0xFFFF}))
          return false;
        if (bits == 8) data.push_back((uint8_t)v);
        else Append16(data, (uint16_t)v);
      }
    } else if (what == "tone") {
      double frequency, seconds, amplitude = 0.5;
      if (c.Tokens.size() < 3 || !ParseReal(c.Tokens[1].Text, frequency) ||
          !ParseReal(c.Tokens[2].Text, seconds) ||
          (c.Tokens.size() > 3 && !ParseReal(c.Tokens[3].Text, amplitude)))
        return Fail(c.Line, "a tone is written: tone FREQUENCY SECONDS [AMPLITUDE]");
      int64_t frames;
      int toneChannels = channels < 1 ? 1 : (int)channels;
      if (!ToneFrames(c, frequency, seconds, amplitude, h.SamplesPerSecond, (int)bits, toneChannels, data.size(),
                      frames))
        return false;
      AppendTone(data, frequency, frames, amplitude, h.SamplesPerSecond, (int)bits, toneChannels);
    } else {
      return Fail(c.Line, "a sound holds bytes, samples and tone lines");
    }
  }
  W.AddSound(h, data, size);
  return true;
}

bool Assembler::EmitMusic(const Node& n) {
  int64_t size;
  if (!CheckAttrs(n, 2, {"size"}) || !IntAttr(n, "size", size, -1, Count32)) return false;
  std::vector<uint8_t> data;
  std::vector<int> notes;
  bool raw = false;
  for (const Node& c : n.Children) {
    const std::string& what = c.IsRow ? std::string() : c.Tokens[0].Text;
    if (what == "bytes") {
      raw = true;
      if (!HexBytes(c, 1, data)) return false;
    } else if (what == "notes") {
      for (size_t i = 1; i < c.Tokens.size(); i++) {
        int64_t v;
        if (!ParseInt(c.Tokens[i].Text, v) || v < 0 || v > 127)
          return Fail(c.Line, "notes are numbers 0..127");
        notes.push_back((int)v);
      }
    } else {
      return Fail(c.Line, "music holds notes or bytes lines");
    }
  }
  if (!raw) data = TinyMidiFile(notes.empty() ? std::vector<int>{60} : notes);
  W.AddMusic(data, size);
  return true;
}

}  // namespace program_asm
