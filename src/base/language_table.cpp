// The 23 languages the engine knows, making one of them current and the
// charset of a code page: plain data, shared with the host tools, which read
// texts by language as the engine does.
#include "base/language.h"

// The engine's own messages, as cp1250 bytes.
#define EN "Cancel", "All files", "Insufficient Memory", \
  "Sorry, this program will be terminated due to the insufficient memory!"
#define CS "Storno", "V\x9A" "echny soubory", "Nedostatek pam\xEC" "ti", \
  "Lituji, program bude ukon\xE8" "en z d\xF9vodu nedostatku pam\xEC" "ti!"
#define DE "Abbrechen", "Alle Dateien", "Speicherplatzmangel", \
  "Ich bedauere, das Programm wird wegen Speicherplatzmangel beendet!"
#define PL "Anuluj", "Wszystkie pliki", "Brak pami\xEA" "ci", \
  "\xAF" "a\xB3uj\xEA, program b\xEA" "dzie zako\xF1" "czony z powodu braku pami\xEA" "ci!"
#define SK "Storno", "V\x9A" "etky s\xFA" "bory", "Nedostatok pam\xE4" "ti", \
  "\xBC" "utujem, program bude ukon\xE8" "en\xFD z d\xF4vodu nedostatku pam\xE4" "ti!"

// One row a language, by primary language id; the Nordic rows' 1257, the
// Romanian row's 1251 and the Albanian row's 1253 are deliberate.
LanguageRow LanguageTable[LanguageCount] = {
    {LangBulgarian, 1251, RussianCharset, nullptr, EN},
    {LangCzech, 1250, EastEuropeCharset, nullptr, CS},
    {LangDanish, 1252, AnsiCharset, nullptr, EN},
    {LangGerman, 1252, AnsiCharset, nullptr, DE},
    {LangGreek, 1253, GreekCharset, nullptr, EN},
    {LangEnglish, 1252, AnsiCharset, nullptr, EN},
    {LangSpanish, 1252, AnsiCharset, nullptr, EN},
    {LangFinnish, 1257, BalticCharset, nullptr, EN},
    {LangFrench, 1252, AnsiCharset, nullptr, EN},
    {LangHungarian, 1250, EastEuropeCharset, nullptr, EN},
    {LangIcelandic, 1257, BalticCharset, nullptr, EN},
    {LangItalian, 1252, AnsiCharset, nullptr, EN},
    {LangDutch, 1252, AnsiCharset, nullptr, EN},
    {LangNorwegian, 1257, BalticCharset, nullptr, EN},
    {LangPolish, 1250, EastEuropeCharset, nullptr, PL},
    {LangPortuguese, 1252, AnsiCharset, nullptr, EN},
    {LangRomanian, 1251, RussianCharset, nullptr, EN},
    {LangRussian, 1251, RussianCharset, nullptr, EN},
    {LangCroatian, 1250, EastEuropeCharset, nullptr, EN},
    {LangSlovak, 1250, EastEuropeCharset, nullptr, SK},
    {LangAlbanian, 1253, GreekCharset, nullptr, EN},
    {LangSwedish, 1257, BalticCharset, nullptr, EN},
    {LangTurkish, 1254, TurkishCharset, nullptr, EN},
};

const char AllFilesPattern[] = "*.*";

void SetLanguage(int32_t i) {
  const LanguageRow& row = LanguageTable[i];
  CurrentLanguageIndex = i;
  LanguageId = row.LanguageId;
  LanguageCharset = row.Charset;
  LanguageCodePage = row.CodePage;
  DecimalSeparator = i == EnglishLanguageIndex ? '.' : ',';
  if (i == 1)
    FallbackLanguageIndex = 19;        // Czech falls back to Slovak
  else if (i == 14 || i == 19)
    FallbackLanguageIndex = 1;         // Polish and Slovak to Czech
  else
    FallbackLanguageIndex = EnglishLanguageIndex;
}

int32_t CharsetOfCodePage(uint32_t codePage) {
  switch (codePage) {
    case 1250: return EastEuropeCharset;
    case 1251: return RussianCharset;
    case 1252: return AnsiCharset;
    case 1253: return GreekCharset;
    case 1254: return TurkishCharset;
    case 1256: return ArabicCharset;
    case 1257: return BalticCharset;
    default: return DefaultCharset;
  }
}

int32_t FindLanguageRow(int32_t id) {
  for (int32_t i = 0; i < LanguageCount; i++)
    if (LanguageTable[i].LanguageId == id) return i;
  return -1;
}

int32_t StartupLanguageId(int32_t registryWord, int32_t userDefaultLangId) {
  return registryWord != 0 ? registryWord : (userDefaultLangId & 0xFF);
}

void SelectStartupLanguage(int32_t id) {
  int32_t row = FindLanguageRow(id);
  if (row >= 0) DefaultLanguageIndex = row;
  SetLanguage(DefaultLanguageIndex);
}
