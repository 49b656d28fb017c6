// Start-up's image loader end to end: images whose reads would leave them end
// with 251, every other image runs with what its values give, and randomly
// damaged copies end with 251 or run normally.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <atomic>
#include <mutex>
#include <thread>
#include <string>
#include <vector>
#include "image_programs.h"
#include "result_programs.h"
#include "lib/bundled_program.h"
#include "lib/file_bytes.h"
#include "lib/program_asm.h"
#include "run_program.h"

namespace {

// A program whose deepest path has the given number of items: main's body,
// the return code and a chain of one-operand sums around a global 7. The
// compiler and the interpreter recurse along it.
std::string DeepProgram(int levels) {
  std::string s =
      "global\n  main: function -> main_def\n  seven: real = 7\nlocal\n  main_def: function -> main_body\n"
      "program\n  main_body: function\n   return_code\n";
  for (int level = 3; level < levels; level++) s += std::string(level + 1, ' ') + "+\n";
  return s + std::string(levels + 1, ' ') + "@seven\n";
}

// `item` below `levels` nested groups, the first at `indent` spaces.
std::string Nested(int indent, int levels, const std::string& item) {
  std::string s;
  for (int i = 0; i < levels; i++) s += std::string(indent + 2 * i, ' ') + "group\n";
  return s + std::string(indent + 2 * levels, ' ') + item + "\n";
}

// A global and a local of main, each below 1500 levels of groups: only
// PROGRAM trees have a depth limit.
std::string DeepDeclarations() {
  return "global\n  main: function -> main_def\n" + Nested(2, 1500, "g: real = 9") +
         "local\n  main_def: function -> main_body\n" + Nested(4, 1500, "v: real = 8") +
         "program\n  main_body: function\n    return_code\n      +\n        @g\n        @v\n";
}

// Tables located from a header size of 520: IMPORT is told 8 bytes longer,
// so every table after it starts where the assembler wrote it.
std::vector<uint8_t> HeaderOf520(std::vector<uint8_t> image) {
  uint32_t importSize;
  memcpy(&importSize, &image[16], 4);
  importSize += 8;
  uint32_t headerSize = 520;
  memcpy(&image[8], &headerSize, 4);
  memcpy(&image[16], &importSize, 4);
  return image;
}

struct ImageCase {
  const char* Name;
  std::string Source;
  uint32_t Expected;
  std::vector<uint8_t> (*Patch)(std::vector<uint8_t>);  // applied to the assembled image
  bool Sound;  // run with a sound device that writes into the scratch directory
  // Milliseconds after which the launcher closes what the program shows (the
  // memory message box before the exit): a program that no longer ends by
  // itself then fails its case instead of holding up the suite.
  int Deadline = 10000;
};

// Calls that cannot compile: their declaration past GLOBAL, a declaration
// whose definition lies past LOCAL, a definition whose body lies past PROGRAM.
const char* const BrokenCalls = R"(
    function reftable=2 refindex=99
    @past_local
    @past_program
    return_code
      +
        7
        @past_program
global
  past_local: function datatable=3 dataindex=99
  past_program: function -> past_program_def
local
  past_program_def: function datatable=4 dataindex=99
    oparam
      r: real = 5
)";

// Sounds no mixer can step through (rate 0, three channels, 12 bits) load
// with their fields and length (8 bytes at 1 byte a second: 8 s), start
// nothing and stop nothing: of the four, only the endless sound played
// before them plays (10 for each that does), and the device hears it alone.
const char* const OddSounds = R"(
    sound_play
      sound_play_sound
        @good
      sound_play_loop
        0
    sound_play
      sound_play_sound
        @rate0
    sound_play
      sound_play_sound
        @three
    sound_play
      sound_play_sound
        @bits12
    return_code
      sound_length
        @rate0
    @plays
      @which
        @good
    @plays
      @which
        @rate0
    @plays
      @which
        @three
    @plays
      @which
        @bits12
sound g rate=22050 bits=16 channels=1
  samples 1000 -1000
sound z rate=0 bits=16 channels=1
  samples 1 2 3 4
sound c rate=22050 bits=16 channels=3
  samples 1 2 3
sound t rate=22050 bits=12 channels=1
  samples 1 2
global
  good: sound = g
  rate0: sound = z
  three: sound = c
  bits12: sound = t
  plays: function -> plays_def
local
  plays_def: function -> plays_body
    iparam
      which: sound = g
program
  plays_body: function
    if
      if_cond
        sound_playing
          @which
      then
        return_code
          +
            return_code
            num 10
)";

