// The current language's globals, before start-up chooses one: English
// (primary language id 9), its decimal point, the system's code page.
#include "base/current_language.h"

int32_t CurrentLanguageIndex = EnglishLanguageIndex;
int32_t DefaultLanguageIndex = EnglishLanguageIndex;
int32_t LanguageId = EnglishLanguageId;
int32_t LanguageCodePage = 0;
int32_t LanguageCharset = 1;
uint8_t DecimalSeparator = '.';
int32_t FallbackLanguageIndex = 0;
