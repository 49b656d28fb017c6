// The assembler's messages for the mistakes new users make, each saying the
// fix; the bytes, numbers and texts it refuses at their line; and messages
// in proportion to the source: names cut, warnings bounded in number.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "lib/program_asm.h"

namespace {

// clicked_def takes row and col and has a local cant; main_def has a local
// count. The body of main_body starts on line 17, with a call of clicked so
// that its definition runs.
const char* const Header = R"(global
  main: function -> main_def
  score: real = 0
  coat: real = 0
  clicked: function -> clicked_def
local
  main_def: function -> main_body
    count: real = 0
  clicked_def: function -> clicked_body
    iparam
      row: real = 0
      col: real = 0
    cant: real = 0
program
  clicked_body: function
  main_body: function
    @clicked
)";

// Refused means AssembleImage returns false and Says holds its one error text; Warned means it
// writes the image and Says holds the warnings in the order given, which may be none.
enum Outcome { Refused, Warned };

// One source and everything the assembler should say about it; both Mistakes and Rules are checked
// through Said in the same way.
struct MessageCase {
  // Streamed with every failure of its entry, so a broken case can be found by its words rather
  // than by its place in the array.
  const char* Mistake;
  // Most sources are built with Body, so their line numbers are fixed by the 17 lines of Header;
  // the header has its main body's call of clicked as its last line.
  std::string Source;
  // Said checks this first, against the bool AssembleImage returns, and only then is the text
  // compared.
  Outcome Gives;
  // A refusal's whole text, or the warnings, each "line N: what".
  std::vector<std::string> Says;
};

std::string Body(const char* lines) { return std::string(Header) + lines; }

const MessageCase Mistakes[] = {
    {"a misspelt label: the labels the item sees first", Body("    @cont\n      num 1\n"), Refused,
     {"line 18: no label cont: did you mean `count`, `coat` or `cant`?"}},
    {"@scroe for @score", Body("    @scroe\n      num 1\n"), Refused,
     {"line 18: no label scroe: did you mean `score`?"}},
    {"fil= for fill=", "picture p fil=5\n" + Body(""), Refused,
     {"line 1: unknown attribute fil: did you mean `fill`?"}},
    {"icn= for icon= on an item", "picture p\n" + Body("    caption icn=p\n"), Refused,
     {"line 19: unknown item attribute icn=p: did you mean `icon`?"}},
    {"bit= for a sound header's bits=", "sound s bit=16\n" + Body(""), Refused,
     {"line 1: unknown attribute bit: did you mean `bits`?"}},
    {"message_text for message_box_text: its words stand in order in one element's name",
     Body("    message_box\n      message_text\n"), Refused,
     {"line 19: unknown element message_text: did you mean `message_box_text`?"}},
    {"an argument that names no label: the callee's parameters",
     Body("    @clicked\n      @rows\n        num 1\n"), Refused,
     {"line 19: no label rows: the argument of a call names a variable of its callee's definition, and `@clicked` "
      "takes `@row`, `@col`, `@cant`: did you mean `row`?"}},
    {"an argument that names a label of the caller: the callee's parameters",
     Body("    @clicked\n      @score\n        num 1\n"), Warned,
     {"line 19: `@score` is no parameter of `@clicked`, which takes `@row`, `@col`, `@cant` (an argument is "
      "`@parameter` of its definition holding the value): ignored"}},
    {"while without while_cond", Body("    while\n      while_body\n        key_flush\n"), Warned,
     {"line 18: `while` has no `while_cond`: it runs as if `while_cond` were false, its default: this `while` never "
      "runs"}},
    {"a while body not under while_body", Body("    while\n      while_cond\n        true\n      key_flush\n"), Warned,
     {"line 21: `key_flush` is no named parameter of `while`, which takes `while_cond`, `while_body`: ignored; "
      "indent it under `while_body`, without which this `while` has no body and never ends while `while_cond` "
      "holds"}},
    {"if without if_cond", Body("    if\n      then\n        key_flush\n"), Warned,
     {"line 18: `if` has no `if_cond`: it runs as if `if_cond` were true, its default: this `if` always runs "
      "`then`"}},
    {"a command not indented under then",
     Body("    if\n      if_cond\n        true\n      then\n      exit\n"), Warned,
     {"line 22: `exit` stands beside `then` (line 21), not under it: `then` holds nothing and `exit` is ignored; "
      "indent it under `then`"}},
    {"a number under status_text", Body("    status_text\n      num 5\n"), Warned,
     {"line 19: `num` is not a `text` value (the operand of `status_text`): dropped, and `status_text` with it; "
      "convert it with `text_number`"}},
    {"a number in text_join", Body("    caption\n      text_join\n        text_const \"a\"\n        @score\n"), Warned,
     {"line 21: `@score` is not a `text` value (an operand of `text_join`): dropped from them; convert it with "
      "`text_number`"}},
    {"= comparing two texts",
     Body("    if\n      if_cond\n        =\n          text_const \"a\"\n          text_const \"b\"\n      then\n"
          "        key_flush\n"),
     Warned,
     {"line 19: `if_cond` of `if` is ignored with its value `=` (line 20), which does not compile; `if` runs as if "
      "`if_cond` were true, its default: this `if` always runs `then`",
      "line 20: `=` has no `real` operand that compiles: dropped",
      "line 21: `text_const` is not a `real` value (an operand of `=`): dropped from them; `=` compares numbers: "
      "compare `text` values with `text_equal`",
      "line 22: `text_const` is not a `real` value (an operand of `=`): dropped from them; `=` compares numbers: "
      "compare `text` values with `text_equal`"}},
};