// Every image the checker lets through runs and gives what the values it
// holds define; only a read that would leave the image ends with 251.
TEST(ImageLoad, ImagesRunUnlessAReadWouldLeaveThem) {
  const ImageCase cases[] = {
      {"the full program", FullProgram, 0, nullptr, false},
      {"transformed texts", std::string(FullProgram) + "header magic=REL", 0, nullptr, false},
      // Indexes past their tables give the default the language defines.
      {"a map variable on the default map (no MAP records)",
       MainWithBody("    return_code\n      +\n        *\n          map_width\n            @world\n          num 100\n"
            "        map_height\n          @world\n",
            "global\n  world: map datatable=10 dataindex=0\n"),
       1510, nullptr, false},
      {"a sprite variable on built-in sprite 1 (one SPRITE record)",
       MainWithBody("    if\n      if_cond\n        sprite1_vis\n      then\n        return_code\n          num 100\n"
            "    @shown\n      true\n"
            "    if\n      if_cond\n        sprite1_vis\n      then\n        return_code\n          +\n"
            "            return_code\n            1\n",
            "sprite hero\nglobal\n  one: sprite datatable=12 dataindex=1\n    shown: sprite_vis\n"),
       1, nullptr, false},
      {"the colour of an icon past the table is white",
       MainWithBody("    return_code\n      color iconindex=5\n", "program\n  group iconindex=-9\n"), 0xFFFFFF,
       nullptr, false},
      {"texts past the table are empty",
       MainWithBody("    return_code\n      +\n        7\n        text_length\n          text_const textindex=99\n"
            "        num textindex=99\n"),
       7, nullptr, false},
      {"references past GLOBAL and LOCAL compile to nothing",
       MainWithBody("    real reftable=2 refindex=99\n      1\n    return_code\n      +\n        7\n"
            "        real reftable=3 refindex=99\n        text reftable=2 refindex=-5\n"),
       7, nullptr, false},
      {"calls past GLOBAL, LOCAL and PROGRAM compile to nothing", MainWithBody(BrokenCalls), 7, nullptr, false},
      {"switched-off items are ignored, whatever they hold",
       MainWithBody("    return_code\n      +\n        7\n        real reftable=2 refindex=99 off\n"
            "        function reftable=2 refindex=-1 off80\n        text_const textindex=-7 off\n"),
       7, nullptr, false},
      {"a declaration of an unknown data table reads its entry",
       MainWithBody("    return_code\n      @g\n", "numbers 42\nglobal\n  g: real datatable=5 dataindex=0\n"), 42,
       nullptr, false},
      {"PROGRAM 1024 levels deep", DeepProgram(1024), 7, nullptr, false},
      {"GLOBAL and LOCAL nested 1500 levels", DeepDeclarations(), 17, nullptr, false},
      {"a header size below 528 with its tables inside", MainWithBody("    return_code\n      7\n"), 7, HeaderOf520,
       false},
      // Sizes the values raise or that no cap of the image limits.
      {"a 0 x 5 map record is a 1 x 5 map",
       MainWithBody("    return_code\n      +\n        *\n          map_width\n          num 100\n        map_height\n",
            "map m w=0 h=5\n"),
       105, nullptr, false},
      {"a map wider than 32767 cells",
       MainWithBody("    wait\n      num 0.3\n    return_code\n      map_width\n", "map m w=40000 h=1\n"), 40000,
       nullptr, false},
      {"picture sides of 0 and of 40000 are 1",
       MainWithBody("    return_code\n      +\n        *\n          picture_width\n            @a\n          num 3200000\n"
            "        *\n          picture_height\n            @a\n          num 32000\n"
            "        *\n          picture_width\n            @b\n          num 3200\n"
            "        *\n          picture_height\n            @b\n          num 32\n",
            "background pa w=0 h=5\nbackground pb w=40000 h=2\nglobal\n  a: background = pa\n"
            "  b: background = pb\n"),
       105102, nullptr, false},
      {"shown sprites of a 0 x 40000 picture, of 0 phases and of 0 directions",
       MainWithBody("    sprite1_vis\n      true\n    wait\n      num 0.5\n    return_code\n      7\n",
            "sprite s w=0 h=40000\nsprite t phases=0 directions=3\nsprite u phases=2 directions=0\n"),
       7, nullptr, false},
      {"PCM sounds no mixer can play", MainWithBody(OddSounds), 18, nullptr, true},
      {"more texts than bytes, in no language",
       MainWithBody("    return_code\n      +\n        7\n        text_length\n          text_const textindex=99999\n",
            "languages\ntable TEXT count=100000\n"),
       7, nullptr, false},
      // Counts no list or record can hold end the run as exhausted memory does.
      {"2^31 texts in no language", MainWithBody("") + "languages\ntable TEXT count=0x80000000", 253, nullptr, false,
       1000},
      {"a 0 x 2^31-1 map record", MainWithBody("") + "map m w=0 h=0x7FFFFFFF", 253, nullptr, false, 1000},
      {"a sprite of 2^31-1 phases and no directions", MainWithBody("") + "sprite s phases=0x7FFFFFFF directions=0",
       253, nullptr, false, 1000},
      // Reads that would leave the image.
      {"version 2", MainWithBody("") + "header version=2", 251, nullptr, false},
      {"527 bytes: the directory does not fit", MainWithBody("") + "size 527", 251, nullptr, false},
      {"header size beyond the image", MainWithBody("") + "header headersize=70000", 251, nullptr, false},
      {"a table beyond the image", MainWithBody("") + "table MUSIC bytesize=9999", 251, nullptr, false},
      {"REAL count beyond its bytes", MainWithBody("") + "table REAL count=1", 251, nullptr, false},
      {"a text beyond its block", MainWithBody("") + "texts \"a\"\ntable TEXT count=2", 251, nullptr, false},
      {"map cells beyond the table", MainWithBody("") + "map m w=2 h=2 cells=3", 251, nullptr, false},
      {"picture code beyond the table", MainWithBody("") + "background b size=99999", 251, nullptr, false},
      {"a sprite picture missing", MainWithBody("") + "sprite s phases=2 frames=1", 251, nullptr, false},
      {"sound data beyond the table", MainWithBody("") + "sound w size=999", 251, nullptr, false},
      {"a compressed sound header beyond its data",
       MainWithBody("") + "sound x format=2\n  bytes 0200 0100 112b0000 112b0000 0100 0400 2000", 251, nullptr, false},
      {"music beyond its table", MainWithBody("") + "music t size=77777", 251, nullptr, false},
      {"an unclosed subtree", MainWithBody("") + "program\n  group flags=1", 251, nullptr, false},
      {"PROGRAM 1025 levels deep", DeepProgram(1025), 251, nullptr, false},
  };
  for (const ImageCase& c : cases) {
    std::string error;
    std::vector<uint8_t> image =
        AssembleOrEmpty(c.Source, &error, "references, calls and texts that name nothing compile to nothing");
    ASSERT_FALSE(image.empty()) << c.Name << ": " << error;
    if (c.Patch) image = c.Patch(image);
    RunOptions options;
    options.Env = "YLTRUN_DEADLINE=" + std::to_string(c.Deadline);
    if (c.Sound) {
      options.WorkDir = ScratchDir();
      options.Env += " " + AlsaCaptureEnv(options.WorkDir);
    }
    ProgramRun run = RunImage(image, options);
    ASSERT_TRUE(run.Started) << c.Name << ": " << run.Output;
    EXPECT_EQ(c.Expected, run.ExitCode) << c.Name << ": " << run.Output;
    if (c.Sound) {
      // One opening of the device: the good sound's alone.
      std::vector<uint8_t> first, second;
      EXPECT_TRUE(ReadFileBytes(options.WorkDir + "/capture.raw", first)) << c.Name;
      EXPECT_FALSE(ReadFileBytes(options.WorkDir + "/capture.raw.0001", second)) << c.Name;
    }
  }
}

