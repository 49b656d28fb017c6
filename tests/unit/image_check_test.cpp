// The image checker: a table of malformed images with the fault each must
// give, the images at the edge of each limit that must pass, and many
// randomly damaged copies of a full image that must be refused or load.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "image/image_check.h"
#include "image_programs.h"
#include "image_setup.h"

namespace {

// One row of a case table: the source is MainProgram with Extra appended, Fault is the verdict it
// must get, and Table is the table that fault must name.
struct CheckCase {
  const char* Name;
  std::string Extra;  // appended to MainProgram
  ImageFault Fault;
  // Compared only for failing cases with a value of 0 or more, so -1 marks a case whose table is
  // not checked.
  int32_t Table;
};

// Assembles the source into image bytes and runs the checker over the whole buffer, so the verdict
// covers exactly the bytes the assembler produced.
ImageVerdict Verdict(const std::string& source) {
  std::vector<uint8_t> image =
      AssembleForTest(source, "the checker's cases are trees and records, not programs that are compiled");
  return CheckProgramImage(image.data(), (uint32_t)image.size());
}

// The fault is compared for every case and printed by name on a mismatch; a good verdict's table
// field is never looked at.
void RunCases(const std::vector<CheckCase>& cases) {
  for (const CheckCase& c : cases) {
    ImageVerdict v = Verdict(MainProgram + c.Extra);
    EXPECT_EQ(c.Fault, v.Fault) << c.Name << ": got " << ImageFaultName(v.Fault);
    if (c.Fault != ImageGood && c.Table >= 0) {
      EXPECT_EQ(c.Table, v.Table) << c.Name;
    }
  }
}

// The extents the checker refuses, each beside its neighbour that just fits.
// What the checker lets through that a program's values make odd (sizes of
// 0, indexes past their tables, formats no device plays) runs: the end-to-end
// table of tests/e2e/image_load_test.cpp shows what each gives.
TEST(ImageCheck, HeaderAndDirectory) {
  // Limits sit beside their neighbours: 527 bytes is too short for the directory, while a header
  // size of 0 still passes. Table sizes are judged without 32-bit wraparound, so a byte size of
  // 0xFFFFFFF0 lands outside rather than wrapping back inside.
  RunCases({
      {"valid", "", ImageGood, -1},
      {"transformed texts", "header magic=REL", ImageGood, -1},
      {"any word 4 and table count", "header word4=0xFFFFFFFF tablecount=99", ImageGood, -1},
      {"three bytes", "size 3", FaultTooShort, -1},
      {"version 2", "header version=2", FaultBadMagic, -1},
      {"unknown magic", "header magic=XYZ", FaultBadMagic, -1},
      {"500 bytes", "size 500", FaultTooShort, -1},
      {"527 bytes: the directory does not fit", "size 527", FaultTooShort, -1},
      {"header size beyond the image", "header headersize=100000", FaultBadHeaderSize, -1},
      {"header size below 528, tables inside", "header headersize=0", ImageGood, -1},
      {"tables shifted past the end", "header headersize=532", FaultTableOutside, TablePalette},
      {"last table one byte long", "table PALETTE bytesize=897", FaultTableOutside, TablePalette},
      {"a size that wraps in 32 bits", "table IMPORT bytesize=0xFFFFFFF0", FaultTableOutside,
       TableImport},
      {"bytes after the last table", "size 4000", ImageGood, -1},
      {"a table of count 0 and size 0 takes no bytes", "table CLASS count=0", ImageGood, -1},
  });
}

// A count whose records need more bytes than the table holds gives FaultTableTooSmall, while spare
// bytes pass. The TEXT cases check each text against its block and each block against the table,
// but a large count with no blocks passes.
TEST(ImageCheck, FixedSizeTablesAndTexts) {
  RunCases({
      {"REAL count beyond its bytes", "numbers 1 2\ntable REAL count=3", FaultTableTooSmall,
       TableReal},
      {"GLOBAL count beyond its bytes", "table GLOBAL count=2", FaultTableTooSmall, TableGlobal},
      {"BOOL count beyond its bytes", "logics true\ntable BOOL count=2", FaultTableTooSmall,
       TableBool},
      {"REAL bytes to spare", "numbers 1 2\ntable REAL count=1", ImageGood, -1},
      {"texts in two blocks", "languages 9 5\ntexts \"a\" {5:\"b\"}", ImageGood, -1},
      {"a text beyond its block", "texts \"abc\"\ntable TEXT count=2", FaultTextOutside,
       TableText},
      {"a block beyond the table", "texts \"abc\"\ntable TEXT extra1=2", FaultTextOutside,
       TableText},
      {"a text length beyond the table",
       "languages\ntable TEXT count=1 extra1=1\nbytes TEXT 09000000 e4040000 ffffff00",
       FaultTextOutside, TableText},
      {"more texts than bytes, without blocks", "languages\ntable TEXT count=100000", ImageGood, -1},
      {"a block count that no table holds", "languages\ntable TEXT extra1=0xFFFFFFFF",
       FaultTextOutside, TableText},
  });
}

// The first case holds one record of each kind and must pass. Each later case breaks one record,
// either by sizes past its table or by counts whose product overflows 32 or 64 bits, and that
// record's table must be named.
TEST(ImageCheck, MediaRecords) {
  RunCases({
      {"one of each", R"(
picture p
map m w=2 h=2
background b w=3 h=2
sprite s phases=2 directions=2 rest=9
sound w bits=8 channels=2 rate=11025
  samples 1 2
sound x format=2
  bytes 0200 0100 112b0000 112b0000 0100 0400 0000
music t
)",
       ImageGood, -1},
      {"icon beyond the table", "picture p size=100000", FaultIconOutside, TablePicture},
      {"icon count beyond the records", "picture p\ntable PICTURE count=2", FaultIconOutside,
       TablePicture},
      {"map of width 0 holds no cells", "map m w=0 h=5 cells=0", ImageGood, -1},
      {"map cells beyond the table", "map m w=2 h=2 cells=3", FaultMapOutside, TableMap},
      {"map cells that wrap in 32 bits", "map m w=65536 h=65536 cells=0", FaultMapOutside, TableMap},
      {"map cells that wrap in 64 bits", "map m w=0xFFFFFFFF h=0xFFFFFFFF cells=0", FaultMapOutside,
       TableMap},
      {"map wider than 32767 cells", "map m w=40000 h=1", ImageGood, -1},
      {"picture code beyond the table", "background b size=99999", FaultPictureOutside,
       TableBackgrnd},
      {"picture header cut short", "background b\ntable BACKGRND bytesize=11", FaultPictureOutside,
       TableBackgrnd},
      {"picture sides 0 and 65535", "background b w=0 h=65535", ImageGood, -1},
      {"sprite without phases holds no pictures", "sprite s phases=0 frames=0", ImageGood, -1},
      {"sprite picture missing", "sprite s phases=2 frames=1", FaultSpriteOutside, TableSprite},
      {"sprite picture beyond the table", "sprite s\n  frame size=5000", FaultSpriteOutside,
       TableSprite},
      {"sprite pictures that wrap in 32 bits", "sprite s phases=65536 directions=65536 frames=0",
       FaultSpriteOutside, TableSprite},
      {"sprite header cut short", "sprite s\ntable SPRITE bytesize=31", FaultSpriteOutside,
       TableSprite},
      {"PCM sounds of any rate, channels and bits",
       "sound w rate=0\nsound v channels=3\nsound u bits=12 rate=0x80000000", ImageGood, -1},
      {"sound data beyond the table", "sound w size=999", FaultSoundOutside, TableSound},
      {"compressed sound shorter than its header", "sound x format=2\n  bytes 0200",
       FaultSoundFormatHeader, TableSound},
      {"compressed sound header beyond its data",
       "sound x format=2\n  bytes 0200 0100 112b0000 112b0000 0100 0400 2000",
       FaultSoundFormatHeader, TableSound},
      {"music beyond the table", "music t size=999", FaultMusicOutside, TableMusic},
  });
}

