// The assembler's warnings: programs that write what the compiler drops or
// ignores, each with the warnings it gives; yltasm prints them and --strict
// makes them errors; the program files and the bundled program give none.
#include <gtest/gtest.h>
#include <algorithm>
#include <stdlib.h>
#include <string.h>
#include "image_programs.h"
#include "step_programs.h"
#include "lib/bundled_program.h"
#include "lib/compile_warnings.h"
#include "lib/file_bytes.h"
#include "lib/program_asm.h"

namespace {

// main calls nothing; f takes x and gives r, both numbers, and calls itself,
// so a call runs each definition. The body of main_body starts on line 18.
const char* const Header = R"(global
  main: function -> main_def
  f: function -> f_def
  name: text = "abc"
  n: real = 0
local
  main_def: function -> main_body
    k: real = 0
  f_def: function -> f_body
    iparam
      x: real = 0
    oparam
      r: real = 0
program
  f_body: function
    @f
  main_body: function
)";
const int BodyLine = 17;

// One expected warning: where it is in the body and its text without the "line N: " prefix, which
// the test adds.
struct Warned {
  int Line;  // in the body, from 1
  const char* Text;
};

// One program body with the warnings it must give, in the order the assembler reports them.
struct WarningCase {
  // Printed with every failure so the failing case can be found, since all cases run in one test.
  const char* What;
  // Appended straight after Header, whose last line ends with a newline; the extra indent makes
  // each top-level command a child of main_body.
  const char* Body;  // the commands of main_body, indented by 4
  // Compared as a whole vector, so count and order both matter; an empty list means the body must
  // assemble with no warning.
  std::vector<Warned> Expected;
};

