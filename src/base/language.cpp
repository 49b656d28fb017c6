// Start-up's choice of a language from the registry or the user's language,
// and the keyboard layout that fits the current language.
#include <windows.h>
#include "base/language.h"
#include "base/number_text.h"
#include "base/text.h"

// A mismatch stops the build instead of leaving a row whose number names some other system charset
// or language.
static_assert(AnsiCharset == ANSI_CHARSET && DefaultCharset == DEFAULT_CHARSET &&
                  GreekCharset == GREEK_CHARSET && TurkishCharset == TURKISH_CHARSET &&
                  ArabicCharset == ARABIC_CHARSET && BalticCharset == BALTIC_CHARSET &&
                  RussianCharset == RUSSIAN_CHARSET && EastEuropeCharset == EASTEUROPE_CHARSET,
              "the charsets of the language table are the system's");
static_assert(LangBulgarian == LANG_BULGARIAN && LangCzech == LANG_CZECH && LangDanish == LANG_DANISH &&
                  LangGerman == LANG_GERMAN && LangGreek == LANG_GREEK && LangEnglish == LANG_ENGLISH &&
                  LangSpanish == LANG_SPANISH && LangFinnish == LANG_FINNISH && LangFrench == LANG_FRENCH &&
                  LangHungarian == LANG_HUNGARIAN && LangIcelandic == LANG_ICELANDIC &&
                  LangItalian == LANG_ITALIAN && LangDutch == LANG_DUTCH && LangNorwegian == LANG_NORWEGIAN &&
                  LangPolish == LANG_POLISH && LangPortuguese == LANG_PORTUGUESE &&
                  LangRomanian == LANG_ROMANIAN && LangRussian == LANG_RUSSIAN && LangCroatian == LANG_CROATIAN &&
                  LangSlovak == LANG_SLOVAK && LangAlbanian == LANG_ALBANIAN && LangSwedish == LANG_SWEDISH &&
                  LangTurkish == LANG_TURKISH && EnglishLanguageId == LANG_ENGLISH,
              "the language ids of the language table are the system's");

// Adapts LoadKeyboardLayoutA to the KeyboardLayoutLoader type so that it can be the default held
// by LoadKeyboardLayoutCall; a null handle means the load failed.
static void* __stdcall RealLoadKeyboardLayout(const char* name, unsigned flags) {
  return LoadKeyboardLayoutA(name, flags);
}
KeyboardLayoutLoader LoadKeyboardLayoutCall = RealLoadKeyboardLayout;

int32_t ReadRegistryLanguage() {
  DWORD word = 0;  // stays 0 unless the query succeeds
  HKEY key;
  // KEY_WOW64_32KEY reads the 32-bit view of the registry; a key that cannot be opened gives 0,
  // the same as a missing value.
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Sorquin Software\\Yelto", 0,
                    KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) != ERROR_SUCCESS)
    return 0;
  DWORD value = 0, size = sizeof value;
  // The value's type is not asked for, so any data that fits in four bytes is taken as the word;
  // larger data fails the query and leaves 0.
  if (RegQueryValueExA(key, "Language", nullptr, nullptr, (BYTE*)&value, &size) ==
      ERROR_SUCCESS)
    word = value;
  RegCloseKey(key);
  return (int32_t)word;
}

void ChooseStartupLanguage() {
  // Without a registry word, a user language id of 0x0407 becomes 7 and selects the German row.
  SelectStartupLanguage(StartupLanguageId(ReadRegistryLanguage(), GetUserDefaultLangID()));
}

void LoadLanguageKeyboardLayout() {
  Text name;
  // LanguageId 9 tries 00000009, 00000409, 00000809 and so on up to 00001809, seven names in all,
  // stopping at the first that loads; if none loads, the layout stays as it was.
  for (int32_t k = LanguageId; k < 0x1C00; k += 0x400) {
    name.SetHex8((uint32_t)k);
    if (LoadKeyboardLayoutCall(name.Chars(), KLF_ACTIVATE | KLF_SUBSTITUTE_OK)) return;
  }
}
