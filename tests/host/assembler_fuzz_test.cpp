// Hostile sources: a table of sources that once crashed, hung or aborted the
// assembler or wrote images the engine refuses without a word, each now
// refused with its line or warned (and refused by --strict); and a seeded
// fuzz test that mutates the program files, the shared test programs and
// those sources, assembling each in this process.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <unistd.h>
#include <sys/wait.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>
#include "step_programs.h"
#include "image/image_check.h"
#include "image/item_reads.h"
#include "image/item_links.h"
#include "lib/file_bytes.h"
#include "lib/program_asm.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// `section` then `levels` items, each the child of the one before.
std::string Nested(const char* section, int levels) {
  std::string s = std::string(section) + "\n";
  for (int i = 1; i <= levels; i++) s += std::string(i, ' ') + "group\n";
  return s;
}

// Refused: no image, the error names the line. Warned: an image, with a
// warning at the line. Clean: an image without a warning.
enum Outcome { Refused, Warned, Clean };

// A global list of the largest size holding `variables` numbers.
std::string LongList(int variables) {
  std::string s = "global\n  l: list\n    list_size 1048576\n";
  for (int i = 1; i <= variables; i++) s += "    v" + std::to_string(i) + ": real = 1\n";
  return s;
}

// A program that returns 7, with lines added to its globals, to main's
// definition and to main's body (each indented as its place wants).
std::string ReturnsSeven(const std::string& globals, const std::string& locals, const std::string& body) {
  return "global\n  main: function -> main_def\n" + globals + "local\n  main_def: function -> main_body\n" + locals +
         "program\n  main_body: function\n" + body + "    return_code\n      num 7\n";
}

struct HostileCase {
  const char* What;
  std::string Source;
  Outcome Gives;
  int Line;
  const char* Says;  // found in the message
};

