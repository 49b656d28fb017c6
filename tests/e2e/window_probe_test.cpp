// The window probe's scripts end with their last word; a word that cannot
// act (the window gone, a wait in vain, an unknown word, a click no user
// could make, a list or a field that is none) stops the script with a
// message, a line naming the word, and the probe's own exit code, and pixels
// read from a window that is gone write no picture. The probe hands the
// program the words of args=, finds, reads, shoots and clicks a window the
// program made, reads single pixels between the words, shoots a window once
// the program has painted it, selects a field's text so that typing replaces
// it, and each word's clicks and keys have reached the program before the
// next word acts.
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

std::string Repeated(const std::string& s, int times) {
  std::string r;
  for (int k = 0; k < times; k++) r += s;
  return r;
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
  const char* Stopped;  // the line that names the word the script stopped at
};

template <size_t N>
void ExpectCannotAct(const CannotAct (&cases)[N]) {
  int n = 0;
  for (auto& c : cases) {
    ProgramRun run = Probe(c.Source, c.Args, "cannot" + std::to_string(n++) + ".exe");
    ASSERT_TRUE(run.Started) << c.Name << ": " << run.Output;
    EXPECT_EQ(c.Code, run.LauncherCode) << c.Name << ": " << run.Output;
    size_t message = run.Output.find(c.Message), stopped = run.Output.find(c.Stopped);
    EXPECT_NE(std::string::npos, message) << c.Name << ": " << run.Output;
    EXPECT_NE(std::string::npos, stopped) << c.Name << ": " << run.Output;
    EXPECT_LT(message, stopped) << c.Name << ": the word's own message comes first\n" << run.Output;
  }
}

// No word sends keys: tests alongside may have the window in front. The
// brief program's window may take two seconds to go (Wine waits for a window
// manager that the display lacks), and more on a machine the whole suite
// loads (4.5 s seen), so the word after it waits ten.
TEST(WindowProbe, WordsThatCannotActEndTheScript) {
  const CannotAct cases[] = {
      {"gone", BriefProgram(), {"input", "w10000 w100", "30000"}, 3,
       "the program's window is gone before \"w100\" (word 2 of the script): the program has ended",
       "the script stopped at word 2 of 2, \"w100\" (code 3)"},
      {"ended while waiting", BriefProgram(), {"input", "caption=never w10", "20000"}, 3,
       "the program ended while \"caption=never\" waited for a caption starting with \"never\"",
       "the script stopped at word 1 of 2, \"caption=never\" (code 3)"},
      {"unknown word", WaitingProgram(), {"input", "w10 x5 w10", "20000"}, 2, "unknown script word \"x5\"",
       "the script stopped at word 2 of 3, \"x5\" (code 2)"},
      {"unknown button", WaitingProgram(), {"input", "w10 press=middle w10", "20000"}, 2,
       "\"press=middle\": no button \"middle\" (left or right)",
       "the script stopped at word 2 of 3, \"press=middle\" (code 2)"},
      {"click outside the window", FarButtonProgram(), {"input", "click=Far w10", "20000"}, 4,
       "\"click=Far\": the point to click lies at 1640,", "the script stopped at word 1 of 2, \"click=Far\" (code 4)"},
      {"item not there", WaitingProgram(), {"input", "fWaiting c9 w10", "20000"}, 4,
       "\"c9\": no item 9 in the window that f found", "the script stopped at word 2 of 3, \"c9\" (code 4)"},
      {"pixel without X,Y", WaitingProgram(), {"input", "w10 pixel=5 w10", "20000"}, 2,
       "\"pixel=5\": no client pixel X,Y", "the script stopped at word 2 of 3, \"pixel=5\" (code 2)"},
      {"lines of a button", FarButtonProgram(), {"input", "lines=Far w10", "20000"}, 4,
       "\"lines=Far\": Far is no list box or combo box (class Button)",
       "the script stopped at word 1 of 2, \"lines=Far\" (code 4)"},
      {"select in a button", FarButtonProgram(), {"input", "select=#1 w10", "20000"}, 4,
       "\"select=#1\": #1 has no text to type into (class Button)",
       "the script stopped at word 1 of 2, \"select=#1\" (code 4)"},
  };
  ExpectCannotAct(cases);
}

