// The inside of the program assembler, shared by its files: the bounds of
// what a source may make, the items of the first pass and the Assembler
// itself, which reads the source through its reader (source_reader.h); its
// bounds and attributes are in program_asm_lines.cpp, its constant-section
// writers in program_asm_media.cpp and the rest in program_asm.cpp.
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
#include "lib/source_reader.h"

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
// Every byte of one source's records, as the image writer's meter counts
// them when it writes them (headers and size words included, pixels as
// their number or their code, whichever is more), and the raw bytes.
const Bound ImageData = {"an image holds", 256u << 20, "bytes of data"};
// The same but the pixels (which the assembler holds compressed) may pass
// the source's own size by no more than this: a few words that make many
// bytes (a long tone, a large map, a text in many language blocks, a record
// of many headers, the size directive's padding) cannot make the assembler
// hold many times what the source holds.
const Bound DataOverSource = {"a source", 16u << 20,
                              "bytes of data besides its pixels (its own size and 16777216 more)"};
// The image the size directive cuts or pads to.
const Bound ImageSize = {"an image holds", ImageData.Most, "bytes"};
// The copies the global lists make of their variables when the image is
// loaded to be compiled: 48 lists of the largest size, the most lists of
// numbers the engine was seen to load (it ran out of memory at 64).
const Bound ListCopies = {"the global lists hold", 48 * 1048576, "copies of their variables"};

// A label's place: the table and the record or item it names.
struct Label {
  int Table;
  int32_t Index;
};

// A label as declared: its name in the source and what it names, in 12
// bytes, as a source may declare one on every short line; its line and the
// order it was declared in follow from where its name is. A section line
// takes 6 bytes or more of the 1 GiB a source holds, so a table's records
// number fewer than 2^28.
struct LabelEntry {
  Span Name;
  uint32_t Place;  // the table in the top 4 bits, the record or item below
  LabelEntry(Span name, Label where) : Name(name), Place((uint32_t)where.Table << 28 | (uint32_t)where.Index) {}
  Label Where() const { return {(int)(Place >> 28), (int32_t)(Place & 0x0FFFFFFF)}; }
};

// A local of a function: its label and the function's top LOCAL item.
struct LocalLabelEntry {
  LabelEntry Entry;
  int32_t Scope;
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

// The passes over the source, in order: the first collects the items, the
// labels, the languages and the header; the second writes the constants;
// the third applies the raw directives to the image written.
enum Pass : uint8_t { PassCollect, PassConstants, PassRaw };
struct Directive;

class Assembler {
 public:
  Assembler(ImageWriter& writer, const std::string& source) : R(source, Warnings), W(writer) {
    for (int& k : Key) k = -1;
    Key[(uint8_t)'.'] = 0;
    for (int32_t& c : MediaCount) c = 0;
    W.Meter.Most = ImageData.Most;
    W.Meter.MostBesidesPixels = DataOverSource.Most + source.size();
    TextTable.Meter = &W.Meter;
  }
  bool Run();
  // The compiled steps of each function body and of the entry call, each with
  // the line of the item that made it.
  std::string Listing() const;
  MessageList Warnings;  // bounded in number (messages.h)
  SourceReader R;  // the source, the first refusal and the read counts
  // What the raw directives make of the image that the engine refuses; they
  // are meant to write such images, so these are no warnings.
  std::vector<std::string> Notes;
  WatchedCompile Compiled;  // the engine's compile of the items as written
  WrittenProgram AsWrittenItems;  // the items as the warnings name them
  bool KeepCompiledImage = false;     // set before Run: keep the image compiled in CompiledImage
  bool KeepSteps = true;              // set before Run: keep the steps with their texts (Compiled.Steps)
  std::vector<uint8_t> CompiledImage;

