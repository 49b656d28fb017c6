// How the main window's size and the zoom follow each other: WM_SIZE of every
// window and the main window's WM_SIZING.
#pragma once
#include <windows.h>
#include <stdint.h>

// Adjusts the proposed outer rectangle in place so that the client area is
// the surface size times a step of the zoom; the opposite corner stays.
void SnapWindowSizing(WPARAM edge, RECT* proposed);

// WM_SIZE of entry index: fitted, then the background painted again.
void OnWindowResize(int32_t index);
// Entry index's metrics, and for the main window its status bar, the zoom and
// the displayed surface. The first refresh fits the main window with it and
// paints and composes itself, so no refresh runs inside another.
void FitWindowItem(int32_t index);