// Each body is assembled after the shared Header, so `@f`, `@x`, `@k`, `@n` and `@name` all
// resolve. The texts are the assembler's messages, kept word for word.
const WarningCase Cases[] = {
    {"an operand switched off drops what takes it; the second operand is passed over",
     "    caption\n      text_const \"a\" off\n      text_const \"b\"\n"
     "    @n\n      text_length\n        caption\n",
     {{2, "`text_const` is switched off (the operand of `caption`): dropped, and `caption` with it"},
      {3, "`caption` takes one operand: `text_const` is ignored"}}},
    {"text_left, text_mid, text_from and text_line take their text as text_source",
     "    caption\n      text_left\n        text_left_count\n          num 2\n        @name\n"
     "    caption\n      text_mid\n        @name\n"
     "    caption\n      text_from\n        @name\n"
     "    caption\n      text_line\n        text_source\n          @name\n",
     {{5, "`@name` is no named parameter of `text_left`, which takes `text_left_count`, `text_source`: ignored"},
      {8, "`@name` is no named parameter of `text_mid`, which takes `text_mid_start`, `text_mid_count`, "
          "`text_source`: ignored"},
      {11, "`@name` is no named parameter of `text_from`, which takes `text_from_start`, `text_source`: ignored"}}},
    {"an operand of a kind the element does not take",
     "    caption\n      num 3\n    @n\n      text_const \"4\"\n",
     {{2, "`num` is not a `text` value (the operand of `caption`): dropped, and `caption` with it; convert it with "
          "`text_number`"},
      {4, "`text_const` is not a `real` value (the value assigned to `@n`): dropped, and the assignment with it"}}},
    {"more operands than the element takes",
     "    caption\n      text_const \"a\"\n      text_const \"b\"\n      text_const \"c\"\n    key_wait\n      num 1\n",
     {{3, "`caption` takes one operand: `text_const` and what follows are ignored"},
      {6, "`key_wait` takes no operand: `num` is ignored"}}},
    {"a named parameter the element does not have",
     "    message_box\n      message_box_text\n        text_const \"Sure?\"\n      input_dialog_line1\n"
     "        text_const \"x\"\n      textout_x\n        num 1\n",
     {{4, "`input_dialog_line1` is no named parameter of `message_box` (it is one of `input_dialog`), which takes "
          "`dialog_caption`, `message_box_text`, `message_box_icon`, `message_box_buttons`, "
          "`message_box_default`: ignored"},
      {6, "`textout_x` is no named parameter of `message_box` (it is one of `textout`), which takes "
          "`dialog_caption`, `message_box_text`, `message_box_icon`, `message_box_buttons`, "
          "`message_box_default`: ignored"}}},
    {"a named parameter under an element of another kind",
     "    @n\n      text_length\n        text_source\n          @name\n",
     {{1, "the assignment to `@n` is dropped with its value `text_length` (line 19), which does not compile"},
      {3, "`text_source` is not a `text` value but a named parameter of `text_find`, `text_left`, `text_from`, "
          "`text_mid`, `text_line` (the operand of `text_length`): dropped, and `text_length` with it"}}},
    {"named parameters of the wrong kind, without a value, given twice",
     "    message_box\n      message_box_icon\n        text_const \"question\"\n      message_box_buttons\n"
     "      message_box_text\n        text_const \"a\"\n      message_box_text\n        text_const \"b\"\n"
     "      message_box_text\n      message_box_text off\n        text_const \"c\"\n",
     {{3, "`text_const` is not a `real` value (the value of `message_box_icon` of `message_box`): ignored; "
          "`message_box` runs as if `message_box_icon` were 0, its default"},
      {4, "`message_box_buttons` holds no value: ignored; `message_box` runs as if `message_box_buttons` were 0, "
          "its default"},
      {7, "`message_box_text` is given again: ignored"},
      {9, "`message_box_text` holds no value: ignored"}}},
    {"values where commands stand, in a group too; switched-off items are left alone",
     "    sin\n      num 1\n    group\n      text_const \"x\"\n    sin off\n    group off\n      sin\n",
     {{1, "`sin` is not a command: dropped"}, {4, "`text_const` is not a command: dropped"}}},
    {"an optional operand and lists",
     "    wait\n      text_const \"1\"\n    @n\n      +\n        num 1\n        text_const \"2\"\n"
     "    @n\n      -\n        text_const \"2\"\n",
     {{2, "`text_const` is not a `real` value (the operand of `wait`): dropped; `wait` runs without it"},
      {6, "`text_const` is not a `real` value (an operand of `+`): dropped from them"},
      {7, "the assignment to `@n` is dropped with its value `-` (line 25), which does not compile"},
      {8, "`-` has no `real` operand that compiles: dropped"},
      {9, "`text_const` is not a `real` value (an operand of `-`): dropped from them"}}},
    {"a call's arguments and result",
     "    @f\n      @x\n        text_const \"a\"\n      @k\n        num 1\n    caption\n      @f\n",
     {{3, "`text_const` is not a `real` value (the argument `@x` of `@f`): the parameter keeps its initial value"},
      {4, "`@k` is no parameter of `@f`, which takes `@x`, `@r` (an argument is `@parameter` of its definition "
          "holding the value): ignored"},
      {6, "`caption` is dropped with its operand `@f` (line 24), which does not compile"},
      {7, "`@f` as a `text` value needs a `text` in the first oparam of its definition, which has none: dropped"}}},
    {"an assignment without a value, a read without a reference",
     "    @k\n    @n\n      real\n",
     {{1, "`@k` as a command assigns one `real` operand and has none: dropped"},
      {2, "the assignment to `@n` is dropped with its value `real` (line 20), which does not compile"},
      {3, "`real` refers to a variable or list and names none (`@label`): dropped"}}},
    {"a local of another function; an operand that is missing",
     "    @n\n      @x\n    @n\n      sqrt\n",
     {{1, "the assignment to `@n` is dropped with its value `@x` (line 19), which does not compile"},
      {2, "`@x` is a local of another function than the one this body runs in: dropped"},
      {3, "the assignment to `@n` is dropped with its value `sqrt` (line 21), which does not compile"},
      {4, "`sqrt` takes one `real` operand and has none: dropped"}}},
    {"arguments given twice, without a value, with two values",
     "    @f\n      @x\n        num 1\n        num 2\n      @x\n        num 3\n      @x\n",
     {{4, "`@x` takes one operand: `num` is ignored"},
      {5, "the argument `@x` of `@f` is given again: ignored"},
      {7, "the argument `@x` of `@f` holds no value: ignored"}}},
    {"case without parts",
     "    case\n",
     {{1, "`case` has no `case_expr` whose value compiles: dropped"}}},
    {"case: a selector switched off or unresolved, values in a group of a branch or without a value",
     "    case\n      case_expr\n        num 1 off\n      case_expr\n        @x\n      case_expr\n        num 2\n"
     "      case_on\n        group\n          case_equ\n            num 2\n        case_equ\n",
     {{3, "`num` is switched off (the value of `case_expr`): ignored"},
      {4, "`case_expr` is ignored with its value `@x` (line 22), which does not compile"},
      {5, "`@x` is a local of another function than the one this body runs in: dropped"},
      {10, "`case_equ` stands in a group: `case_on` takes its values only among its own children: ignored"},
      {12, "`case_equ` holds no value: ignored"}}},
    {"case: a value inside a command of a branch is that command's, one in a group switched off is left alone",
     "    case\n      case_expr\n        num 1\n      case_on\n        case_equ\n          num 1\n        if\n"
     "          then\n            case_equ\n              num 2\n"
     "        group off\n          case_equ\n            num 3\n",
     {{7, "`if` has no `if_cond`: it runs as if `if_cond` were true, its default: this `if` always runs `then`"},
      {9, "`case_equ` is not a command: dropped"}}},
    {"a number literal holds only its digits, sign, point and exponent",
     "    @n\n      num 12\n        caption\n",
     {{3, "`caption` is no digit, sign, point or exponent of the number `num`: ignored"}}},
    {"a number literal reads its parts inside a group",
     "    @n\n      num 1\n        group\n          2\n",
     {{3, "`group` is no digit, sign, point or exponent of the number `num`: it adds nothing, but the digits, "
          "signs, points and exponents inside it count"}}},
    {"case compares with its first selector of some kind",
     "    case\n      case_expr\n        then\n      case_expr\n        num 1\n      case_expr\n        num 2\n"
     "      case_on\n        case_equ\n          num 1\n        caption\n          text_const \"one\"\n",
     {{2, "the value of `case_expr` is of no kind: ignored"},
      {6, "`case` compares with its first `case_expr` that compiles: this one is ignored"}}},
    {"case: the values of its branches are of its selector's kind",
     "    case\n      case_expr\n        text_const \"a\"\n      case_on\n        case_equ\n          num 1\n"
     "        caption\n          text_const \"one\"\n      sin\n      default\n",
     {{6, "`num` is not a `text` value (a value of `case_on`): dropped; convert it with `text_number`"},
      {9, "`sin` is no part of `case` (`case_expr`, `case_on`, `default`): ignored"},
      {10, "`default` holds no value: ignored"}}},
    {"a condition that does not compile: the element runs with the condition's default",
     "    if\n      if_cond\n        text_const \"x\"\n      then\n        key_flush\n"
     "    while\n      while_cond\n        not\n      while_body\n        key_flush\n"
     "    if\n      if_cond\n      if_cond\n        true\n      then\n        key_flush\n",
     {{3, "`text_const` is not a `logic` value (the value of `if_cond` of `if`): ignored; `if` runs as if "
          "`if_cond` were true, its default: this `if` always runs `then`"},
      {7, "`while_cond` of `while` is ignored with its value `not` (line 25), which does not compile; `while` "
          "runs as if `while_cond` were false, its default: this `while` never runs"},
      {8, "`not` takes one `logic` operand and has none: dropped"},
      {12, "`if_cond` holds no value: ignored"}}},
    {"a number on an element's line: its digits are the element's operands",
     "    sprite0_x 12\n    wait 0.5\n    sprite0_y 3\n",
     {{1, "`sprite0_x` takes one operand: `2` is ignored: a number on an element's line becomes its digits, "
          "each an operand; write `num 12` on a line of its own below"},
      {2, "`wait` takes one operand: `num_point` and what follows are ignored: a number on an element's line becomes its "
          "digits, each an operand; write `num 0.5` on a line of its own below"}}},
    {"a definition called where its declaration is meant",
     "    @f_def\n",
     {{1, "`@f_def` is a function of another definition than the one this body runs in: dropped; call its "
          "declaration, `@f`"}}},
    {"a reference, a value, a text or an icon on an element that reads none",
     "    return_code \"t\"\n      num 7 \"t\"\n    caption @name\n      text_const \"a\"\n"
     "    @n = 5 icon=3\n      num 1\n    key_wait {9:\"press\"}\n",
     {{1, "`return_code` takes no text of its own: \"t\" is ignored"},
      {2, "`num` takes no text of its own: \"t\" is ignored"},
      {3, "`caption` takes no reference: `@name` is ignored"},
      {5, "`@n` takes no value of its own: `= 5` is ignored"},
      {5, "`@n` takes no icon of its own: `icon=3` is ignored"},
      {7, "`key_wait` takes no text of its own: {9:\"press\"} is ignored"}}},
    {"what the compiler passes over or what is switched off is not told again; a number's own text and a "
     "colour's own icon are read",
     "    caption\n      text_const \"a\"\n      text_const \"b\" icon=3\n    return_code \"t\" off\n"
     "    @n\n      num \"12\"\n    @n\n      color icon=3\n",
     {{3, "`caption` takes one operand: `text_const` is ignored"}}},
    {"a program the compiler takes whole",
     "    caption\n      text_left\n        text_left_count\n          num 2\n        text_source\n          @name\n"
     "    @n\n      @f\n        @x\n          text_length\n            @name\n"
     "    if\n      if_cond\n        =\n          @n\n          2\n      then\n        group\n          @k\n            1\n",
     {}},
};

