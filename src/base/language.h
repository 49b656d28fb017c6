// The language table, the current language's globals, language selection and
// the font charset of a code page. The table, making a row current and the
// charsets (language_table.cpp) have no Windows part and the host tools share
// them; reading the registry and loading keyboard layouts (language.cpp) do.
#pragma once
#include <stdint.h>
#include "base/current_language.h"

struct LanguageRow {
  int32_t LanguageId;  // Windows primary language id
  int32_t CodePage;    // ANSI code page of the language's texts
  int32_t Charset;     // font charset
  const uint8_t* TextBlock;  // this language's text block in the image, set by the loader
  const char* CancelText;
  const char* AllFilesText;
  const char* MemoryErrorCaption;
  const char* MemoryErrorText;
};

const int LanguageCount = 23;

// The font charsets of the rows and of CharsetOfCodePage, by the numbers the
// system's headers give their *_CHARSET names (language.cpp checks them).
enum FontCharset : int32_t {
  AnsiCharset = 0, DefaultCharset = 1, GreekCharset = 161, TurkishCharset = 162,
  ArabicCharset = 178, BalticCharset = 186, RussianCharset = 204, EastEuropeCharset = 238
};

// The primary language ids of the rows, by the numbers the system's headers
// give their LANG_* names (language.cpp checks them).
enum PrimaryLanguage : int32_t {
  LangBulgarian = 2, LangCzech = 5, LangDanish = 6, LangGerman = 7, LangGreek = 8, LangEnglish = 9,
  LangSpanish = 10, LangFinnish = 11, LangFrench = 12, LangHungarian = 14, LangIcelandic = 15,
  LangItalian = 16, LangDutch = 19, LangNorwegian = 20, LangPolish = 21, LangPortuguese = 22,
  LangRomanian = 24, LangRussian = 25, LangCroatian = 26, LangSlovak = 27, LangAlbanian = 28,
  LangSwedish = 29, LangTurkish = 31
};

extern LanguageRow LanguageTable[LanguageCount];
// The pattern of every file: the file dialogs' AllFilesText filter, and a
// file list asked for without a pattern.
extern const char AllFilesPattern[];

#ifdef _WIN32
// Replaceable keyboard-layout loader (Wine accepts any layout name).
typedef void* (__stdcall* KeyboardLayoutLoader)(const char* name, unsigned flags);
extern KeyboardLayoutLoader LoadKeyboardLayoutCall;
#endif

void SetLanguage(int32_t i);
// The font charset of an ANSI code page (1, the default charset, for others).
int32_t CharsetOfCodePage(uint32_t codePage);
int32_t FindLanguageRow(int32_t id);   // first row with the id, -1 when none
int32_t ReadRegistryLanguage();        // the "Language" word, 0 when absent
// The id start-up looks for: the registry word, else the primary language.
int32_t StartupLanguageId(int32_t registryWord, int32_t userDefaultLangId);
// Start-up's choice for that id: its row becomes the default language (an id
// no row has leaves the default as it was, English), then current.
void SelectStartupLanguage(int32_t id);
// SelectStartupLanguage of the id the registry and the user's language give.
void ChooseStartupLanguage();
void LoadLanguageKeyboardLayout();
