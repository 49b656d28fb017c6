// Real input from a second process: the window probe brings the program's
// window to the front and sends keys, pointer clicks and drags with
// SendInput and SetCursorPos; the program shows in its caption what it read.
// Screenshots taken between the words of a script show what it drew.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <algorithm>
#include <string>
#include <vector>
#include "lib/program_asm.h"
#include "probe_shot.h"
#include "run_program.h"
#include "values/palette_rule.h"

namespace {

// Reads %d keys with the waiting key element, each code and a comma appended
// to t, then shows "done " and t and waits until it is closed.
const char* const KeyReader = R"(
global
  main: function "Keys" -> main_def
  t: text = ""
local
  main_def: function -> main_body
program
  main_body: function
    repeat
      repeat_num
        num %d
      while_body
        @t
          text_join
            @t
            text_number
              key_wait
            text_const ","
    caption
      text_join
        text_const "done "
        @t
    repeat
      repeat_num
        num 100000
      while_body
        wait
)";

// Waits for a left click, then shows mouse_x and whether the right button
// was clicked before.
const char* const ClickReader = R"(
global
  main: function "Clicks" -> main_def
  t: text = ""
local
  main_def: function -> main_body
program
  main_body: function
    while
      while_cond
        not
          mouse_l_click
      while_body
        wait
    @t
      text_join
        text_const "done "
        text_number
          mouse_x
    if
      if_cond
        mouse_r_click
      then
        @t
          text_join
            @t
            text_const " right"
    caption
      @t
    repeat
      repeat_num
        num 100000
      while_body
        wait
)";

// A white map under a block sprite of colour 150 in cell (1, 0), hidden
// until a key is read; then "done" in the caption, and a wait for a key that
// the closing of the window ends.
const char* const ShownOnKey = R"(
picture white fill=212
map field w=4 h=2 icon=white
sprite nobody phases=1 directions=1 rest=1 w=32 h=32 fill=0
sprite block phases=1 directions=1 rest=1 w=32 h=32 fill=150
global
  main: function "Shots" -> main_def
  s: sprite = block
    sx: sprite_x
    sv: sprite_vis
local
  main_def: function -> main_body
program
  main_body: function
    @sx
      num 1
    key_wait
    @sv
      true
    caption
      text_const "done"
    key_wait
)";

// A drawing pad: while the left button is down, a line of width 3 in colour
// %u from where the pointer was at the tick before to where it is, and the
// caption "down X" with the pointer's x in fields; after the button's release
// "up N" for the N-th stroke. The map is transparent over the black
// background it draws on.
const char* const DrawingPad = R"(
picture blank fill=0
map pad w=10 h=6 icon=blank param=0
global
  main: function "Pad" -> main_def
  drawing: logic = false
  lx: real = 0
  ly: real = 0
  strokes: real = 0
local
  main_def: function -> main_body
program
  main_body: function
    caption
      text_const "ready"
    while
      while_cond
        true
      while_body
        wait
        if
          if_cond
            mouse_l
          then
            if
              if_cond
                not
                  @drawing
              then
                @lx
                  mouse_x
                @ly
                  mouse_y
            line
              graph_color
                num %u
              graph_width
                num 3
              line_x1
                @lx
              line_y1
                @ly
              line_x2
                mouse_x
              line_y2
                mouse_y
            @lx
              mouse_x
            @ly
              mouse_y
            @drawing
              true
            caption
              text_join
                text_const "down "
                text_number
                  mouse_x
          else
            if
              if_cond
                @drawing
              then
                @drawing
                  false
                @strokes
                  +
                    @strokes
                    num 1
                caption
                  text_join
                    text_const "up "
                    text_number
                      @strokes
)";

unsigned Rgb(int index) {
  PaletteRgb c = PaletteColorAt(index);
  return (unsigned)c.Red << 16 | c.Green << 8 | c.Blue;
}

// A palette colour as the drawing elements take it, B x 65536 + G x 256 + R.
unsigned ColorValue(int index) {
  PaletteRgb c = PaletteColorAt(index);
  return c.Red + c.Green * 256u + c.Blue * 65536u;
}