// The warnings of a program that assembles; a test failure naming the case
// when it does not.
std::vector<std::string> WarningsOf(const std::string& source, const char* what) {
  // The image is built only to let AssembleImage run; just the warnings are returned.
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string error;
  // EXPECT rather than ASSERT, so a case that fails to assemble is reported and the loop goes on
  // to the rest; the warnings gathered so far are still returned and compared.
  EXPECT_TRUE(AssembleImage(source, image, error, &warnings)) << what << ": " << error;
  return warnings;
}

// Runs every entry of Cases in one test; each failure names its case through What.
TEST(AssemblerWarnings, WhatTheCompilerDropsOrIgnores) {
  for (const WarningCase& c : Cases) {
    std::vector<std::string> expected;
    for (const Warned& w : c.Expected) expected.push_back("line " + std::to_string(BodyLine + w.Line) + ": " + w.Text);
    // The body is appended to a fresh copy of Header each time, so no case sees another's
    // commands.
    EXPECT_EQ(expected, WarningsOf(std::string(Header) + c.Body, c.What)) << c.What;
  }
}

// Programs of their own, for what needs declarations of its own.
struct ProgramCase {
  // Shown with a failure to name the case.
  const char* What;
  // A whole program with its own global, local and program sections, for declarations the shared
  // Header lacks.
  const char* Source;
  // Full messages with their "line N: " prefix, counted from the first line of Source, since no
  // header is prepended here.
  std::vector<std::string> Expected;
};

