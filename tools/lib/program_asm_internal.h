// The inside of the program assembler, shared by its files: the bounds of
// what a source may make, the reader of its lines and words, the items of the
// first pass and the Assembler itself, whose line reading is in
// program_asm_lines.cpp, its constant-section writers in program_asm_media.cpp
// and the rest in program_asm.cpp.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include "lib/image_writer.h"
#include "lib/program_asm.h"
#include "lib/compile_warnings.h"
#include "lib/program_compile.h"

namespace program_asm {

// A bound on what one source may make the assembler read, write or load.
// Each is stated here once and checked in 64 bits before anything is
// allocated for what it counts, indexed by it or multiplied by it; every
// refusal is worded by Assembler::Within: "HOLDER at most MOST THINGS, not N
// (HOW)", at the line that passes it.
struct Bound {
  const char* Holder;  // what holds the things, with its verb
  uint64_t Most;
  const char* Things;
};

// yltasm reads no larger source (it refuses one before reading it).
const Bound SourceBytes = {"a source holds", 1ull << 30, "bytes"};
const Bound PicturePixels = {"a picture holds", 16u << 20, "pixels"};
const Bound SpritePixels = {"a sprite holds", PicturePixels.Most, "pixels (all its pictures)"};
const Bound SpritePictures = {"a sprite holds", 65536, "pictures"};
const Bound MapCells = {"a map holds", 4u << 20, "cells"};
const Bound SoundData = {"a sound holds", 16u << 20, "bytes of data"};
// The records below cost the assembler many times the words that write them
// (an item, a number, a text is held as written, in the image and as the
// engine loads it): bounded by count, so what a source makes it hold stays
// in proportion to the source.
const Bound ProgramItems = {"a program holds", 1 << 16, "items in its three tables (number digits included)"};
const Bound RealNumbers = {"the REAL table holds", 1 << 20, "numbers"};
const Bound TextSlots = {"the TEXT table holds", 1 << 20, "texts (each counted once per language block)"};
// All the data of one source's records together: pixels, map cells, sound
// and music data, numbers, logics, texts and raw bytes.
const Bound ImageData = {"an image holds", 256u << 20, "bytes of data"};
// All the data of one source's records but the pixels (which the assembler
// holds compressed) may pass the source's own size by no more than this: a
// few words that make many bytes (a long tone, a large map, a text in many
// language blocks, the size directive's padding) cannot make the assembler
// hold many times what the source holds.
const Bound DataOverSource = {"a source", 16u << 20,
                              "bytes of data besides its pixels (its own size and 16777216 more)"};
// The image the size directive cuts or pads to.
const Bound ImageSize = {"an image holds", ImageData.Most, "bytes"};
// The copies the global lists make of their variables when the image is
// loaded to be compiled: 48 lists of the largest size, the most lists of
// numbers the engine was seen to load (it ran out of memory at 64).
const Bound ListCopies = {"the global lists hold", 48 * 1048576, "copies of their variables"};

// The values a field of the image holds, by its width.
struct IntRange {
  int64_t Min, Max;
};
const IntRange Field8 = {0, 0xFF};
const IntRange Field16 = {0, 0xFFFF};
const IntRange Count32 = {0, 0xFFFFFFFF};
// A word written as a signed or an unsigned number (indexes, parameters, ids).
const IntRange Word32 = {-0x80000000LL, 0xFFFFFFFF};

// A line of the source that holds something (blank lines and comment lines
// are passed by): where its text is, after the indentation and without a
// '\r' at its end, its number and its indentation.
struct SourceLine {
  uint32_t Begin = 0, End = 0;
  int32_t Number = 0;
  int32_t Indent = -1;  // -1: past the last line
  bool TabIndent = false;
};

enum WordKind : uint8_t { WordNone, WordBare, WordString, WordTexts, WordRow };

// A word as it stands in the source: a string with its quotes, texts by
// language with their braces, a pixel row from its '|' to its last cell
// (its closing '|' included).
struct Word {
  WordKind Kind = WordNone;
  uint32_t Begin = 0, End = 0;
};

// Where a word's characters are in the source, kept in place of a copy.
struct Span {
  uint32_t Begin = 0, Length = 0;
  bool Empty() const { return Length == 0; }
};

class Assembler;

// The words of one line, found on demand in the source. The rule that reads
// the line takes each word it reads; Assembler::Finish refuses, with the
// line, the words no rule took and the lines indented under it that no rule
// read, so a rule cannot pass anything over in silence.
class LineReader {
 public:
  LineReader(Assembler& a, const SourceLine& line, const char* description = nullptr)
      : A(a), Line(line), Description(description), At(line.Begin) {}
  Assembler& A;
  const SourceLine Line;
  // What the line is, for a line indented under it ("a picture row");
  // without one, its first word names it.
  const char* Description;

