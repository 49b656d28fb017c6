// The fonts of window items.
#pragma once
#include <stdint.h>

// Takes the font of entry index's request from the font cache and gives it to
// its system window; icon and picture boxes get none.
void ApplyWindowFont(int32_t index);