// Covers declarations, lists, sprite properties and functions defined under a definition. Each
// source is complete, so warnings about declaration lines, such as a text on `main` or `main_def`
// placed second, can be checked.
TEST(AssemblerWarnings, DeclarationsAndLocalFunctions) {
  const ProgramCase cases[] = {
      {"a picture variable declared without a value has an entry only in a global list",
       "global\n  main: function -> main_def\n  pic: picture\n  pics: list\n    list_size 2\n"
       "    each: picture\nlocal\n  main_def: function -> main_body\nprogram\n  main_body: function\n"
       "    @pic\n      @each\n    @each\n      @each\n",
       {"line 11: `@pic` names a variable declared without a value (line 3), which has an entry only in a global "
        "list of two or more elements: give it one (`= LABEL`); dropped"}},
      {"a picture variable declared without a value in a global list of one element has no entry",
       "global\n  main: function -> main_def\n  one: list\n    list_size 1\n    each: picture\n"
       "local\n  main_def: function -> main_body\nprogram\n  main_body: function\n    @each\n      @each\n",
       {"line 10: `@each` names a variable declared without a value (line 5), which has an entry only in a global "
        "list of two or more elements: give it one (`= LABEL`); dropped"}},
      {"numbers, texts and logic values declared without a value hold what is assigned",
       "global\n  main: function -> main_def\n  g: real\n  t: text\n  b: logic\nlocal\n"
       "  main_def: function -> main_body\n    k: real\nprogram\n  main_body: function\n"
       "    @g\n      @k\n    @t\n      text_const \"x\"\n    @b\n      true\n",
       {}},
      {"a function defined among main's locals runs as a command, without arguments",
       "global\n  main: function -> main_def\n  n: real = 0\nlocal\n  main_def: function -> main_body\n"
       "    g: function -> g_body\nprogram\n  main_body: function\n    @g\n      @n\n        1\n"
       "    @n\n      @g\n  g_body: function\n",
       {"line 10: `@g` runs in the caller's frame and takes no argument: `@n` is ignored",
        "line 12: the assignment to `@n` is dropped with its value `@g` (line 13), which does not compile",
        "line 13: `@g` is a function of this body's own definition, which runs only as a command: dropped"}},
      {"an argument for a member of a list of the callee's takes no value",
       "global\n  main: function -> main_def\n  f: function -> f_def\nlocal\n  main_def: function -> main_body\n"
       "  f_def: function -> f_body\n    l: list\n      list_size 2\n      m: real = 0\nprogram\n"
       "  f_body: function\n  main_body: function\n    @f\n      @m\n        num 1\n",
       {"line 14: `@m` belongs to a list of more than one element and takes no argument: ignored"}},
      {"a case selector that compiles as a later kind than the first it is tried as: the trials before leave "
       "no warning",
       "global\n  main: function -> main_def\n  g: function -> g_def\nlocal\n  main_def: function -> main_body\n"
       "  g_def: function -> g_body\n    oparam\n      b: logic = true\nprogram\n  g_body: function\n"
       "  main_body: function\n    case\n      case_expr\n        @g\n      case_on\n        case_equ\n"
       "          true\n        return_code\n          num 3\n",
       {}},
      {"lines under a declaration that the engine does not read, and numbers on its line",
       "global\n  main: function -> main_def\n  g: real = 3\n    num 1\n  x: real = 3 4\n  l: list 7\n"
       "    list_size 2\n    list_size 5\n    e: real = 0\nlocal\n  main_def: function -> main_body\n"
       "    k: real = 2\n      num 1\nprogram\n  main_body: function\n    @g\n      @k\n    @e\n      @x\n",
       {"line 4: the engine reads nothing of `num` under `g`: ignored",
        "line 5: `x` reads no digits: the number `4` written on its line is ignored",
        "line 6: `l` reads no digits: the number `7` written on its line is ignored",
        "line 8: `list_size` under `l` is given again: ignored",
        "line 13: the engine reads nothing of `num` under `k`: ignored"}},
      {"fields of declarations that the engine does not read; an empty parameter group",
       "global\n  main: function \"Main\" -> main_def\n  f: function \"F\" -> f_def\n  l: list\n"
       "    list_size 5 \"five\"\n    list_index 1\n    e: real = 0\nlocal\n  main_def: function -> main_body\n"
       "  f_def: function \"G\" -> f_body\n    iparam\nprogram\n  f_body: function\n  main_body: function\n"
       "    @f\n    @e\n      num 1\n",
       {"line 3: `f` takes no text of its own: \"F\" is ignored (only the declaration of the main function gives "
        "the window its caption)",
        "line 5: `list_size` takes no text of its own: \"five\" is ignored",
        "line 6: `list_index` reads no digits: the number `1` written on its line is ignored",
        "line 10: `f_def` takes no text of its own: \"G\" is ignored",
        "line 11: the engine reads nothing of `iparam` under `f_def`: ignored"}},
      {"fields of declarations nothing refers to that a reference would not read either: a variable's text, "
       "a sprite property's own value and icon, a declaration's reference, a list's text; not a variable's value",
       "sprite s\nglobal\n  main: function -> main_def\n  x: real \"name\" = 3\n  b: sprite = s\n"
       "    bx: sprite_x = 3 icon=2\n  @x\n  l: list \"L\"\n    list_size 2\n    e: real = 0\nlocal\n"
       "  main_def: function -> main_body\nprogram\n  main_body: function\n",
       {"line 4: `x` takes no text of its own: \"name\" is ignored",
        "line 6: `bx` takes no value of its own: `= 3` is ignored",
        "line 6: `bx` takes no icon of its own: `icon=2` is ignored",
        "line 7: `real` takes no reference: `@x` is ignored",
        "line 8: `l` takes no text of its own: \"L\" is ignored"}},
      {"the main function's definition placed second under local",
       "global\n  main: function \"Game\" -> main_def\n  helper: function -> helper_def\nlocal\n"
       "  helper_def: function -> helper_body\n  main_def: function -> main_body\nprogram\n"
       "  helper_body: function\n  main_body: function\n    key_flush\n",
       {"line 2: `main` takes no text of its own: \"Game\" is ignored (only the declaration of the main function "
        "gives the window its caption)",
        "line 6: nothing runs the definition `main_def`: no call that compiles names it, and the engine runs "
        "`helper_def` (line 5), the first item under `local`, as the main function"}},
      {"variables nested under others, a sprite's properties and a list's parts that are read",
       "sprite s\nglobal\n  main: function -> main_def\n  g: real = 3\n    h: real = 4\n  b: sprite = s\n"
       "    bx: sprite_x\n  l: list\n    list_size 2\n    list_auto = 1\n    list_index = 1\n    e: real = 0\n"
       "local\n  main_def: function -> main_body\n    oparam\n      r: real = 0\nprogram\n  main_body: function\n"
       "    @h\n      @bx\n    @e\n      @r\n",
       {}},
  };
  // Same comparison as the body cases, without a line offset: the expected strings already carry
  // their source lines.
  for (const ProgramCase& c : cases) EXPECT_EQ(c.Expected, WarningsOf(c.Source, c.What)) << c.What;
}

