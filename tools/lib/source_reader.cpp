// The reader of the assembler's source: numbers as the source writes them,
// lines found one at a time, words found on demand in a line and each marked
// taken by the rule that reads it, the end of a line, which refuses whatever
// no rule took, and the check after a run that every line was finished once.
#include "lib/source_reader.h"
#include "lib/code_pages.h"
#include "lib/name_hint.h"
#include <ctype.h>
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace program_asm {

// ---- Numbers ----

// A word as the C library's number readers take it, ended by a zero: in a
// buffer of its own when it is short, as most numbers are.
class CText {
 public:
  explicit CText(std::string_view s) {
    if (s.size() < sizeof Short) {
      memcpy(Short, s.data(), s.size());
      Short[s.size()] = 0;
    } else {
      Long.assign(s);
    }
  }
  const char* Chars() const { return Long.empty() ? Short : Long.c_str(); }

 private:
  char Short[64];
  std::string Long;
};

bool ParseInt(std::string_view s, int64_t& v) {
  // The source's numbers start with their sign or their first digit.
  size_t first = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (first >= s.size() || !isdigit((unsigned char)s[first])) return false;
  bool hex = s.size() > first + 1 && s[first] == '0' && (s[first + 1] == 'x' || s[first + 1] == 'X');
  uint64_t base = hex ? 16 : 10, m = 0;
  size_t digits = first + (hex ? 2 : 0);
  if (digits >= s.size()) return false;
  bool past = false;  // past 64 bits
  for (size_t k = digits; k < s.size(); k++) {
    int d = hex ? HexDigit(s[k]) : isdigit((unsigned char)s[k]) ? s[k] - '0' : -1;
    if (d < 0) return false;
    if (m > (UINT64_MAX - (uint64_t)d) / base) past = true;
    m = m * base + (uint64_t)d;
  }
  if (s[0] == '-')
    v = past || m > (uint64_t)INT64_MAX + 1 ? INT64_MIN : (int64_t)(0 - m);
  else
    v = past || m > (uint64_t)INT64_MAX ? INT64_MAX : (int64_t)m;
  return true;
}

bool ParseReal(std::string_view s, double& v) {
  if (s == "nan") return v = NAN, true;
  if (s == "inf") return v = INFINITY, true;
  if (s == "-inf") return v = -INFINITY, true;
  if (s.empty() || !(isdigit((unsigned char)s[0]) || s[0] == '-' || s[0] == '.')) return false;
  CText text(s);
  char* end;
  v = strtod(text.Chars(), &end);
  return *end == 0;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SourceReader::Fail(int line, const std::string& what) {
  if (Error.empty()) Error = "line " + std::to_string(line) + ": " + what;
  return false;
}

bool SourceReader::InRange(int line, const std::string& what, int64_t v, std::string_view text, IntRange range) {
  if (v >= range.Min && v <= range.Max) return true;
  return Fail(line, what + " holds " + std::to_string(range.Min) + ".." + std::to_string(range.Max) + ", not " +
                        Shown(text));
}

// ---- Lines ----

// A UTF-8 byte-order mark, which some editors put before a source's first
// line: passed over.
static const char ByteOrderMark[] = "\xEF\xBB\xBF";

void SourceReader::Rewind() {
  Cursor = S.compare(0, 3, ByteOrderMark) == 0 ? 3 : 0;
  CursorLine = 1;
  HavePeeked = false;
}

static bool IsControl(uint8_t c) { return c < 0x20 || c == 0x7F; }

// Where the first control character of the line's text [text, stop) (after
// its indentation) stands outside its texts (its quoted strings, whose
// bytes are the text's), or stop: a word would end at it, or hold it, in
// silence. A comment holds none either; a pixel row's cells are no text.
static size_t ControlOutsideText(const std::string& s, size_t text, size_t stop) {
  size_t i = text;
  bool row = i < stop && s[i] == '|', comment = false;
  for (; i < stop; i++) {
    char c = s[i];
    if (IsControl((uint8_t)c)) return i;
    if (row || comment) {
      comment = comment || c == ';';
      continue;
    }
    if (c == ';') {
      comment = true;
    } else if (c == '"') {
      for (i++; i < stop && s[i] != '"'; i++)
        if (s[i] == '\\') i++;
    }
  }
  return stop;
}

// A byte as a text's escape writes it: \xHH.
static std::string ByteEscape(uint8_t c) {
  char hex[8];
  snprintf(hex, sizeof hex, "\\x%02X", c);
  return hex;
}

// A control character as a refusal names it.
static std::string ControlName(uint8_t c) {
  const char* what = c == 0 ? " (a zero byte)" : c == '\t' ? " (a tab)" : c == '\r' ? " (a carriage return)" : "";
  return ByteEscape(c) + what;
}

bool SourceReader::Peek(SourceLine& line) {
  while (!HavePeeked) {
    if ((size_t)Cursor > S.size()) {
      Peeked = SourceLine();
      HavePeeked = true;
      break;
    }
    size_t end = S.find('\n', Cursor);
    if (end == std::string::npos) end = S.size();
    uint32_t start = Cursor, stop = (uint32_t)end;
    if (stop > start && S[stop - 1] == '\r') stop--;
    int32_t number = CursorLine;
    Cursor = (uint32_t)end + 1;
    CursorLine++;
    uint32_t text = start;
    while (text < stop && S[text] == ' ') text++;
    if (text < stop && S[text] == '\t') {
      Peeked = {text, stop, number, (int32_t)(text - start), true};
      HavePeeked = true;
      break;
    }
    size_t control = ControlOutsideText(S, text, stop);
    if (control < stop)
      return Fail(number, "a control character, " + ControlName((uint8_t)S[control]) +
                              ", stands outside a text, where a source holds none: delete it (in a text, write it as "
                              "the escape " + ByteEscape((uint8_t)S[control]) + ")");
    if (text == stop || S[text] == ';') continue;  // a blank line or a comment line
    Peeked = {text, stop, number, (int32_t)(text - start), false};
    HavePeeked = true;
  }
  line = Peeked;
  if (line.TabIndent) return Fail(line.Number, "indent with spaces, not tabs");
  return true;
}

bool SourceReader::SkipChildren(const SourceLine& line) {
  for (SourceLine c; Peek(c);) {
    if (c.Indent <= line.Indent) return true;
    Advance();
  }
  return false;
}

bool SourceReader::Aligned(int32_t& siblingIndent, const SourceLine& c) {
  if (siblingIndent < 0) siblingIndent = c.Indent;
  return c.Indent == siblingIndent || Fail(c.Number, "indentation does not match any open level");
}

bool LineReader::FinishWords() {
  if (WordsDone) return true;
  WordsDone = true;
  uint32_t at = Line.Begin;
  int32_t k = 0, untaken = -1, lastTaken = -1;
  Word w, first, lastTakenWord;
  std::string rest;
  for (; Scan(at, w); k++) {
    if (IsTaken(k)) {
      if (untaken < 0) lastTaken = k, lastTakenWord = w;
      continue;
    }
    if (untaken < 0) untaken = k, first = w;
    if (rest.size() < 60) rest += (rest.empty() ? "" : " ") + std::string(R.Chars(w));
  }
  if (!R.Ok()) return false;
  R.Counts.Words += k;
  if (untaken < 0) return true;
  std::string_view text = R.Chars(first);
  size_t eq = first.Kind == WordBare ? text.find('=') : std::string_view::npos;
  if (eq != std::string_view::npos && eq > 0) {
    std::string_view key = text.substr(0, eq);
    for (const char* asked : Keys)
      if (key == asked) return R.Fail(Number(), "`" + std::string(key) + "=` is given twice");
    NameHint hint(key);
    for (const char* asked : Keys) hint.Offer(asked);
    if (!Keys.empty()) return R.Fail(Number(), "unknown attribute " + Shown(key) + hint.Text());
  }
  if (!Keys.empty()) return R.Fail(Number(), "expected key=value, found " + Quoted(text));
  std::string after = "the line's start";
  if (lastTaken >= 0) {
    const char* what = nullptr;
    for (const std::pair<int32_t, const char*>& p : Whats)
      if (p.first <= lastTaken) what = p.second;
    after = what ? what : Quoted(R.Chars(lastTakenWord));
  }
  return R.Fail(Number(), "words after " + after + ": " + Quoted(rest));
}

bool SourceReader::Finish(LineReader& r, bool childrenRead) {
  if (!r.FinishWords()) return false;
  size_t n = (size_t)r.Number();
  if (Finished.size() <= n / 64) Finished.resize(n / 64 + 1, 0);
  uint64_t bit = 1ull << (n % 64);
  if (Finished[n / 64] & bit) return Fail(r.Number(), "internal error: the line is finished a second time");
  Finished[n / 64] |= bit;
  Counts.Lines++;
  if (childrenRead) return true;
  SourceLine next;
  if (!Peek(next)) return false;
  if (next.Indent <= r.Line.Indent) return true;
  std::string under;
  if (r.Description) {
    under = r.Description;
  } else {
    LineReader again(*this, r.Line);
    under = r.IsRow() ? "a pixel row" : Quoted(again.Head());
  }
  return Fail(next.Number, Quoted(std::string_view(S).substr(next.Begin, next.End - next.Begin)) +
                               " is indented under " + under + ", which takes no lines");
}

bool SourceReader::EveryLineFinished() {
  Rewind();
  for (SourceLine c; Peek(c) && c.Indent >= 0; Advance()) {
    size_t n = (size_t)c.Number;
    if (n / 64 >= Finished.size() || !((Finished[n / 64] >> (n % 64)) & 1))
      return Fail(c.Number, "internal error: no rule finished the line");
  }
  return Ok();
}

// ---- Words ----

bool LineReader::IsRow() const { return Line.Begin < Line.End && R.Text()[Line.Begin] == '|'; }

void LineReader::Take(int32_t ordinal) {
  size_t word = (size_t)ordinal / 64;
  if (Taken.size() <= word) Taken.resize(word + 1, 0);
  Taken[word] |= 1ull << (ordinal % 64);
}

bool LineReader::IsTaken(int32_t ordinal) const {
  size_t word = (size_t)ordinal / 64;
  return word < Taken.size() && (Taken[word] >> (ordinal % 64)) & 1;
}

// Where the string whose opening quote is at `open` ends: at its closing
// quote, the character after a backslash passed over; `end` when it does
// not close before it.
static size_t ClosingQuote(std::string_view s, size_t open, size_t end) {
  size_t i = open + 1;
  for (; i < end && s[i] != '"'; i++)
    if (s[i] == '\\') i++;
  return i < end ? i : end;
}

bool SourceReader::NextPiece(uint32_t& at, uint32_t end, int line, TextPiece& piece, bool& closed) {
  // {9:"Hello" 5:"Ahoj"}: texts by language.
  while (at < end && S[at] == ' ') at++;
  if (at >= end) return Fail(line, "texts without their closing brace");
  closed = S[at] == '}';
  if (closed) return at++, true;
  uint32_t colon = at;
  while (colon < end && S[colon] != ':') colon++;
  int64_t language;
  std::string_view id = std::string_view(S).substr(at, colon - at);
  if (colon >= end || !ParseInt(id, language) || colon + 1 >= end || S[colon + 1] != '"')
    return Fail(line, "texts by language are written {LANGUAGE:\"text\" ...}");
  if (!InRange(line, "a text's language", language, id, Word32)) return false;
  at = (uint32_t)ClosingQuote(S, colon + 1, end);
  if (at >= end) return Fail(line, "text without its closing quote");
  at++;
  piece = {(uint32_t)language, {colon + 1, at - (colon + 1)}};
  return true;
}

bool SourceReader::ScanTexts(uint32_t& at, uint32_t end, int line) {
  uint32_t i = at + 1;
  TextPiece piece;
  for (bool closed = false; !closed;)
    if (!NextPiece(i, end, line, piece, closed)) return false;
  at = i;
  return true;
}

// The word at or after `at`, up to a comment; `at` then stands after it.
// A string or texts that do not close break the line.
bool LineReader::Scan(uint32_t& at, Word& w) {
  const std::string& s = R.Text();
  uint32_t end = Line.End;
  while (at < end && s[at] == ' ') at++;
  if (at >= end || s[at] == ';') return false;
  w.Begin = at;
  uint32_t i = at;
  if (at == Line.Begin && s[at] == '|') {
    // A pixel row: its cells run to a closing '|' or to a comment.
    w.Kind = WordRow;
    for (i++; i < end && s[i] != '|' && s[i] != ';'; i++) {
    }
    if (i < end && s[i] == '|') i++;
  } else if (s[at] == '"') {
    w.Kind = WordString;
    i = (uint32_t)ClosingQuote(s, at, end);
    if (i >= end) return R.Fail(Line.Number, "text without its closing quote");
    i++;
  } else if (s[at] == '{') {
    w.Kind = WordTexts;
    if (!R.ScanTexts(i, end, Line.Number)) return false;
  } else {
    w.Kind = WordBare;
    while (i < end && s[i] != ' ' && s[i] != ';' && s[i] != '"') i++;
  }
  w.End = i;
  at = i;
  return true;
}

bool LineReader::Next(Word& w, const char* what) {
  for (;;) {
    uint32_t at = At;
    if (!Scan(at, w)) return false;
    int32_t k = AtOrdinal++;
    At = at;
    if (IsTaken(k)) continue;
    Take(k);
    if (Whats.empty() || Whats.back().second != what) Whats.push_back({k, what});
    return true;
  }
}

bool LineReader::NextText(std::string& text, const char* what) {
  Word w;
  if (!Next(w, what)) return false;
  if (w.Kind == WordString) return R.DecodeString(w, text, Line.Number);
  text = std::string(R.Chars(w));
  return true;
}

std::string_view LineReader::Head() {
  uint32_t at = Line.Begin;
  Word w;
  if (IsRow() || !Scan(at, w)) return std::string_view();
  if (!IsTaken(0)) {
    Take(0);
    Whats.push_back({0, nullptr});
    At = at;
    AtOrdinal = 1;
  }
  return R.Chars(w);
}

bool LineReader::More() {
  uint32_t at = At;
  Word w;
  for (int32_t k = AtOrdinal; Scan(at, w); k++)
    if (!IsTaken(k)) return true;
  return false;
}

bool LineReader::Attr(const char* key, std::string& value, bool& given) {
  Keys.push_back(key);
  given = false;
  size_t n = strlen(key);
  uint32_t at = Line.Begin;
  Word w;
  for (int32_t k = 0; Scan(at, w); k++) {
    std::string_view text = R.Chars(w);
    if (IsTaken(k) || w.Kind != WordBare || text.size() <= n || text.compare(0, n, key) != 0 || text[n] != '=')
      continue;
    Take(k);
    given = true;
    value = std::string(text.substr(n + 1));
    if (!value.empty()) return true;
    // KEY= VALUE: the value is the next word.
    Word v;
    if (!Scan(at, v) || IsTaken(k + 1)) return R.Fail(Line.Number, std::string(key) + "= needs a value");
    Take(k + 1);
    if (v.Kind == WordString) return R.DecodeString(v, value, Line.Number);
    value = std::string(R.Chars(v));
    return true;
  }
  return R.Ok();
}

// ---- Texts and rows ----

// Whether a text reads as a file path: a drive ("C:...") or a name with an
// extension ("readme.txt").
static bool LooksLikePath(const std::string& t) {
  if (t.size() >= 2 && isalpha((unsigned char)t[0]) && t[1] == ':') return true;
  size_t dot = t.rfind('.');
  if (dot == std::string::npos || dot == 0 || t.size() - dot < 2 || t.size() - dot > 5) return false;
  if (!isalpha((unsigned char)t[dot + 1])) return false;
  for (size_t k = dot + 1; k < t.size(); k++)
    if (!isalnum((unsigned char)t[k])) return false;
  return true;
}

// The character of the UTF-8 sequence that starts at s[i], i then past it;
// -1 (i unmoved) where the bytes there are no UTF-8 character: a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a character past U+10FFFF.
static int32_t Utf8Char(std::string_view s, size_t end, size_t& i) {
  uint8_t lead = (uint8_t)s[i];
  int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 && lead < 0xE0 ? 1 : -1;
  if (lead >= 0xF5 || more < 0 || i + (size_t)more >= end) return -1;
  int32_t c = lead & (0x3F >> more);
  for (int k = 1; k <= more; k++) {
    uint8_t b = (uint8_t)s[i + k];
    if ((b & 0xC0) != 0x80) return -1;
    c = c << 6 | (b & 0x3F);
  }
  static const int32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return -1;
  i += (size_t)more;
  return c;
}

// A character's refusal names it as written and by its code point.
static std::string CharacterName(std::string_view s, size_t from, size_t to, int32_t c) {
  char code[16];
  snprintf(code, sizeof code, "U+%04X", (unsigned)c);
  return std::string(s.substr(from, to - from)) + " (" + code + ")";
}

// The text between the quotes that start and end s, appended to out; with
// a coding, each character past ASCII written as its byte in the code page.
static bool DecodeQuoted(SourceReader& r, std::string_view s, std::string& out, int line, const TextCoding* coding,
                         MessageList* warnings) {
  char control = 0;  // the first of \n, \r and \t in the text
  out.reserve(out.size() + s.size());
  size_t end = s.size() - 1;  // at the closing quote
  for (size_t i = 1; i < end; i++) {
    char c = s[i];
    if ((uint8_t)c >= 0x80 && coding) {
      size_t from = i;
      int32_t u = Utf8Char(s, end, i);
      if (u < 0) {
        std::string hex = ByteEscape((uint8_t)c);
        return r.Fail(line, "the byte " + hex + " of a text is no part of a UTF-8 character: a source is UTF-8 (write " +
                                hex + " for the byte as it is)");
      }
      if (!coding->Page) {
        out.append(s.substr(from, i + 1 - from));  // no code page: kept as UTF-8
        continue;
      }
      int b = CodePageByte(*coding->Page, (uint32_t)u);
      if (b < 0)
        return r.Fail(line, "a text holds " + CharacterName(s, from, i + 1, u) + ", which code page " +
                                std::to_string(coding->Page->Number) +
                                " has no byte for: the engine shows language " + std::to_string(coding->Language) +
                                "'s texts in that code page; give that language a text of its own "
                                "({" + std::to_string(coding->Language) + ":\"...\" ...})");
      out += (char)b;
      continue;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    c = s[++i];
    if (!control && (c == 'n' || c == 'r' || c == 't')) control = c;
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case 'x': {
        if (i + 3 >= s.size() || HexDigit(s[i + 1]) < 0 || HexDigit(s[i + 2]) < 0)
          return r.Fail(line, "\\x needs two hexadecimal digits");
        out += (char)(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
        i += 2;
        break;
      }
      case '"':
      case '\\': out += c; break;
      default:
        // A path written with single backslashes would lose them silently.
        return r.Fail(line, "unknown escape \\" + Shown(s.substr(i, 1)) + " in a text: write \\\\ for a backslash");
    }
  }
  // A path written with single backslashes, where they start known escapes.
  if (control && warnings && LooksLikePath(out)) {
    const char* hex = control == 'n' ? "0A" : control == 'r' ? "0D" : "09";
    warnings->Add(line, std::string("a text that reads as a file path holds \\") + control +
                            ", a control character: write \\\\ for a backslash (\\x" + hex +
                            " where the control character is meant)");
  }
  return true;
}

bool SourceReader::DecodeQuoted(Span quoted, std::string& out, int line, const TextCoding* coding, bool warn) {
  out.clear();
  return program_asm::DecodeQuoted(*this, Chars(quoted), out, line, coding, warn ? &Warnings : nullptr);
}

bool SourceReader::DecodeString(const Word& w, std::string& out, int line, const TextCoding* coding, bool warn) {
  return DecodeQuoted(SpanOf(w), out, line, coding, warn);
}

bool SourceReader::NextVersion(const Word& w, uint32_t& at, TextPiece& piece, int line) {
  bool closed;
  return NextPiece(at, w.End, line, piece, closed) && !closed;
}

std::string_view SourceReader::RowCells(const Word& w) const {
  std::string_view row = Chars(w).substr(1);
  if (!row.empty() && row.back() == '|') return row.substr(0, row.size() - 1);
  while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
  return row;
}

}  // namespace program_asm
