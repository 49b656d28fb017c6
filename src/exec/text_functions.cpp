// The text elements: the numbers that measure, search and convert texts, and
// the texts that cut, convert, case-map and join them.
#include <stdint.h>
#include "exec/interpreter.h"
#include "code/exec_functions.h"
#include "exec/eval_next.h"
#include "base/text.h"
#include "base/number_text.h"

static int32_t Clamp(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// Number results of one text operand: the operand goes into a temporary that
// is released before the function returns.
template <double (*Measure)(const Text&)>
static double OfText() {
  Text t;
  RunValue(t);
  return Measure(t);
}

static double LengthOf(const Text& t) { return t.Length(); }
// Read while t is still held.
static double ValueOf(const Text& t) { return ParseReal(t.Chars()); }
static double CharCodeOf(const Text& t) { return t.GetChar(0); }
static double LineCountOf(const Text& t) { return t.CountLines(); }

// The text operand's length in bytes.
double ExecNumTextLength() { return OfText<LengthOf>(); }
// The number the text operand starts with: decimal with '.' or ',', '$'
// hexadecimal, '%' binary, an exponent; read up to the first character that
// does not fit, 0 without digits.
double ExecNumTextValue() { return OfText<ValueOf>(); }
// The code (0..255) of the text operand's first character, 0 for the empty text.
double ExecNumTextCharCode() { return OfText<CharCodeOf>(); }
// The number of lines of the text operand: its CR LF pairs, plus one for a
// last line without CR LF; 0 for the empty text.
double ExecNumTextLineCount() { return OfText<LineCountOf>(); }

// The sought text, then the searched one: the 0-based position of the first
// occurrence, 0 for an empty sought text, -1 when it does not occur.
double ExecNumTextFind() {
  Text sought, searched;
  RunValue(sought);
  RunValue(searched);
  return searched.Find(sought);
}

// A number in the engine's format (15 significant digits, the language's
// decimal separator).
void ExecTextFromNumber(Text& r) {
  double x = RunNum();
  r.SetReal(x);
}

// The rounded number as two digits, clamped to 00..99 (a number out of the
// 32-bit range, or NaN, gives 00).
void ExecTextTwoDigits(Text& r) {
  r.Empty();
  int32_t n = Clamp(EvalNextInt(), 0, 99);
  r.AppendTwoDigits(n);
}

// The low 32 bits of the rounded number as eight upper-case hex digits.
void ExecTextHex(Text& r) { r.SetHex8(EvalNextUInt32()); }

// The one character of the low 8 bits of the rounded number; code 0 gives
// the empty text.
void ExecTextChar(Text& r) { r.AssignChar((uint8_t)EvalNextInt()); }

// The text operand in lower or upper case, as the system maps the case in its
// own code page; characters after a zero byte keep their case.
void ExecTextLowerCase(Text& r) {
  RunValue(r);
  r.LowerCase();
}
void ExecTextUpperCase(Text& r) {
  RunValue(r);
  r.UpperCase();
}

// Count, then text: the first count characters; a count at or beyond the
// length gives the whole text, count <= 0 the empty text.
void ExecTextLeft(Text& r) {
  // The text is cut in the slot, so a count at or beyond its length keeps
  // the shared record.
  int32_t n = EvalNextInt();
  RunValue(r);
  r.Delete(n, INT32_MAX);
}

// Start, then text: the text without its first start characters; start <= 0
// (a number out of the 32-bit range and NaN too) gives the whole text, start
// >= length the empty text.
void ExecTextFromIndex(Text& r) {
  // Start is clamped before the count is taken, so that the lowest start
  // cannot overflow the subtraction.
  int32_t n = EvalNextInt();
  Text t;
  RunValue(t);
  n = Clamp(n, 0, t.Length());
  r = t.Right(t.Length() - n);
}

// Position, count, then text: count characters from position, both clamped
// to the text.
void ExecTextMid(Text& r) {
  int32_t pos = EvalNextInt();
  int32_t count = EvalNextInt();
  Text t;
  RunValue(t);
  r = t.Mid(pos, count);
}

// Line number, then text: that line (from 0) without its CR LF; a negative
// number gives line 0, one beyond the last line the empty text.
void ExecTextLine(Text& r) {
  int32_t n = EvalNextInt();
  Text t;
  RunValue(t);
  r = t.GetLine(n);
}

// Two or more texts joined in order.
void ExecTextJoin(Text& r) {
  // Appended to the emptied slot through one temporary reused from operand
  // to operand.
  int32_t n = OwnStep().Param1;
  r.Empty();
  Text t;
  for (int32_t i = 0; i <= n; i++) {
    RunValue(t);
    r.Append(t);
  }
}