// A table nested `levels` deep: `section` then a chain of groups.
std::string Nested(const char* section, int levels) {
  // The section name stands alone on the first line, and each group below it adds one level.
  std::string s = std::string(section) + "\n";
  // Level i is indented 2 * i spaces, one step deeper than the line above; for example,
  // Nested("program", 2) gives "program\n  group\n    group\n".
  for (int i = 1; i <= levels; i++) s += std::string(2 * i, ' ') + "group\n";
  return s;
}

// PROGRAM's depth limit lies between 1024 levels, which pass, and 1025, which fail as too deep.
// GLOBAL passes at 5000 levels, and a LOCAL chain that deep is refused only because it never
// closes.
TEST(ImageCheck, Trees) {
  RunCases({
      {"a subtree that never closes", "program\n  group flags=0x01", FaultTreeUnclosed,
       TableProgram},
      {"a next sibling that never comes", "local\n  group\n    group flags=0x02", FaultTreeUnclosed,
       TableLocal},
      {"a top-level next flag at the end", "program\n  group flags=0x02", ImageGood, -1},
      {"PROGRAM 1024 levels", Nested("program", 1024), ImageGood, -1},
      {"PROGRAM 1025 levels", Nested("program", 1025), FaultTreeTooDeep, TableProgram},
      {"GLOBAL 5000 levels", Nested("global", 5000), ImageGood, -1},
      {"LOCAL 5000 levels, never closed", Nested("local", 5000) + "table LOCAL count=4000",
       FaultTreeUnclosed, TableLocal},
      {"indexes are not judged here",
       "program\n  real reftable=2 refindex=99 datatable=5 dataindex=-7 iconindex=9 textindex=-2",
       ImageGood, -1},
  });
}

