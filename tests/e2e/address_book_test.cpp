// The address book of tests/common (the second example of tools/README.md),
// driven as a user would through the window probe: it loads its file, a
// name is typed and added, a Delete answered No keeps a name (the list box
// still shows it, chosen) and one answered Yes removes one, Sort and Save;
// the saved file is read natively.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <string>
#include <vector>
#include "lib/file_bytes.h"
#include "run_program.h"

namespace {

std::string FileText(const std::string& path) {
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes)) return "<missing>";
  return std::string(bytes.begin(), bytes.end());
}

// Today in the time zone that scripts/wine-run.sh gives Wine, as YYYY-MM-DD.
std::string WineToday() {
  const char* zone = getenv("YELTO_WINE_TZ");
  std::string cmd = std::string("TZ='") + (zone && *zone ? zone : "Asia/Tokyo") + "' date +%Y-%m-%d";
  char line[32] = "";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "?";
  if (!fgets(line, sizeof line, p)) line[0] = 0;
  pclose(p);
  std::string s = line;
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// The program runs in a Wine desktop of its own: the typed keys go to its
// window whatever other tests show meanwhile, and a message box that closes
// is not held for two seconds by Wine's wait for a window manager, which the
// test display lacks.
TEST(AddressBook, LoadAddDeleteSortSave) {
  std::string source = FileText(std::string(YELTO_SOURCE_DIR) + "/tests/common/address_book.yl");
  std::string dir = ScratchDir();
  std::string seed = "Saved 2020-01-01\r\nCarol\r\nAlice\r\nDave Miller\r\n";
  ASSERT_TRUE(WriteFileBytes(dir + "/addresses.txt", std::vector<uint8_t>(seed.begin(), seed.end())));
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = "address_book.exe";
  options.WorkDir = dir;
  options.Desktop = "yelto_address_book";
  options.Args = {"input",
                  "status=3_names click=#1 type=Bob click=Add status=4_names "
                  "pick=#3:Carol click=Delete answer=No lines=#3 pick=#3:Dave_Miller click=Delete answer=Yes status=3_names "
                  "click=Sort click=Save status=3_names,_saved",
                  "20000"};
  std::string before = WineToday();
  ProgramRun run = RunSource(source, options);
  std::string after = WineToday();
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_EQ(0u, run.ExitCode) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("answer [Delete] [Delete Carol?] No")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("answer [Delete] [Delete Dave Miller?] Yes")) << run.Output;
  std::string lines;
  for (char c : run.Output)
    if (c != '\r') lines += c;
  EXPECT_NE(std::string::npos,
            lines.find("lines [#3] 4\nline 0 [Carol] chosen\nline 1 [Alice]\nline 2 [Dave Miller]\nline 3 [Bob]\n"))
      << run.Output;

  // The date of the status line is the saved file's, and today's.
  std::string head = "seen status [3 names, saved ";
  size_t at = run.Output.find(head);
  ASSERT_NE(std::string::npos, at) << run.Output;
  std::string date = run.Output.substr(at + head.size(), 10);
  EXPECT_TRUE(date == before || date == after) << date << " is not " << before;
  EXPECT_EQ("Saved " + date + "\r\nAlice\r\nBob\r\nCarol\r\n", FileText(dir + "/addresses.txt"))
      << "Carol kept after No, Dave gone after Yes, sorted, and the longer old file cut";
}

}  // namespace
