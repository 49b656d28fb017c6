// The reader of the assembler's source, below the assembler as a lexer sits
// below a parser: it owns the text, the cursor, the first error and the line
// counts; finds lines one at a time and their words on demand, each word
// marked taken by the rule that reads it; and ends each line by refusing what
// no rule took. It knows no directive: the assembler's rules read through it.
#pragma once
#include <stdint.h>
#include <string>
#include <string_view>
#include <vector>
#include "lib/messages.h"

struct CodePage;

// How many lines the readers finished and how many words they took: for a
// source that assembles, every line that holds something and all its words.
struct ReadCounts {
  int64_t Lines = 0, Words = 0;
};

namespace program_asm {

// The values a field of the image holds, by its width.
struct IntRange {
  int64_t Min, Max;
};
const IntRange Field8 = {0, 0xFF};
const IntRange Field16 = {0, 0xFFFF};
const IntRange Count32 = {0, 0xFFFFFFFF};
// A word written as a signed or an unsigned number (indexes, parameters, ids).
const IntRange Word32 = {-0x80000000LL, 0xFFFFFFFF};

// Numbers as the source writes them: integers in decimal or, after 0x, in
// hexadecimal (a leading zero is no octal: 010 is ten), of any number of
// digits: one past the 64 bits of v reads as INT64_MAX or INT64_MIN, which
// every field's range refuses, so no number wraps into a field; reals (nan,
// inf and -inf too). Nothing before the sign or the first digit, not even a
// blank.
bool ParseInt(std::string_view s, int64_t& v);
bool ParseReal(std::string_view s, double& v);
// The value of a hexadecimal digit, -1 for any other character.
int HexDigit(char c);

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

// One text of texts by language ({9:"Hi" 5:"Ahoj"}), as the scan found it:
// its language and where its quoted text stands, quotes included.
struct TextPiece {
  uint32_t Language;
  Span Quoted;
};

// What a text's characters become: the bytes of Page, the code page the
// engine shows language Language's texts in. The source is UTF-8: a
// character past ASCII is converted, an escape (\xE4) is a byte as it is.
// Without a page the characters stay UTF-8 (a text in no block).
struct TextCoding {
  const CodePage* Page;
  uint32_t Language;
};

class SourceReader;

// The words of one line, found on demand in the source. The rule that reads
// the line takes each word it reads; SourceReader::Finish refuses, with the
// line, the words no rule took and the lines indented under it that no rule
// read, so a rule cannot pass anything over in silence.
class LineReader {
 public:
  LineReader(SourceReader& reader, const SourceLine& line, const char* description = nullptr)
      : R(reader), Line(line), Description(description), At(line.Begin) {}
  SourceReader& R;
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
  // (SourceReader::Error says why).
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
  // The refusal of the first word no rule took, naming what it is: an
  // attribute given twice or unknown, a word after the words taken. Checked
  // once; SourceReader::Finish checks it, and a walk of the line's children
  // before them.
  bool FinishWords();

 private:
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

class SourceReader {
 public:
  // The warnings of what it reads (a text that reads as a path holding a
  // control character) go to warnings.
  SourceReader(const std::string& text, MessageList& warnings) : S(text), Warnings(warnings) {}
  const std::string& Text() const { return S; }
  // The first refusal, "line N: what is wrong"; empty while there is none.
  std::string Error;
  ReadCounts Counts;

  bool Ok() const { return Error.empty(); }
  // Refuses with the line, unless a refusal came first; false.
  bool Fail(int line, const std::string& what);
  // Whether v (written as text) lies in range; else the refusal naming the
  // field's values.
  bool InRange(int line, const std::string& what, int64_t v, std::string_view text, IntRange range);

  // The words' characters.
  std::string_view Chars(const Word& w) const { return std::string_view(S).substr(w.Begin, w.End - w.Begin); }
  std::string_view Chars(Span s) const { return std::string_view(S).substr(s.Begin, s.Length); }
  static Span SpanOf(const Word& w) { return {w.Begin, w.End - w.Begin}; }
  // A string's text, its escapes undone; with a coding, its characters past
  // ASCII converted (else kept as written). warn: the warning of a text
  // that reads as a path is given (once for a text decoded for several
  // code pages).
  bool DecodeString(const Word& w, std::string& out, int line, const TextCoding* coding = nullptr,
                    bool warn = true);
  bool DecodeQuoted(Span quoted, std::string& out, int line, const TextCoding* coding = nullptr, bool warn = true);
  // Texts by language, one at a time: from `at` (after the word's '{' at
  // first), the next language and its quoted text, `at` then after it;
  // false after the last, or when refused.
  bool NextVersion(const Word& w, uint32_t& at, TextPiece& piece, int line);
  // Texts by language, from the '{' at `at` to after the '}' that closes
  // them before end, which `at` then stands at. A text that does not close,
  // or a piece written otherwise, breaks the line.
  bool ScanTexts(uint32_t& at, uint32_t end, int line);
  // The cells of a pixel row: every character between its bars; a row that
  // does not close ends at a comment or at the line's end, its trailing
  // blanks no cells.
  std::string_view RowCells(const Word& w) const;