  bool Fail(int line, const std::string& what) { return R.Fail(line, what); }
  bool InRange(int line, const std::string& what, int64_t v, std::string_view text, IntRange range) {
    return R.InRange(line, what, v, text, range);
  }
  // An integer word for a field of range: read and checked in one, the
  // refusal naming what it is for.
  bool IntWord(int line, const std::string& what, std::string_view text, IntRange range, int64_t& v) {
    if (!ParseInt(text, v)) return Fail(line, what + " needs an integer, not " + Quoted(text));
    return InRange(line, what, v, text, range);
  }
  // Whether n is within bound b; else the refusal naming the bound, with how
  // n was counted ("" or "(4096 x 4096)").
  bool Within(int line, const Bound& b, uint64_t n, const std::string& how = std::string());
  // Counts count x each bytes (pixels when `pixels`) ahead of the record
  // that will hold them, before they are made: the writer's meter counts
  // every byte it writes against ImageData and, but the pixels' code,
  // DataOverSource (the source's size past it), and that record's bytes take
  // these first.
  bool Spend(int line, uint64_t count, uint64_t each = 1, bool pixels = false);
  // Counts bytes written at line outside a record: raw bytes, the size
  // directive's image, the list copies of the compile check.
  bool SpendWritten(int line, uint64_t bytes);
  // The refusal, at line, of what the meter refused last.
  bool PastData(int line);
  // A record helper's index, else the refusal at line of what it wrote.
  bool Kept(int line, int32_t index) { return index >= 0 || PastData(line); }

  // The words' characters.
  std::string_view Chars(const Word& w) const { return R.Chars(w); }
  std::string_view Chars(Span s) const { return R.Chars(s); }

 private:
  ImageWriter& W;

  std::vector<LabelEntry> Labels;            // the whole program's, sorted by name once checked
  std::vector<LocalLabelEntry> LocalLabels;  // the functions' locals, sorted by name and scope
  std::vector<int32_t> BodyFrames;      // per PROGRAM item: the definition of its body's frame, or -1
  std::vector<Item> Items[3];
  // The texts written on `num` and `list_size` items, which the engine reads
  // as the number when the item has no digits: each checked, once the
  // compile check has said whether it reads them, to be read to its end.
  struct NumberText {
    int Table;
    int32_t Item;
    int Line;
    std::vector<std::string> Versions;
  };
  std::vector<NumberText> NumberTexts;
  bool NumberTextsReadWhole();
  std::vector<ItemWord> ItemWords;
  // The first item word that is no element or no attribute: refused once
  // the labels are known, saying to write @NAME where it names a variable.
  Word Stray;
  int32_t StrayLine = 0;
  bool StrayIsHead = false;
  int32_t MediaCount[ImageTableCount];
  int HeaderLine = 0;
  std::vector<int> OnceLines;  // per directive: the line it first stands at, 0 before
  bool LanguagesGiven = false;
  std::vector<int> LanguageLines;  // per TEXT block: the line that gives its language, 0 for the default
  std::vector<int> RawLines;  // of the raw directives, in order
  ImageTextTable TextTable;
  // Per TEXT block: what its texts' characters become (the code page of its
  // language's row of the engine's language table).
  std::vector<TextCoding> BlockCodings;
  int Key[256];
  std::map<int32_t, int32_t> Imports;

  // The lines at the top that pass reads, each by its directive's reader
  // (the table of directives in program_asm.cpp).
  bool ReadPass(Pass pass);
  // What the first pass does with a line another pass reads.
  bool Collected(LineReader& r, const Directive& d);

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
  // Whether the label name is no word `= name` reads as a value (a number, a
  // logic value); else the refusal at its line. what: "item" or "constant".
  bool LabelReadsAsLabel(Span name, const char* what);
  bool RegisterItemLabels();
  bool CheckLabels();
  bool RefuseStray();
  void FindBodyFrames();
  Scopes ScopesOf(int t, const Item& item) const;
  int32_t CalleeOf(const Label& declaration) const;