const std::vector<HostileCase>& HostileCases() {
  static const std::vector<HostileCase> cases = {
      {"a cell row whose index wraps to a negative one", "map m w=2 h=2\n  cell 0 9223372036604775808\n", Refused,
       2, "cell outside the map: 0 9223372036604775808 in 2 x 2"},
      {"a cell row whose index wraps past the cells", "map m w=3 h=1\n  cell 0 6148914691236517205\n", Refused, 2,
       "cell outside the map"},
      {"a cell row of INT64_MAX", "map m w=2 h=2\n  cell 0 9223372036854775807\n", Refused, 2,
       "cell outside the map"},
      {"a column of INT64_MAX", "map m w=2 h=2\n  cell 9223372036854775807 1\n", Refused, 2, "cell outside the map"},
      {"cells of two 32-bit sides", "map m w=4294967295 h=4294967295\n", Refused, 1,
       "a map holds at most 4194304 cells, not 18446744065119617025 (4294967295 x 4294967295)"},
      {"a map side above 32 bits", "map m w=4294967296 h=1\n", Refused, 1, "w= holds 0..4294967295"},
      {"a tone of 1e9 seconds", "sound s\n  tone 1 1e9\n", Refused, 2,
       "a sound holds at most 16777216 bytes of data, not 44100000000000 (with a tone of 1e9 s at 22050 Hz)"},
      {"a tone at rate -1", "sound s rate=-1\n  tone 440 100\n", Refused, 1, "rate= holds 0..4294967295, not -1"},
      {"a tone at the highest rate", "sound s rate=4294967295\n  tone 440 100\n", Refused, 2,
       "a sound holds at most 16777216 bytes of data"},
      {"a tone of 65535 channels", "sound s channels=65535\n  tone 1 10\n", Refused, 1,
       "channels= holds 0..255, not 65535"},
      {"a tone of 255 channels fits", "sound s channels=255\n  tone 1 0.1\n", Clean, 0, ""},
      {"a tone of endless seconds", "sound s\n  tone 440 inf\n", Refused, 2, "a tone lasts a finite number"},
      {"a tone of negative endless seconds", "sound s\n  tone 440 -inf\n", Refused, 2, "a tone lasts"},
      {"a tone of no frequency", "sound s\n  tone nan 1\n", Refused, 2, "a tone's frequency"},
      {"a tone too loud", "sound s\n  tone 440 1 1e300\n", Refused, 2, "a tone's amplitude is 0..1"},
      {"a 16-bit sample above 16 bits", "sound s\n  samples 70000\n", Refused, 2,
       "a 16-bit sample holds -32768..65535, not 70000"},
      {"an 8-bit sample above 8 bits", "sound s bits=8\n  samples 256\n", Refused, 2, "an 8-bit sample holds"},
      {"a sprite of 65535 x 65535 pixels", "sprite s w=65535 h=65535\n", Refused, 1,
       "a sprite holds at most 16777216 pixels (all its pictures), not 4294836225 (1 x 65535 x 65535"},
      {"65536 sprite pictures of 512 x 512", "sprite s w=512 h=512 frames=65536\n", Refused, 1,
       "a sprite holds at most 16777216 pixels"},
      {"a sprite side above its 16 bits", "sprite s w=65536\n", Refused, 1, "w= holds 0..65535, not 65536"},
      {"sprite frames above the bound", "sprite s frames=65537\n", Refused, 1, "frames= holds 0..65536"},
      {"a picture too large", "background b w=65535 h=65535\n", Refused, 1,
       "a picture holds at most 16777216 pixels, not 4294836225 (65535 x 65535)"},
      {"an image of 100 GB", "size 99999999999\n", Refused, 1, "an image holds at most 268435456 bytes, not 99999999999"},
      {"a size word above 32 bits", "music m size=4294967296\n", Refused, 1, "size= holds 0..4294967295"},
      {"a header field above its byte", "header version=256\n", Refused, 1, "version= holds 0..255"},
      {"a table count above 32 bits", "table REAL count=4294967296\n", Refused, 1, "count= holds 0..4294967295"},
      {"an element id above 32 bits", "program\n  #4294967296\n", Refused, 2, "#id holds"},
      {"a raw item field above 32 bits", "program\n  real flags=0x100000000\n", Refused, 2, "flags= holds"},
      {"an icon index above 32 bits", "map m icon=4294967296\n", Refused, 1, "an icon index holds"},
      {"a language id above 32 bits", "languages 4294967296\n", Refused, 1, "a language id holds"},
      {"a number of more digits than a program holds items", "program\n  num " + std::string(300000, '7') + "\n",
       Refused, 2, "a program holds at most 65536 items in its three tables (number digits included), not 300001 "
       "(with a number of 300000 characters)"},
      {"a one-backslash path", "texts \"notes\\diary.txt\"\n", Refused, 1,
       "unknown escape \\d in a text: write \\\\ for a backslash"},
      {"a backspace that was a path", "global\n  t: text = \"a\\b\"\n", Refused, 2, "unknown escape \\b"},
      {"a carriage return that was a path", "global\n  t: text = \"sub\\readme.txt\"\n", Warned, 2,
       "a text that reads as a file path holds \\r, a control character: write \\\\ for a backslash (\\x0D "
       "where the control character is meant)"},
      {"a tab that was a drive's folder", "texts \"C:\\temp\"\n", Warned, 1, "file path holds \\t"},
      {"a line feed before a file name", "texts \"notes\\new.txt\"\n", Warned, 1, "file path holds \\n"},
      {"control characters in texts that are no paths", "texts \"a\\rb\\r\\n\" \"Total:\\t3.5kg\" \"End.\\n\"\n",
       Clean, 0, ""},
      {"a path's control character written in hexadecimal", "texts \"sub\\x0Deadme.txt\"\n", Clean, 0, ""},
      // The compile check makes the copies as the engine does: 8 bytes of
      // data each, after the records' own.
      {"list copies past what the source's size allows", LongList(49), Refused, 5,
       "a source of 912 bytes makes at most 16778128 bytes of data besides its pixels (its own size and 16777216 more), "
       "not 16779506 (2290 before this line)"},
      {"texts times language blocks", "languages 2 5 6 7 8 9 10 11 12 14 15 16 19 20 21 22 24 25 26 27 28 29 31" +
                                          std::string("\ntexts") + [] {
                                            std::string s;
                                            for (int i = 0; i < 46000; i++) s += " \"\"";
                                            return s;
                                          }() + "\n",
       Refused, 2, "the TEXT table holds at most 1048576 texts (each counted once per language block), not 1048593 "
       "(45591 texts x 23 blocks)"},
      // 16,000 levels overflowed the stack; they take 128 MB of source, and
      // the recursive parser overflowed from 5,000 under the sanitizers.
      {"5,000 nested GLOBAL groups, read by nothing", Nested("global", 5000), Warned, 3,
       "the engine reads nothing of `group` under `group`: ignored"},
      {"a PROGRAM tree 16,000 levels deep", Nested("program", 16000), Warned, 1026,
       "PROGRAM items nest at most 1024"},
      {"a PROGRAM tree 1,025 levels deep", Nested("program", 1025), Warned, 1026,
       "the engine refuses this image: PROGRAM items nest at most 1024 levels, and this one is at level 1025"},
      {"a PROGRAM tree 3,000 levels deep", Nested("program", 3000), Warned, 1026, "PROGRAM items nest at most 1024"},
      {"a compressed sound without its format header", "sound x format=2\n", Warned, 1,
       "the engine refuses this image: bad sound format header (SOUND record 0)"},
      {"an icon size word beyond its table", "picture a\npicture b size=100000\n", Warned, 2,
       "the engine refuses this image: icon outside its table (PICTURE record 1)"},
      {"a subtree that never closes", "global\n  real\nprogram\n  group flags=1\n", Warned, 4,
       "unclosed item tree (PROGRAM)"},
      {"a bad magic", "numbers 1\nheader magic=XYZ\n", Warned, 2, "the engine refuses this image: bad magic"},
      // What an item writes and the engine never reads.
      {"a line under a global variable", ReturnsSeven("  g: real = 3\n    num 1\n", "", "    @g\n      @g\n"), Warned,
       4, "the engine reads nothing of `num` under `g`: ignored"},
      {"a line under a local variable", ReturnsSeven("", "    k: real = 2\n      num 1\n", "    @k\n      @k\n"),
       Warned, 6, "the engine reads nothing of `num` under `k`: ignored"},
      {"a number after a variable's value", ReturnsSeven("  x: real = 3 4\n", "", "    @x\n      @x\n"), Warned, 3,
       "`x` reads no digits: the number `4` written on its line is ignored"},
      {"a number after a list", ReturnsSeven("  l: list 7\n    e: real = 0\n", "", "    @e\n      @e\n"), Warned, 3,
       "`l` reads no digits: the number `7` written on its line is ignored"},
      {"a second list_size",
       ReturnsSeven("  l: list\n    list_size 2\n    list_size 5\n    e: real = 0\n", "", "    @e\n      @e\n"),
       Warned, 5, "`list_size` under `l` is given again: ignored"},
      {"a text on an element that reads none", ReturnsSeven("", "", "    return_code \"t\"\n      num 7\n"), Warned, 7,
       "`return_code` takes no text of its own: \"t\" is ignored"},
      {"a text on a number with digits", ReturnsSeven("", "", "    return_code\n      num 7 \"t\"\n"), Warned, 8,
       "`num` takes no text of its own: \"t\" is ignored"},
      // Of a declaration nothing refers to, what a reference would not read.
      {"the text of a variable nothing refers to", ReturnsSeven("  x: real \"name\" = 3\n", "", ""), Warned, 3,
       "`x` takes no text of its own: \"name\" is ignored"},
      // The sprite's storage and the value's record are both index 0: the
      // loader says it lent the storage, which no comparison of indexes tells.
      {"a value on a sprite's property item", "sprite s\n" + ReturnsSeven("  b: sprite = s\n    bx: sprite_x = 3\n", "", ""),
       Warned, 5, "`bx` takes no value of its own: `= 3` is ignored"},
      {"a declaration's own reference", ReturnsSeven("  g: real = 3\n  @g\n", "", ""), Warned, 4,
       "`real` takes no reference: `@g` is ignored"},
      // Lines and words no rule reads: each refused at its line.
      {"a line under a picture row", "picture p\n  |..\n   |xx\n", Refused, 3,
       "`|xx` is indented under a picture row, which takes no lines"},
      {"a cell under a cell", "map m w=2 h=1\n  cell 0 0\n   cell 5 5\n", Refused, 3,
       "`cell 5 5` is indented under `cell`, which takes no lines"},
      {"a tone under a tone", "sound s\n  tone 440 0.1\n   tone nan -1 7\n", Refused, 3,
       "`tone nan -1 7` is indented under `tone`"},
      {"a line under numbers", "numbers 1\n  not a number\n", Refused, 2,
       "`not a number` is indented under `numbers`, which takes no lines"},
      {"a line under languages", "languages 9\n  no language\n", Refused, 2, "is indented under `languages`"},
      {"a line under texts", "texts \"a\"\n  \"b\" notes=7\n", Refused, 2, "is indented under `texts`"},
      {"a line under a key", "key o=5\n  o=6\n", Refused, 2, "`o=6` is indented under `key`"},
      {"a line under the header", "header version=1\n  version=2\n", Refused, 2, "is indented under `header`"},
      {"a line under logics", "logics true\n  false\n", Refused, 2, "is indented under `logics`"},
      {"a line under a music's notes", "music m\n  notes 60\n    62\n", Refused, 3, "is indented under `notes`"},
      {"a line under a sprite's frame row", "sprite s\n  frame\n    |..\n     |xx\n", Refused, 4,
       "`|xx` is indented under a picture row"},
      {"a line under a map row", "map m w=2 h=1\n  |..\n   |..\n", Refused, 3, "is indented under a map row"},
      {"a line under a raw directive", "trailer 00\n  01\n", Refused, 2, "is indented under `trailer`"},
      {"an attribute given twice", "picture p fill=1 fill=999\n", Refused, 1, "`fill=` is given twice"},
      {"an attribute given twice, one apart", "map m w=2 h=1 w= 3\n", Refused, 1, "`w=` is given twice"},
      {"an unknown attribute", "background b w=2 depth=8\n", Refused, 1, "unknown attribute depth"},
      {"a word that is no attribute", "sound s rate=8000 loud\n", Refused, 1, "expected key=value, found `loud`"},
      {"words after a tone's amplitude", "sound s\n  tone 440 0.1 0.5 nan words\n", Refused, 2,
       "words after the amplitude: `nan words`"},
      {"words after a section's name", "program now\n", Refused, 1, "words after `program`: `now`"},
      {"words after the size", "size 600 700\n", Refused, 1, "words after the size: `700`"},
      {"words after a closed row", "picture p\n  |..| ..\n", Refused, 2, "words after the row: `..`"},
      {"a music of notes and bytes", "music m\n  notes 60\n  bytes 4d54\n", Refused, 3,
       "a music holds notes or bytes, not both"},
      {"a music of bytes and notes", "music m\n  bytes 4d54\n  notes 60\n", Refused, 3,
       "a music holds notes or bytes, not both"},
      {"an item's icon given twice", "picture a\nglobal\n  x: real icon=a icon=a\n", Refused, 3,
       "`icon=` is given twice"},
      {"an item's value given twice", "global\n  x: real = 1 = 2\n", Refused, 2, "`=` is given twice"},
      {"an item's raw field given twice", "program\n  real flags=1 flags=2\n", Refused, 2, "`flags=` is given twice"},
      {"a frame under a picture", "picture p\n  frame\n", Refused, 2, "expected a pixel row or a key, found frame"},
      // A comment after a row: the blanks before it are no cells.
      {"a comment after a picture row", "key o=200\npicture p\n  |..oo..   ; two\n", Clean, 0, ""},
      {"a comment after a map row", "map m w=3 h=1\n  |... ; row\n", Clean, 0, ""},
      {"a comment after a closed row", "map m w=3 h=1\n  |...|  ; row\n", Clean, 0, ""},
      // A variable named without its @.
      {"a variable on the line of its element", "global\n  b: sprite = s\nprogram\n  sprite_x b\nsprite s\n",
       Refused, 4, "expected key=value, found `b`: to name the variable b, write @b"},
      {"a variable on a line of its own", "global\n  b: sprite = s\nprogram\n  sprite_x\n    b\nsprite s\n",
       Refused, 5, "unknown element b: to name the variable b, write @b"},
      {"a word that names no variable", "program\n  sprite_x\n    b\n", Refused, 3, "unknown element b"},
      // What a few words make is bounded by the source's size.
      {"two large maps in a short source", "map a w=2048 h=1024\nmap b w=16 h=16\n", Refused, 2,
       "a source of 36 bytes makes at most 16777252 bytes of data besides its pixels"},
      {"an image padded far beyond its source", "size 100000000\n", Refused, 1, "a source of 15 bytes makes at most"},
      // Directives: each read by the one pass its row names, a word no row
      // names refused, and those that stand once refused the second time.
      {"a directive no row names", "pad 4096\n", Refused, 1, "unknown section pad"},
      {"a second header", "header version=1\nheader version=2\n", Refused, 2,
       "`header` stands once in a source, and it stands at line 1"},
      {"a second size", "numbers 1\nsize 600\n\nsize 700\n", Refused, 4,
       "`size` stands once in a source, and it stands at line 2"},
      // Two attributes that write one field of an item.
      {"a value and a target on one declaration",
       "global\n  main: function -> main_def\n  g: real = 5 -> main_body\nlocal\n  main_def: function -> main_body\n"
       "program\n  main_body: function\n",
       Refused, 3, "`=` and `->` both write the item's data table and index: an item takes one of them"},
      {"two numbers on one item", "program\n  num 7 8\n", Refused, 2, "an item has one number of its own: `7` and `8`"},
      {"a lone @ after a number", "program\n  num 7 @\n", Refused, 2, "a lone `@`: a reference is written @LABEL"},
      {"a lone @ as a head", "program\n  @\n", Refused, 2, "a lone `@`"},
      {"a key entry given twice", "key o=200 o=100\n", Refused, 1, "the key gives 'o' twice"},
      {"a sprite's key entry given twice", "sprite s\n  key o=200 x=1 o=100\n", Refused, 2, "the key gives 'o' twice"},
      {"a map key entry given twice", "picture a\npicture b\nmap m w=1 h=1\n  key x=a x=b\n", Refused, 4,
       "the key gives 'x' twice"},
      // Numbers: decimal, or hexadecimal after 0x; nothing before them.
      {"a leading zero is no octal", "map m w=010 h=1\n  |.........\n", Refused, 2,
       "a map row holds one key per cell: 10, not 9"},
      {"a tab before a value", "picture p fill=\t5\n", Refused, 1, "a control character, \\x09 (a tab), stands"},
      {"a tab before a key index", "key o=\t5\n", Refused, 1, "a control character, \\x09 (a tab), stands"},
      {"a key index past a byte", "key o=256\n", Refused, 1, "a key index holds 0..255, not 256"},
      {"a note past 127", "music m\n  notes 60 128\n", Refused, 2, "a note holds 0..127, not 128"},
      {"a frame past the sprite's pictures", "sprite s frames=1\n  frame\n    |..\n  frame\n", Refused, 4,
       "more frames than the sprite has pictures: it has 1"},
      // Between a row's bars every character is a cell.
      {"blanks before a picture row's closing bar", "picture p\n  |..  |\n", Refused, 2,
       "no key for ' ': a blank between the bars of a row is a cell, and no key names it"},
      {"blanks before a map row's closing bar", "map m w=3 h=1\n  |.. |\n", Refused, 2, "no key for ' '"},
      // Every byte a record writes is counted: sprites of 65536 pictures of
      // 0 x 0 pixels, each 32 bytes of header and 65536 size words.
      {"sprites of empty pictures past what the source's size allows", [] {
         std::string s;
         for (int i = 0; i < 100; i++) s += "sprite s" + std::to_string(i) + " w=0 h=0 frames=65536\n";
         return s;
       }(),
       Refused, 65, "a source of 3190 bytes makes at most 16780406 bytes of data besides its pixels (its own size "
       "and 16777216 more), not 17041448 (16779272 before this line)"},
      // A language is given once a source and once a text: a block of one
      // given again would never show.
      {"a language 65536 times", [] {
         std::string s = "languages";
         for (int i = 0; i < 65536; i++) s += " 9";
         return s + "\n";
       }(),
       Refused, 1, "language 9 is given twice (first at line 1)"},
      {"a text in one language 65536 times", [] {
         std::string s = "texts {";
         for (int i = 0; i < 65536; i++) s += " 9:\"a\"";
         return s + "}\n";
       }(),
       Refused, 1, "language 9 is given twice in these texts"},
      {"numbers past the REAL table's bound", "numbers" + [] {
         std::string s;
         for (int i = 0; i <= 1048576; i++) s += " 1";
         return s;
       }() + "\n",
       Refused, 1, "the REAL table holds at most 1048576 numbers, not 1048577"},
  };
  return cases;
}

