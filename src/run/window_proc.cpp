// The window procedure: moves, sizes, focus, closing, colours, palette, and
// the control notifications handed to the controls.
#include "run/window_proc.h"
#include "base/memory.h"
#include "controls/picture_box.h"
#include "controls/program_windows.h"
#include "controls/window_state.h"
#include "window/window_ids.h"
#include "input/cursor_regions.h"
#include "values/palette.h"
#include "input/keyboard_state.h"
#include "window/main_window.h"
#include "window/window_table.h"
#include "base/process.h"
#include "audio/music_player.h"
#include "graphics/full_screen.h"
#include "graphics/display_refresh.h"
#include "graphics/window_sizing.h"

// A window being created has no stored index yet (its extra word reads 0),
// and an entry whose window is gone may be taken again: matching the handle
// keeps such messages from being taken for the main window's or another's.
int32_t WindowItemOf(HWND window) {
  int32_t i = (int32_t)GetWindowLongA(window, 0);
  if (!Windows.IsLive(i) || Windows[i].Handle != window) return -1;
  return i;
}

void HandleSetFocus(int32_t i) {
  int32_t f = FocusWindowId;
  if (Windows.IsLive(f) && Windows[f].Parent == i)
    SetFocus(Windows[f].Handle);
  else
    FocusWindowId = i;
  if (i == 0) ResetKeyboardState();
}

HBRUSH AnswerControlColor(HDC dc, HWND control) {
  int32_t i = (int32_t)GetWindowLongA(control, GWL_ID);
  if (!Windows.IsLive(i) || Windows[i].Handle != control) return nullptr;
  SetTextColor(dc, Windows[i].TextColor);
  SetBkColor(dc, Windows[i].BackColor);
  return Windows[i].BackBrush;
}

void RealizeProgramPalette(HWND window, int32_t i) {
  HDC dc = GetDC(window);
  HPALETTE previous = SelectPalette(dc, PaletteHandle, FALSE);
  RealizePalette(dc);
  SelectPalette(dc, previous, FALSE);
  ReleaseDC(window, dc);
  PaintWindowClient(i);
}

// A second successful notification of the open device ends the music; the
// first only marks it.
void HandleMusicNotification(WPARAM code, LPARAM device) {
  if (!MusicDevice || (uint32_t)device != MusicDevice || code != MCI_NOTIFY_SUCCESSFUL) return;
  if (MusicEndNotified) HandleMusicEnd();
  MusicEndNotified = 1;
}

static bool HandleCursor() {
  POINT p;
  GetCursorPos(&p);
  ScreenToClient(Windows[CurrentWindowId].Handle, &p);
  return ApplyCursorRegion(p.x, p.y);
}

// The new display's sizes; full screen keeps those it set. The centre stays
// out: it follows the main window's moves (UpdateWindowMetrics), and start-up's
// centre of the screen would move the window the next time it is placed.
static void ReadDisplayMetrics() {
  if (InFullScreen()) return;
  ReadScreenSizes();
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!MemoryReady) return DefWindowProcA(window, message, wParam, lParam);
  int32_t i = WindowItemOf(window);
  if (i < 0) return DefWindowProcA(window, message, wParam, lParam);
  switch (message) {
    case WM_MOVE:
      UpdateWindowMetrics(i);
      return 0;
    case WM_SIZE:
      OnWindowResize(i);
      return 0;
    case WM_SETFOCUS:
      HandleSetFocus(i);
      break;
    case WM_PAINT:
      OnWindowPaint(i);
      return 0;
    case WM_CLOSE:
      if (i == 0) {
        PickForegroundAtExit();
        PostQuitMessage(0);
      } else {
        DestroyWindowItem(i);
      }
      return 0;
    case WM_ACTIVATEAPP:
      if (InFullScreen()) RestorePrimarySurface();
      PickForegroundAtExit();
      break;
    case WM_SETCURSOR:
      if (HandleCursor()) return 1;
      break;
    case WM_DRAWITEM:
      if (((const DRAWITEMSTRUCT*)lParam)->CtlType == ODT_STATIC) {
        int32_t id = LOWORD(wParam);
        if (Windows.IsLive(id) && Windows[id].Type == WindowTypePictureBox)
          PaintPictureBox(id, (const DRAWITEMSTRUCT*)lParam);
      }
      break;
    case WM_DISPLAYCHANGE:
      ReadDisplayMetrics();
      break;
    case WM_COMMAND:
      HandleControlNotification(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_SIZING:
      if (i == 0) SnapWindowSizing(wParam, (RECT*)lParam);
      return TRUE;
    case WM_QUERYNEWPALETTE:
      RealizeProgramPalette(window, i);
      return 1;
    case WM_PALETTECHANGED:
      if ((HWND)wParam == window) return 0;
      RealizeProgramPalette(window, i);
      return 1;
    case MM_MCINOTIFY:
      if (i == 0) HandleMusicNotification(wParam, lParam);
      return 0;
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        HBRUSH brush = AnswerControlColor((HDC)wParam, (HWND)lParam);
        if (brush) return (LRESULT)brush;
      }
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
