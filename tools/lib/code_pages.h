// The code pages the engine shows its languages' texts in, for converting a
// source's UTF-8 texts to the bytes the engine reads.
#pragma once
#include <stdint.h>

struct CodePage {
  uint32_t Number;
  uint16_t High[128];  // the character of each byte 0x80..0xFF, 0 where the page has none
};

// The code page of that number, null for one the language table does not use.
const CodePage* FindCodePage(uint32_t number);
// The byte that holds character c in page, -1 when the page has none.
int CodePageByte(const CodePage& page, uint32_t c);