// The warnings in one text, for a failure message.
std::string Listed(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& l : lines) all += "\n  " + l;
  return all;
}

std::string ScratchDir() {
  std::string dir = std::string(YELTO_BUILD_DIR) + "/host-scratch";
  EXPECT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
  return dir;
}

// yltasm's exit code, or 128 + the signal that ended it.
int YltasmExit(const std::string& options, const std::string& program, const std::string& out) {
  std::string tool = std::string(YELTO_BUILD_DIR) + "/tools/yltasm ";
  int status = system((tool + options + " '" + program + "' '" + out + "' >/dev/null 2>&1").c_str());
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AssemblerHostile, RefusedWithTheLineOrWarnedWithIt) {
  for (const HostileCase& c : HostileCases()) {
    std::vector<uint8_t> image;
    std::vector<std::string> warnings;
    std::string error;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    bool written = AssembleImage(c.Source, image, error, &warnings);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 1.0) << c.What;
    std::string expected = "line " + std::to_string(c.Line) + ": ";
    if (c.Gives == Refused) {
      EXPECT_FALSE(written) << c.What;
      EXPECT_EQ(0u, error.find(expected)) << c.What << " gave: " << error;
      EXPECT_NE(std::string::npos, error.find(c.Says)) << c.What << " gave: " << error;
      continue;
    }
    ASSERT_TRUE(written) << c.What << ": " << error;
    if (c.Gives == Clean) {
      EXPECT_EQ(std::vector<std::string>(), warnings) << c.What;
      continue;
    }
    bool said = false, refusal = false;
    for (const std::string& w : warnings)
      if (w.find(expected) == 0 && w.find(c.Says) != std::string::npos) {
        said = true;
        refusal = w.find("the engine refuses this image") != std::string::npos;
      }
    EXPECT_TRUE(said) << c.What << " gave:" << Listed(warnings);
    if (refusal) {
      EXPECT_NE(ImageGood, CheckProgramImage(image.data(), (uint32_t)image.size()).Fault) << c.What;
    }
  }
}

