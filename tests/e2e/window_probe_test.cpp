// The window probe's scripts end with their last word; a word that cannot
// act (the window gone, a wait in vain, an unknown word, a click no user
// could make) ends the script with a message and the probe's own exit code,
// and pixels read from a window that is gone write no picture. The probe
// finds, reads, shoots and clicks a window the program made, reads single
// pixels between the words, and each word's clicks and keys have reached the
// program before the next word acts.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "lib/file_bytes.h"
#include "probe_shot.h"
#include "run_program.h"

namespace {

// A program named caption that runs body, waits ticks timer ticks, then
// ends with 7.
std::string Waits(const char* caption, int ticks, const std::string& body = "") {
  return std::string("global\n  main: function \"") + caption + R"(" -> main_def
local
  main_def: function -> main_body
program
  main_body: function
)" + body + R"(    repeat
      repeat_num
        num )" + std::to_string(ticks) + R"(
      while_body
        wait
    return_code
      num 7
)";
}

// Shows its window for about five ticks.
std::string BriefProgram() { return Waits("Brief", 5); }
// Waits until its window is closed.
std::string WaitingProgram() { return Waits("Waiting", 200000); }
// The same with a button Far placed 50 fields from the left of its window,
// far outside the client area (as if pixels were meant).
std::string FarButtonProgram() {
  return Waits("Far", 200000, R"(    window_id
      button_new
    window_text
      text_const "Far"
    window_x
      num 50
    window_visible
      true
)");
}

ProgramRun Probe(const std::string& source, const std::vector<std::string>& args, const std::string& exe) {
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = exe;
  options.WorkDir = "work";
  options.Args = args;
  return RunSource(source, options);
}

long ElapsedMs(const ProgramRun& run) {
  size_t at = run.Output.find("elapsed ");
  return at == std::string::npos ? -1 : strtol(run.Output.c_str() + at + 8, nullptr, 10);
}

// No word waits for a "done" caption: the probe closes the window once the
// last word has run, long before the timeout.
TEST(WindowProbe, ScriptEndsWithItsLastWord) {
  ProgramRun run = Probe(WaitingProgram(), {"input", "w200", "60000"}, "ends.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << run.Output;
  EXPECT_EQ(std::string::npos, run.Output.find("still running")) << run.Output;
  long elapsed = ElapsedMs(run);
  EXPECT_GE(elapsed, 200) << run.Output;
  EXPECT_LT(elapsed, 30000) << "ran into the timeout: " << run.Output;
}

// What the probe says and returns when a word cannot act.
struct CannotAct {
  const char* Name;
  std::string Source;
  std::vector<std::string> Args;
  int Code;             // the probe's
  const char* Message;  // a part of what it says
};

template <size_t N>
void ExpectCannotAct(const CannotAct (&cases)[N]) {
  int n = 0;
  for (auto& c : cases) {
    ProgramRun run = Probe(c.Source, c.Args, "cannot" + std::to_string(n++) + ".exe");
    ASSERT_TRUE(run.Started) << c.Name << ": " << run.Output;
    EXPECT_EQ(c.Code, run.LauncherCode) << c.Name << ": " << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find(c.Message)) << c.Name << ": " << run.Output;
  }
}

// No word sends keys: tests alongside may have the window in front. The
// brief program's window may take two seconds to go (Wine waits for a window
// manager that the display lacks), and more on a machine the whole suite
// loads (4.5 s seen), so the word after it waits ten.
TEST(WindowProbe, WordsThatCannotActEndTheScript) {
  const CannotAct cases[] = {
      {"gone", BriefProgram(), {"input", "w10000 w100", "30000"}, 3,
       "the program's window is gone before \"w100\" (word 2 of the script): the program has ended"},
      {"ended while waiting", BriefProgram(), {"input", "caption=never", "20000"}, 3,
       "the program ended while \"caption=never\" waited for a caption starting with \"never\""},
      {"unknown word", WaitingProgram(), {"input", "w10 x5 w10", "20000"}, 2, "unknown script word \"x5\""},
      {"unknown button", WaitingProgram(), {"input", "w10 press=middle w10", "20000"}, 2,
       "\"press=middle\": no button \"middle\" (left or right)"},
      {"click outside the window", FarButtonProgram(), {"input", "click=Far w10", "20000"}, 4,
       "\"click=Far\": the point to click lies at 1640,"},
      {"item not there", WaitingProgram(), {"input", "fWaiting c9 w10", "20000"}, 4,
       "\"c9\": no item 9 in the window that f found"},
      {"pixel without X,Y", WaitingProgram(), {"input", "w10 pixel=5 w10", "20000"}, 2,
       "\"pixel=5\": no client pixel X,Y"},
  };
  ExpectCannotAct(cases);
}