  // The lines. Each pass walks the lines at the top from the first; a line
  // it leaves (with its children) is another pass's.
  enum Handled { Failed, Passed, Read };
  // The lines at the top, each handed to take with its reader: what take
  // returns says whether it read the line, whose end is then checked, or
  // left it and its children to another pass.
  template <class Take>
  bool EachSection(Take take);
  // The lines indented under parent, each handed to take with its reader and
  // finished after it; the parent's words are finished first.
  template <class Take>
  bool EachChild(LineReader& parent, Take take);
  // The lines indented under parent at any depth, in order: take(r, up,
  // mine) gets each line's reader and the value take gave the nearest line
  // above it that is less indented (-1 under parent itself), and gives the
  // line's own value; the line's words are finished after it, its children
  // being this walk's. close(v) is called when the lines under v's line
  // end. The open lines wait on a stack of their own rather than the C
  // stack: the nesting is as deep as the source makes it.
  template <class Take, class Close>
  bool EachNested(LineReader& parent, Take take, Close close);
  // The end of a line: the refusal of a word no rule took, then (unless the
  // caller read its children) of a line indented under it. Each line is
  // finished once: a second time is an internal error.
  bool Finish(LineReader& r, bool childrenRead = false);
  // After a run: every line that holds something was finished exactly once;
  // else an internal error naming the first line that was not.
  bool EveryLineFinished();

 private:
  const std::string& S;
  MessageList& Warnings;
  uint32_t Cursor = 0;     // where the line after the peeked one starts
  int32_t CursorLine = 1;  // its number
  SourceLine Peeked;
  bool HavePeeked = false;
  std::vector<uint64_t> Finished;  // a bit per line number

  void Rewind();
  // The next line that holds something, then past it.
  bool Peek(SourceLine& line);
  void Advance() { HavePeeked = false; }
  // Past the lines indented under line, unread: another pass reads them.
  bool SkipChildren(const SourceLine& line);
  // Whether c stands at the indentation of its siblings (the first sets it).
  bool Aligned(int32_t& siblingIndent, const SourceLine& c);
  // One piece of texts by language from `at` (after the '{' or the piece
  // before), the grammar of such texts written once: `closed` at the
  // closing brace, `at` then after it, else the piece, `at` after its
  // closing quote; false when refused.
  bool NextPiece(uint32_t& at, uint32_t end, int line, TextPiece& piece, bool& closed);
};

template <class Take>
bool SourceReader::EachSection(Take take) {
  Rewind();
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

template <class Take>
bool SourceReader::EachChild(LineReader& parent, Take take) {
  if (!parent.FinishWords()) return false;
  int32_t childIndent = -1;
  for (;;) {
    SourceLine c;
    if (!Peek(c)) return false;
    if (c.Indent <= parent.Line.Indent) return true;
    // A line deeper than its siblings was refused by the end of the line
    // above it, which took no lines.
    if (!Aligned(childIndent, c)) return false;
    Advance();
    LineReader r(*this, c);
    if (!take(r) || !Finish(r)) return false;
  }
}

template <class Take, class Close>
bool SourceReader::EachNested(LineReader& parent, Take take, Close close) {
  if (!parent.FinishWords()) return false;
  struct Open {
    int32_t Indent, ChildIndent, Value;
  };
  std::vector<Open> open = {{parent.Line.Indent, -1, -1}};
  for (;;) {
    SourceLine c;
    if (!Peek(c)) return false;
    if (c.Indent <= parent.Line.Indent) break;
    for (; open.back().Indent >= c.Indent; open.pop_back()) close(open.back().Value);
    if (!Aligned(open.back().ChildIndent, c)) return false;
    Advance();
    LineReader r(*this, c);
    int32_t mine = -1;
    if (!take(r, open.back().Value, mine) || !Finish(r, true)) return false;
    open.push_back({c.Indent, -1, mine});
  }
  for (; open.size() > 1; open.pop_back()) close(open.back().Value);
  return true;
}

}  // namespace program_asm