// Through yltasm: 1 for a refused source, in both modes; 0 for a warned one,
// which --strict refuses; never a signal.
TEST(AssemblerHostile, YltasmExitsWithOneNeverASignal) {
  std::string dir = ScratchDir(), program = dir + "/hostile.yl", out = dir + "/hostile.img";
  for (const HostileCase& c : HostileCases()) {
    ASSERT_TRUE(WriteFileBytes(program, std::vector<uint8_t>(c.Source.begin(), c.Source.end())));
    EXPECT_EQ(c.Gives == Refused ? 1 : 0, YltasmExit("", program, out)) << c.What;
    EXPECT_EQ(c.Gives == Clean ? 0 : 1, YltasmExit("--strict", program, out)) << c.What;
    EXPECT_EQ(c.Gives == Refused ? 1 : 0, YltasmExit("--list", program, out)) << c.What;
  }
  remove(program.c_str());
}

// A source larger than yltasm reads is refused before it is read: a sparse
// file, so the test writes nothing of its size.
TEST(AssemblerHostile, YltasmRefusesASourceTooLargeToRead) {
  std::string dir = ScratchDir(), program = dir + "/huge.yl", out = dir + "/huge.img";
  ASSERT_TRUE(WriteFileBytes(program, {}));
  ASSERT_EQ(0, truncate(program.c_str(), (off_t)(MaxSourceBytes + 1)));
  EXPECT_EQ(1, YltasmExit("", program, out));
  remove(program.c_str());
}

// Data of every form counts toward a sound's bound and the image's, and so
// does every byte of a record (its headers, size words, a one-note file, a
// TEXT block, an item and its import name), each refused at the line that
// passes it: sources too large for the table of hostile ones, each made here.
TEST(AssemblerBounds, EveryFormOfDataCountsTowardBothBounds) {
  std::string hexLine = "  bytes " + std::string(8192, 'a') + "\n";  // 4096 bytes
  // 268435456 bytes in 17 lines: 268435244 pixels, 12 bytes of each
  // background's sides and size word, and the 8 of the TEXT block.
  std::string pictures;
  for (int i = 0; i < 15; i++) pictures += "background b" + std::to_string(i) + " w=4096 h=4096\n";
  pictures += "background b15 w=4096 h=4095\nbackground b16 w=4 h=971\n";
  std::string samples = "sound s\n  samples";
  for (int i = 0; i <= 8388608; i++) samples += " 0";
  // 1000000 lines of 15 bytes, each a music of 38 bytes (the file of one
  // note and its size word): 15000000 + 16777216 bytes allow 836242 of
  // them after the 8 bytes of the TEXT block.
  std::string musics;
  for (int i = 0; i < 1000000; i++) {
    char line[16];
    snprintf(line, sizeof line, "music m%07d\n", i);
    musics += line;
  }
  const struct {
    const char* What;
    std::string Source;
    int Line;
    const char* Says;
  } cases[] = {
      {"a sound's bytes lines one byte past its bound", "sound s\n" + [&] {
         std::string lines;
         for (int i = 0; i < 4096; i++) lines += hexLine;
         return lines;
       }() + "  bytes 00\n",
       4098, "a sound holds at most 16777216 bytes of data, not 16777217"},
      {"8388609 samples of 16 bits", samples + "\n", 2, "a sound holds at most 16777216 bytes of data, not 16777218"},
      {"backgrounds up to the bound and a sound byte", pictures + "sound s\n  bytes 00\n", 19,
       "an image holds at most 268435456 bytes of data, not 268435457 (268435456 before this line)"},
      {"backgrounds up to the bound and a music byte", pictures + "music m\n  bytes 00\n", 19,
       "an image holds at most 268435456 bytes of data, not 268435457"},
      {"backgrounds up to the bound and a number", pictures + "numbers 1\n", 18,
       "an image holds at most 268435456 bytes of data, not 268435464"},
      {"backgrounds up to the bound and an empty sound", pictures + "sound s\n", 18,
       "an image holds at most 268435456 bytes of data, not 268435468"},
      {"backgrounds up to the bound and an item", pictures + "global\n  group\n", 19,
       "an image holds at most 268435456 bytes of data, not 268435462"},
      {"backgrounds up to the bound and an empty background", pictures + "background e w=0 h=0\n", 18,
       "an image holds at most 268435456 bytes of data, not 268435468"},
      {"backgrounds up to the bound and a music without notes, a file of one note", pictures + "music m\n", 18,
       "an image holds at most 268435456 bytes of data, not 268435494"},
      {"backgrounds up to the bound and a map of one cell", pictures + "map m\n", 18,
       "an image holds at most 268435456 bytes of data, not 268435464 (268435456 before this line)"},
      {"musics without notes past what the source's size allows", musics, 836243,
       "a source of 15000000 bytes makes at most 31777216 bytes of data besides its pixels (its own size and 16777216 "
       "more), not 31777242 (31777204 before this line)"},
      {"backgrounds up to the bound after a second language block", "languages 9 7\n" + pictures, 18,
       "an image holds at most 268435456 bytes of data, not 268435464 (268435452 before this line)"},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_FALSE(AssembleImage(c.Source, image, error)) << c.What;
    EXPECT_EQ(std::vector<uint8_t>(), image) << c.What;
    EXPECT_EQ(0u, error.find("line " + std::to_string(c.Line) + ": ")) << c.What << " gave: " << error;
    EXPECT_NE(std::string::npos, error.find(c.Says)) << c.What << " gave: " << error;
  }
}

