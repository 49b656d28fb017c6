// The unit converter of tests/common (an example of tools/README.md),
// driven as a user would through the window probe: it starts with the
// conversion its command line names, an amount is typed and converted, the
// amount typed over and another conversion chosen in the drop-down list,
// and the history list box holds both results.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "lib/file_bytes.h"
#include "run_program.h"

namespace {

ProgramRun RunConverter(const std::string& words, const std::string& script, const std::string& exe) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(ReadFileBytes(std::string(YELTO_SOURCE_DIR) + "/tests/common/converter.yl", bytes));
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = exe;
  options.WorkDir = "work";
  // Keys go to the program's window whatever other tests show meanwhile.
  options.Desktop = "yelto_converter";
  options.Args = {"args=" + words, "input", script, "20000"};
  ProgramRun run = RunSource(std::string(bytes.begin(), bytes.end()), options);
  std::string lines;  // the probe's line ends, CR LF, as LF
  for (char c : run.Output)
    if (c != '\r') lines += c;
  run.Output = lines;
  return run;
}

// lines= shows the choice the command line made; select= lets "-40"
// replace "10" where a click would have put it beside; fCAPTION sID=N
// chooses line N of the drop-down list in the main window.
TEST(Converter, CommandLineChoiceTypedOverAndChosenAgain) {
  ProgramRun run = RunConverter("miles_to_km",
                                "status=type lines=#2 click=#1 type=10 click=Convert status=10 "
                                "select=#1 type=-40 fConverter s2=4 click=Convert status=-40 lines=#2 lines=#4",
                                "converter.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  const char* const seen[] = {
      "lines [#2] 6\nline 0 [km to miles]\nline 1 [miles to km] chosen\nline 2 [kg to pounds]\n"
      "line 3 [pounds to kg]\nline 4 [C to F]\nline 5 [F to C]\n",
      "seen status [10 miles = 16.09 km]\n",
      "seen status [-40 C = -40 F]\n",
      "line 1 [miles to km]\nline 2 [kg to pounds]\nline 3 [pounds to kg]\nline 4 [C to F] chosen\n",
      "lines [#4] 2\nline 0 [10 miles = 16.09 km]\nline 1 [-40 C = -40 F]\n",
  };
  size_t from = 0;
  for (const char* s : seen) {
    size_t at = run.Output.find(s, from);
    EXPECT_NE(std::string::npos, at) << "in order: " << s << "\n" << run.Output;
    if (at != std::string::npos) from = at;
  }
}

// A first word that only begins a line selects that line, but the program
// reads its drop-down list's text as it set it ("miles"), which names no
// conversion.
TEST(Converter, APartOfALineSelectsItButNamesNoConversion) {
  ProgramRun run = RunConverter("miles", "status=type lines=#2 click=#1 type=10 click=Convert status=choose lines=#4",
                                "part.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("line 1 [miles to km] chosen\n")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("seen status [choose a conversion]\nlines [#4] 0\n")) << run.Output;
}

}  // namespace
