// Test programs shared by the host, unit and end-to-end tests: the smallest
// valid program, one that fills every table the loader reads, one of calls,
// lists and loops, and seeded random damage of an image for the robustness
// tests.
#pragma once
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

// A main function with an empty body, as MinimalImage writes it.
const char* const MainProgram = R"(
global
  function -> main
local
  main: function -> body
program
  body: function
)";

// A main function whose body is `body` (its lines indented four spaces), then
// `rest`: more sections and constants.
inline std::string MainWithBody(const std::string& body, const std::string& rest = "") {
  return "global\n  main: function -> main_def\nlocal\n  main_def: function -> main_body\n"
         "program\n  main_body: function\n" + body + rest;
}

// A benchmark program (bench/) with its repeat count, written __N__ there
// (the benchmark scripts put theirs in with sed), made n, and the multiplier
// of a case that shares a program, __M__, made 1.
inline std::string WithRepeats(std::string source, const char* n) {
  for (size_t at; (at = source.find("__N__")) != std::string::npos;) source.replace(at, 5, n);
  for (size_t at; (at = source.find("__M__")) != std::string::npos;) source.replace(at, 5, "1");
  return source;
}

const char* const FullProgram = R"(
languages 9 5
key o=200 w=40
picture ball fill=3
  |.oo.
  |oooo
picture wall fill=40
map level w=4 h=3 icon=wall
  cell 1 1 icon=ball param=0x801
  cell 3 2 icon=9
background sky w=40 h=20 fill=7
  |..oo..
sprite hero phases=2 directions=2 rest=1 w=8 h=8
  frame fill=9
    |.oo.
sound beep rate=11025 bits=8
  tone 440 0.01
sound packed format=2 channels=1 bits=4 rate=11025
  bytes 0200 0100 112b0000 112b0000 0100 0400 0200 f407 0011 2233
music tune
  notes 60 64 67
texts "Caption" {9:"en" 5:"cz"}
numbers 1 2 3
logics true false
global
  main: function "Title" -> main_def
  score: real = 7
  items: list
    list_size 3
    list_index = 1
    list_auto = 1
    item: real = 2
    word: text = "w"
  hero_var: sprite = hero
    sprite_x
    sprite_y
  name: text = {9:"Bob" 5:"Bohous"}
  pic: background = sky
  flag: logic = true
  tile: picture = ball
  world: map = level
  noise: sound = beep
  song: music = tune
  helper: function -> helper_def
local
  main_def: function -> body
    iparam
      a: real = 1
    oparam
      r: real = 0
    list
      list_size 2
      b: text = "x"
    s: sprite = hero
      sprite_x
  helper_def: function -> helper_body
    oparam
      result: real
program
  body: function
    @score
      num 12.5
    caption
      text_const "Hi"
    if
      if_cond
        @flag
      then
        @a
          num -1
    @helper
  helper_body: function
    @result
      num "3"
)";

// Calls with arguments and results, lists, loops and a case, for the damage
// to hit.
const char* const CallsProgram = R"(
global
  main: function -> main_def
  f: function -> f_def
  g: real = 1
  t: text = "t"
  items: list
    list_size 3
    list_auto = 1
    item: real = 2
local
  main_def: function -> main_body
    n: real = 2
    l: list
      list_size 2
      e: text = "e"
    nested: function -> nested_body
  f_def: function -> f_body
    iparam
      x: real = 0
      y: text = ""
    oparam
      r: real = 4
      s: text = "s"
program
  main_body: function
    @g
      @f
        @x
          @item
        @y
          @e
    @t
      @f
    @nested
    case
      case_expr
        @f
      case_on
        case_equ
          num 4
        @n
          @g
      default
        @e
          @t
  f_body: function
    repeat
      repeat_num
        @x
      while_body
        @r
          @x
    while
      while_cond
        false
    @s
      @y
  nested_body: function
    @n
      @item
)";

// A small deterministic generator, so a failing case can be repeated.
struct DamageRandom {
  uint32_t State;
  uint32_t Next() {
    State = State * 1664525u + 1013904223u;
    return State >> 8 ^ State << 13;
  }
  uint32_t Below(uint32_t n) { return n ? Next() % n : 0; }
};

// Values that sit on the edges of the reader's checks.
inline uint32_t EdgeValue(DamageRandom& r, uint32_t old) {
  const uint32_t edges[] = {0, 1, 2, 3, 0x7F, 0x80, 0xFF, 0xFFFF, 0x10000, 0x7FFFFFFF,
                            0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 32767, 32768, 1048577};
  switch (r.Below(4)) {
    case 0: return old + 1;
    case 1: return old - 1;
    case 2: return r.Next();
    default: return edges[r.Below(sizeof edges / sizeof edges[0])];
  }
}

// The number in environment variable name, or fallback: the damage tests
// take their number of images from YELTO_DAMAGE_RUNS for a wider run.
inline uint32_t EnvNumber(const char* name, uint32_t fallback) {
  const char* v = getenv(name);
  return v && *v ? (uint32_t)strtoul(v, nullptr, 0) : fallback;
}

// One damaged copy of image: bit flips, edge values in the header and
// directory or anywhere, byte runs, or a cut, chosen by the seed.
inline std::vector<uint8_t> DamagedImage(const std::vector<uint8_t>& image, uint32_t seed) {
  DamageRandom r = {seed * 2654435761u + 12345};
  std::vector<uint8_t> d = image;
  int damages = 1 + (int)r.Below(3);
  for (int n = 0; n < damages && !d.empty(); n++) {
    uint32_t size = (uint32_t)d.size();
    switch (r.Below(5)) {
      case 0: {
        uint32_t at = r.Below(size);
        d[at] ^= (uint8_t)(1u << r.Below(8));
        break;
      }
      case 1:
      case 2: {
        // Header and directory words are hit as often as all the rest.
        uint32_t limit = r.Below(2) == 0 && size >= 528 ? 528 : size;
        uint32_t at = r.Below(limit / 4) * 4;
        if (at + 4 > size) break;
        uint32_t old;
        memcpy(&old, &d[at], 4);
        uint32_t v = EdgeValue(r, old);
        memcpy(&d[at], &v, 4);
        break;
      }
      case 3: {
        uint32_t at = r.Below(size), run = 1 + r.Below(16);
        for (uint32_t i = at; i < at + run && i < size; i++) d[i] = (uint8_t)r.Next();
        break;
      }
      default:
        d.resize(r.Below(size));
        break;
    }
  }
  return d;
}