// The raw directives are there to write images the engine refuses: they go
// on writing them, even with --strict, with a note naming the last of them.
TEST(AssemblerHostile, RawDirectivesWriteRefusedImagesWithANote) {
  const struct {
    const char* Source;
    const char* Note;
  } cases[] = {
      {"size 500\n", "line 1: the raw directives write an image the engine refuses: too short"},
      {"numbers 1\ntable REAL count=2\ntrailer 00\n",
       "line 3: the raw directives write an image the engine refuses: table too small for its count (REAL)"},
      {"bytes SOUND 00\ntable SOUND count=1\n",
       "line 2: the raw directives write an image the engine refuses: sound outside its table (SOUND record 0)"},
      {"size 4000\n", nullptr},
  };
  std::string dir = ScratchDir(), program = dir + "/raw.yl", out = dir + "/raw.img";
  for (const auto& c : cases) {
    std::vector<uint8_t> image;
    std::vector<std::string> warnings, notes;
    std::string error;
    ASSERT_TRUE(AssembleImage(c.Source, image, error, &warnings, &notes)) << c.Source << error;
    EXPECT_EQ(std::vector<std::string>(), warnings) << c.Source;
    EXPECT_EQ(c.Note ? std::vector<std::string>{c.Note} : std::vector<std::string>(), notes) << c.Source;
    ASSERT_TRUE(WriteFileBytes(program, std::vector<uint8_t>(c.Source, c.Source + strlen(c.Source))));
    remove(out.c_str());
    EXPECT_EQ(0, YltasmExit("--strict", program, out)) << c.Source;
    std::vector<uint8_t> written;
    EXPECT_TRUE(ReadFileBytes(out, written)) << c.Source;
    EXPECT_EQ(image, written) << c.Source;
  }
}

// A seeded generator (splitmix64): the same seed gives the same input on
// every machine.
struct Random {
  uint64_t State;
  uint64_t Next() {
    uint64_t z = (State += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n ? (size_t)(Next() % n) : 0; }
  bool OneIn(size_t n) { return Below(n) == 0; }
};

// The spaces a line starts with (all of a blank line's).
size_t IndentOf(const std::string& line) {
  size_t n = line.find_first_not_of(' ');
  return n == std::string::npos ? line.size() : n;
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at <= s.size()) {
    size_t end = s.find('\n', at);
    if (end == std::string::npos) end = s.size();
    lines.push_back(s.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines, const char* between) {
  std::string s;
  for (size_t i = 0; i < lines.size(); i++) s += (i ? between : "") + lines[i];
  return s;
}

// Numbers at the edges of the fields and bounds, and beyond them.
const char* const EdgeNumbers[] = {
    "0",          "1",          "-1",         "2",          "7",          "255",        "256",
    "-128",       "65535",      "65536",      "-32769",     "1023",       "1024",       "1025",
    "4194304",    "4194305",    "16777216",   "16777217",   "0x7FFFFFFF", "0x80000000", "0xFFFFFFFF",
    "4294967296", "-2147483649", "9223372036854775807", "9223372036854775808", "-9223372036854775808",
    "18446744073709551615", "99999999999999999999", "1e9", "1e300", "-1e300", "nan", "inf", "-inf",
    "0.5",        "1e-300",     "268435456",  "268435457",  "010",        "08"};

// Words and texts to put in: section words, directives, escapes, quotes.
const char* const EdgeWords[] = {
    "program", "global", "local", "map", "sprite", "sound", "picture", "background", "music", "table",
    "bytes", "trailer", "size", "header", "languages", "texts", "numbers", "logics", "key", "cell",
    "frame", "tone", "samples", "notes", "group", "@main", "->", "=", "\"\\q\"", "\"\\x4\"", "{9:\"a\"",
    "{", "}", "\"", ":", "|..", "x=", "w=", "h=", "frames=", "cells=", "size=", "flags=", "rate=",
    "channels=", "#-1", "@", "off", "off80", "\\"};

// The kinds of change, each applied at a random place.
enum Mutation { DropLine, RepeatLine, SwapLines, BorrowLine, DropWord, ReplaceWord, EdgeNumber, Indent, Nest,
                ChangeByte, InsertByte, DropBytes, MutationCount };

// Where the words of a line are (separated by spaces): start and length.
std::vector<std::pair<size_t, size_t>> WordsOf(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> words;
  size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    size_t end = line.find(' ', at);
    if (end == std::string::npos) end = line.size();
    words.push_back({at, end - at});
    at = end;
  }
  return words;
}

std::string RandomWordOf(Random& r, const std::string& line) {
  std::vector<std::pair<size_t, size_t>> words = WordsOf(line);
  if (words.empty()) return "x";
  std::pair<size_t, size_t> w = words[r.Below(words.size())];
  return line.substr(w.first, w.second);
}

// One word of the line replaced, or taken out when `with` is null; the
// indentation stays.
void ChangeWord(Random& r, std::string& line, const std::string* with) {
  std::vector<std::pair<size_t, size_t>> words = WordsOf(line);
  if (words.empty()) return;
  std::pair<size_t, size_t> w = words[r.Below(words.size())];
  line.replace(w.first, w.second, with ? *with : std::string());
}

// A run of digits (with its sign and 0x) replaced by an edge number.
void ChangeNumber(Random& r, std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i++)
    if (isdigit((unsigned char)s[i]) && (i == 0 || !isalnum((unsigned char)s[i - 1]))) starts.push_back(i);
  if (starts.empty()) return;
  size_t at = starts[r.Below(starts.size())], end = at;
  while (end < s.size() && (isalnum((unsigned char)s[end]) || s[end] == '.')) end++;
  if (at > 0 && s[at - 1] == '-') at--;
  s.replace(at, end - at, r.OneIn(8) ? std::to_string(r.Next() % 100000) : EdgeNumbers[r.Below(std::size(EdgeNumbers))]);
}

// A change of single bytes: one replaced, one put in, or a few taken out.
void MutateBytes(Random& r, Mutation m, std::string& source) {
  const char special[] = {'\t', '\r', '\0', '"', '\\', '{', '}', '|', ';', '=', ':', '@', '#', ' ', '\n', '-', '.'};
  size_t at = r.Below(source.size());
  char c = r.OneIn(2) ? special[r.Below(sizeof special)] : (char)r.Next();
  if (m == ChangeByte && at < source.size()) source[at] = c;
  if (m == InsertByte) source.insert(source.begin() + at, c);
  if (m == DropBytes) source.erase(at, 1 + r.Below(16));
}

// A chain of nested items under line a, around the engine's depth limit.
void NestUnder(Random& r, std::vector<std::string>& lines, size_t a) {
  const size_t depths[] = {2, 50, 1023, 1024, 1025, 1100};
  const char* const heads[] = {"group", "if", "+", "num 1", "list"};
  size_t depth = depths[r.Below(std::size(depths))];
  const char* head = heads[r.Below(std::size(heads))];
  if (lines[a].find_first_not_of(' ') == std::string::npos) return;  // a blank line has no children
  size_t spaces = IndentOf(lines[a]);
  std::vector<std::string> chain;
  for (size_t k = 1; k <= depth; k++) chain.push_back(std::string(spaces + k, ' ') + head);
  lines.insert(lines.begin() + a + 1, chain.begin(), chain.end());
}