// Runs the built yltasm tool as a separate process, once plainly and once with --strict, on a
// program that gives exactly one warning.
TEST(Yltasm, StrictMakesWarningsErrors) {
  // A scratch directory under the build tree; `mkdir -p` lets the test run again when it already
  // exists.
  std::string dir = std::string(YELTO_BUILD_DIR) + "/host-scratch";
  ASSERT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
  std::string program = dir + "/warns.yl", out = dir + "/warns.img", log = dir + "/warns.txt";
  std::string source = std::string(MainProgram) + "    sin\n";
  ASSERT_TRUE(WriteFileBytes(program, std::vector<uint8_t>(source.begin(), source.end())));
  std::string tool = std::string(YELTO_BUILD_DIR) + "/tools/yltasm ";
  // Removing any image left by an earlier run makes the later read prove that this run wrote the
  // image.
  remove(out.c_str());
  // Stderr goes to the log file so the warning text can be compared; a warning alone must still
  // give exit status 0.
  EXPECT_EQ(0, system((tool + program + " " + out + " 2>" + log).c_str()));
  std::vector<uint8_t> bytes, expected, message;
  std::string error;
  ASSERT_TRUE(ReadFileBytes(out, bytes)) << "a warning does not stop the image";
  // The same source assembled in process, without collecting warnings, is the reference: the
  // tool's image must match it byte for byte.
  ASSERT_TRUE(AssembleImage(source, expected, error));
  EXPECT_EQ(expected, bytes);
  ASSERT_TRUE(ReadFileBytes(log, message));
  EXPECT_EQ(program + ": warning: line 8: `sin` is not a command: dropped\n", std::string(message.begin(), message.end()));
  // Removed again, so the failed read below shows that --strict wrote no image instead of leaving
  // the earlier one in place.
  remove(out.c_str());
  // With --strict the same warning makes the tool exit with a nonzero status.
  EXPECT_NE(0, system((tool + "--strict " + program + " " + out + " 2>" + log).c_str()));
  EXPECT_FALSE(ReadFileBytes(out, bytes)) << "no image with --strict";
  ASSERT_TRUE(ReadFileBytes(log, message));
  // Same message as before, marked "error:" in place of "warning:".
  EXPECT_EQ(program + ": error: line 8: `sin` is not a command: dropped\n", std::string(message.begin(), message.end()));
}