struct Pixel {
  int X, Y;
};

// The distance from p to the segment from a to b, in pixels.
double DistanceToSegment(Pixel p, Pixel a, Pixel b) {
  double dx = b.X - a.X, dy = b.Y - a.Y, length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2 : 0;
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
  return sqrt(ex * ex + ey * ey);
}

// The caption that the script's last word, caption=done, waited for.
std::string Final(const ProgramRun& run) {
  const std::string head = "seen caption [";
  size_t at = run.Output.find(head);
  if (at == std::string::npos) return "(none)";
  size_t end = run.Output.find(']', at);
  return run.Output.substr(at + head.size(), end - at - head.size());
}

ProgramRun Play(const std::string& source, const std::string& script, const char* exe) {
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = exe;
  options.Args = {"input", script + " caption=done", "20000"};
  return RunSource(source, options);
}

// Letters, the right-hand and keypad codes, the cursor keys with and without
// the extended flag, Alt and F10 (swallowed, still read) and Pause, whose
// press is not recorded and whose following key only ends the pause.
TEST(RealInput, KeyCodes) {
  const struct {
    const char* Script;
    int Count;
    const char* Expected;
  } cases[] = {
      {"k81 k87 k69", 3, "done 81,87,69,"},
      {"k17 k17e k16 k161 k13 k13e", 6, "done 17,163,16,161,13,173,"},
      {"k38e k38 k36e k36 k46e k46 k45 k33e k34", 9, "done 38,104,36,103,46,110,96,33,99,"},
      {"k18 k121 k18e", 3, "done 18,121,165,"},
      {"k19 k65 k66", 1, "done 66,"},
  };
  int n = 0;
  for (auto& c : cases) {
    char source[2048];
    snprintf(source, sizeof source, KeyReader, c.Count);
    std::string exe = "keys" + std::to_string(n++) + ".exe";
    ProgramRun run = Play(source, c.Script, exe.c_str());
    ASSERT_TRUE(run.Started) << c.Script << ": " << run.Output;
    EXPECT_EQ(c.Expected, Final(run)) << c.Script << ": " << run.Output;
    EXPECT_EQ(std::string::npos, run.Output.find("still running")) << c.Script << ": " << run.Output;
  }
}

// The pointer moved to a client pixel and clicked there: the click latches
// and the position in fields (x: 32 pixels a field from the display's left).
TEST(RealInput, Clicks) {
  const struct {
    const char* Script;
    const char* Expected;
  } cases[] = {
      {"m80,50 l", "done 2.5"},
      {"m112,40 r w200 l", "done 3.5 right"},
  };
  int n = 0;
  for (auto& c : cases) {
    std::string exe = "clicks" + std::to_string(n++) + ".exe";
    ProgramRun run = Play(ClickReader, c.Script, exe.c_str());
    ASSERT_TRUE(run.Started) << c.Script << ": " << run.Output;
    EXPECT_EQ(c.Expected, Final(run)) << c.Script << ": " << run.Output;
  }
}

// The program played a script whose shots are before.bmp and after.bmp, in a
// work folder of its own named for it; the two shots are read back.
ProgramRun PlayShots(const std::string& source, const std::string& script, const std::string& name, Bmp& before,
                     Bmp& after) {
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = name + ".exe";
  options.WorkDir = name;
  options.Args = {"input", script, "20000"};
  ProgramRun run = RunSource(source, options);
  if (run.Started) {
    before = ReadBmp(run.WorkDir + "/before.bmp");
    after = ReadBmp(run.WorkDir + "/after.bmp");
  }
  return run;
}

