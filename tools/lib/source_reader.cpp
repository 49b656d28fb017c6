// The reader of the assembler's source: numbers as the source writes them,
// lines found one at a time, words found on demand in a line and each marked
// taken by the rule that reads it, the end of a line, which refuses whatever
// no rule took, and the check after a run that every line was finished once.
#include "lib/source_reader.h"
#include <ctype.h>
#include <errno.h>
#include <math.h>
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
  if (s.empty() || s.size() > 64) return false;
  // The C readers pass blanks over before the sign; the source's numbers
  // start with their sign or their first digit.
  size_t first = s[0] == '-' || s[0] == '+' ? 1 : 0;
  if (first >= s.size() || !isdigit((unsigned char)s[first])) return false;
  bool hex = s.size() > first + 1 && s[first] == '0' && (s[first + 1] == 'x' || s[first + 1] == 'X');
  int base = hex ? 16 : 10;
  CText text(s);
  char* end;
  errno = 0;
  v = strtoll(text.Chars(), &end, base);
  if (errno == ERANGE && s[0] != '-') {
    errno = 0;
    v = (int64_t)strtoull(text.Chars(), &end, base);  // 64-bit patterns above INT64_MAX
  }
  return *end == 0 && errno == 0;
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
                        std::string(text));
}

// ---- Lines ----

void SourceReader::Rewind() {
  Cursor = 0;
  CursorLine = 1;
  HavePeeked = false;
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
    if (text == stop || S[text] == ';') continue;  // a blank line or a comment line
    Peeked = {text, stop, number, (int32_t)(text - start), S[text] == '\t'};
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

// A line's text as a refusal quotes it.
static std::string Quoted(std::string_view text) {
  if (text.size() > 40) return "`" + std::string(text.substr(0, 37)) + "...`";
  return "`" + std::string(text) + "`";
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
    std::string key(text.substr(0, eq));
    for (const char* asked : Keys)
      if (key == asked) return R.Fail(Number(), "`" + key + "=` is given twice");
    if (!Keys.empty()) return R.Fail(Number(), "unknown attribute " + key);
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

// The text between the quotes that start and end s, appended to out.
static bool DecodeQuoted(SourceReader& r, std::string_view s, std::string& out, int line,
                         std::vector<std::string>& warnings) {
  char control = 0;  // the first of \n, \r and \t in the text
  out.reserve(out.size() + s.size());
  for (size_t i = 1; i + 1 < s.size(); i++) {
    char c = s[i];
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
        return r.Fail(line, std::string("unknown escape \\") + c + " in a text: write \\\\ for a backslash");
    }
  }
  // A path written with single backslashes, where they start known escapes.
  if (control && LooksLikePath(out)) {
    const char* hex = control == 'n' ? "0A" : control == 'r' ? "0D" : "09";
    warnings.push_back("line " + std::to_string(line) + ": a text that reads as a file path holds \\" + control +
                       ", a control character: write \\\\ for a backslash (\\x" + hex +
                       " where the control character is meant)");
  }
  return true;
}

bool SourceReader::DecodeString(const Word& w, std::string& out, int line) {
  out.clear();
  return DecodeQuoted(*this, Chars(w), out, line, Warnings);
}

bool SourceReader::NextVersion(const Word& w, uint32_t& at, uint32_t& language, std::string& text, int line) {
  TextPiece piece;
  bool closed;
  if (!NextPiece(at, w.End, line, piece, closed) || closed) return false;
  language = piece.Language;
  text.clear();
  return DecodeQuoted(*this, Chars(piece.Quoted), text, line, Warnings);
}

std::string_view SourceReader::RowCells(const Word& w) const {
  std::string_view row = Chars(w).substr(1);
  if (!row.empty() && row.back() == '|') return row.substr(0, row.size() - 1);
  while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
  return row;
}

}  // namespace program_asm