// The programs the tests write as C++ texts are checked where they are
// assembled: AssembleOrEmpty, the unit fixtures and ImageView fail a test
// whose program warns unless the test says why it writes what is dropped.
TEST(AssemblerWarnings, ProgramFilesAndTheBundledProgramHaveNone) {
  // Relative paths of every `.yl` file under the three directories, gathered into one list.
  std::vector<std::string> files;
  ListFilesBelow(YELTO_SOURCE_DIR, "bench", {".yl"}, files);
  ListFilesBelow(YELTO_SOURCE_DIR, "tests", {".yl"}, files);
  ListFilesBelow(YELTO_SOURCE_DIR, "tools", {".yl"}, files);
  // A floor on the count keeps the test from passing with nothing checked if the directories or
  // the search go wrong.
  EXPECT_LE(10u, files.size()) << "the benchmark programs are found";
  for (const std::string& f : files) {
    std::vector<uint8_t> bytes, image;
    // ListFilesBelow gives paths relative to the source directory, so they are joined to it for
    // reading.
    ASSERT_TRUE(ReadFileBytes(std::string(YELTO_SOURCE_DIR) + "/" + f, bytes)) << f;
    // Each file's text goes through WithRepeats with "1000" before assembling, and the result is
    // what is checked.
    std::string source = WithRepeats(std::string(bytes.begin(), bytes.end()), "1000"), error;
    std::vector<std::string> warnings;
    // EXPECT keeps the loop going, so one broken file does not hide problems in the others.
    EXPECT_TRUE(AssembleImage(source, image, error, &warnings)) << f << ": " << error;
    // With nullptr passed for the second argument, the empty string is expected back, and any
    // warning the file gives shows up in the failure.
    EXPECT_EQ("", UnexpectedWarnings(warnings, nullptr)) << f;
  }
  std::vector<uint8_t> image;
  std::vector<std::string> warnings;
  std::string error;
  // The bundled program is assembled from its source text in memory, not from a file, and is held
  // to the same rule.
  ASSERT_TRUE(AssembleImage(BundledProgramSource, image, error, &warnings)) << error;
  EXPECT_EQ("", UnexpectedWarnings(warnings, nullptr)) << "the bundled program";
}