// What a source gives: its refusal, or its warnings; a test failure naming
// the case when it gives the other.
std::vector<std::string> Said(const std::string& source, Outcome gives, const std::string& what) {
  // Each call gets fresh buffers, so nothing left from one case can appear in the next.
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string error;
  // The returned bool tells whether the image was written; when it is false, error carries the
  // refusal that Said returns.
  bool written = AssembleImage(source, image, error, &warnings);
  // EXPECT rather than ASSERT lets the loop go on to the remaining cases; the error is printed so
  // an unexpected refusal shows its own text.
  EXPECT_EQ(gives == Warned, written) << what << ": " << error;
  // A refusal is wrapped as a vector of one so that both outcomes compare with Says the same way;
  // a Warned case that is refused therefore also fails the text comparison, showing the error.
  return written ? warnings : std::vector<std::string>{error};
}

TEST(AssemblerMessages, EachMistakeSaysTheFix) {
  // Every entry runs even after an earlier one fails, and each failure is tagged with its Mistake.
  for (const MessageCase& c : Mistakes) EXPECT_EQ(c.Says, Said(c.Source, c.Gives, c.Mistake)) << c.Mistake;
}

// Bytes, numbers and texts outside their rule, each refused at its line or
// warned there.
const MessageCase Rules[] = {
    {"a zero byte in a word", Body("    num") + std::string(1, '\0') + "junk 7\n", Refused,
     {"line 18: a control character, \\x00 (a zero byte), stands outside a text, where a source holds none: delete "
      "it (in a text, write it as the escape \\x00)"}},
    {"a zero byte in an attribute's value", "map m param=5" + std::string(1, '\0') + "xyz\n" + Body(""), Refused,
     {"line 1: a control character, \\x00 (a zero byte), stands outside a text, where a source holds none: delete "
      "it (in a text, write it as the escape \\x00)"}},
    {"param= past 32 bits", "map m param=18446744073709551615\n" + Body(""), Refused,
     {"line 1: param= holds -2147483648..4294967295, not 18446744073709551615"}},
    {"delay= past 32 bits", "sprite s delay=18446744073709551615\n" + Body(""), Refused,
     {"line 1: delay= holds -2147483648..4294967295, not 18446744073709551615"}},
    {"level= past 32 bits, negative", "sprite s level=-18446744073709551615\n" + Body(""), Refused,
     {"line 1: level= holds -2147483648..4294967295, not -18446744073709551615"}},
    {"a map key's :PARAM past 32 bits", "picture p\nmap m\n  key a=p:0xFFFFFFFFFFFFFFFF\n" + Body(""), Refused,
     {"line 3: a map key's :PARAM holds -2147483648..4294967295, not 0xFFFFFFFFFFFFFFFF"}},
    {"#ID past 32 bits", Body("    #18446744073709551615\n"), Refused,
     {"line 18: #id holds -2147483648..4294967295, not 18446744073709551615"}},
    {"a raw field past 32 bits", Body("    key_flush refindex=99999999999999999999999\n"), Refused,
     {"line 18: refindex= holds -2147483648..4294967295, not 99999999999999999999999"}},
    {"a sign between digits", Body("    return_code\n      num 1-5\n"), Refused,
     {"line 19: the engine reads the number `1-5` only as far as `1` and passes over `-5`: a number is a sign, "
      "digits with at most one point, and an exponent (E, a sign, digits)"}},
    {"two points", Body("    return_code\n      num 12.3.9\n"), Refused,
     {"line 19: the engine reads the number `12.3.9` only as far as `12.3` and passes over `.9`: a number is a "
      "sign, digits with at most one point, and an exponent (E, a sign, digits)"}},
    {"two exponents", Body("    return_code\n      num 3E1E1\n"), Refused,
     {"line 19: the engine reads the number `3E1E1` only as far as `3E1` and passes over `E1`: a number is a sign, "
      "digits with at most one point, and an exponent (E, a sign, digits)"}},
    {"a number's own text the engine reads only in part", Body("    return_code\n      num \"1-5\"\n"), Refused,
     {"line 19: the engine reads the number `1-5` only as far as `1` and passes over `-5`: a number's text is a "
      "sign, digits with at most one point or comma and an exponent (E, a sign, digits), or $ and hexadecimal "
      "digits, or % and binary digits"}},
    {"a number's text in one language the engine reads only in part",
     "languages 9 7\n" + Body("    return_code\n      num {9:\"1.5\" 7:\"1,5x\"}\n"), Refused,
     {"line 20: the engine reads the number `1,5x` only as far as `1,5` and passes over `x`: a number's text is a "
      "sign, digits with at most one point or comma and an exponent (E, a sign, digits), or $ and hexadecimal "
      "digits, or % and binary digits"}},
    {"a number's text that the engine does not read, its digits read instead",
     Body("    return_code\n      num 7 \"junk\"\n"), Warned,
     {"line 19: `num` takes no text of its own: \"junk\" is ignored"}},
    {"a language the engine has no row for", "languages 1033\n" + Body(""), Refused,
     {"line 1: no language of the engine has the id 1033, so nothing would read its texts: the engine's languages "
      "are 2, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 19, 20, 21, 22, 24, 25, 26, 27, 28, 29, 31 (1033 is a full "
      "language id: write its primary id, 9)"}},
    {"a language given twice", "languages 9 7\nlanguages 9\n" + Body(""), Refused,
     {"line 2: language 9 is given twice (first at line 1): the engine reads the texts of its last block only, so "
      "the first would never show"}},
    {"a text that leaves out a language of the source", "languages 9 7\n" + Body("    caption\n      text_const "
                                                                                  "{9:\"Save\" 7:\"\"}\n"),
     Warned,
     {"line 20: the texts `{9:\"Save\" 7:\"\"}` give no text in language 7 of the source's `languages`: in that "
      "language the engine shows the text of another one; give each a text of its own (an empty one counts as "
      "none), or write one text for all (\"...\")"}},
    {"a character a block's code page has no byte for", "languages 9 5\ntexts \"P\xC5\x99idat\"\n" + Body(""), Refused,
     {"line 2: a text holds \xC5\x99 (U+0159), which code page 1252 has no byte for: the engine shows language 9's "
      "texts in that code page; give that language a text of its own ({9:\"...\" ...})"}},
    {"a byte that is no part of a UTF-8 character", "texts \"Gr\xF6\xDF" "e\"\n" + Body(""), Refused,
     {"line 1: the byte \\xF6 of a text is no part of a UTF-8 character: a source is UTF-8 (write \\xF6 for the byte "
      "as it is)"}},
};

