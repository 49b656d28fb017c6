// Texts of the program image in the current language: one cursor per language
// row, the reader with its fallback order and stamps, and loading them into
// Texts. The language switch (language_switch.h) re-reads them all.
#pragma once
#include <stdint.h>
#include "base/text.h"
#include "base/language.h"

// The next unread text (its u32 length word) of each row's block; null for a
// row whose language has no block.
extern const uint8_t* LanguageTextCursors[LanguageCount];
// The stamp the next text read receives.
extern int32_t NextImageTextIndex;
// Texts per block of the image's TEXT table.
extern int32_t ImageTextCount;

// The next TEXT entry in the current language (or the first language in the
// fallback order that has it), stamped with its entry number; every cursor
// moves on by one text.
Text ReadNextImageText();

// Every cursor back at the first text of its row's block, and the next stamp 0.
void RestartTextCursors();

// The loader's text step: each block's first text into the row of its
// language (the later of two blocks of one language wins), then every TEXT
// entry read into Texts, so Texts[k] carries stamp k. `table` is the TEXT
// table, checked to hold `blocks` blocks of `count` texts. Without blocks
// every text is empty, and a count no list can hold ends the run as
// exhausted memory does.
void LoadImageTexts(const uint8_t* table, uint32_t count, uint32_t blocks);