// The assembler's compile is the engine's: for every program file, the
// bundled program and the shared test programs it gives the steps recorded
// in tests/common/steps, which the unit test CompiledSteps checks the engine
// against (the same functions, parameters and skips).
TEST(AssemblerCompile, GivesTheRecordedSteps) {
  // Gathered the same way as in the previous test, so any `.yl` file found there must also have a
  // record.
  std::vector<std::string> files;
  ListFilesBelow(YELTO_SOURCE_DIR, "bench", {".yl"}, files);
  ListFilesBelow(YELTO_SOURCE_DIR, "tests", {".yl"}, files);
  ListFilesBelow(YELTO_SOURCE_DIR, "tools", {".yl"}, files);
  for (const std::string& f : files) {
    bool listed = false;
    // Compares the relative path with each entry; a file becomes listed if any entry matches it
    // exactly.
    for (const char* p : StepProgramFiles) listed = listed || f == p;
    // Fails for each unlisted file with the step to take, so a new program file cannot go
    // unrecorded.
    EXPECT_TRUE(listed) << f << " has no recorded steps: add it to StepProgramFiles and record them";
  }
  // Each shared program carries a name and its source; its name chooses the record file.
  for (const StepProgram& p : StepPrograms(YELTO_SOURCE_DIR)) {
    // An empty source means the program could not be read; ASSERT stops here and does not compare
    // an empty compile with the record.
    ASSERT_FALSE(p.Source.empty()) << p.Name;
    WatchedCompile compiled;
    std::string error, steps;
    ASSERT_TRUE(AssembleAndCompile(p.Source, compiled, error)) << p.Name << ": " << error;
    // One line per compiled step, from its text and two parameters, in compile order, so
    // reordering steps changes the record.
    for (const CompiledStep& s : compiled.Steps) steps += StepLine(s.Text, s.Param1, s.Param2);
    std::string path = std::string(YELTO_SOURCE_DIR) + "/tests/common/steps/" + p.Name + ".steps";
    // Besides the steps, the record holds the Accepted field and the entry call's index, so a
    // change in either fails the comparison too.
    std::string record = StepsRecord(compiled.Accepted, compiled.EntryCallIndex, steps);
    // After a change of the compiled code, YELTO_RECORD_STEPS=1 writes the
    // records anew (the unit test then checks the engine against them).
    if (getenv("YELTO_RECORD_STEPS")) {
      // Written before the comparison below, which then passes against the new file; getenv only
      // checks that the variable exists, so any value, even "0", rewrites every record.
      ASSERT_TRUE(WriteFileBytes(path, std::vector<uint8_t>(record.begin(), record.end())));
    }
    // The text on disk must equal the record built now; the failure names the program.
    EXPECT_EQ(ReadTextFile(path), record) << p.Name;
  }
}

// The reports are checked against the steps on every compile (a
// disagreement fails the assembly with an internal error, so every program
// the tests assemble is checked); here the check itself, on a made-up
// compile of items 0 (children 1, 2 and 4; 2 holds 3) and 5.
TEST(AssemblerCompile, ReportsThatDisagreeWithTheStepsAreFound) {
  // For each item, the index just past its last descendant: item 0 ends at 5, so items 1 to 4 lie
  // inside it; item 2 ends at 4, so it holds only item 3; items 1, 3, 4 and 5 hold nothing.
  const std::vector<int32_t> ends = {5, 2, 4, 4, 5, 6};
  // The item that made each of the five steps: step 0 is item 0's, 1 is item 1's, 3 is item 3's, 4
  // is item 5's, and step 2 has no item. Items 2 and 4 own no step.
  const std::vector<int32_t> owners = {0, 1, -1, 3, 5};  // step 2: the entry call
  struct Case {
    const char* What;
    CompileReport Report;
    // Index into owners, so the expected Item follows from owners[Step].
    int32_t Step;  // the step found, -1 for none
  };
  // Traced with owners and ends: item 5 owns step 4; item 2 spans items 2 and 3, and 3 owns step
  // 3; item 4 owns nothing, so passing it over finds nothing even though its holder, item 0, owns
  // step 0; the refused call step, step 2, has no owning item.
  const Case cases[] = {
      {"an item dropped that owns a step", {NoteNoRow, KindNum, 5, -1, 0}, 4},
      {"an item dropped, an item inside it owns a step", {NoteOperandDropped, KindNum, 2, 3, 0}, 3},
      {"a child passed over that owns a step", {NoteNotAParam, KindCmd, 0, 1, 0}, 1},
      {"a child after the one passed over owns a step", {NoteExtraChildren, KindCmd, 0, 2, 1}, 3},
      {"the last child passed over, owning none", {NoteExtraChildren, KindCmd, 0, 4, 2}, -1},
      {"an operand passed over that owns none; its holder owns steps",
       {NoteOptionalDropped, KindCmd, 0, 4, 0},
       -1},
      {"the main function missing", {NoteNoMain, KindCmd, -1, -1, 0}, -1},
      {"a call step refused", {NoteCallTarget, KindCmd, -1, -1, 2}, -1},
  };
  for (const Case& c : cases) {
    // One report at a time, so each case's result comes from its own report alone.
    std::vector<StepConflict> found = NoteConflicts({c.Report}, owners, ends);
    // Cases expecting no conflict only check that the list is empty.
    if (c.Step < 0) {
      EXPECT_TRUE(found.empty()) << c.What;
      continue;
    }
    // ASSERT stops the case before found[0] is read when the count is wrong.
    ASSERT_EQ(1u, found.size()) << c.What;
    EXPECT_EQ(c.Step, found[0].Step) << c.What;
    // The conflict names the owning item as well, taken from the same owners table; for step 4
    // that is item 5.
    EXPECT_EQ(owners[c.Step], found[0].Item) << c.What;
  }
  // A compile whose reports agree gives no error; one that disagrees names
  // the line of the item that owns the step.
  WatchedCompile compile;
  // A hand-built program table whose six items stand for items 0 to 5 above, each with a line and
  // an element, so messages can name them.
  WrittenProgram written;
  std::vector<WrittenItem>& program = written.Tables[2];
  program.resize(6);
  for (int32_t i = 0; i < 6; i++) program[i].Line = 10 + i, program[i].ElementId = El::sin;
  // A compile with no conflicts gives an empty string, meaning the assembly is not failed.
  EXPECT_EQ("", CompileConflict(compile, written));
  compile.Conflicts = NoteConflicts({{NoteNoRow, KindNum, 2, -1, 0}}, owners, ends);
  EXPECT_EQ("line 13: internal error: step 3 comes from `sin`, which the compiler reports it drops or passes "
            "over (or an item around it)",
            CompileConflict(compile, written));
}