  int Number() const { return Line.Number; }
  bool IsRow() const;
  // The next word after the last one taken in order that no rule took yet;
  // takes it. `what` names the words taken from here on, for the refusal of
  // words after them ("words after the amplitude"); null names them by
  // themselves. False when no word is left, or when the line is broken
  // (Assembler::Error says why).
  bool Next(Word& w, const char* what);
  // The same as text: a bare word's characters, a string's decoded text.
  bool NextText(std::string& text, const char* what);
  // Whether a word is left that Next would give.
  bool More();
  // The line's first word, the directive's name, which the pass that reads
  // the line takes; empty for a pixel row.
  std::string_view Head();
  // The first word not taken that starts with KEY=: given, with its value
  // (the rest of the word, or the word after it when it ends at '='), both
  // taken. KEY becomes one of the line's attributes, for the refusal of one
  // given twice. False when the line is broken.
  bool Attr(const char* key, std::string& value, bool& given);

 private:
  friend class Assembler;
  uint32_t At;            // where Next looks on from
  int32_t AtOrdinal = 0;  // the place among the words of the word at At
  std::vector<uint64_t> Taken;
  std::vector<const char*> Keys;                      // the attributes asked for
  std::vector<std::pair<int32_t, const char*>> Whats;  // from which word on each `what` names them
  bool WordsDone = false;                             // the words were checked

  bool Scan(uint32_t& at, Word& w);
  void Take(int32_t ordinal);
  bool IsTaken(int32_t ordinal) const;
};

// A label's place: the table and the record or item it names.
struct Label {
  int Table;
  int32_t Index;
};

// A label as declared: its name in the source, what it names, the function
// it belongs to (-1: the whole program), the order it was declared in and
// its line.
struct LabelEntry {
  Span Name;
  Label Where;
  int32_t Scope;
  int32_t Order;
  int32_t Line;
};

// The functions whose locals a lookup sees first, in order: a call's
// callee (for the names of its arguments), then the function the item is in.
struct Scopes {
  int32_t First = -1;
  int32_t Second = -1;
};

// What an item line wrote besides its element, each at most once: a word of
// the source, read again when the item is written.
enum ItemField : uint8_t { FieldName, FieldRef, FieldValue, FieldTarget, FieldText, FieldIcon, FieldRaw };
struct ItemWord {
  ItemField Field;
  uint8_t Raw;  // FieldRaw: which (RawItemFields)
  Word Text;    // the label without its ':', the reference without its '@', ...
};

// One item of an item table, in pre-order: a line, or a part of the number
// literal its line wrote.
struct Item {
  int32_t Line = 0;
  int32_t ElementId = -1;  // -1: the element of the declaration referred to
  int32_t Parent = -1;     // the parent's index, -1 at the top level
  int32_t Top = 0;         // the index of its top-level ancestor (its own at the top)
  int32_t End = 0;         // one past the last index of the subtree
  int32_t Callee = -1;     // PROGRAM: the definition a call of a user function names
  uint32_t FirstWord = 0;  // its words in Assembler::ItemWords
  uint8_t WordCount = 0;
  uint8_t Flags = 0;       // the tree flags and the switched-off flags its line adds
};

// What one character of a map row stands for: a cell's icon and parameter.
struct MapCellKey {
  bool Given = false;
  int32_t Icon = 0;
  uint32_t Param = 0;
};

class Assembler {
 public:
  Assembler(ImageWriter& writer, const std::string& source) : W(writer), S(source) {
    for (int& k : Key) k = -1;
    Key[(uint8_t)'.'] = 0;
    for (int32_t& c : MediaCount) c = 0;
  }
  bool Run();
  // The compiled steps of each function body and of the entry call, each with
  // the line of the item that made it.
  std::string Listing() const;
  std::string Error;
  std::vector<std::string> Warnings;
  // What the raw directives make of the image that the engine refuses; they
  // are meant to write such images, so these are no warnings.
  std::vector<std::string> Notes;
  WatchedCompile Compiled;  // the engine's compile of the items as written
  WrittenProgram AsWrittenItems;  // the items as the warnings name them
  bool KeepCompiledImage = false;     // set before Run: keep the image compiled in CompiledImage
  std::vector<uint8_t> CompiledImage;
  ReadCounts Counts;