// The number cases quote -2147483648..4294967295, the span of signed and unsigned 32-bit values
// together, so any value outside both, such as 18446744073709551615, is refused.
TEST(AssemblerMessages, BytesNumbersAndTextsOutsideTheirRules) {
  // This uses the same Said helper and exact comparison as the Mistakes test, so a Rules entry
  // must also list every warning its source gives.
  for (const MessageCase& c : Rules) EXPECT_EQ(c.Says, Said(c.Source, c.Gives, c.Mistake)) << c.Mistake;
}

// A UTF-8 byte-order mark before the first line is passed over: the image
// is the one of the source without it.
TEST(AssemblerMessages, AByteOrderMarkIsPassedOver) {
  // One error string serves both assemblies; whichever fails, its text is printed by its own
  // ASSERT.
  std::vector<uint8_t> plain, marked;
  std::string error;
  // ASSERT stops the test here, because comparing images after a refusal would say nothing about
  // the mark.
  ASSERT_TRUE(AssembleImage(Body("    key_flush\n"), plain, error)) << error;
  // "\xEF\xBB\xBF" is the UTF-8 encoding of U+FEFF, the byte-order mark, placed before the first
  // line of the same source.
  ASSERT_TRUE(AssembleImage("\xEF\xBB\xBF" + Body("    key_flush\n"), marked, error)) << error;
  // Byte-for-byte equality shows that the mark changed nothing in what was written.
  EXPECT_EQ(plain, marked);
}