// The waits that run out (a suite of their own, so that it runs beside the
// one above).
TEST(WindowProbeWaits, WaitsInVainEndTheScript) {
  const CannotAct cases[] = {
      {"caption", WaitingProgram(), {"input", "caption=never", "3000"}, 4,
       "\"caption=never\" waited 3000 ms for a caption starting with \"never\" in vain"},
      {"no control", WaitingProgram(), {"input", "click=Add", "3000"}, 4,
       "waited 3000 ms for a shown, enabled control \"Add\" in vain"},
      {"no dialog", WaitingProgram(), {"input", "answer=Yes", "3000"}, 4,
       "waited 3000 ms for a dialog or message box in vain"},
  };
  ExpectCannotAct(cases);
}

// A program still running when the probe is done with it is ended with 99,
// and the probe says so and gives the code of a wait that ran out.
TEST(WindowProbeWaits, AProgramThatDoesNotEndIsEnded) {
  ProgramRun run = Probe(WaitingProgram(), {"watch", "3000"}, "endless.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(99u, run.ExitCode) << run.Output;
  EXPECT_EQ(4, run.LauncherCode) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("still running")) << run.Output;
  EXPECT_NE(std::string::npos,
            run.Output.find("the program did not end within 3000 ms; the probe ended it with exit code 99"))
      << run.Output;
}

// Arguments out of their place are refused before the program starts: a
// message, the usage and the probe's code 2, and no run. A timeout before
// the script used to run the program with a wait of 0 ms for its window.
TEST(WindowProbe, ArgumentsOutOfPlace) {
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    const char* Message;
  } cases[] = {
      {"timeout before the script", {"input", "20000", "w200"}, "TIMEOUT-MS \"w200\" is no number of milliseconds"},
      {"timeout before the mode", {"20000", "input", "w200"}, "unknown mode \"20000\""},
      {"input without a script", {"input"}, "input takes a SCRIPT"},
      {"latency without a count", {"latency", "many"}, "latency N \"many\" is no number of keys"},
      {"unknown pixels option", {"pixels", "20000", "after=10", "colour"}, "unknown pixels option \"colour\""},
      {"controls not a number", {"ready", "20000", "all"}, "CONTROLS \"all\" is no number of controls"},
      {"more after the controls", {"close", "20000", "2", "3"}, "\"3\" follows CONTROLS"},
  };
  int n = 0;
  for (auto& c : cases) {
    ProgramRun run = Probe(WaitingProgram(), c.Args, "args" + std::to_string(n++) + ".exe");
    EXPECT_FALSE(run.Started) << c.Name << ": the program ran: " << run.Output;
    EXPECT_EQ(2, run.LauncherCode) << c.Name << ": " << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find(c.Message)) << c.Name << ": " << run.Output;
    EXPECT_NE(std::string::npos, run.Output.find("usage: yltwin PROGRAM")) << c.Name << ": " << run.Output;
  }
}