void Mutate(Random& r, std::string& source, const std::vector<std::string>& corpus) {
  Mutation m = (Mutation)r.Below(MutationCount);
  if (m == ChangeByte || m == InsertByte || m == DropBytes) return MutateBytes(r, m, source);
  std::vector<std::string> lines = Lines(source);
  size_t a = r.Below(lines.size()), b = r.Below(lines.size());
  switch (m) {
    case DropLine: {
      // The line and the lines indented below it: an item and its subtree.
      size_t end = a + 1, indent = IndentOf(lines[a]);
      while (end < lines.size() && !lines[end].empty() && IndentOf(lines[end]) > indent) end++;
      lines.erase(lines.begin() + a, lines.begin() + end);
      break;
    }
    case RepeatLine: lines.insert(lines.begin() + a, r.OneIn(4) ? 200 : 1 + r.Below(3), lines[a]); break;
    case SwapLines: {
      // Each keeps the indentation of the place it goes to.
      size_t ia = IndentOf(lines[a]), ib = IndentOf(lines[b]);
      std::string la = std::string(ib, ' ') + lines[a].substr(ia), lb = std::string(ia, ' ') + lines[b].substr(ib);
      lines[a] = la;
      lines[b] = lb;
      break;
    }
    case BorrowLine: {
      // Indented as line a, so that it mostly stands where an item may.
      std::vector<std::string> other = Lines(corpus[r.Below(corpus.size())]);
      std::string line = other[r.Below(other.size())];
      lines.insert(lines.begin() + a, std::string(IndentOf(lines[a]), ' ') + line.substr(IndentOf(line)));
      break;
    }
    case DropWord: ChangeWord(r, lines[a], nullptr); break;
    case ReplaceWord: {
      std::string word = r.OneIn(2) ? std::string(EdgeWords[r.Below(std::size(EdgeWords))])
                                    : RandomWordOf(r, lines[b]);
      ChangeWord(r, lines[a], &word);
      break;
    }
    case EdgeNumber: ChangeNumber(r, lines[a]); break;
    case Indent: {
      size_t spaces = IndentOf(lines[a]);
      size_t wanted = r.OneIn(2) ? IndentOf(lines[b]) : r.OneIn(2) ? spaces + 1 + r.Below(4) : r.Below(spaces + 1);
      lines[a] = std::string(wanted, ' ') + lines[a].substr(spaces);
      break;
    }
    case Nest: NestUnder(r, lines, a); break;
    default: break;
  }
  source = Joined(lines, "\n");
}

// What the fuzz run is doing now, for a report when a signal or a sanitizer
// ends it: the seed of the input and its source.
std::atomic<uint64_t> CurrentSeed;
std::atomic<const std::string*> CurrentSource;
std::atomic<int64_t> CurrentStart;  // steady clock, ms; 0 between inputs
char CrashFile[512];

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Async-signal-safe: the seed on the standard error and the source in
// CrashFile.
void TellCurrentInput(const char* why) {
  char line[160];
  uint64_t seed = CurrentSeed.load();
  char digits[24];
  int n = 0;
  do digits[n++] = (char)('0' + seed % 10); while ((seed /= 10) > 0);
  size_t k = 0;
  const char* head = "\nassembler fuzz: the input of YELTO_FUZZ_SEED=";
  while (*head) line[k++] = *head++;
  while (n > 0) line[k++] = digits[--n];
  for (const char* p = " YELTO_FUZZ_RUNS=1 "; *p;) line[k++] = *p++;
  for (const char* p = why; *p && k < sizeof line - 2;) line[k++] = *p++;
  line[k++] = '\n';
  if (write(2, line, k) < 0) return;
  const std::string* source = CurrentSource.load();
  int fd = open(CrashFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0 && source) {
    if (write(fd, source->data(), source->size()) < 0) {
    }
    close(fd);
  }
}

#if defined(__SANITIZE_ADDRESS__)
void OnSanitizerReport() {
  TellCurrentInput("gave the sanitizer report above; its source is in host-scratch/fuzz-input.yl");
}
#else
void OnSignal(int signal) {
  TellCurrentInput("ended with a signal; its source is in host-scratch/fuzz-input.yl");
  raise(signal);  // SA_RESETHAND: the default action now
}

#endif

void WatchForSignals() {
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(OnSanitizerReport);
#else
  struct sigaction a = {};
  a.sa_handler = OnSignal;
  a.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &a, nullptr);
#endif
}

uint64_t EnvNumber(const char* name, uint64_t fallback) {
  const char* v = getenv(name);
  return v && *v ? strtoull(v, nullptr, 0) : fallback;
}

// Whether a message starts "line N: ".
bool NamesALine(const std::string& m) {
  size_t digits = m.find_first_not_of("0123456789", 5);
  return m.compare(0, 5, "line ") == 0 && digits > 5 && digits != std::string::npos && m.compare(digits, 2, ": ") == 0;
}

// The item records of table t (GLOBAL, LOCAL or PROGRAM) of an image the
// engine's check accepted.
ProgramItem* ImageItems(std::vector<uint8_t>& image, int t, uint32_t& count) {
  const ImageHeader* h = reinterpret_cast<const ImageHeader*>(image.data());
  size_t at = h->HeaderSize;
  for (int k = 0; k < TableGlobal + t; k++) at += h->Directory[k].ByteSize;
  count = h->Directory[TableGlobal + t].Count;
  return reinterpret_cast<ProgramItem*>(image.data() + at);
}

// The fields an item of the image holds, as ItemRead bits.
uint8_t HeldFields(const ProgramItem& p) {
  return (p.RefTable == RefGlobal || p.RefTable == RefLocal ? ReadRef : 0) |
         (p.DataTable != DataNone || p.DataIndex != -1 ? ReadData : 0) | (p.TextIndex != -1 ? ReadText : 0) |
         (p.IconIndex != -1 ? ReadIcon : 0);
}

// What the engine read of the items of one table, with their tree as the
// assembler wrote it: per item, whether it or one around it is switched off,
// and whether the engine read anything of it or of an item inside it.
struct TableReads {
  std::vector<bool> Off, Holds;
};

// A declaration (t 0 or 1) is switched off only where the engine read its
// flag; a PROGRAM item wherever it holds one.
TableReads ReadsOf(int t, const ProgramItem* items, const std::vector<WrittenItem>& written,
                   const std::vector<uint8_t>& reads) {
  size_t n = written.size();
  TableReads r = {std::vector<bool>(n), std::vector<bool>(n)};
  for (size_t k = 0; k < n; k++) {
    int32_t p = written[k].Parent;
    bool looked = t == 2 || (reads[k] & ReadOff);
    r.Off[k] = ((items[k].Flags & ItemSwitchedOff) && looked) || (p >= 0 && r.Off[p]);
  }
  for (size_t k = n; k-- > 0;) {
    r.Holds[k] = r.Holds[k] || reads[k] != 0;
    if (written[k].Parent >= 0) r.Holds[written[k].Parent] = r.Holds[written[k].Parent] || r.Holds[k];
  }
  return r;
}