// The waits that run out (a suite of their own, so that it runs beside the
// one above).
TEST(WindowProbeWaits, WaitsInVainEndTheScript) {
  const CannotAct cases[] = {
      {"caption", WaitingProgram(), {"input", "caption=never", "3000"}, 4,
       "\"caption=never\" waited 3000 ms for a caption starting with \"never\" in vain",
       "the script stopped at word 1 of 1, \"caption=never\" (code 4)"},
      {"no control", WaitingProgram(), {"input", "click=Add", "3000"}, 4,
       "waited 3000 ms for a shown, enabled control \"Add\" in vain",
       "the script stopped at word 1 of 1, \"click=Add\" (code 4)"},
      {"no dialog", WaitingProgram(), {"input", "answer=Yes", "3000"}, 4,
       "waited 3000 ms for a dialog or message box in vain", "the script stopped at word 1 of 1, \"answer=Yes\" (code 4)"},
      {"no list", WaitingProgram(), {"input", "lines=#1", "3000"}, 4,
       "waited 3000 ms for a shown control #1 in vain", "the script stopped at word 1 of 1, \"lines=#1\" (code 4)"},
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
      // 10000 words of one letter: 20000 characters for the probe, 40000 in
      // quotes for the program, past the 32767 a command line holds.
      {"args= past a command line", {"args=" + Repeated("a ", 10000), "watch"},
       "the program's command line with args= is longer than 32767 characters"},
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

// Shows its first four command-line words in its caption, after "done".
const char* const ArgsProgram = R"(
global
  main: function "Args" -> main_def
local
  main_def: function -> main_body
program
  main_body: function
    caption
      text_join
        text_const "done ["
        command_word
          num 1
        text_const "] ["
        command_word
          num 2
        text_const "] ["
        command_word
          num 3
        text_const "] ["
        command_word
          num 4
        text_const "]"
    while
      while_cond
        true
      while_body
        wait
)";

// args= gives the program its words as yltrun.exe gives its arguments, each
// in double quotes: '_' is a space in a word and "\_" a '_', and an inner
// '"' goes as \", which the program does not read as an escape.
TEST(WindowProbe, ArgsAreTheProgramsCommandLineWords) {
  ProgramRun run = Probe(ArgsProgram, {"args=two_words a\\_b  say\"hi\"", "ready", "20000"}, "args.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("final [done [two words] [a_b] [say\\hi\\\"] []]")) << run.Output;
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

// fib(n) in r, computed by calls: a call does not look at the program's
// messages, so the window is not painted meanwhile.
const char* const FibDefinition = R"(
  fib_def: function -> fib_body
    iparam
      n: real = 0
    oparam
      r: real = 0
)";
const char* const FibBody = R"(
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

// A red room of 8 x 4 cells (256 x 128 pixels) that shows "ready" in its
// status line, then at once a blank button (1) in the middle, which as the
// window's one control replaces the room with the face of a dialog, then
// computes fib(37) (more than a second here) before it next looks at its
// messages and shows "painted".
std::string LatePaintProgram() {
  return std::string(R"(
picture red fill=2
sprite nobody phases=1 directions=1 fill=0
map room w=8 h=4 icon=red
global
  main: function "Late" -> main_def
  fib: function -> fib_def
  g: real = 0
local
  main_def: function -> main_body
)") + FibDefinition + R"(
program
  main_body: function
    wait
      num 0.5
    status_text
      text_const "ready"
    wait
    window_id
      button_new
    window_visible
      true
    @g
      @fib
        @n
          num 37
    status_text
      text_const "painted"
    while
      while_cond
        true
      while_body
        wait
)" + FibBody;
}

// shot= waits until the program has painted its window: asked for while
// the program computes, right after the button showed, it holds the button
// as the window shows it once painted, not the red room. Without the wait
// the shot held the room (seen with the probe before it waited).
TEST(WindowProbeWindows, ShotWaitsUntilThePaintingHasEnded) {
  ProgramRun run = Probe(LatePaintProgram(),
                         {"input", "status=ready w400 shot=late.bmp status=painted shot=painted.bmp", "20000", "1"},
                         "late.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  int x = 0, y = 0, w = 0, h = 0;
  size_t at = run.Output.find("control 1 ");
  ASSERT_NE(std::string::npos, at) << run.Output;
  at = run.Output.find(" at=", at);
  ASSERT_EQ(4, sscanf(run.Output.c_str() + at, " at=%d,%d size=%dx%d", &x, &y, &w, &h)) << run.Output;
  Bmp shot = ReadBmp(run.WorkDir + "/late.bmp"), painted = ReadBmp(run.WorkDir + "/painted.bmp");
  ASSERT_EQ(256, shot.Width) << run.Output;
  ASSERT_EQ(painted.Height, shot.Height) << run.Output;
  int mx = x + w / 2, my = y + h / 2;
  EXPECT_NE(0xFF0000u, shot.At(mx, my)) << "the button's middle, at " << mx << "," << my;
  EXPECT_EQ(painted.At(mx, my), shot.At(mx, my)) << "as the window shows it once painted, at " << mx << "," << my;
}

// An edit field (1) and a button Add: Add appends the field's text and a
// comma to the lines, empties the field and shows the count and the lines
// in the caption. Between two looks at its messages the program is busy
// for a while (fib(32), more than 0.1 s here), as a program under load is.
std::string LinesProgram() {
  return std::string(R"(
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
)") + FibDefinition + R"(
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
)" + FibBody;
}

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
  ProgramRun run = RunSource(LinesProgram(), options);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("seen caption [6 lines: one,two,three,four,five,six,]")) << run.Output;
}

// Four fields that hold a text each: an edit field (1), a memo (2), a
// combo box whose edit part takes typing (3) and a rich edit field (5);
// Read (4) shows the first three texts in the caption, "read
// [ONE|TWO|THREE]" (the rich edit's would be RTF: the probe reads it).
const char* const FieldsProgram = R"(
global
  main: function "Fields" -> main_def
  one: real = 0
  two: real = 0
  three: real = 0
  read: real = 0
  t1: text = ""
  t2: text = ""
  t3: text = ""
local
  main_def: function -> main_body
program
  main_body: function
    @one
      edit_new
    window_text
      text_const "first text"
    window_x
      num 0.5
    window_y
      num 8
    window_visible
      true
    @two
      memo_new
    window_text
      text_const "second text"
    window_x
      num 0.5
    window_y
      num 4
    window_visible
      true
    @three
      combo_drop_new
    window_list_add
      text_const "a line"
    window_text
      text_const "third text"
    window_x
      num 7
    window_y
      num 2
    window_visible
      true
    @read
      button_new
    window_text
      text_const "Read"
    window_x
      num 12
    window_y
      num 8
    window_visible
      true
    window_id
      rich_edit_new
    window_text
      text_const "fifth text"
    window_x
      num 10
    window_y
      num 4
    window_visible
      true
    while
      while_cond
        true
      while_body
        wait
        window_id
          @read
        if
          if_cond
            window_clicked
          then
            window_id
              @one
            @t1
              window_text
            window_id
              @two
            @t2
              window_text
            window_id
              @three
            @t3
              window_text
            caption
              text_join
                text_const "read ["
                @t1
                text_const "|"
                @t2
                text_const "|"
                @t3
                text_const "]"
)";

// select= takes each kind of field: what is typed after it replaces the
// whole text, where a click alone (click=#1) would have put the keys into
// it. In a Wine desktop of its own, as above.
TEST(WindowProbeDrive, SelectedTextIsReplacedByTyping) {
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = "fields.exe";
  options.WorkDir = "work";
  options.Desktop = "yelto_probe_select";
  options.Args = {"input",
                  "select=#1 type=One select=#2 type=Two select=#3 type=Three click=Read caption=read "
                  "select=#5 type=Five fread_[One|Two|Three] g5",
                  "30000"};
  ProgramRun run = RunSource(FieldsProgram, options);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("seen caption [read [One|Two|Three]]")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("item 5 [Five]")) << run.Output;
}

}  // namespace