// A shot asked for after the program ended: no picture of 0 x 0 pixels, a
// message and the probe's code; one taken while it runs is written. The
// brief program gets ten seconds to end, as above (still running after four
// seen beside the unit tests at six jobs).
TEST(WindowProbe, PixelsOfAWindowThatIsGone) {
  ProgramRun run = Probe(BriefProgram(), {"pixels", "20000", "after=10000", "shot=late.bmp"}, "late.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(7u, run.ExitCode) << run.Output;
  EXPECT_EQ(3, run.LauncherCode) << run.Output;
  EXPECT_NE(std::string::npos,
            run.Output.find("the program's window is gone before \"shot=late.bmp\": the program has ended"))
      << run.Output;
  EXPECT_NE(0, access((run.WorkDir + "/late.bmp").c_str(), F_OK)) << "a picture was written";

  run = Probe(WaitingProgram(), {"pixels", "20000", "shot=early.bmp"}, "early.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << run.Output;
  std::vector<uint8_t> bmp;
  ASSERT_TRUE(ReadFileBytes(run.WorkDir + "/early.bmp", bmp)) << run.Output;
  EXPECT_GT(bmp.size(), 54u + 4 * 100 * 100) << "the header and the client area's pixels";
}

// A window of the program's own: a dialog "Settings" (id 1) with a green
// client area of 8 x 5 fields (256 x 160 pixels), an edit field (2) holding
// "hello" and a button Apply (3). Apply closes the dialog and shows
// "applied" and the field's text in the main window's caption.
const char* const SettingsProgram = R"(
global
  main: function "Owner" -> main_def
  dlg: real = 0
  field: real = 0
  apply: real = 0
  t: text = ""
local
  main_def: function -> main_body
program
  main_body: function
    @dlg
      dialog_new
    window_text
      text_const "Settings"
    window_back_color
      num 65280
    window_w_int
      num 8
    window_h_int
      num 5
    @field
      edit_new
    window_text
      text_const "hello"
    window_x
      num 0.5
    window_y
      num 3
    window_visible
      true
    @apply
      button_new
    window_text
      text_const "Apply"
    window_x
      num 0.5
    window_y
      num 0.5
    window_visible
      true
    window_id
      @dlg
    window_visible
      true
    while
      while_cond
        true
      while_body
        wait
        window_id
          @apply
        if
          if_cond
            window_clicked
          then
            window_id
              @field
            @t
              window_text
            window_delete
              @dlg
            caption
              text_join
                text_const "applied "
                @t
)";

// The main window's client size as the probe reports it ("area WxH", with
// the status line hidden).
bool ReportedArea(const ProgramRun& run, int& width, int& height) {
  size_t at = run.Output.find("area ");
  return at != std::string::npos && sscanf(run.Output.c_str() + at, "area %dx%d", &width, &height) == 2;
}

// The line pixel=X,Y printed for that pixel, as "RRGGBB"; empty when none.
std::string PrintedPixel(const ProgramRun& run, int x, int y) {
  std::string head = "pixel " + std::to_string(x) + "," + std::to_string(y) + " ";
  size_t at = run.Output.find(head);
  return at == std::string::npos ? std::string() : run.Output.substr(at + head.size(), 6);
}

std::string Hex(uint32_t rgb) {
  char text[16];
  snprintf(text, sizeof text, "%06X", rgb);
  return text;
}

// fCAPTION finds the program's own dialog window, not only a system dialog;
// gID reads its field, tID sets it, cID clicks its button, and shot= and
// pixel= read the dialog's client area while the dialog shows, the main
// window's once it has closed.
TEST(WindowProbeWindows, AProgramsOwnDialogIsFoundReadShotAndClicked) {
  ProgramRun run = Probe(SettingsProgram,
                         {"input",
                          "fSettings g2 shot=dialog.bmp pixel=255,159 pixel=80,53 t2=changed c3 "
                          "caption=applied_changed shot=main.bmp",
                          "20000"},
                         "settings.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("dialog [Settings] found")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("item 2 [hello]")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("seen caption [applied changed]"))
      << "set, then clicked: " << run.Output;

  const uint32_t green = 0x00FF00;
  Bmp dialog = ReadBmp(run.WorkDir + "/dialog.bmp");
  ASSERT_EQ(256, dialog.Width) << "the dialog's client area\n" << run.Output;
  ASSERT_EQ(160, dialog.Height) << run.Output;
  const struct {
    int X, Y;
  } corners[] = {{0, 0}, {255, 0}, {0, 159}, {255, 159}};
  for (auto& c : corners) EXPECT_EQ(green, dialog.At(c.X, c.Y)) << c.X << "," << c.Y;
  EXPECT_NE(green, dialog.At(80, 53)) << "the field's middle (x 16 to 144, y 43 to 64)";
  EXPECT_EQ(Hex(green), PrintedPixel(run, 255, 159)) << "the dialog's corner, read by pixel=\n" << run.Output;
  std::string field = PrintedPixel(run, 80, 53);
  EXPECT_TRUE(!field.empty() && field != Hex(green)) << "the field's middle, read by pixel=\n" << run.Output;

  int width = 0, height = 0;
  ASSERT_TRUE(ReportedArea(run, width, height)) << run.Output;
  Bmp main = ReadBmp(run.WorkDir + "/main.bmp");
  EXPECT_EQ(width, main.Width) << "the main window, the dialog gone\n" << run.Output;
  EXPECT_EQ(height, main.Height) << run.Output;
}

// A room of 4 x 3 white cells; once its caption says "ready", a key puts a
// red icon into the bottom-left cell (under sprite 0, which is transparent),
// and the caption then says "done".
const char* const PaintOnKeyProgram = R"(
picture white fill=212
picture red fill=2
sprite nobody phases=1 directions=1 fill=0
map room w=4 h=3 icon=white
global
  main: function "Paint" -> main_def
  mark: picture = red
local
  main_def: function -> main_body
program
  main_body: function
    wait
    caption
      text_const "ready"
    key_wait
    sprite0_icon_under
      @mark
    wait
      num 0.5
    caption
      text_const "done"
    while
      while_cond
        true
      while_body
        wait
)";

// pixel= reads the window between the words: the bottom-left cell's middle
// (16, 80 in a client area of 128 x 96, y down) before and after the key
// that paints it, with no shot to decode.
TEST(WindowProbeWindows, PixelWordReadsWhatAKeyChanged) {
  ProgramRun run = Probe(PaintOnKeyProgram, {"input", "caption=ready pixel=16,80 k65 caption=done pixel=16,80", "20000"},
                         "paint.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  size_t before = run.Output.find("pixel 16,80 FFFFFF"), after = run.Output.find("pixel 16,80 FF0000");
  EXPECT_NE(std::string::npos, before) << "white before the key\n" << run.Output;
  EXPECT_NE(std::string::npos, after) << "red after it\n" << run.Output;
  EXPECT_LT(before, after) << run.Output;
}

// An edit field (1) and a button Add: Add appends the field's text and a
// comma to the lines, empties the field and shows the count and the lines
// in the caption. Between two looks at its messages the program is busy
// for a while (fib(32), more than 0.1 s here), as a program under load is.
const char* const LinesProgram = R"(
global
  main: function "Lines" -> main_def
  fib: function -> fib_def
  field: real = 0
  add: real = 0
  count: real = 0
  lines: text = ""
  g: real = 0
local
  main_def: function -> main_body
  fib_def: function -> fib_body
    iparam
      n: real = 0
    oparam
      r: real = 0
program
  main_body: function
    @field
      edit_new
    window_x
      num 0.5
    window_y
      num 6
    window_visible
      true
    @add
      button_new
    window_text
      text_const "Add"
    window_x
      num 5
    window_y
      num 6
    window_visible
      true
    while
      while_cond
        true
      while_body
        wait
        @g
          @fib
            @n
              num 32
        window_id
          @add
        if
          if_cond
            window_clicked
          then
            window_id
              @field
            @lines
              text_join
                @lines
                window_text
                text_const ","
            window_text
              text_const ""
            @count
              inc
                @count
            caption
              text_join
                text_number
                  @count
                text_const " lines: "
                @lines
  fib_body: function
    if
      if_cond
        <
          @n
          num 2
      then
        @r
          @n
      else
        @r
          +
            @fib
              @n
                -
                  @n
                  num 1
            @fib
              @n
                -
                  @n
                  num 2
)";

// Six lines typed into the field and added, each after a click on the
// field: the keys reach the field only once the program has taken the click
// that focuses it, and Add only once it has read the keys. A probe that
// posted its clicks and slept 30 ms lost or split lines here in every run
// (seen: "o,,t,f,f,s,"). In a Wine desktop of its own: the keys go to its
// window whatever other tests show meanwhile.
TEST(WindowProbeDrive, TypedLinesAfterClicksAreNotLost) {
  std::string script;
  for (const char* line : {"one", "two", "three", "four", "five", "six"})
    script += std::string("click=#1 type=") + line + " click=Add ";
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = "lines.exe";
  options.WorkDir = "work";
  options.Desktop = "yelto_probe_drive";
  options.Args = {"input", script + "caption=6_lines", "30000"};
  ProgramRun run = RunSource(LinesProgram, options);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("seen caption [6 lines: one,two,three,four,five,six,]")) << run.Output;
}

}  // namespace
