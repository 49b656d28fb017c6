// The assembler's source reader alone, under a small grammar of its own:
// what it takes, what it refuses and at which line, the counts of lines and
// words, and the check that every line was finished once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "lib/source_reader.h"

namespace {

using program_asm::LineReader;
using program_asm::SourceReader;
using program_asm::Word;

// The grammar, one directive a line at the top:
//   take N ...    takes N words after the head, one by one
//   attrs ...     the attributes a= and b=
//   parent        lines under it, each a `take` line
//   tree          lines under it at any depth, each taking its first word
//   later         read by the second pass, all its words
//   never         read by no pass (a rule that forgets a line)
//   twice         read by both passes (a rule that finishes a line again)
struct Grammar {
  SourceReader& R;
  std::vector<int32_t> TreeParents;  // per tree line: the tree line it is under, -1 at the top

  bool Take(LineReader& r) {
    Word w;
    std::string count;
    if (!r.NextText(count, "the count")) return R.Ok() && R.Fail(r.Number(), "take needs a count");
    for (int n = atoi(count.c_str()); n > 0; n--)
      if (!r.Next(w, nullptr)) return R.Ok() && R.Fail(r.Number(), "too few words");
    return true;
  }
  bool Attrs(LineReader& r) {
    std::string v;
    bool given;
    return r.Attr("a", v, given) && r.Attr("b", v, given);
  }
  bool All(LineReader& r) {
    for (Word w; r.Next(w, "the words");) {
    }
    return R.Ok();
  }
  SourceReader::Handled Top(LineReader& r, int pass) {
    std::string head(r.Head());
    bool mine = head == "later" || head == "twice" ? pass == 2 || head == "twice" : pass == 1 && head != "never";
    if (!mine) return SourceReader::Passed;
    bool ok;
    if (head == "take") {
      ok = Take(r);
    } else if (head == "attrs") {
      ok = Attrs(r);
    } else if (head == "parent") {
      ok = R.EachChild(r, [&](LineReader& c) { return c.Head() == "take" ? Take(c) : R.Fail(c.Number(), "no take"); });
    } else if (head == "tree") {
      ok = R.EachNested(
          r,
          [&](LineReader& c, int32_t up, int32_t& mine) {
            Word w;
            c.Next(w, nullptr);
            mine = (int32_t)TreeParents.size();
            TreeParents.push_back(up);
            return true;
          },
          [](int32_t) {});
    } else if (head == "later" || head == "twice" || head == "never") {
      ok = All(r);
    } else {
      ok = R.Fail(r.Number(), "unknown " + head);
    }
    return ok ? SourceReader::Read : SourceReader::Failed;
  }
};

struct Result {
  std::string Error;
  ReadCounts Counts;
  std::vector<int32_t> TreeParents;
};

Result ReadAll(const std::string& source) {
  MessageList warnings;
  SourceReader reader(source, warnings);
  Grammar g = {reader, {}};
  for (int pass = 1; pass <= 2 && reader.Ok(); pass++)
    reader.EachSection([&](LineReader& r) { return g.Top(r, pass); });
  if (reader.Ok()) reader.EveryLineFinished();
  return {reader.Error, reader.Counts, g.TreeParents};
}

TEST(SourceReader, RefusesWhatNoRuleTookAtItsLine) {
  const struct {
    std::string Source;
    const char* Error;
  } cases[] = {
      {"take 1 a b\n", "line 1: words after `a`: `b`"},
      {"take 0 b\n", "line 1: words after the count: `b`"},
      {"take 0\n  x\n", "line 2: `x` is indented under `take`, which takes no lines"},
      {"attrs a=1 a=2\n", "line 1: `a=` is given twice"},
      {"attrs a= 1 b=2 a=3\n", "line 1: `a=` is given twice"},
      {"attrs c=1\n", "line 1: unknown attribute c"},
      {"attrs bb=1\n", "line 1: unknown attribute bb"},  // a word of two is near too many names
      {"attrs aaa=1\n", "line 1: unknown attribute aaa"},
      {"attrs a=1 loose\n", "line 1: expected key=value, found `loose`"},
      {"attrs a=\n", "line 1: a= needs a value"},
      {"take 1 \"open\n", "line 1: text without its closing quote"},
      {"take 1 \"a\\\"\n", "line 1: text without its closing quote"},
      {"take 1 {9:\"a\"\n", "line 1: texts without their closing brace"},
      {"take 1 {x:\"a\"}\n", "line 1: texts by language are written {LANGUAGE:\"text\" ...}"},
      {"take 1 {9:a}\n", "line 1: texts by language are written {LANGUAGE:\"text\" ...}"},
      {"take 1 {4294967296:\"a\"}\n", "line 1: a text's language holds -2147483648..4294967295, not 4294967296"},
      {"take 1 \"\\q\"\n", ""},  // taken as a word; decoded only by a rule that asks
      {"parent\n  take 0\n   take 0\n", "line 3: `take 0` is indented under `take`, which takes no lines"},
      {"parent\n    take 0\n  take 0\n", "line 3: indentation does not match any open level"},
      {"parent\n  take 0\n  other\n", "line 3: no take"},
      {"tree\n  a\n    b\n   c\n", "line 4: indentation does not match any open level"},
      {"tree\n  a\n    b c\n", "line 3: words after `b`: `c`"},
      {"\ttake 0\n", "line 1: indent with spaces, not tabs"},
      {"take 0\n \ttake 0\n", "line 2: indent with spaces, not tabs"},
      {"  take 0\n", "line 1: sections start in column 1"},
      {"later\n  x\n", "line 2: `x` is indented under `later`, which takes no lines"},
      {"take 0\n\n   ; a comment line\ntake 1 x ; a comment\r\nparent\n  take 0\n", ""},
      // A control character outside a text ends no word in silence: it is
      // refused where it stands, a comment and a pixel row included; in a
      // text it is the text's.
      {std::string("take 1 a\0b\n", 11), "line 1: a control character, \\x00 (a zero byte), stands outside a "
                                                   "text, where a source holds none: delete it (in a text, write it as "
                                                   "the escape \\x00)"},
      {"take 0\ntake 1 a ; b\tc\n", "line 2: a control character, \\x09 (a tab), stands outside a text, where a "
                                      "source holds none: delete it (in a text, write it as the escape \\x09)"},
      {"take 1 a\r\r\n", "line 1: a control character, \\x0D (a carriage return), stands outside a text, where a "
                          "source holds none: delete it (in a text, write it as the escape \\x0D)"},
      {"   \x7F\n", "line 1: a control character, \\x7F, stands outside a text, where a source holds none: delete it "
                    "(in a text, write it as the escape \\x7F)"},
      {"take 2 \"a\tb \\\" \x01\" {9:\"\x1F\"}\n", ""},
      // A UTF-8 byte-order mark before the first line is passed over; one
      // anywhere else is a word's.
      {"\xEF\xBB\xBFtake 1 x\n", ""},
      {"take 0\n\xEF\xBB\xBFtake 0\n", "line 2: unknown \xEF\xBB\xBFtake"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Error, ReadAll(c.Source).Error) << c.Source;
}

// A line is finished by the pass that reads it, once: a rule that forgets a
// line or reads it again is an internal error at that line.
TEST(SourceReader, EveryLineIsFinishedExactlyOnce) {
  const struct {
    const char* Source;
    const char* Error;
  } cases[] = {
      {"take 0\nlater a b\ntake 0\n", ""},
      {"take 0\nnever a\n  b\ntake 0\n", "line 2: internal error: no rule finished the line"},
      {"take 0\ntwice a\n", "line 2: internal error: the line is finished a second time"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Error, ReadAll(c.Source).Error) << c.Source;
}

TEST(SourceReader, CountsTheLinesAndWordsItFinished) {
  // Strings and texts by language are one word each, whatever they hold; a
  // row is one word to its closing bar.
  Result r = ReadAll("take 2 \"a b; c\" {9:\"x y\" 5:\"z\"}\n\nlater 1 2 3 ; four\nparent\n  take 1 x\n");
  EXPECT_EQ("", r.Error);
  EXPECT_EQ(4, r.Counts.Lines);
  EXPECT_EQ(4 + 4 + 1 + 3, r.Counts.Words);
}

TEST(SourceReader, NestedLinesKnowTheLineTheyAreUnder) {
  Result r = ReadAll("tree\n  a\n    b\n      c\n    d\n  e\n");
  EXPECT_EQ("", r.Error);
  EXPECT_EQ(std::vector<int32_t>({-1, 0, 1, 0, -1}), r.TreeParents);
}

TEST(SourceReader, TextsByLanguageAndRowCells) {
  MessageList warnings;
  const std::string source = "{9:\"a\\x41\" 5:\"\" 1250:\"b\\\"\"} |ab  | |ab  |cd ;x";
  SourceReader reader(source, warnings);
  std::vector<std::pair<uint32_t, std::string>> versions;
  Word texts = {program_asm::WordTexts, 0, (uint32_t)source.find(" |")};
  std::string text;
  program_asm::TextPiece piece;
  for (uint32_t at = 1; reader.NextVersion(texts, at, piece, 1);) {
    ASSERT_TRUE(reader.DecodeQuoted(piece.Quoted, text, 1));
    versions.push_back({piece.Language, text});
  }
  ASSERT_TRUE(reader.Ok()) << reader.Error;
  std::vector<std::pair<uint32_t, std::string>> expected = {{9, "aA"}, {5, ""}, {1250, "b\""}};
  EXPECT_EQ(expected, versions);
  // Between a row's bars every character is a cell; a row that does not
  // close has no cells in its trailing blanks.
  const struct {
    const char* Row;
    const char* Cells;
  } rows[] = {{"|ab  |", "ab  "}, {"|ab  ", "ab"}, {"|", ""}, {"||", ""}, {"| a|", " a"}};
  for (const auto& c : rows) {
    std::string row = c.Row;
    SourceReader one(row, warnings);
    EXPECT_EQ(c.Cells, one.RowCells({program_asm::WordRow, 0, (uint32_t)row.size()})) << c.Row;
  }
}

TEST(SourceReader, NumbersAreDecimalOrHexadecimal) {
  const struct {
    const char* Text;
    bool Read;
    int64_t Value;
  } ints[] = {
      {"010", true, 10},   {"08", true, 8},          {"0x10", true, 16},   {"0X1f", true, 31},
      {"-0x10", true, -16}, {"+5", true, 5},          {"-7", true, -7},     {"0", true, 0},
      {"\t5", false, 0},    {" 5", false, 0},         {"-\t5", false, 0},   {"0x", false, 0},
      {"0x-5", false, 0},   {"1e3", false, 0},        {"5 ", false, 0},     {"", false, 0},
      {"-", false, 0},      {"0b101", false, 0},      {"0o7", false, 0},
      // Past 64 bits a number saturates, so that no field's range takes it;
      // no 64-bit pattern wraps to -1.
      {"18446744073709551615", true, INT64_MAX},
      {"0xFFFFFFFFFFFFFFFF", true, INT64_MAX},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"-9223372036854775809", true, INT64_MIN},
      {"-18446744073709551615", true, INT64_MIN},
      {"1000000000000000000000000000000000000000000000000000000000000000000000", true, INT64_MAX},
      {"12x", false, 0},
  };
  for (const auto& c : ints) {
    int64_t v = 0;
    EXPECT_EQ(c.Read, program_asm::ParseInt(c.Text, v)) << "[" << c.Text << "]";
    if (c.Read) {
      EXPECT_EQ(c.Value, v) << c.Text;
    }
  }
  const struct {
    const char* Text;
    bool Read;
    double Value;
  } reals[] = {{"010", true, 10}, {"0x10", true, 16}, {"-1.5E3", true, -1500}, {".5", true, 0.5},
               {"\t5", false, 0}, {"x1", false, 0},   {"1.5x", false, 0}};
  for (const auto& c : reals) {
    double v = 0;
    EXPECT_EQ(c.Read, program_asm::ParseReal(c.Text, v)) << "[" << c.Text << "]";
    if (c.Read) {
      EXPECT_EQ(c.Value, v) << c.Text;
    }
  }
}

}  // namespace