// Without a main function there is no entry call; the steps of an operand
// that did not compile are taken back, and the default that replaces it is
// the element's own.
TEST(Yltasm, ListsAProgramWithoutMain) {
  std::string error, listing;
  std::vector<std::string> warnings;
  ImageWriter writer;
  // A program with only a `program` section and no main declaration; the listing output is
  // requested along with the warnings.
  ASSERT_TRUE(AssembleProgram("program\n  body: function\n    wait\n      text_const \"1\"\n    break\n", writer,
                              error, &warnings, &listing))
      << error;
  EXPECT_EQ(std::vector<std::string>{"line 4: `text_const` is not a `real` value (the operand of `wait`): dropped; "
                                     "`wait` runs without it"},
            warnings);
  EXPECT_EQ(ListingLanguageLine + std::string("function body (line 2)\n") +
            "    0  ExecCmdSequence 1 -1 0  ; line 2\n"
            "    1  ExecCmdWaitTick 0 -1 2  ; line 3\n"
            "    2  ExecCmdBreak 0 -1 1  ; line 5\n"
            "no entry call: the program has no main function to call, and the engine runs the first function "
            "body, `body` (line 2), from its start, outside any call\n",
            listing);
}

// --list prints each function's steps with the line of the item that made them.
TEST(Yltasm, ListsTheCompiledSteps) {
  std::string source = std::string(MainProgram) + "    return_code\n      num 7\n";
  std::string error, listing;
  std::vector<std::string> warnings;
  ImageWriter writer;
  ASSERT_TRUE(AssembleProgram(source, writer, error, &warnings, &listing)) << error;
  // A correct program: the empty vector shows that the listing is produced with no warnings given.
  EXPECT_EQ(std::vector<std::string>(), warnings);
  EXPECT_EQ(ListingLanguageLine + std::string("function body (line 7)\n") +
            "    0  ExecCmdSingle 0 -1 0  ; line 7\n"
            "    1  ExecCmdSetReturnCode 0 -1 2  ; line 8\n"
            "    2  ExecNumConst 7 0  ; line 9\n"
            "entry call\n"
            "    3  ExecCmdCall 0 -1 0  ; entry\n"
            "    4  ExecCmdSequence -1 -1 0  ; entry\n"  // no arguments to push
            "    5  ExecCmdSequence -1 -1 0  ; entry\n",  // no locals to pop
            listing);
}

// A text the program gives in other languages only is read as the engine
// reads it on an English system: from the first of them in the engine's
// language table, whatever the order of the program's blocks. The end-to-end
// ProgramResults runs the same program and expects the same value as its
// exit code.
TEST(Yltasm, ListsTheTextTheEngineReads) {
  // Shares its program with the end-to-end result tests, so both read the same source and the same
  // expected value.
  std::vector<ResultProgram> programs = ResultPrograms();
  auto program = std::find_if(programs.begin(), programs.end(),
                              [](const ResultProgram& p) { return std::string(p.Name) == "text without English"; });
  // Fails clearly if no program of that name exists, before the iterator is dereferenced.
  ASSERT_NE(programs.end(), program);
  std::string error, listing;
  std::vector<std::string> warnings;
  ImageWriter writer;
  ASSERT_TRUE(AssembleProgram(program->Source, writer, error, &warnings, &listing)) << error;
  // A result of 0 means the listing starts with the language line rather than merely containing
  // it.
  EXPECT_EQ(0u, listing.find(ListingLanguageLine)) << listing;
  EXPECT_NE(std::string::npos, listing.find("ExecNumConst " + std::to_string(program->Expected) + " 0  ; line 8\n"))
      << listing;
}

}  // namespace
