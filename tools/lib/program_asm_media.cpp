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
  if ((uint64_t)w * h > 16u << 20) return Fail(n.Line, "picture too large to write");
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
  if (!CheckAttrs(n, 2, {"fill", "size"}) || !IntAttr(n, "fill", fill, 0) ||
      !IntAttr(n, "size", size, -1) || !Grid(n, Key, 32, 32, (uint8_t)fill, pixels))
    return false;
  W.AddIcon(pixels, size);
  return true;
}

bool Assembler::EmitPicture(const Node& n) {
  int64_t w, h, fill, size;
  std::vector<uint8_t> pixels;
  if (!CheckAttrs(n, 2, {"w", "h", "fill", "size"}) || !IntAttr(n, "w", w, 32) ||
      !IntAttr(n, "h", h, 32) || !IntAttr(n, "fill", fill, 0) || !IntAttr(n, "size", size, -1) ||
      !Grid(n, Key, (uint32_t)w & 0xFFFF, (uint32_t)h & 0xFFFF, (uint8_t)fill, pixels))
    return false;
  W.AddPicture((uint32_t)w, (uint32_t)h, pixels, size);
  return true;
}

bool Assembler::IconIndexOf(const std::string& ref, int line, int32_t& index) {
  int64_t v;
  Label l;
  if (ParseInt(ref, v)) return index = (int32_t)v, true;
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
    if (!IconIndexOf(value.substr(0, colon), n.Line, key[c].Icon)) return false;
    key[c].Param = (uint32_t)param;
    key[c].Given = true;
  }
  return true;
}

// One map row of keys into cells row y (0 is the bottom row).
bool Assembler::MapRow(const Node& row, const MapCellKey* key, int64_t w, int64_t y,
                       int64_t cellCount, std::vector<uint32_t>& cells) {
  if ((int64_t)row.Row.size() != w)
    return Fail(row.Line, "a map row holds one key per cell: " + std::to_string(w) + ", not " +
                              std::to_string(row.Row.size()));
  for (int64_t x = 0; x < w; x++) {
    const MapCellKey& k = key[(uint8_t)row.Row[x]];
    if (!k.Given) return Fail(row.Line, std::string("no key for '") + row.Row[x] + "'");
    int64_t at = x + y * w;
    if (at >= cellCount) return Fail(row.Line, "cell outside the map");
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
  if (!CheckAttrs(n, 2, {"w", "h", "icon", "param", "cells"}) || !IntAttr(n, "w", w, 1) ||
      !IntAttr(n, "h", h, 1) || !IntAttr(n, "param", param, 0) ||
      !IntAttr(n, "cells", cellCount, (int64_t)(uint32_t)w * (uint32_t)h) ||
      !IconIndexOf(icon, n.Line, iconIndex))
    return false;
  if (cellCount < 0 || cellCount > 4 << 20) return Fail(n.Line, "too many map cells to write");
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
    if (!CheckAttrs(c, 3, {"icon", "param"}) || !IntAttr(c, "param", cellParam, param) ||
        !IconIndexOf(iconRef, c.Line, iconIndex))
      return false;
    int64_t at = x + y * w;
    if (x < 0 || y < 0 || x >= w || at >= cellCount) return Fail(c.Line, "cell outside the map");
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
      !IntAttr(n, "phases", phases, 1) || !IntAttr(n, "directions", directions, 1) ||
      !IntAttr(n, "rest", rest, 1) || !IntAttr(n, "w", w, 32) || !IntAttr(n, "h", hi, 32) ||
      !IntAttr(n, "delay", delay, 55) || !IntAttr(n, "level", level, 1000) ||
      !RealAttr(n, "step", h.StepsPerField, 8.0) || !IntAttr(n, "fill", fill, 0) ||
      !IntAttr(n, "frames", frames, (int64_t)((uint64_t)(uint32_t)phases * (uint32_t)directions)))
    return false;
  h.Phases = (uint32_t)phases;
  h.Directions = (uint32_t)directions;
  h.RestPhases = (uint32_t)rest;
  h.Width = (uint16_t)w;
  h.Height = (uint16_t)hi;
  h.Delay = (uint32_t)delay;
  h.Level = (uint32_t)level;
  if (frames < 0 || frames > 65536) return Fail(n.Line, "too many sprite pictures to write; use frames=");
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
      if (!CheckAttrs(f, 1, {"fill", "size"}) || !IntAttr(f, "fill", frameFill, fill) ||
          !IntAttr(f, "size", size, -1) ||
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
static void AppendTone(std::vector<uint8_t>& data, double frequency, double seconds,
                       double amplitude, uint32_t rate, int bits, int channels) {
  int64_t frames = (int64_t)(seconds * rate + 0.5);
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

bool Assembler::EmitSound(const Node& n) {
  ImageSoundHeader h = {0, 22050, 1, 1, 16};
  int64_t rate, bits, channels, format, size;
  if (!CheckAttrs(n, 2, {"rate", "bits", "channels", "format", "size"}) ||
      !IntAttr(n, "rate", rate, 22050) || !IntAttr(n, "bits", bits, 16) ||
      !IntAttr(n, "channels", channels, 1) || !IntAttr(n, "format", format, 1) ||
      !IntAttr(n, "size", size, -1))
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
        if (bits == 8) data.push_back((uint8_t)v);
        else Append16(data, (uint16_t)v);
      }
    } else if (what == "tone") {
      double frequency, seconds, amplitude = 0.5;
      if (c.Tokens.size() < 3 || !ParseReal(c.Tokens[1].Text, frequency) ||
          !ParseReal(c.Tokens[2].Text, seconds) ||
          (c.Tokens.size() > 3 && !ParseReal(c.Tokens[3].Text, amplitude)))
        return Fail(c.Line, "a tone is written: tone FREQUENCY SECONDS [AMPLITUDE]");
      AppendTone(data, frequency, seconds, amplitude, h.SamplesPerSecond, (int)bits,
                 channels < 1 ? 1 : (int)channels);
    } else {
      return Fail(c.Line, "a sound holds bytes, samples and tone lines");
    }
  }
  W.AddSound(h, data, size);
  return true;
}

bool Assembler::EmitMusic(const Node& n) {
  int64_t size;
  if (!CheckAttrs(n, 2, {"size"}) || !IntAttr(n, "size", size, -1)) return false;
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