// What the runs of damaged images ended with.
struct DamageTally {
  int Refused = 0, Ran = 0, OutOfMemory = 0;
  std::vector<std::string> Faults;  // crashes, hangs and launcher failures, each with its case
};

struct DamagedProgram {
  std::string Name;
  std::vector<uint8_t> Image;
};

// Programs of every kind the engine runs for the damage to hit: the test
// programs, the bundled program and the benchmark programs.
std::vector<DamagedProgram> ProgramsToDamage() {
  std::vector<std::pair<std::string, std::string>> sources = {
      {"full", FullProgram}, {"calls", CallsProgram}, {"bundled", BundledProgramSource}};
  for (const ResultProgram& r : ResultPrograms()) sources.push_back({r.Name, r.Source});
  for (const char* file : {"programs/calls.yl", "programs/fib.yl", "programs/list_loop.yl",
                           "programs/text_build.yl", "programs/text_list.yl", "controls/engine_controls.yl",
                           "files/file_values.yl"}) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(YELTO_SOURCE_DIR) + "/bench/" + file, bytes)) << file;
    // Twice is enough of each benchmark's work here.
    sources.push_back({file, WithRepeats(std::string(bytes.begin(), bytes.end()), "2")});
  }
  std::vector<DamagedProgram> programs;
  for (const auto& s : sources) {
    std::string error;
    DamagedProgram p = {s.first, AssembleOrEmpty(s.second, &error)};
    EXPECT_FALSE(p.Image.empty()) << s.first << ": " << error;
    if (!p.Image.empty()) programs.push_back(p);
  }
  return programs;
}

