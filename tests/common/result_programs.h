// Programs whose computed result is their return code, with the code
// expected: run in-process by the unit tests and under Wine end to end.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "image_programs.h"

// sum(n) calls itself: 1 + 2 + ... + n.
const char* const RecursiveSum = R"(
global
  main: function -> main_def
  sum: function -> sum_def
local
  main_def: function -> main_body
  sum_def: function -> sum_body
    iparam
      n: real = 0
    oparam
      s: real = 0
program
  main_body: function
    return_code
      @sum
        @n
          num 100
  sum_body: function
    if
      if_cond
        >
          @n
          0
      then
        @s
          +
            @n
            @sum
              @n
                dec
                  @n
)";

// Ten squares written through the auto step, then summed by reading the
// list round once more: 0 + 1 + 4 + ... + 81.
const char* const ListOfSquares = R"(
global
  main: function -> main_def
  squares: list
    list_size 10
    list_auto = 1
    at: list_index = 0
    sq: real = 0
  i: real = 0
  total: real = 0
local
  main_def: function -> main_body
program
  main_body: function
    repeat
      repeat_num
        num 10
      while_body
        @sq
          sqr
            @i
        @i
          inc
            @i
    repeat
      repeat_num
        num 10
      while_body
        @total
          +
            @total
            @sq
    return_code
      @total
)";

// Bits of a code from comparisons: a NaN equals 5 (1), neighbours differ in
// 1, 2, 1 (2), and stops before f, which would add 64 (not 4), b sorts after
// a (8), 3 < 3 fails (not 16).
const char* const Comparisons = R"(
global
  main: function -> main_def
  f: function -> f_def
  code: real = 0
  not_a_number: real = nan
local
  main_def: function -> main_body
  f_def: function -> f_body
    oparam
      r: logic = true
program
  main_body: function
    if
      if_cond
        =
          @not_a_number
          5
      then
        @code
          +
            @code
            1
    if
      if_cond
        <>
          1
          2
          1
      then
        @code
          +
            @code
            2
    if
      if_cond
        and
          false
          @f
      then
        @code
          +
            @code
            4
    if
      if_cond
        text_greater
          text_const "b"
          text_const "a"
      then
        @code
          +
            @code
            8
    if
      if_cond
        <
          3
          3
      then
        @code
          +
            @code
            num 16
    return_code
      @code
  f_body: function
    @code
      +
        @code
        num 64
)";

// Variables declared without a value (a number, a text and a logic value,
// global and local) start as 0, the empty text and false (r stays 0), and
// hold what is assigned to them: 7 + 30 + 100 * 3 + 1000, plus 10000 * r.
const char* const BareDeclarations = R"(
global
  main: function -> main_def
  g: real
  t: text
  b: logic
  r: real = 0
local
  main_def: function -> main_body
    k: real
program
  main_body: function
    @r
      +
        @g
        @k
        text_length
          @t
    if
      if_cond
        @b
      then
        @r
          num 5
    @g
      7
    @k
      num 30
    @t
      text_const "abc"
    @b
      true
    if
      if_cond
        @b
      then
        @g
          +
            @g
            num 1000
    return_code
      +
        @g
        @k
        *
          num 100
          text_length
            @t
        *
          num 10000
          @r
)";

inline std::string ReturnCodeProgram(const std::string& value) {
  return MainWithBody("    return_code\n      " + value + "\n");
}

// A number literal read from its own text, which is given in German and in
// Czech but not in English, the German block first: on an English system the
// engine reads the Czech one, Czech coming before German in its language table.
inline std::string TextWithoutEnglishProgram() {
  return MainWithBody("    return_code\n      num {5:\"2\" 7:\"3\"}\n", "languages 7 5\n");
}

// A sine far out: sin(1E22) is -0.8522..., so (sin + 2) * 1000 has the
// integer part 1147; a reduction by too short a pi gets another sign.
inline std::string SineFarOutProgram() {
  return ReturnCodeProgram(
      "integer\n        *\n          +\n            sin\n              num 1E22\n            num 2\n"
      "          num 1000");
}

struct ResultProgram {
  const char* Name;
  std::string Source;
  uint32_t Expected;
};

inline std::vector<ResultProgram> ResultPrograms() {
  return {
      {"recursive sum", RecursiveSum, 5050},
      {"list of squares", ListOfSquares, 285},
      {"comparisons", Comparisons, 11},
      {"variables declared without a value", BareDeclarations, 1337},
      {"factorial of 12", ReturnCodeProgram("factorial\n        num 12"), 479001600},
      {"above the range", ReturnCodeProgram("num 1e12"), 4294967295u},
      {"negative", ReturnCodeProgram("num -3"), 0},
      {"rounded", ReturnCodeProgram("num 3999999999.5"), 4000000000u},
      {"text without English", TextWithoutEnglishProgram(), 2},
      {"sine far out", SineFarOutProgram(), 1147},
  };
}
