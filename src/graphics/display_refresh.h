// The display refresh: composition of the dirty tiles, the pending caption
// and status text, and the copy of the changed rectangle to the main window;
// and the painting of window backgrounds.
#pragma once
#include <stdint.h>

extern uint8_t MainWindowShown;  // set by the first refresh
// Back to before the first refresh (for the tests, which make a main window each).
void ResetDisplayRefresh();

// Compose and show; every completed refresh starts the next four-tick period.
// The first refresh outside console mode shows the main window.
void RefreshDisplay();
// The main window's first showing (MainWindowShown set): fitted, its
// background painted and its first image composed, then shown with the focus.
void ShowMainWindow();
// The dirty rectangle of the frame buffer to the main window, scaled by the zoom.
void CopyDirtyRectToWindow();

// The background around the displayed surface (the whole client area of any
// other window, or in dialog mode) of entry index, then the whole surface
// copied again.
void PaintWindowClient(int32_t index);
// WM_PAINT of entry index: its client background, then its group boxes drawn
// again over it.
void OnWindowPaint(int32_t index);
