// The inside of the program assembler, shared by its two files: the tree of
// source lines, the items of the first pass and the Assembler itself, whose
// constant-section writers are in program_asm_media.cpp and the rest in
// program_asm.cpp.
#pragma once
#include <stdint.h>
#include <map>
#include <string>
#include <vector>
#include "lib/image_writer.h"
#include "lib/program_compile.h"

namespace program_asm {

// What one source may make the assembler write. Each count or size is
// checked against its bound in 64 bits before anything is allocated for it,
// indexed by it or multiplied by it, and the refusal names the line and the
// bound. The engine loads far more than these (its limits are those of its
// 32-bit records: a list or a record of at most 2 GB); they keep a hostile
// source from making the assembler itself run out of memory or time.
const uint64_t MaxPixels = 16u << 20;       // of a picture, and of all the pictures of a sprite
const int64_t MaxMapCells = 4 << 20;
const int64_t MaxSpritePictures = 65536;
const uint64_t MaxSoundBytes = 16u << 20;   // of a sound's data
const int64_t MaxItems = 1 << 18;            // of each item table, number digits included
const uint64_t MaxTextSlots = 4u << 20;     // texts times language blocks
// Of the image: the size directive's, and all the pixels, cells, sound data
// and texts one source makes together.
const int64_t MaxImageBytes = 256 << 20;

// The values a field of the image holds, by its width.
struct IntRange {
  int64_t Min, Max;
};
const IntRange Field8 = {0, 0xFF};
const IntRange Field16 = {0, 0xFFFF};
const IntRange Count32 = {0, 0xFFFFFFFF};
// A word written as a signed or an unsigned number (indexes, parameters, ids).
const IntRange Word32 = {-0x80000000LL, 0xFFFFFFFF};

enum TokenKind { TokenWord, TokenString, TokenTexts };

struct Token {
  TokenKind Kind = TokenWord;
  std::string Text;                                        // the word or the string
  std::vector<std::pair<uint32_t, std::string>> Versions;  // TokenTexts: language, text
};

struct Node {
  int Line = 0;
  int Indent = -1;
  bool IsRow = false;
  std::string Row;  // the characters of a pixel row, after its '|'
  std::vector<Token> Tokens;
  std::vector<Node> Children;
};

struct Label {
  int Table;
  int32_t Index;
};

// A label declared among a function's locals: Scope is the top-level LOCAL
// definition it belongs to.
struct ScopedLabel {
  int32_t Scope;
  Label Where;
};

// The functions whose locals a lookup sees first, in order: a call's
// callee (for the names of its arguments), then the function the item is in.
struct Scopes {
  int32_t First = -1;
  int32_t Second = -1;
};

struct Item {
  const Node* Source = nullptr;
  int Table = 0;
  int32_t Index = 0;
  std::string Name;
  int32_t ElementId = -1;  // -1: the element of the declaration referred to
  std::string RefLabel;
  const Token* Value = nullptr;  // after '='
  std::string Target;            // after '->'
  const Token* OwnText = nullptr;
  std::string IconRef;
  uint32_t AddedFlags = 0;
  std::vector<std::pair<std::string, int64_t>> Raw;
  std::vector<Item> Children;
  uint32_t Flags = 0;  // the tree flags, set when the table is laid out
  int32_t Parent = -1;  // the parent's index, -1 at the top level
  int32_t Top = 0;      // the index of its top-level ancestor (its own at the top)
  int32_t End = 0;      // one past the last index of the subtree
  int32_t Callee = -1;  // PROGRAM: the definition a call of a user function names
  ProgramItem Written;  // the fields as written to the image
};

// What one character of a map row stands for: a cell's icon and parameter.
struct MapCellKey {
  bool Given = false;
  int32_t Icon = 0;
  uint32_t Param = 0;
};

// Frees a tree of Nodes or Items one node at a time: its depth is the
// source's nesting, which nothing bounds for GLOBAL and LOCAL.
template <class T>
void FreeTree(std::vector<T>& roots) {
  std::vector<T> pending;
  pending.swap(roots);
  while (!pending.empty()) {
    T last = std::move(pending.back());
    pending.pop_back();
    for (T& child : last.Children) pending.push_back(std::move(child));
  }
}

class Assembler {
 public:
  explicit Assembler(ImageWriter& writer) : W(writer) {
    for (int& k : Key) k = -1;
    Key[(uint8_t)'.'] = 0;
    for (int32_t& c : MediaCount) c = 0;
  }
  ~Assembler() {
    for (std::vector<Item>& top : Top) FreeTree(top);
    FreeTree(Root.Children);
  }
  bool Run(const std::string& source);
  // The compiled steps of each function body and of the entry call, each with
  // the line of the item that made it.
  std::string Listing() const;
  std::string Error;
  std::vector<std::string> Warnings;
  // What the raw directives make of the image that the engine refuses; they
  // are meant to write such images, so these are no warnings.
  std::vector<std::string> Notes;
  WatchedCompile Compiled;  // the engine's compile of the items as written

