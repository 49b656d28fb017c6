// The language switch: another language made current, its keyboard layout
// loaded, and every image text of Texts, the caption and the status text
// read again in it.
#pragma once
#include <stdint.h>
#include "base/text.h"

// Hand-offs to the main window for the language switch: called once per TEXT
// entry with its stamp and its text in the new language; the main window
// replaces its caption or status text when that carries the stamp. Null until
// the main window sets them.
typedef void (*StampedTextHandOff)(int32_t stamp, const Text& text);
extern StampedTextHandOff CaptionHandOff;
extern StampedTextHandOff StatusTextHandOff;

// The language switch: the first row with that language id becomes current
// (the start-up row when none has it), its keyboard layout is loaded, and
// every stamped entry of Texts takes its text in the new language.
void SwitchLanguage(int32_t id);
