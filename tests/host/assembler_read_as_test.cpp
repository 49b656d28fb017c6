// What the engine reads a written field as: a value of another kind than the
// one its declaration is read as, or a value where no storage is read, is
// refused at its line; and the messages about what the engine runs or
// shares: switched-off flags it never looks at, two variables of one
// constant, a definition without a body, a label defined twice, a label that
// reads as a value.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "lib/program_asm.h"

namespace {

// A program of one constant of each kind and three numbers, then `globals`
// (indented two; the first on line 9), and a main function whose body is
// `body` (indented four); `more` adds a second definition, f_def, with its
// body.
std::string WithGlobals(const std::string& globals, const std::string& body = "", bool more = false) {
  return "picture pic\nbackground bg w=1 h=1\nmap mp\nsprite spr\nsound snd\nmusic mus\nnumbers 11 22 33\nglobal\n" +
         globals + "local\n  main_def: function -> main_body\n" + (more ? "  f_def: function -> f_body\n" : "") +
         "program\n" + (more ? "  f_body: function\n" : "") + "  main_body: function\n" + body;
}
const int FirstGlobalLine = 9;

// The refusal of a source, or "written" with its warnings.
std::string Outcome(const std::string& source) {
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string error;
  if (!AssembleImage(source, image, error, &warnings)) return error;
  std::string out = "written";
  for (const std::string& w : warnings) out += "\n" + w;
  return out;
}

// Every value an item line can write on every declaration of a value: taken
// where the engine reads it as what it is, else refused at the declaration's
// line saying what the declaration takes. The same whether a reference reads
// the declaration or none does (the tool then asks what one would read).
TEST(AssemblerReadAs, EveryValueOnEveryDeclaration) {
  const struct {
    const char* Element;
    const char* Takes;  // the refusal's words for what it takes
  } declarations[] = {
      {"real", "takes a number"},         {"text", "takes a text"},        {"logic", "takes a logic value"},
      {"picture", "takes a picture"},     {"background", "takes a background"}, {"map", "takes a map"},
      {"sprite", "takes a sprite"},       {"sound", "takes a sound"},      {"music", "takes a music"},
      {"function", "takes a function definition"}, {"list", "takes no value"},
  };
  const struct {
    const char* Value;
    const char* TakenBy;  // the one element that takes it
  } values[] = {
      {"= 5", "real"},        {"= \"t\"", "text"},    {"= true", "logic"}, {"= pic", "picture"},
      {"= bg", "background"}, {"= mp", "map"},        {"= spr", "sprite"}, {"= snd", "sound"},
      {"= mus", "music"},     {"-> f_def", "function"}, {"-> main_body", ""},
  };
  for (bool referred : {false, true})
    for (const auto& d : declarations)
      for (const auto& v : values) {
        std::string what = std::string("x: ") + d.Element + " " + v.Value + (referred ? ", referred to" : "");
        // A reference that reads x as its element does: a call, an
        // assignment of x to itself, a list's index.
        std::string body = !referred                               ? ""
                           : std::string(d.Element) == "function" ? "    @x\n"
                           : std::string(d.Element) == "list"     ? "    list_index @x\n      num 0\n"
                                                                  : "    @x\n      @x\n";
        std::string line = std::string("  x: ") + d.Element + " " + v.Value + "\n";
        if (std::string(d.Element) == "list") line += "    list_size 2\n";
        std::string got = Outcome(WithGlobals(line, body, true));
        if (std::string(v.TakenBy) == d.Element) {
          EXPECT_EQ(0u, got.find("written")) << what << ": " << got;
          continue;
        }
        EXPECT_EQ(0u, got.find("line " + std::to_string(FirstGlobalLine) + ": `x` " + d.Takes)) << what << ": " << got;
      }
}

struct RefusalCase {
  const char* What;
  std::string Source;
  int Line;
  const char* Says;
};

// Values of another kind, values where no storage is read, storage lent and
// read as another kind, and labels that read as values: each refused at its
// line with what to write.
TEST(AssemblerReadAs, RefusedAtTheirLine) {
  const RefusalCase cases[] = {
      {"a text where a number is read", WithGlobals("  g: real = \"hello\"\n", "    return_code\n      @g\n"), 9,
       "`g` takes a number (`= 0`): the engine reads its value as a number, and `= \"hello\"` is a text"},
      {"a sound where a map is read", WithGlobals("  m: map = snd\n"), 9,
       "`m` takes a map (`= NAME`, NAME a `map` constant): a reference to it, as `map`, reads its value as a map, "
       "and `= snd` is a sound"},
      {"a body where a number is read", WithGlobals("  g: real -> main_body\n"), 9,
       "`g` takes a number (`= 0`): a reference to it, as `real`, reads its value as a number, and `-> main_body` "
       "names a function body"},
      {"the main function's definition where a number is read: the caption's search takes the declaration, a "
       "reference reads a number",
       WithGlobals("  g: real -> main_def\n"), 9,
       "`g` takes a number (`= 0`): a reference to it, as `real`, reads its value as a number, and `-> main_def` "
       "names a function definition"},
      {"a value on a list", WithGlobals("  l: list = 5\n    list_size 2\n"), 9,
       "`l` takes no value: the engine keeps no storage for `list`, and `= 5` is a number; remove it"},
      {"a body on a list", WithGlobals("  l: list -> main_body\n"), 9,
       "`l` takes no value: the engine keeps no storage for `list`, and `-> main_body` names a function body"},
      {"a value on a list's size", WithGlobals("  l: list\n    list_size 2 = 7\n    e: real = 0\n"), 10,
       "`list_size` takes no value: the engine keeps no storage for `list_size`, and `= 7` is a number"},
      {"a number on a function's declaration", WithGlobals("  f: function = 5\n"), 9,
       "`f` takes a function definition (`-> NAME`, NAME a definition under `local`): a reference to it, as "
       "`function`, reads its value as a function definition, and `= 5` is a number"},
      {"a value on a parameter group",
       "global\n  main: function -> main_def\n  f: function -> f_def\nlocal\n  main_def: function -> main_body\n"
       "  f_def: function -> f_body\n    iparam = 6\n      x: real = 0\n    oparam = \"t\"\n      r: real = 0\n"
       "program\n  f_body: function\n  main_body: function\n    @f\n",
       7, "`iparam` takes no value: the engine keeps no storage for `iparam`, and `= 6` is a number; remove it"},
      {"a number read as a list's index", WithGlobals("  l: list\n    list_size 2\n    list_index = \"1\"\n"), 11,
       "`list_index` takes a number (`= 0`): the engine reads its value as a number, and `= \"1\"` is a text"},
      {"a definition naming a definition, where a body is read",
       "global\n  main: function -> main_def\nlocal\n  main_def: function -> other\n  other: function -> body\n"
       "program\n  body: function\n",
       4, "`main_def` takes a function body (`-> NAME`, NAME a function body under `program`): the engine reads its "
          "value as a function body, and `-> other` names a function definition"},
      {"a variable before the main function's definition",
       "global\n  main: function -> main_def\nlocal\n  k: real = 3\n  main_def: function -> body\nprogram\n"
       "  body: function\n",
       4, "`k` takes a function body (`-> NAME`, NAME a function body under `program`): the engine reads its value "
          "as a function body, and `= 3` is a number; the engine runs the first item under `local` as the main "
          "function: put the main function's definition first"},
      {"a number under a sprite variable", WithGlobals("  h: sprite = spr\n    r: real\n", "    return_code\n      @r\n"),
       10, "`r` stands under the sprite variable `h` (line 9), whose storage the engine lends every item under it: "
           "as `real`, it reads that sprite as a number; declare `r` outside `h`, or as a property of it"},
      {"a text under a local sprite variable, nothing referring to it",
       "sprite spr\nglobal\n  main: function -> main_def\nlocal\n  main_def: function -> main_body\n"
       "    h: sprite = spr\n      text\nprogram\n  main_body: function\n",
       7, "`text` stands under the sprite variable `h` (line 6), whose storage the engine lends every item under it: "
          "as `text`, it reads that sprite as a text"},
      {"a number as a variable's name", WithGlobals("  5: real = 7\n  x: real = 5\n"), 9,
       "the label 5 reads as a number: `= 5` gives a number, never this item; start a label with a letter"},
      {"an exponent as a variable's name", WithGlobals("  1e3: real = 7\n"), 9,
       "the label 1e3 reads as a number"},
      {"a logic value as a variable's name", WithGlobals("  true: logic = false\n"), 9,
       "the label true reads as a logic value: `= true` gives a logic value, never this item"},
      {"nan as a constant's name", "sound nan\n", 1,
       "the label nan reads as a number: `= nan` gives a number, never this constant"},
      {"a local named as a number", "local\n  main_def: function -> body\n    -1: real = 0\nprogram\n  body: function\n",
       3, "the label -1 reads as a number"},
  };
  for (const RefusalCase& c : cases) {
    std::string got = Outcome(c.Source);
    EXPECT_EQ(0u, got.find("line " + std::to_string(c.Line) + ": ")) << c.What << " gave: " << got;
    EXPECT_NE(std::string::npos, got.find(c.Says)) << c.What << " gave: " << got;
  }
}

struct WarningCase {
  const char* What;
  std::string Source;
  std::vector<std::string> Expected;
};

// Warnings about what the engine runs or shares, each at the line to change
// and naming the other line involved.
TEST(AssemblerWarnings, WhatTheEngineRunsOrShares) {
  const WarningCase cases[] = {
      {"a switched-off flag on a declaration: the engine never looks at it, and the line's other warnings stay",
       WithGlobals("  g: real = 3 \"t\" icon=4 off\n  k: real = 1 off80\n", "    @g\n      @k\n"),
       {"line 9: `g` takes no text of its own: \"t\" is ignored",
        "line 9: `g` takes no icon of its own: `icon=4` is ignored",
        "line 9: `off` on `g` is ignored: the engine does not look at it on a declaration or definition, which "
        "stays in the program; remove it",
        "line 10: `off80` on `k` is ignored: the engine does not look at it on a declaration or definition, which "
        "stays in the program; remove it"}},
      {"a switched-off definition still runs",
       "global\n  main: function -> main_def\nlocal\n  main_def: function -> main_body off\nprogram\n"
       "  main_body: function\n",
       {"line 4: `off` on `main_def` is ignored: the engine does not look at it on a declaration or definition, "
        "which stays in the program; remove it"}},
      {"a switched-off list is passed over, and so is what it holds",
       WithGlobals("  l: list off\n    list_size 2\n    e: real = 0 \"t\" off\n"), {}},
      {"two variables of one constant",
       WithGlobals("  a: sound = snd\n  b: sound = snd\n  c: sound = snd\n", "    @b\n      @a\n"),
       {"line 10: `b` (`= snd`) is declared from the same constant as `a` (line 9): the two share one storage, so "
        "assigning either changes both; declare one variable, or give each a constant of its own",
        "line 11: `c` (`= snd`) is declared from the same constant as `a` (line 9): the two share one storage, so "
        "assigning either changes both; declare one variable, or give each a constant of its own"}},
      {"locals and list members of one constant are copies", 
       "sound snd\nglobal\n  main: function -> main_def\n  a: sound = snd\n  l: list\n    list_size 2\n"
       "    b: sound = snd\nlocal\n  main_def: function -> main_body\n    c: sound = snd\nprogram\n"
       "  main_body: function\n    @a\n      @b\n    @b\n      @c\n",
       {}},
      {"the main function's definition without a body: the engine runs the first body outside any call",
       "global\n  main: function -> main_def\nlocal\n  main_def: function\nprogram\n  main_body: function\n"
       "    return_code\n      num 5\n",
       {"line 4: the definition `main_def` names no function body: write `-> NAME`, NAME a function body under "
        "`program`; it is the first item under `local`, the main function, and without a body the engine runs the "
        "first function body, `main_body` (line 6), from its start, outside any call"}},
      {"a definition without a body, told at its own line and not at each call",
       "global\n  main: function -> main_def\n  f: function -> f_def\nlocal\n  main_def: function -> main_body\n"
       "  f_def: function\nprogram\n  main_body: function\n    @f\n    @f\n",
       {"line 6: the definition `f_def` names no function body: write `-> NAME`, NAME a function body under "
        "`program`; a call of it compiles to nothing (`@f`, line 9)"}},
      {"nothing runs a definition: the call that names it and does not compile is named",
       "global\n  main: function -> main_def\n  step: function -> step_def\nlocal\n"
       "  main_def: function -> main_body\n  step_def: function -> step_body\nprogram\n  step_body: function\n"
       "  main_body: function\n    @step_def\n",
       {"line 6: nothing runs the definition `step_def`: no call that compiles names it, and the engine runs "
        "`main_def` (line 5), the first item under `local`, as the main function; `@step_def` (line 10) names it "
        "and does not compile",
        "line 10: `@step_def` is a function of another definition than the one this body runs in: dropped; call "
        "its declaration, `@step`"}},
  };
  for (const WarningCase& c : cases) {
    std::vector<uint8_t> image;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_TRUE(AssembleImage(c.Source, image, error, &warnings)) << c.What << ": " << error;
    EXPECT_EQ(c.Expected, warnings) << c.What;
  }
}

// A label defined twice names both lines, the one refused and the other.
TEST(AssemblerReadAs, ALabelDefinedTwiceNamesBothLines) {
  const struct {
    const char* Source;
    const char* Error;
  } cases[] = {
      {"global\n  a: real\n  a: real\n", "line 3: label a is defined twice: here and at line 2"},
      {"sound a\nglobal\n  a: real\n", "line 3: label a is defined twice: here and at line 1"},
      {"global\n  a: real\nsound a\n", "line 2: label a is defined twice: here and at line 3"},
      {"global\n  k: real\nlocal\n  d: function\n    k: real\n", "line 5: label k is defined twice: here and at line 2"},
      {"local\n  d: function\n    k: real\n    iparam\n      k: real\n",
       "line 5: label k is defined twice: here and at line 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.Error, Outcome(c.Source)) << c.Source;
}

}  // namespace