 private:
  ImageWriter& W;
  Node Root;
  std::map<std::string, Label> Labels;
  std::map<std::string, std::vector<ScopedLabel>> LocalLabels;
  std::vector<int32_t> BodyFrames;  // per PROGRAM item: the definition of its body's frame, or -1
  std::vector<Item> Top[3];
  std::vector<Item*> Flat[3];
  int32_t MediaCount[ImageTableCount];
  std::vector<int> RecordLines[ImageTableCount];  // of the media tables: each record's line
  int HeaderLine = 0;
  std::vector<int> RawLines;  // of the raw directives, in order
  int64_t ItemCount[3] = {0, 0, 0};
  int64_t Written = 0;  // the bytes counted against MaxImageBytes
  ImageTextTable TextTable;
  int Key[256];
  std::map<int32_t, int32_t> Imports;

  bool Fail(int line, const std::string& what) {
    if (Error.empty()) Error = "line " + std::to_string(line) + ": " + what;
    return false;
  }
  // Whether v (written as text) lies in range; else the refusal naming the
  // bound.
  bool InRange(int line, const std::string& what, int64_t v, const std::string& text, IntRange range);
  // Counts count x each bytes the source makes against MaxImageBytes.
  bool Spend(int line, uint64_t count, uint64_t each = 1);

  // Reading the source.
  bool ReadString(const std::string& s, size_t& i, std::string& out, int line);
  bool ReadTexts(const std::string& s, size_t& i, Token& t, int line);
  bool Tokenize(const std::string& s, size_t i, std::vector<Token>& tokens, int line);
  bool BuildTree(const std::string& source);

  // Attributes: "key=value" words (the value may also be the next token).
  bool Attr(const Node& n, size_t& i, std::string& key, std::string& value);
  template <class T>
  bool NumberAttr(const Node& n, const char* key, T& v, T fallback,
                  bool (*parse)(const std::string&, T&), const char* what);
  bool IntAttr(const Node& n, const char* key, int64_t& v, int64_t fallback, IntRange range);
  bool RealAttr(const Node& n, const char* key, double& v, double fallback);
  bool CheckAttrs(const Node& n, size_t first, const std::vector<std::string>& allowed);

  // First pass.
  bool Collect();
  bool ParseItem(const Node& top, int t, Item& root);
  bool ParseItemLine(const Node& n, int table, Item& item);
  bool AddLiteralDigits(const Node& n, const std::string& literal, Item& item);
  void LayOut(std::vector<Item>& items, int t);
  bool RegisterLabel(const std::string& name, int table, int32_t index, int line);
  bool RegisterItemLabels();
  void FindBodyFrames();
  Scopes ScopesOf(const Item& item) const;
  int32_t CalleeOf(const Label& declaration) const;
  bool ApplyHeader(const Node& n);

  // Second pass.
  bool EmitConstants();
  bool EmitItems();
  bool CompileItems();
  bool EmitItem(Item& item);
  bool EmitRaw();
  void CheckWrittenImage();
  int LineOfFault(const ImageVerdict& v) const;
  bool Find(const std::string& name, Scopes scopes, Label& l) const;
  bool LookUp(const std::string& name, int line, Label& l, Scopes scopes = Scopes());
  bool AddText(const Token& t, int line, int32_t& index);
  bool AddValue(const Token& t, int line, int32_t& table, int32_t& index);
  bool AddEmptyValue(ValueKind kind, int line, int32_t& table, int32_t& index);
  int32_t ImportIndex(int32_t element);
  bool ReadKey(const Node& n, int* key);
  bool Grid(const Node& n, const int* key, uint32_t w, uint32_t h, uint8_t fill,
            std::vector<uint8_t>& pixels);
  bool HexBytes(const Node& n, size_t first, std::vector<uint8_t>& out);
  bool TableOf(const Node& n, size_t i, int& table);
  bool IconIndexOf(const std::string& ref, int line, int32_t& index);
  bool ReadMapKey(const Node& n, uint32_t mapParam, MapCellKey* key);
  bool ToneFrames(const Node& c, double frequency, double seconds, double amplitude, uint32_t rate, int bits,
                  int channels, size_t dataSize, int64_t& frames);
  bool MapRow(const Node& row, const MapCellKey* key, int64_t w, int64_t y, int64_t cellCount,
              std::vector<uint32_t>& cells);

 public:
  // The writers of the constant sections (program_asm_media.cpp), public for
  // the table of sections in program_asm.cpp.
  bool EmitIcon(const Node& n);
  bool EmitPicture(const Node& n);
  bool EmitMap(const Node& n);
  bool EmitSprite(const Node& n);
  bool EmitSound(const Node& n);
  bool EmitMusic(const Node& n);
};

// Numbers as the source writes them: integers (0x hexadecimal too, and 64-bit
// patterns above INT64_MAX) and reals (nan, inf and -inf too).
bool ParseInt(const std::string& s, int64_t& v);
bool ParseReal(const std::string& s, double& v);
// The value of attribute key= on line n (the next token when the word ends at
// '='); false when the line has none.
bool FindAttr(const Node& n, const char* key, std::string& value);

}  // namespace program_asm
