// Position, size, frame and caption bar of window items, from their entries
// to their system windows.
#pragma once
#include <stdint.h>

// Gives the system window of entry index the geometry fields (top-level
// windows then re-read what the system made of them).
void ApplyWindowGeometry(int32_t index);
// Sets the border, edge and caption styles of entry index from HasFrame and
// HasCaption.
void ApplyWindowFrameStyle(int32_t index);
