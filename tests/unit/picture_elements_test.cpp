// Picture elements run as compiled programs: sizes in fields, resize with a
// free side and negative sizes, mirrors, turns, colour scaling, masks and
// pictures from maps and icons, with their operands' defaults.
#include <string>
#include "expression_fixture.h"

namespace {

// wide is 64 x 32 of colour 5 with a 2 x 2 marker (200) in its top-left corner.
const char* const PictureProgram = R"(
picture ball fill=7
  key o=200
  |o
picture spare fill=9
background wide w=64 h=32 fill=5
  key o=200
  |oo
  |oo
background small w=40 h=2 fill=3
background out0 w=1 h=1 fill=0
map two w=2 h=1 icon=ball param=0
global
  main: function -> main_def
  r: real = 0
  p: background = wide
  q: background = small
  out: background = out0
  m: map = two
  ic: picture = spare
  not_a_number: real = nan
local
  main_def: function -> main_body
program
  main_body: function
%CMD%
)";

// Describe finds the marker only by this exact value, so any pixel whose colour a resize, blend or
// scaling changes drops out of the box it reports.
const uint8_t Marker = 200;

// Every case calls RunCommands, which runs SetUp again, so one test can load, compile and run
// several programs one after another on fresh state.
class PictureElements : public ProgramTest {
 public:
  // ProgramTest::SetUp resets the image lists, the compiler and the run state, so nothing from the
  // previous program's run survives into this one; Run happens only after both loading and
  // compiling succeed.
  bool RunCommands(const std::string& commands) {
    SetUp();
    std::string source = PictureProgram;
    // The five characters replaced are exactly "%CMD%", and the command lines from ExpressionLines
    // take their place at the end of the program body.
    source.replace(source.find("%CMD%"), 5, ExpressionLines(commands, 2));
    if (!LoadTestProgram(source) || !CompileProgram()) return false;
    Run();
    return true;
  }
  // k counts the global items in the order they are declared (main 0, r 1, p 2, q 3, out 4), and
  // Storage gives that item's index into its value list.
  static int32_t Entry(int32_t k) { return GlobalItemLinks[k].Storage; }
  static Picture& P() { return Pictures[Entry(2)]; }
  static Picture& Out() { return Pictures[Entry(4)]; }

  // out := the expression; its size and the box of the marker pixels.
  std::string Result(const std::string& expression) {
    // A failed load or compile gives a string that no expected description matches, so the case
    // fails and shows its operands instead of reading a stale out.
    if (!RunCommands("(@out " + expression + ")")) return "program failed";
    return Describe(Out());
  }
  static std::string Describe(const Picture& p) {
    // The box starts inverted (x0 at the width, x1 at -1) so the first marker pixel sets all four
    // sides; x1 still -1 afterwards means no marker. Rows run from the bottom, so wide's top-left
    // marker reads as 0,30-1,31.
    int32_t x0 = p.Width(), y0 = p.Height(), x1 = -1, y1 = -1;
    for (int32_t y = 0; y < p.Height(); y++)
      for (int32_t x = 0; x < p.Width(); x++)
        if (p.Pixels()[y * p.Width() + x] == Marker) {
          x0 = x < x0 ? x : x0;
          y0 = y < y0 ? y : y0;
          x1 = x > x1 ? x : x1;
          y1 = y > y1 ? y : y1;
        }
    std::string s = std::to_string(p.Width()) + "x" + std::to_string(p.Height());
    if (x1 < 0) return s + " no marker";
    return s + " marker " + std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) + "," +
           std::to_string(y1);
  }
};

// q is 40 x 2 pixels and a field is 32 pixels: 40 / 32 = 1.25 and 2 / 32 = 0.0625.
TEST_F(PictureElements, SizesInFields) {
  ASSERT_TRUE(RunCommands("(@r (picture_width (@q)))"));
  EXPECT_EQ(1.25, Numbers[Entry(1)]);
  ASSERT_TRUE(RunCommands("(@r (picture_height (@q)))"));
  EXPECT_EQ(0.0625, Numbers[Entry(1)]);
}