  // Second pass.
  bool EmitItems();
  bool CompileItems();
  bool EmitItem(int t, int32_t index);
  void CheckWrittenImage();
  int LineOfFault(const ImageVerdict& v) const;
  // An item as the writer laid it out.
  ProgramItem ItemAsWritten(int t, int32_t index) const;
  // An item as the warnings name it, and per LOCAL item the GLOBAL
  // declaration that names it.
  WrittenItem AsWritten(int t, int32_t index, const std::vector<std::string>& callees) const;
  std::vector<std::string> Callees() const;
  // The word an item line wrote for field f, or null.
  const Word* FieldOf(const Item& item, ItemField f) const;
  // An item written without `= value` and without `-> label`.
  bool WithoutValue(const Item& item) const { return !FieldOf(item, FieldValue) && !FieldOf(item, FieldTarget); }
  // The first of labels sorted by name with that name, or null.
  template <class Entry>
  const Entry* Named(const std::vector<Entry>& labels, std::string_view name) const;
  // The line a label is declared on, counted from where its name is.
  int LineOf(const LabelEntry& e) const;
  bool Find(std::string_view name, Scopes scopes, Label& l) const;
  // Find, else the refusal, with the labels of the tables `wanted` (bits
  // 1 << table) nearest to the name, those the scopes see first.
  bool LookUp(std::string_view name, int line, Label& l, uint32_t wanted, Scopes scopes = Scopes());
  std::string LabelHint(std::string_view name, uint32_t wanted, Scopes scopes) const;
  // A call's parameters as a refusal lists them: "`@f` takes `@a`, `@b`".
  std::string CalleeTakes(int32_t callee, const Item& call) const;
  // The refusal of @name where name is no GLOBAL or LOCAL item.
  bool RefuseReference(const std::string& name, const Label& l, int line);
  bool AddReal(int line, double v, int32_t& index);
  bool AddBool(int line, bool v, int32_t& index);
  // versions, when given, gets each text as stored (one for all blocks, or
  // one a block).
  bool AddText(const Word& w, int line, int32_t& index, std::vector<std::string>* versions = nullptr);
  // A text stored alike in every block: a decoded one (ASCII or bytes as
  // they are), or a string whose characters each block converts.
  bool AddPlainText(const std::string& text, int line, int32_t& index);
  bool AddString(const Word& w, int line, int32_t& index, std::vector<std::string>* versions);
  // Whether one more text keeps the TEXT table within TextSlots.
  bool TextSlotsWithin(int line);
  bool AddValue(const Word& w, int line, int32_t& table, int32_t& index);
  bool AddEmptyValue(ValueKind kind, int line, int32_t& table, int32_t& index);
  bool ImportIndex(int line, int32_t element, int32_t& index);
  bool ReadKey(LineReader& r, int* key);
  bool Grid(LineReader& r, const int* key, uint32_t w, uint32_t h, uint8_t fill, std::vector<uint8_t>& pixels);
  // Pairs of hexadecimal digits appended to out, each word counted first:
  // ahead of its record when forRecord, else as written, and, when given,
  // against bound with out's own size.
  bool HexBytes(LineReader& r, std::vector<uint8_t>& out, bool forRecord, const Bound* bound = nullptr);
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
  // The readers of the directives, public for their table in program_asm.cpp:
  // the first pass's, the items of each item table (0 GLOBAL, 1 LOCAL, 2
  // PROGRAM), the languages and the header,
  template <int T>
  bool ReadItems(LineReader& section) {
    return ParseItems(section, T);
  }
  bool ApplyHeader(LineReader& r);
  bool ReadLanguages(LineReader& r);
  // the second's: the records of numbers, logics and texts, the key, and the
  // writers of the constant sections (program_asm_media.cpp),
  bool ReadNumbers(LineReader& r);
  bool ReadLogics(LineReader& r);
  bool ReadTexts(LineReader& r);
  bool ReadSourceKey(LineReader& r) { return ReadKey(r, Key); }
  bool EmitIcon(LineReader& r);
  bool EmitPicture(LineReader& r);
  bool EmitMap(LineReader& r);
  bool EmitSprite(LineReader& r);
  bool EmitSound(LineReader& r);
  bool EmitMusic(LineReader& r);
  // and the third's, the raw directives.
  bool ReadTable(LineReader& r);
  bool ReadBytes(LineReader& r);
  bool ReadTrailer(LineReader& r);
  bool ReadSize(LineReader& r);
};

}  // namespace program_asm
