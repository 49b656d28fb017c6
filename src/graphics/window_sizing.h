// How the main window's size and the zoom follow each other: WM_SIZE of every
// window and the main window's WM_SIZING.
#pragma once
#include <windows.h>
#include <stdint.h>

// Adjusts the proposed outer rectangle in place so that the client area is
// the surface size times a step of the zoom; the opposite corner stays.
void SnapWindowSizing(WPARAM edge, RECT* proposed);

// WM_SIZE of entry index: its metrics, for the main window the zoom and the
// displayed surface, then the background painted again.
void OnWindowResize(int32_t index);