// Sizes are in fields (32 pixels); a side beyond 1024 fields is free.
TEST_F(PictureElements, ResizeWithFreeAndNegativeSides) {
  struct Case {
    const char* Operands;
    const char* Expected;
  };
  // For the first row, 1 field is 32 pixels wide and the free height keeps wide's 2 : 1 shape,
  // giving 16; the 2 x 2 marker shrinks to one pixel at 0,15. With 1025 fields the width is free
  // instead, and 0.5 fields gives a height of 16 and a width of 32 again.
  const Case cases[] = {
      {"(picture_resize_w (1))", "32x16 marker 0,15-0,15"},
      {"(picture_resize_w (num -4))", "128x64 marker 124,0-127,3"},  // both mirrors before the enlarging
      {"(picture_resize_w (num -4)) (picture_resize_h (1))", "128x32 marker 124,30-127,31"},
      {"(picture_resize_w (num -1)) (picture_resize_h (num -0.5))", "32x16 marker 31,0-31,0"},  // both mirrors after the shrinking
      {"(picture_resize_w (1)) (picture_resize_h (num -0.5))", "32x16 marker 0,0-0,0"},
      {"(picture_resize_h (2))", "128x64 marker 0,60-3,63"},
      {"(picture_resize_h (num -2))", "128x64 marker 124,0-127,3"},
      {"(picture_resize_w (num 1025)) (picture_resize_h (num 0.5))", "32x16 marker 0,15-0,15"},
      {"(picture_resize_w (num 0.03125)) (picture_resize_h (num 0.03125))", "1x1 no marker"},  // the bottom-left pixel
      {"(picture_resize_w (num 2)) (picture_resize_h (num 1))", "64x32 marker 0,30-1,31"},
  };
  // Each case resizes p into out and describes out; p itself is never changed.
  for (const Case& c : cases)
    EXPECT_EQ(c.Expected, Result(std::string("(picture_resize (picture_resize_pic (@p)) ") + c.Operands + ")")) << c.Operands;
}

// A zero side, or a side under one pixel (0.01 fields is 0.32 pixels, 0.001 fields is 0.032),
// gives a result that holds what EmptyPicture holds.
TEST_F(PictureElements, ResizeToNothingOrFreeSides) {
  const char* empty[] = {"(picture_resize_w (0))", "(picture_resize_h (0))", "(picture_resize_w (num 0.01)) (picture_resize_h (2))", "(picture_resize_w (num 0.001))"};
  for (const char* operands : empty) {
    ASSERT_TRUE(RunCommands(std::string("(@out (picture_resize (picture_resize_pic (@p)) ") + operands + "))"));
    EXPECT_EQ(EmptyPicture.Held(), Out().Held()) << operands;
  }
  // With no operands, a NaN width and a height beyond 1024 fields (both sides free), or 2 x 1
  // fields (wide's own 64 x 32), out holds the same as p.
  const char* unchanged[] = {"", "(picture_resize_w (@not_a_number)) (picture_resize_h (num 1e10))", "(picture_resize_w (num 2)) (picture_resize_h (num 1))"};
  for (const char* operands : unchanged) {
    ASSERT_TRUE(RunCommands(std::string("(@out (picture_resize (picture_resize_pic (@p)) ") + operands + "))"));
    EXPECT_EQ(P().Held(), Out().Held()) << operands;
  }
}

// Smooth blends the marker into its surroundings; nearest keeps two colours.
TEST_F(PictureElements, ResizeSmoothly) {
  // Four fields make 128 x 64; somewhere a pixel must be neither the fill 5 nor the marker, and
  // the bottom-left pixel, far from the marker, keeps the fill.
  ASSERT_TRUE(RunCommands("(@out (picture_resize (picture_resize_pic (@p)) (picture_resize_w (num 4)) (picture_smooth (true))))"));
  ASSERT_EQ(128, Out().Width());
  bool blended = false;
  for (int32_t i = 0; i < 128 * 64; i++) blended |= Out().Pixels()[i] != 5 && Out().Pixels()[i] != Marker;
  EXPECT_TRUE(blended);
  EXPECT_EQ(5, Out().Pixels()[0]);
}