// Whether the run ended with a Windows exception: Wine reports it ("wine:
// Unhandled page fault ...") and the exit code is the exception's. Either sign
// counts: programs return codes of their own up to 4294967295, but one equal
// to an exception's is not among them.
bool Crashed(const ProgramRun& run) {
  const uint32_t exceptions[] = {0x80000002u, 0x80000003u, 0x80000004u, 0xC0000005u, 0xC0000006u,
                                 0xC000001Du, 0xC0000025u, 0xC000008Cu, 0xC000008Du, 0xC000008Eu,
                                 0xC000008Fu, 0xC0000090u, 0xC0000091u, 0xC0000092u, 0xC0000093u,
                                 0xC0000094u, 0xC0000095u, 0xC0000096u, 0xC00000FDu, 0xC0000374u,
                                 0xC0000409u, 0xC0000417u};
  if (run.Output.find("Unhandled") != std::string::npos) return true;
  for (uint32_t e : exceptions)
    if (run.ExitCode == e) return true;
  return false;
}

// Runs `count` damaged images, case k being seed first + k of program k
// modulo their number, on `workers` threads, each in a folder of its own
// below dir. A program still running after two seconds is closed as a user
// would close it; one that then does not end, or any that ends with a
// Windows exception code, is a fault.
DamageTally RunDamagedImages(const std::vector<DamagedProgram>& programs, uint32_t first, uint32_t count,
                             int workers, const std::string& dir) {
  DamageTally tally;
  std::mutex lock;
  std::atomic<uint32_t> next(0);
  auto work = [&](int w) {
    RunOptions options;
    options.WorkDir = dir + "/w" + std::to_string(w);  // the program is put there and runs there
    options.Env = "YLTRUN_DEADLINE=2000";
    for (uint32_t k = next++; k < count; k = next++) {
      const DamagedProgram& p = programs[k % programs.size()];
      uint32_t seed = first + k;
      std::string name = p.Name + " seed " + std::to_string(seed);
      ProgramRun run;
      if (system(("rm -rf '" + options.WorkDir + "' && mkdir -p '" + options.WorkDir + "'").c_str()) == 0)
        run = RunImage(DamagedImage(p.Image, seed), options);
      std::lock_guard<std::mutex> hold(lock);
      if (!run.Started)
        tally.Faults.push_back(name + ": no run: " + run.Output);
      else if (run.Output.find("hung") != std::string::npos || Crashed(run))
        tally.Faults.push_back(name + ": " + run.Output);
      else if (run.ExitCode == 251)
        tally.Refused++;
      else if (run.ExitCode == 253)
        tally.OutOfMemory++;
      else
        tally.Ran++;
    }
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; w++) threads.emplace_back(work, w);
  for (std::thread& t : threads) t.join();
  return tally;
}

// Damaged copies of every program end with 251 when a read would leave the
// image; all others run, end by themselves or when closed, and never crash.
// YELTO_DAMAGE_RUNS, YELTO_DAMAGE_SEED and YELTO_DAMAGE_WORKERS run it wider
// (README.md).
TEST(ImageLoad, DamagedImagesEndWith251OrRun) {
  std::vector<DamagedProgram> programs = ProgramsToDamage();
  ASSERT_FALSE(programs.empty());
  uint32_t runs = EnvNumber("YELTO_DAMAGE_RUNS", 240), first = EnvNumber("YELTO_DAMAGE_SEED", 1);
  DamageTally t = RunDamagedImages(programs, first, runs, (int)EnvNumber("YELTO_DAMAGE_WORKERS", 8), ScratchDir());
  printf("damaged images from seed %u: %u runs, %d refused, %d ran, %d out of memory, %d faults\n", first, runs,
         t.Refused, t.Ran, t.OutOfMemory, (int)t.Faults.size());
  for (const std::string& f : t.Faults) ADD_FAILURE() << f;
  EXPECT_GT(t.Refused, 0);
  EXPECT_GT(t.Ran, 0);
}

}  // namespace