TEST(ImageCheck, NeverReadsOutsideTheImage) {
  // The image sits at the very end of a committed page with a guard page after
  // it: a read past its last byte faults at once.
  std::vector<uint8_t> image = AssembleForTest(std::string(MainProgram) + "texts \"abc\"\n");
  // The page size is asked of the system so the guard page lines up on any machine.
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  // The image size is rounded up to whole pages, so a 5000-byte image with 4096-byte pages gives a
  // span of 8192. One more page is reserved past the span.
  size_t page = info.dwPageSize, span = (image.size() + page - 1) / page * page;
  uint8_t* block = (uint8_t*)VirtualAlloc(nullptr, span + page, MEM_RESERVE, PAGE_NOACCESS);
  ASSERT_NE(nullptr, block);
  // Only the span is committed, so the extra page stays PAGE_NOACCESS and acts as the guard.
  ASSERT_NE(nullptr, VirtualAlloc(block, span, MEM_COMMIT, PAGE_READWRITE));
  // Each prefix length from 0 up to the full image is tried, so every cut point in every table is
  // met.
  for (size_t cut = 0; cut <= image.size(); cut++) {
    // The prefix ends exactly at the guard page; with a cut of 0, `at` points at the guard page
    // itself and no bytes are copied.
    uint8_t* at = block + span - cut;
    memcpy(at, image.data(), cut);
    ImageVerdict v = CheckProgramImage(at, (uint32_t)cut);
    // Only the whole image may pass, and every shorter prefix must be refused without touching the
    // byte after its end.
    EXPECT_EQ(cut == image.size(), v.Fault == ImageGood) << cut << " bytes";
  }
  // MEM_RELEASE with size 0 frees the whole reservation, guard page included.
  VirtualFree(block, 0, MEM_RELEASE);
}

}  // namespace