// An angle a little short of pi still gives exactly 64 x 32 with the marker in the opposite
// corner, and the quarter turns swap the sides to 32 x 64.
TEST_F(PictureElements, MirrorsAndTurns) {
  struct Case {
    const char* Expression;
    const char* Expected;
  };
  const Case cases[] = {
      {"(picture_mirror_x (@p))", "64x32 marker 62,30-63,31"},
      {"(picture_mirror_y (@p))", "64x32 marker 0,0-1,1"},
      {"(picture_rotate (picture_rotate_pic (@p)) (picture_rotate_angle (num 1.5707963267948966)))", "32x64 marker 0,0-1,1"},
      {"(picture_rotate (picture_rotate_pic (@p)) (picture_rotate_angle (num 3.14159265)))", "64x32 marker 62,0-63,1"},
      {"(picture_rotate (picture_rotate_pic (@p)) (picture_rotate_angle (num -1.5707963267948966)))", "32x64 marker 30,62-31,63"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Expected, Result(c.Expression)) << c.Expression;
  // Neither the missing angle nor a NaN one changes the picture: out holds what p holds.
  ASSERT_TRUE(RunCommands("(@out (picture_rotate (picture_rotate_pic (@p))))"));
  EXPECT_EQ(P().Held(), Out().Held()) << "the default angle 0";
  ASSERT_TRUE(RunCommands("(@out (picture_rotate (picture_rotate_pic (@p)) (picture_rotate_angle (@not_a_number))))"));
  EXPECT_EQ(P().Held(), Out().Held()) << "a NaN angle";
  ASSERT_TRUE(RunCommands("(@out (picture_mirror_x (@p)))"));
  EXPECT_EQ("64x32 marker 0,30-1,31", Describe(P())) << "the variable keeps its pixels";
}

TEST_F(PictureElements, ScaleColors) {
  // 215 * 0.5 = 107.5, so the expected colour is the cube cell of red 108.
  uint8_t half = ColorCube[ColorCubeCell(108, 0, 0)];  // colour 3 is (215, 0, 0)
  ASSERT_TRUE(RunCommands("(@out (picture_scale_colors (picture_scale_colors_pic (@q)) (picture_scale_colors_factor (num 0.5))))"));
  EXPECT_EQ(half, Out().Pixels()[0]);
  // Index 79 is the last pixel of q's 40 x 2, so the whole picture takes the one halved colour
  // when not dithered.
  EXPECT_EQ(half, Out().Pixels()[79]);
  ASSERT_TRUE(RunCommands("(@out (picture_scale_colors (picture_scale_colors_pic (@q)) (picture_scale_colors_factor (num 0.5)) (picture_dither (true))))"));
  EXPECT_NE(Out().Pixels()[0], Out().Pixels()[1]) << "smooth scaling dithers the uniform row";
  ASSERT_TRUE(RunCommands("(@out (picture_scale_colors (picture_scale_colors_pic (@q))))"));
  EXPECT_EQ(Pictures[Entry(3)].Held(), Out().Held()) << "the default factor 1";
}

// The 40 x 2 mask covers the two bottom rows of the first 40 columns; p's pixels stay there and
// everything else becomes 0, including the marker rows 30 and 31.
TEST_F(PictureElements, Mask) {
  ASSERT_TRUE(RunCommands("(@out (picture_mask (picture_mask_pic (@p)) (picture_mask_mask (@q))))"));
  ASSERT_EQ(64, Out().Width());
  const uint8_t* pixels = Out().Pixels();
  EXPECT_EQ(5, pixels[0]);
  EXPECT_EQ(5, pixels[64 + 39]) << "inside the 40 x 2 mask";
  EXPECT_EQ(0, pixels[40]) << "right of the mask";
  EXPECT_EQ(0, pixels[2 * 64]) << "above the mask";
  EXPECT_EQ(0, pixels[31 * 64]) << "the marker is above the mask";
  EXPECT_EQ("64x32 marker 0,30-1,31", Describe(P()));
}

TEST_F(PictureElements, FromMapAndIcon) {
  ASSERT_TRUE(RunCommands("(@out (picture_from_map (@m)))"));
  // Each cell is a 32 x 32 copy of ball, so the markers sit at x 0 and x 32 of the top row, and
  // pixel 31 between them is ball's fill 7.
  EXPECT_EQ("64x32 marker 0,31-32,31", Describe(Out())) << "both cells show ball's top-left marker";
  EXPECT_EQ(7, Out().Pixels()[31 * 64 + 31]);
  // spare has no marker and shows only its fill 9.
  ASSERT_TRUE(RunCommands("(@out (picture_from_icon (@ic)))"));
  EXPECT_EQ("32x32 no marker", Describe(Out()));
  EXPECT_EQ(9, Out().Pixels()[0]);
}

}  // namespace