// A name as long as the source is quoted cut, in every message that names
// it: a definition nothing runs, the children of a declaration, calls of a
// definition; past the most warnings, one closing line tells the rest.
TEST(AssemblerMessages, InProportionToTheSource) {
  // shown is the cut form expected in the messages: the first 37 characters of what is quoted,
  // then "...", inside backticks.
  const std::string name(20000, 'n'), shown = "`" + std::string(37, 'n') + "...`";
  std::string source = "global\n  main: function -> " + name + "\n  " + name + "x: real = 0\n";
  for (int i = 0; i < 150; i++) source += "    num 1\n";  // lines 4 to 153: children read by nothing
  source += "local\n  " + name + ": function -> main_body\n  " + name + "y: function -> main_body\nprogram\n"
            "  main_body: function\n";
  for (int i = 0; i < 150; i++) source += "    @" + name + "y\n";  // lines 159 to 308: calls of a definition
  // Assembly must succeed: every message this source causes is a warning.
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(AssembleImage(source, image, error, &warnings)) << error;
  // The count is 150 + 1 + 150 = 301 warnings, of which MostMessages are listed plus one closing
  // line.
  ASSERT_EQ(MostMessages + 1, warnings.size());
  // Although the name is 20000 characters long, cutting keeps every message under 300; substr
  // keeps a failing message's output short as well.
  for (const std::string& w : warnings) EXPECT_GT(300u, w.size()) << w.substr(0, 300);
  // The name followed by x is cut within its first 37 characters, all n, so the x never shows.
  EXPECT_EQ("line 4: the engine reads nothing of `num` under " + shown + ": ignored", warnings[0]);
  // 150 children, the definition nothing runs and 150 calls, in the order of their lines.
  EXPECT_EQ("line 104: " + std::to_string(150 + 1 + 150 - MostMessages) +
                " more warnings, the first at this line, are not shown (at most 100 are)",
            warnings.back());
}

// The calls and the definition nothing runs, cut the same way.
TEST(AssemblerMessages, LongNamesAreCutInEveryMessage) {
  // This is the same cut as above, with d, so the quoted name can be told apart from n.
  const std::string name(20000, 'd'), shown = "`" + std::string(37, 'd') + "...`";
  // The lines are 1 global, 2 main -> m, 3 local, 4 m, 5 the long definition, 6 program, 7 body,
  // and 8 the call of the long definition by its definition name.
  std::string source = "global\n  main: function -> m\nlocal\n  m: function -> body\n  " + name +
                       ": function -> body\nprogram\n  body: function\n    @" + name + "\n";
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string error;
  ASSERT_TRUE(AssembleImage(source, image, error, &warnings)) << error;
  ASSERT_EQ(2u, warnings.size());
  // The quoted call `@` followed by 36 d is also 37 characters before "...", so the cut counts the
  // @ as part of what is quoted.
  EXPECT_EQ("line 5: nothing runs the definition " + shown + ": no call that compiles names it, and the engine runs "
            "`m` (line 4), the first item under `local`, as the main function; `@" + std::string(36, 'd') +
                "...` (line 8) names it and does not compile",
            warnings[0]);
  // The name is cut even inside the advised declaration text, so no message grows with the name.
  EXPECT_EQ("line 8: `@" + std::string(36, 'd') + "...` is a function of another definition than the one this body "
            "runs in: dropped; declare the function under `global` (`NAME: function -> " + std::string(37, 'd') +
            "...`) and call the declaration",
            warnings[1]);
}

}  // namespace
