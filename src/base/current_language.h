// The current language's globals: its row of the language table, its ids,
// code page, font charset and decimal separator, and the fallback row.
#pragma once
#include <stdint.h>

const int EnglishLanguageIndex = 5;
const int32_t EnglishLanguageId = 9;  // its primary language id

extern int32_t CurrentLanguageIndex;
extern int32_t DefaultLanguageIndex;
extern int32_t LanguageId;
extern int32_t LanguageCodePage;
extern int32_t LanguageCharset;
extern uint8_t DecimalSeparator;
extern int32_t FallbackLanguageIndex;