// A field an item of the image holds, or a child of a declaration, that the
// engine's load and compile did not read and that no warning names at its
// line or the line of an item around it; empty when there is none. Of a
// declaration the engine reads no field of (a variable nothing refers to),
// what a reference to it would read counts as read. Left aside: items
// written with raw fields, switched-off ones and PROGRAM items the compile's
// reports say it drops or passes over.
std::string UnwarnedField(std::vector<uint8_t> image, const AssembledItems& a,
                          const std::vector<std::string>& warnings) {
  std::vector<bool> warned;
  // The closing line of warnings cut short stands for those from its line on.
  size_t allFrom = SIZE_MAX;
  for (const std::string& w : warnings) {
    size_t line = (size_t)atoi(w.c_str() + 5);
    if (IsClosingLine(w)) allFrom = line;
    if (warned.size() <= line) warned.resize(line + 1);
    warned[line] = true;
  }
  for (int t = 0; t < 3; t++) {
    uint32_t count;
    const ProgramItem* items = ImageItems(image, t, count);
    const std::vector<WrittenItem>& written = a.Written.Tables[t];
    const std::vector<uint8_t>& reads = a.Compiled.Reads[t];
    const std::vector<uint8_t> uses = t < 2 ? a.Compiled.UseReads[t] : std::vector<uint8_t>(count);
    if (reads.size() != count || written.size() != count || uses.size() != count) continue;
    TableReads r = ReadsOf(t, items, written, reads);
    std::vector<bool> reported = t == 2 ? ReportedProgramItems(a.Compiled, written) : std::vector<bool>(count);
    for (uint32_t k = 0; k < count; k++) {
      if (r.Off[k] || written[k].Raw || reported[k]) continue;
      bool told = false;
      for (int32_t i = (int32_t)k; i >= 0 && !told; i = written[i].Parent)
        told = (size_t)written[i].Line >= allFrom ||
               ((size_t)written[i].Line < warned.size() && warned[written[i].Line]);
      std::string where = ImageTableNames[TableGlobal + t] + std::string(" item ") + std::to_string(k) +
                          " (line " + std::to_string(written[k].Line) + ")";
      if (t < 2 && written[k].Parent >= 0 && !r.Holds[k] && !told)
        return where + ", a child of a declaration, is neither read nor warned about";
      if ((HeldFields(items[k]) & ~(reads[k] | uses[k]) & ReadFields) && !told)
        return where + " holds a field that is neither read nor warned about";
    }
  }
  return std::string();
}

// The name of a table.
std::string ReadAsName(int32_t table) {
  return table >= 0 && table < ImageTableCount ? ImageTableNames[table] : "no table " + std::to_string(table);
}

// An item of the image whose DataIndex the engine read as another table than
// the one its DataTable names (or as no storage), or whose storage lent in
// its place it read as another table than the storage's; empty when there is
// none. The image's own records against what each read said it read them as
// (a reference's, as far as it would read a declaration nothing refers to).
// Left aside: items written with raw fields, and an image whose header moves
// its tables, so that the engine loads other bytes as the items written.
std::string ReadAsOther(std::vector<uint8_t> image, const AssembledItems& a) {
  if (reinterpret_cast<const ImageHeader*>(image.data())->HeaderSize != ImageHeaderSize) return std::string();
  for (int t = 0; t < 3; t++) {
    uint32_t count;
    const ProgramItem* items = ImageItems(image, t, count);
    const WatchedCompile& c = a.Compiled;
    const std::vector<WrittenItem>& written = a.Written.Tables[t];
    if (written.size() != count || c.DataAs[t].size() != count || c.LentAs[t].size() != count) continue;
    for (uint32_t k = 0; k < count; k++) {
      if (written[k].Raw) continue;
      uint32_t own = c.DataAs[t][k], lent = c.LentAs[t][k];
      if (t < 2 && k < c.UseDataAs[t].size()) own |= c.UseDataAs[t][k], lent |= c.UseLentAs[t][k];
      const ProgramItem& p = items[k];
      std::string where = ImageTableNames[TableGlobal + t] + std::string(" item ") + std::to_string(k) + " (line " +
                          std::to_string(written[k].Line) + ")";
      bool holds = p.DataTable != DataNone || p.DataIndex != -1;
      // A read that finds no storage counts for a value only where no read
      // takes the index as a table's, and never for storage lent.
      if (holds && own == ReadAsBit(NoTable))
        return where + " holds a value of " + ReadAsName(p.DataTable) + " where the engine reads no storage";
      for (int32_t as = 0; as < ImageTableCount; as++) {
        if (holds && (own & ReadAsBit((int8_t)as)) && as != p.DataTable)
          return where + " holds a value of " + ReadAsName(p.DataTable) + " that the engine reads as " +
                 ReadAsName(as);
        if ((lent & ReadAsBit((int8_t)as)) && as != c.LentTables[t][k])
          return where + " is lent storage of " + ReadAsName(c.LentTables[t][k]) + " that the engine reads as " +
                 ReadAsName(as);
      }
    }
  }
  return std::string();
}

// The fields the engine was not told to read, cleared in a copy of the
// image, and the children of declarations it read nothing of, made groups:
// the engine's compile of the copy makes the same steps and values; empty
// when it does.
std::string ReadUntold(std::vector<uint8_t> image, const AssembledItems& a) {
  bool changed = false;
  for (int t = 0; t < 3; t++) {
    uint32_t count;
    ProgramItem* items = ImageItems(image, t, count);
    const std::vector<WrittenItem>& written = a.Written.Tables[t];
    const std::vector<uint8_t>& reads = a.Compiled.Reads[t];
    if (reads.size() != count || written.size() != count) continue;
    TableReads r = ReadsOf(t, items, written, reads);
    for (uint32_t k = 0; k < count; k++) {
      ProgramItem& p = items[k];
      uint8_t unread = HeldFields(p) & ~reads[k];
      if (unread & ReadRef) p.RefTable = RefElement, p.RefIndex = 0;
      if (unread & ReadData) p.DataTable = DataNone, p.DataIndex = -1;
      if (unread & ReadText) p.TextIndex = -1;
      if (unread & ReadIcon) p.IconIndex = -1;
      bool ignored = t < 2 && written[k].Parent >= 0 && !r.Holds[k];
      if (ignored) p.ElementId = El::group;
      changed = changed || unread || ignored;
    }
  }
  if (!changed) return std::string();
  WatchedCompile again;
  CompileWatched(image.data(), image.size(), again, INT64_MAX, true);
  const WatchedCompile& once = a.Compiled;
  bool same = again.Accepted == once.Accepted && again.EntryCallIndex == once.EntryCallIndex &&
              again.Values == once.Values && again.Steps.size() == once.Steps.size();
  for (size_t i = 0; same && i < once.Steps.size(); i++)
    same = again.Steps[i].Text == once.Steps[i].Text && again.Steps[i].Param1 == once.Steps[i].Param1 &&
           again.Steps[i].Param2 == once.Steps[i].Param2;
  return same ? std::string() : "a field or a child the engine was not told to read changes what it makes of the image";
}

