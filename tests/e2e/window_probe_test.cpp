// The window probe's scripts end with their last word; a word that cannot
// act (the window gone, a wait in vain, an unknown word) ends the script
// with a message and the probe's own exit code, and pixels read from a
// window that is gone write no picture.
#include <gtest/gtest.h>
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "lib/file_bytes.h"
#include "run_program.h"

namespace {

// A program named caption that waits ticks timer ticks, then ends with 7.
std::string Waits(const char* caption, int ticks) {
  return std::string("global\n  main: function \"") + caption + R"(" -> main_def
local
  main_def: function -> main_body
program
  main_body: function
    repeat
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

}  // namespace
