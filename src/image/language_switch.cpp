// The language switch. It loads a keyboard layout, so it is the engine's
// alone; reading the texts again is the loader's own reader (image_texts.cpp).
#include "image/language_switch.h"
#include "base/language.h"
#include "base/value_lists.h"
#include "image/image_texts.h"

StampedTextHandOff CaptionHandOff;
StampedTextHandOff StatusTextHandOff;

void SwitchLanguage(int32_t id) {
  int32_t row = FindLanguageRow(id);
  SetLanguage(row >= 0 ? row : DefaultLanguageIndex);
  LoadLanguageKeyboardLayout();
  RestartTextCursors();
  for (int32_t k = 0; k < ImageTextCount; k++) {
    Text t = ReadNextImageText();
    for (int32_t j = Texts.Count - 1; j >= 0; j--)
      if (Texts[j].Data->ImageTextIndex == k) Texts.Set(j, t);
    if (CaptionHandOff) CaptionHandOff(k, t);
    if (StatusTextHandOff) StatusTextHandOff(k, t);
  }
}