  bool Fail(int line, const std::string& what) {
    if (Error.empty()) Error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  // Whether v (written as text) lies in range; else the refusal naming the
  // field's values.
  bool InRange(int line, const std::string& what, int64_t v, std::string_view text, IntRange range);
  // Whether n is within bound b; else the refusal naming the bound, with how
  // n was counted ("" or "(4096 x 4096)").
  bool Within(int line, const Bound& b, uint64_t n, const std::string& how = std::string());
  // Counts count x each bytes of data the source makes against ImageData
  // and, unless they are pixels, against DataOverSource.
  bool Spend(int line, uint64_t count, uint64_t each = 1, bool pixels = false);
  // The data besides pixels the source may make: DataOverSource past its size.
  uint64_t DataAllowed() const { return DataOverSource.Most + S.size(); }

  // The words' characters (program_asm_lines.cpp).
  std::string_view Chars(const Word& w) const { return std::string_view(S).substr(w.Begin, w.End - w.Begin); }
  std::string_view Chars(Span s) const { return std::string_view(S).substr(s.Begin, s.Length); }
  static Span SpanOf(const Word& w) { return {w.Begin, w.End - w.Begin}; }
  // A string's text, its escapes undone.
  bool DecodeString(const Word& w, std::string& out, int line);
  // Texts by language: each language's text.
  bool DecodeTexts(const Word& w, std::vector<std::pair<uint32_t, std::string>>& versions, int line);
  // The cells of a pixel row.
  std::string_view RowCells(const Word& w) const;

 private:
  friend class LineReader;
  ImageWriter& W;
  const std::string& S;
  uint32_t Cursor = 0;     // where the line after the peeked one starts
  int32_t CursorLine = 1;  // its number
  SourceLine Peeked;
  bool HavePeeked = false;

  std::vector<LabelEntry> Labels;       // the whole program's, sorted by name once checked
  std::vector<LabelEntry> LocalLabels;  // the functions' locals, sorted by name and scope
  std::vector<int32_t> BodyFrames;      // per PROGRAM item: the definition of its body's frame, or -1
  std::vector<Item> Items[3];
  std::vector<ItemWord> ItemWords;
  // The first item word that is no element or no attribute: refused once
  // the labels are known, saying to write @NAME where it names a variable.
  Word Stray;
  int32_t StrayLine = 0;
  bool StrayIsHead = false;
  int32_t MediaCount[ImageTableCount];
  std::vector<int> RecordLines[ImageTableCount];  // of the media tables: each record's line
  int HeaderLine = 0;
  std::vector<int> RawLines;  // of the raw directives, in order
  int64_t Written = 0;        // the bytes counted against ImageData
  int64_t Held = 0;           // ... and against DataOverSource
  ImageTextTable TextTable;
  int Key[256];
  std::map<int32_t, int32_t> Imports;

  // The lines (program_asm_lines.cpp): the next line that holds something,
  // then past it.
  bool Peek(SourceLine& line);
  void Advance() { HavePeeked = false; }
  // Past the lines indented under line, unread: another pass reads them.
  bool SkipChildren(const SourceLine& line);
  // The lines indented under parent, each handed to take with its reader and
  // finished after it; the parent's words are finished first.
  template <class Take>
  bool EachChild(LineReader& parent, Take take);
  // The end of a line: the refusal of a word no rule took, then (unless the
  // caller reads its children as items) of a line indented under it.
  bool FinishWords(LineReader& r);
  bool Finish(LineReader& r, bool childrenRead = false);
  // The lines at the top, each handed to take with its reader: what take
  // returns says whether it read the line, whose end is then checked, or
  // left it and its children to another pass.
  enum Handled { Failed, Passed, Read };
  template <class Take>
  bool EachSection(Take take);

  // Attributes.
  bool IntAttr(LineReader& r, const char* key, int64_t& v, int64_t fallback, IntRange range);
  bool RealAttr(LineReader& r, const char* key, double& v, double fallback);

  // First pass.
  bool Collect();
  bool ParseItems(LineReader& section, int t);
  // Whether n more items keep the program within ProgramItems.
  bool ItemsWithin(int line, uint64_t n, const std::string& how = std::string());
  bool ParseItemLine(LineReader& r, int t, int32_t index);
  bool AddLiteralDigits(int line, std::string_view literal, int t, int32_t parent);
  void LinkTable(int t);
  bool RegisterMediaLabel(LineReader& r, int table);
  bool RegisterItemLabels();
  bool CheckLabels();
  bool RefuseStray();
  void FindBodyFrames();
  Scopes ScopesOf(int t, const Item& item) const;
  int32_t CalleeOf(const Label& declaration) const;
  bool ApplyHeader(LineReader& r);
  bool ReadLanguages(LineReader& r);

  // Second pass.
  bool EmitConstants();
  bool EmitItems();
  bool CompileItems();
  bool EmitItem(int t, int32_t index);
  bool EmitRaw();
  void CheckWrittenImage();
  int LineOfFault(const ImageVerdict& v) const;
  // An item as the writer holds it.
  ProgramItem ItemAsWritten(int t, int32_t index) const;
  // An item as the warnings name it, and per LOCAL item the GLOBAL
  // declaration that names it.
  WrittenItem AsWritten(int t, int32_t index, const std::vector<std::string>& callees) const;
  std::vector<std::string> Callees() const;
  // The word an item line wrote for field f, or null.
  const Word* FieldOf(const Item& item, ItemField f) const;
  // An item written without `= value` and without `-> label`.
  bool WithoutValue(const Item& item) const { return !FieldOf(item, FieldValue) && !FieldOf(item, FieldTarget); }
  const LabelEntry* Named(const std::vector<LabelEntry>& labels, std::string_view name) const;
  bool Find(std::string_view name, Scopes scopes, Label& l) const;
  bool LookUp(std::string_view name, int line, Label& l, Scopes scopes = Scopes());
  bool AddReal(int line, double v, int32_t& index);
  bool AddBool(int line, bool v, int32_t& index);
  bool AddText(const Word& w, int line, int32_t& index);
  // A text stored alike in every block.
  bool AddPlainText(const std::string& text, int line, int32_t& index);
  // Whether one more text keeps the TEXT table within TextSlots.
  bool TextSlotsWithin(int line);
  bool AddValue(const Word& w, int line, int32_t& table, int32_t& index);
  bool AddEmptyValue(ValueKind kind, int line, int32_t& table, int32_t& index);
  int32_t ImportIndex(int32_t element);
  bool ReadKey(LineReader& r, int* key);
  bool Grid(LineReader& r, const int* key, uint32_t w, uint32_t h, uint8_t fill, std::vector<uint8_t>& pixels);
  // Pairs of hexadecimal digits appended to out, each word counted first
  // against ImageData and, when given, against bound with out's own size.
  bool HexBytes(LineReader& r, std::vector<uint8_t>& out, const Bound* bound = nullptr);
  bool TableOf(LineReader& r, int& table);
  bool IconIndexOf(std::string_view ref, int line, int32_t& index);
  bool ReadMapKey(LineReader& r, uint32_t mapParam, MapCellKey* key);
  bool MapRow(LineReader& row, const MapCellKey* key, int64_t w, int64_t y, int64_t cellCount,
              std::vector<uint32_t>& cells);
  bool MapCell(LineReader& c, int64_t w, int64_t h, int64_t param, std::string_view icon, int64_t cellCount,
               std::vector<uint32_t>& cells);
  bool SoundLine(LineReader& c, const ImageSoundHeader& h, std::vector<uint8_t>& data);
  bool Tone(LineReader& c, const ImageSoundHeader& h, std::vector<uint8_t>& data);
  bool SpriteFrame(LineReader& f, const int* key, const ImageSpriteHeader& h, uint8_t fill,
                   std::vector<uint8_t>& pixels, int64_t& size);

 public:
  // The writers of the constant sections (program_asm_media.cpp), public for
  // the table of sections in program_asm.cpp.
  bool EmitIcon(LineReader& r);
  bool EmitPicture(LineReader& r);
  bool EmitMap(LineReader& r);
  bool EmitSprite(LineReader& r);
  bool EmitSound(LineReader& r);
  bool EmitMusic(LineReader& r);
};

// Numbers as the source writes them: integers (0x hexadecimal too, and 64-bit
// patterns above INT64_MAX) and reals (nan, inf and -inf too).
bool ParseInt(std::string_view s, int64_t& v);
bool ParseReal(std::string_view s, double& v);
// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c);

template <class Take>
bool Assembler::EachChild(LineReader& parent, Take take) {
  if (!FinishWords(parent)) return false;
  int32_t childIndent = -1;
  for (;;) {
    SourceLine c;
    if (!Peek(c)) return false;
    if (c.Indent <= parent.Line.Indent) return true;
    if (childIndent < 0) childIndent = c.Indent;
    // A line deeper than its siblings was refused by the end of the line
    // above it, which took no lines.
    if (c.Indent != childIndent) return Fail(c.Number, "indentation does not match any open level");
    Advance();
    LineReader r(*this, c);
    if (!take(r) || !Finish(r)) return false;
  }
}

template <class Take>
bool Assembler::EachSection(Take take) {
  Cursor = 0;
  CursorLine = 1;
  HavePeeked = false;
  for (;;) {
    SourceLine c;
    if (!Peek(c)) return false;
    if (c.Indent < 0) return true;
    if (c.Indent != 0) return Fail(c.Number, "sections start in column 1");
    Advance();
    LineReader r(*this, c);
    Handled h = take(r);
    if (h == Failed || !(h == Passed ? SkipChildren(c) : Finish(r))) return false;
  }
}

}  // namespace program_asm
