// The code pages the assembler converts UTF-8 texts to: one for each code
// page of the engine's language table, every byte's character as the C
// library's converter reads it, and each character back to its byte.
#include <gtest/gtest.h>
#include <iconv.h>
#include <string>
#include "base/language.h"
#include "lib/code_pages.h"

namespace {

// The character of byte b in the code page as the C library converts it
// (to UTF-32); 0 where it converts none.
uint32_t LibraryCharacter(uint32_t page, uint8_t b) {
  iconv_t cd = iconv_open("UTF-32LE", ("CP" + std::to_string(page)).c_str());
  EXPECT_NE((iconv_t)-1, cd) << page;
  if (cd == (iconv_t)-1) return 0;
  char in[1] = {(char)b}, out[8];
  char *from = in, *to = out;
  size_t left = 1, room = sizeof out;
  size_t done = iconv(cd, &from, &left, &to, &room);
  iconv_close(cd);
  if (done == (size_t)-1 || room != 4) return 0;
  return (uint8_t)out[0] | (uint8_t)out[1] << 8 | (uint8_t)out[2] << 16 | (uint32_t)(uint8_t)out[3] << 24;
}

TEST(CodePages, EachRowsCodePageAsTheLibraryConvertsIt) {
  for (const LanguageRow& row : LanguageTable) {
    const CodePage* page = FindCodePage((uint32_t)row.CodePage);
    ASSERT_NE(nullptr, page) << "language " << row.LanguageId << ", code page " << row.CodePage;
    for (int b = 0x80; b <= 0xFF; b++) {
      uint32_t c = LibraryCharacter(page->Number, (uint8_t)b);
      EXPECT_EQ(c, page->High[b - 0x80]) << page->Number << " byte " << b;
      if (c) {
        EXPECT_EQ(b, CodePageByte(*page, c)) << page->Number << " byte " << b;
      }
    }
    EXPECT_EQ('A', CodePageByte(*page, 'A'));
    EXPECT_EQ(-1, CodePageByte(*page, 0x4E2D)) << page->Number << ": no byte for a character of none of them";
  }
  EXPECT_EQ(nullptr, FindCodePage(65001));
}

}  // namespace