// The lines of a source that hold something and their words, counted here
// as the format defines them, apart from the assembler's reader: a pixel
// row is a word up to its closing '|' or a comment, a string or texts by
// language one word, a comment ends the line.
ReadCounts FormatCounts(const std::string& source) {
  ReadCounts n;
  for (const std::string& raw : Lines(source)) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t i = IndentOf(line), end = line.size();
    if (i == end || line[i] == ';') continue;
    n.Lines++;
    if (line[i] == '|') {
      n.Words++;
      i = line.find_first_of("|;", i + 1);
      if (i == std::string::npos) continue;
      if (line[i] == '|') i++;
    }
    // A quoted text from its quote: to after its closing quote.
    auto skipQuoted = [&](size_t q) {
      for (q++; q < end && line[q] != '"'; q++)
        if (line[q] == '\\') q++;
      return q + 1;
    };
    while (true) {
      while (i < end && line[i] == ' ') i++;
      if (i >= end || line[i] == ';') break;
      n.Words++;
      if (line[i] == '"') {
        i = skipQuoted(i);
      } else if (line[i] == '{') {
        while (i < end && line[i] != '}') i = line[i] == '"' ? skipQuoted(i) : i + 1;
        i++;
      } else {
        while (i < end && line[i] != ' ' && line[i] != ';' && line[i] != '"') i++;
      }
    }
  }
  return n;
}

// Seeds whose inputs once found a fault, run again with the others. At
// 2883918 and 1923287 a `text` stands under a sprite variable, whose storage
// the loader lends it: it was written, to be read as a text.
const uint64_t KeptSeeds[] = {2883918, 1923287};

// YELTO_FUZZ_RUNS inputs (default 1500), the first of seed YELTO_FUZZ_SEED
// (default 1) and the others of the seeds after it. Each is assembled with
// its listing; it fails when it takes longer than YELTO_FUZZ_BOUND_MS (2000),
// when a refusal or a warning names no line, on an internal error (the
// compile's reports disagree with its steps, or a line of the source was not
// finished exactly once by the rules that read it), when a source is written of
// which a line or a word was neither taken nor refused, when the image
// written is one the engine's check refuses without a warning or a note that
// says so, when an item of it holds a value (or is lent storage) that the
// engine reads as another kind than it is (ReadAsOther), and on a field or a
// line under a declaration the engine neither reads nor is warned about, or
// was not told it read (UnwarnedField, ReadUntold).
// A signal or a sanitizer report ends the whole run, naming the seed; an
// input that runs 30 s past its bound ends it too. Without YELTO_FUZZ_SEED
// the kept seeds run after the others.
TEST(AssemblerFuzz, EveryMutatedSourceIsWrittenOrRefusedWithItsLine) {
  std::vector<std::string> corpus;
  for (const StepProgram& p : StepPrograms(YELTO_SOURCE_DIR)) {
    ASSERT_FALSE(p.Source.empty()) << p.Name;
    corpus.push_back(p.Source);
  }
  size_t programs = corpus.size();
  for (const HostileCase& c : HostileCases())
    if (c.Source.size() < 100000) corpus.push_back(c.Source);
  corpus.push_back(Nested("program", 1025));
  uint64_t runs = EnvNumber("YELTO_FUZZ_RUNS", 1500), first = EnvNumber("YELTO_FUZZ_SEED", 1);
  std::vector<uint64_t> seeds;
  for (uint64_t i = 0; i < runs; i++) seeds.push_back(first + i);
  if (!getenv("YELTO_FUZZ_SEED")) seeds.insert(seeds.end(), std::begin(KeptSeeds), std::end(KeptSeeds));
  int64_t bound = (int64_t)EnvNumber("YELTO_FUZZ_BOUND_MS", 2000);
  snprintf(CrashFile, sizeof CrashFile, "%s/fuzz-input.yl", ScratchDir().c_str());
  WatchForSignals();
  std::atomic<bool> done(false);
  std::thread watchdog([&] {
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      int64_t start = CurrentStart.load();
      if (start && NowMs() - start > bound + 30000) {
        TellCurrentInput("still runs 30 s past its bound; its source is in host-scratch/fuzz-input.yl");
        _exit(3);
      }
    }
  });
  int failures = 0;
  uint64_t i = 0, refused = 0, warned = 0, noted = 0;
  for (; i < seeds.size() && failures < 10; i++) {
    uint64_t seed = seeds[i];
    Random r = {seed};
    // Most inputs start from a program, the others from a hostile source.
    std::string source = corpus[r.OneIn(5) ? programs + r.Below(corpus.size() - programs) : r.Below(programs)];
    for (size_t m = 1 + r.Below(3); m > 0; m--) Mutate(r, source, corpus);
    CurrentSeed = seed;
    CurrentSource = &source;
    CurrentStart = NowMs();
    ImageWriter writer;
    std::string error, listing;
    std::vector<std::string> warnings, notes;
    ReadCounts read;
    AssembledItems items;
    bool written = AssembleProgram(source, writer, error, &warnings, &listing, &notes, &read, &items);
    std::vector<uint8_t> image;
    if (written) image = writer.Write();
    int64_t took = NowMs() - CurrentStart.load();
    CurrentStart = 0;
    std::string fault;
    if (took > bound) fault = "took " + std::to_string(took) + " ms";
    if (!written && !NamesALine(error)) fault = "refused without a line: " + error;
    ReadCounts format = written ? FormatCounts(source) : read;
    if (read.Lines != format.Lines || read.Words != format.Words)
      fault = "read " + std::to_string(read.Lines) + " lines and " + std::to_string(read.Words) + " words of " +
              std::to_string(format.Lines) + " and " + std::to_string(format.Words);
    // The compile's reports disagree with its steps, or a line was not
    // finished exactly once.
    if (!written && error.find("internal error") != std::string::npos) fault = error;
    for (const std::string& m : warnings)
      if (!NamesALine(m)) fault = "a warning without a line: " + m;
    bool toldRefusal = false;
    for (const std::vector<std::string>* said : {&warnings, &notes})
      for (const std::string& m : *said) toldRefusal = toldRefusal || m.find("the engine refuses") != std::string::npos;
    if (written && CheckProgramImage(image.data(), (uint32_t)image.size()).Fault != ImageGood && !toldRefusal)
      fault = "an image the engine refuses, written without a word";
    if (written && items.Compiled.Checked && fault.empty()) fault = ReadAsOther(items.Image, items);
    if (written && items.Compiled.Checked && fault.empty()) fault = UnwarnedField(items.Image, items, warnings);
    if (written && items.Compiled.Checked && fault.empty()) fault = ReadUntold(items.Image, items);
    refused += !written;
    warned += written && !warnings.empty();
    noted += written && !notes.empty();
    if (fault.empty()) continue;
    failures++;
    std::string path = ScratchDir() + "/fuzz-" + std::to_string(seed) + ".yl";
    WriteFileBytes(path, std::vector<uint8_t>(source.begin(), source.end()));
    ADD_FAILURE() << "YELTO_FUZZ_SEED=" << seed << " YELTO_FUZZ_RUNS=1: " << fault << " (source in " << path << ")";
  }
  done = true;
  watchdog.join();
  CurrentSource = nullptr;
  printf("assembler fuzz: %llu inputs from seed %llu: %llu refused, %llu written with warnings, %llu with notes\n",
         (unsigned long long)i, (unsigned long long)first, (unsigned long long)refused,
         (unsigned long long)warned, (unsigned long long)noted);
}

}  // namespace