// shot= in the script saves the client area where it stands: before the key
// only the white map shows; after it the sprite's colour covers part of it,
// and that is all that changed.
TEST(RealInput, ShotsBetweenTheWordsOfAScript) {
  Bmp before, after;
  ProgramRun run =
      PlayShots(ShownOnKey, "w500 shot=before.bmp k65 w800 shot=after.bmp caption=done", "shots", before, after);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ("done", Final(run)) << run.Output;
  EXPECT_EQ(std::string::npos, run.Output.find("still running")) << run.Output;
  ASSERT_GT(before.Width, 0) << "before.bmp\n" << run.Output;
  ASSERT_EQ(before.Width, after.Width);
  ASSERT_EQ(before.Height, after.Height);
  size_t white = 0, block = 0, changed = 0, changedWrong = 0;
  for (size_t i = 0; i < before.Pixels.size(); i++) {
    white += before.Pixels[i] == Rgb(212);
    block += before.Pixels[i] == Rgb(150);
    if (before.Pixels[i] == after.Pixels[i]) continue;
    changed++;
    changedWrong += before.Pixels[i] != Rgb(212) || after.Pixels[i] != Rgb(150);
  }
  EXPECT_GT(white, 0u) << "the map before the key";
  EXPECT_EQ(0u, block) << "no sprite before the key";
  EXPECT_GT(changed, 0u) << "the sprite after the key";
  EXPECT_EQ(0u, changedWrong) << "pixels that changed otherwise than white to the sprite's colour";
}

// A drag as a user draws: the button pressed at A, the pointer moved to B
// and to C with the button down, released at C, then moved to D. Each
// caption= waits until the pad has seen the pointer there, so the pad draws
// A-B and B-C whatever the ticks. Every pixel of those two segments, the
// press and release points with them, turns yellow; nothing changes farther
// than the pen from them: not the chord A-C (the moves were followed), not
// C-D (the release came before the last move).
TEST(RealInput, DragDrawsTheStroke) {
  const Pixel a = {48, 48}, b = {112, 48}, c = {176, 112};
  char source[4096];
  snprintf(source, sizeof source, DrawingPad, ColorValue(56));
  Bmp before, after;
  ProgramRun run = PlayShots(source,
                             "caption=ready w300 shot=before.bmp m48,48 press=left caption=down_1.5 m112,48 "
                             "caption=down_3.5 m176,112 caption=down_5.5 release=left caption=up_1 m272,40 w500 "
                             "shot=after.bmp",
                             "pad", before, after);
  ASSERT_TRUE(run.Started) << run.Output;
  ASSERT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  ASSERT_GE(before.Width, 320) << run.Output;
  ASSERT_GE(before.Height, 192) << run.Output;
  ASSERT_EQ(before.Width, after.Width);
  ASSERT_EQ(before.Height, after.Height);
  auto at = [&](const Bmp& bmp, Pixel p) { return bmp.Pixels[(size_t)p.Y * bmp.Width + p.X]; };

  const Pixel stroke[][2] = {{a, b}, {b, c}};
  size_t along = 0, drawn = 0;
  std::string missed;
  for (auto& s : stroke)
    for (int i = 0, n = std::max(abs(s[1].X - s[0].X), abs(s[1].Y - s[0].Y)); i <= n; i++) {
      Pixel p = {s[0].X + (s[1].X - s[0].X) * i / n, s[0].Y + (s[1].Y - s[0].Y) * i / n};
      along++;
      if (at(after, p) == Rgb(56) && at(before, p) != Rgb(56))
        drawn++;
      else if (missed.size() < 200)
        missed += " " + std::to_string(p.X) + "," + std::to_string(p.Y);
    }
  EXPECT_EQ(along, drawn) << "pixels of the stroke not drawn:" << missed << "\n" << run.Output;

  // The pen of width 3 reaches 1.5 pixels from the stroke; 3 leaves room
  // for the rounding of the field positions.
  size_t away = 0;
  std::string changed;
  for (int y = 0; y < after.Height; y++)
    for (int x = 0; x < after.Width; x++) {
      Pixel p = {x, y};
      if (std::min(DistanceToSegment(p, a, b), DistanceToSegment(p, b, c)) <= 3 || at(before, p) == at(after, p))
        continue;
      if (++away <= 10) changed += " " + std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(0u, away) << "pixels changed away from the stroke:" << changed << "\n" << run.Output;
}

}  // namespace
