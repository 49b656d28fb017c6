// The main window: class, creation at start-up, its outer rectangle, the
// metrics kept for every item, and the window activated at exit.
#include "window/main_window.h"
#include <commctrl.h>
#include "base/rounding.h"
#include "base/value_lists.h"
#include "image/language_switch.h"
#include "image/main_caption.h"
#include "base/process.h"
#include "values/icon.h"
#include "values/map.h"
#include "window/window_table.h"
#include "window/item_ids.h"
#include "window/window_ids.h"

HWND MainWindow;
// Both styles start at the initial values, and ResetMainWindow puts them back there; they shape
// the window made at start-up and the outer rectangle that CentredWindowRect computes.
uint32_t MainWindowStyle = InitialMainWindowStyle;
uint32_t MainWindowExStyle = InitialMainWindowExStyle;
HWND StatusBar;
uint8_t StatusBarVisible;
HFONT StatusBarFont;
uint32_t ButtonTextColor, ButtonFaceColor;
uint32_t EditTextColor, EditBackColor;
HBRUSH ButtonFaceBrush, EditBackBrush;
HCURSOR ArrowCursor;
HCURSOR FullScreenCursor;
// The main client area without the status bar, which lies inside it; it is not updated in full
// screen.
RECT MainClientRect;
int32_t MainClientWidth, MainClientHeight;
// Multiplies the main map's size in ComputeMainWindowRect; ResetMainWindow sets it back to 1.0.
double WindowedZoom = 1.0;
const char WindowClassName[] = "YeltoProgClass";

// Keeps only the low three bytes, the RGB part, and makes both brushes from the masked colours.
static void ReadSystemColors() {
  ButtonTextColor = GetSysColor(COLOR_BTNTEXT) & 0x00FFFFFF;
  ButtonFaceColor = GetSysColor(COLOR_BTNFACE) & 0x00FFFFFF;
  EditTextColor = GetSysColor(COLOR_WINDOWTEXT) & 0x00FFFFFF;
  EditBackColor = GetSysColor(COLOR_WINDOW) & 0x00FFFFFF;
  ButtonFaceBrush = CreateSolidBrush(ButtonFaceColor);
  EditBackBrush = CreateSolidBrush(EditBackColor);
}

void RegisterWindowClass(WNDPROC windowProc) {
  WNDCLASSA c = {};
  c.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  c.lpfnWndProc = windowProc;
  // FillMainEntry stores the entry's index in this extra word, so the entry can be found from the
  // handle.
  c.cbWndExtra = 4;  // the table index
  c.hInstance = Instance;
  c.hIcon = LoadIconA(Instance, MAKEINTRESOURCEA(WindowIconResourceId));
  c.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  c.lpszClassName = WindowClassName;
  RegisterClassA(&c);  // a second registration fails harmlessly
}

// Entry i becomes a visible top-level window with frame and caption, coloured like a button face;
// Parent -1 lies below every entry index.
static void FillMainEntry(int32_t i, HWND window) {
  WindowItem& item = Windows[i];
  item.Handle = window;
  item.Parent = -1;
  item.Type = WindowTypeWindow;
  item.Text = Caption;
  item.Visible = 1;
  item.TextColor = ButtonTextColor;
  item.BackColor = ButtonFaceColor;
  item.BackBrush = ButtonFaceBrush;
  item.HasFrame = 1;
  item.HasCaption = 1;
  item.TopMost = 0;
  SetWindowLongA(window, 0, i);
}

// CreateStatusWindowA is imported from the common controls by ordinal 6.
static HWND CreateStatusBar(HWND parent) {
  // Created without WS_VISIBLE, so the bar stays hidden until ShowStatusBar shows it.
  return CreateStatusWindowA(WS_CHILD | SBARS_SIZEGRIP, StatusText.Chars(), parent, StatusBarId);
}

// The caption is replaced only while it still carries the stamp's image text index, so a caption
// set by the program since then is kept.
static void LanguageCaptionHandOff(int32_t stamp, const Text& text) {
  if (Caption.Data->ImageTextIndex == stamp) SetCaption(text);
}

static void LanguageStatusHandOff(int32_t stamp, const Text& text) {
  if (StatusText.Data->ImageTextIndex == stamp) SetStatusText(text);
}

bool CreateMainWindow(WNDPROC windowProc) {
  // The caption is read first because it is the new window's title and FillMainEntry copies it
  // into the entry; the colours are read before the entry gets them.
  Caption = MainFunctionCaption();
  ReadSystemColors();
  RegisterWindowClass(windowProc);
  RECT r = ComputeMainWindowRect();
  HWND window = CreateWindowExA(MainWindowExStyle, WindowClassName, Caption.Chars(), MainWindowStyle, r.left,
                                r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, Instance, nullptr);
  if (!window) return false;
  MainWindow = window;
  FillMainEntry(Windows.NewItem(), window);
  StatusBar = CreateStatusBar(window);
  if (!StatusBar) return false;
  ArrowCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
  FullScreenCursor = LoadCursorA(Instance, MAKEINTRESOURCEA(FullScreenCursorResourceId));
  EmptyIconData.Cursor = ArrowCursor;
  CaptionHandOff = LanguageCaptionHandOff;
  StatusTextHandOff = LanguageStatusHandOff;
  // Runs last, once the status bar exists, to record the window's centre and its client size.
  UpdateWindowMetrics(0);
  return true;
}

void ResetMainWindow() {
  // The handle may already name a destroyed window, so it is checked before DestroyWindow.
  if (MainWindow && IsWindow(MainWindow)) DestroyWindow(MainWindow);
  MainWindow = nullptr;
  StatusBar = nullptr;
  StatusBarVisible = 0;
  StatusBarFont = nullptr;
  MainWindowStyle = InitialMainWindowStyle;
  MainWindowExStyle = InitialMainWindowExStyle;
  WindowedZoom = 1.0;
}

int32_t StatusBarHeight() {
  RECT r;
  // Returns 0 when there is no bar or its rectangle cannot be read, so callers add nothing.
  if (!StatusBar || !GetWindowRect(StatusBar, &r)) return 0;
  return r.bottom - r.top;
}

RECT CentredWindowRect(int32_t clientWidth, int32_t clientHeight, int32_t statusBarHeight) {
  RECT a = {0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&a, MainWindowStyle, FALSE, MainWindowExStyle);
  int32_t w = a.right - a.left, h = a.bottom - a.top + statusBarHeight;
  if (w > ScreenWidth) w = ScreenWidth;
  if (h > ScreenHeight) h = ScreenHeight;
  // Example: with a centre x of 300 and a width of 800, left is -100 and is raised to 0; with a
  // centre of 500 it is 100.
  int32_t left = WindowCenterX - w / 2, top = WindowCenterY - h / 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  return RECT{left, top, left + w, top + h};
}

RECT ComputeMainWindowRect() {
  const Map& main = Maps.Get(0);
  // Example: a map 20 wide and 15 high at zoom 1.5 gives a client of 960 x 720, which is then
  // clamped to the screen.
  int32_t w = CeilToInt(main.Width() * 32 * WindowedZoom);
  int32_t h = CeilToInt(main.Height() * 32 * WindowedZoom);
  if (w > ScreenWidth) w = ScreenWidth;
  if (h > ScreenHeight) h = ScreenHeight;
  return CentredWindowRect(w, h, StatusBarVisible ? StatusBarHeight() : 0);
}

void UpdateWindowMetrics(int32_t index) {
  WindowItem& item = Windows[index];
  RECT r;
  // Only top-level entries record their outer rectangle; controls keep their X, Y, Width and
  // Height.
  if (item.IsTopLevel() && GetWindowRect(item.Handle, &r)) {
    item.X = r.left;
    item.Y = r.top;
    item.Width = r.right - r.left;
    item.Height = r.bottom - r.top;
  }
  // In full screen the client is the full maximum and the centre is left alone, so the windowed
  // position can be restored later.
  if (index == 0 && InFullScreen()) {
    MainClientWidth = item.ClientWidth = MaxClientWidth;
    MainClientHeight = item.ClientHeight = MaxClientHeight;
    return;
  }
  if (index == 0) {
    if (GetWindowRect(item.Handle, &r)) {
      WindowCenterX = (r.left + r.right) / 2;
      WindowCenterY = (r.top + r.bottom) / 2;
    }
    GetClientRect(item.Handle, &MainClientRect);
    // The bar lies inside the client rectangle, so its height is taken off the bottom.
    if (StatusBarVisible) MainClientRect.bottom -= StatusBarHeight();
    MainClientWidth = item.ClientWidth = MainClientRect.right - MainClientRect.left;
    MainClientHeight = item.ClientHeight = MainClientRect.bottom - MainClientRect.top;
    return;
  }
  GetClientRect(item.Handle, &r);
  item.ClientWidth = r.right - r.left;
  item.ClientHeight = r.bottom - r.top;
}

// The first window below the main one in Z order that looks like another
// application's main window: visible, enabled, neither popup nor child, with
// caption, system menu, sizing frame and both boxes.
void PickForegroundAtExit() {
  if (!MainWindow || !IsWindow(MainWindow)) return;
  HWND w = MainWindow;
  // Walks at most 100 windows down the Z order.
  for (int32_t step = 0; step < 100; step++) {
    w = GetWindow(w, GW_HWNDNEXT);
    if (!w) return;
    uint32_t style = (uint32_t)GetWindowLongA(w, GWL_STYLE);
    const uint32_t kind = WS_POPUP | WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_OVERLAPPEDWINDOW;
    // Visible and every WS_OVERLAPPEDWINDOW bit must be set, and popup, child and disabled must
    // all be clear.
    if (style != 0 && (style & kind) == (WS_VISIBLE | WS_OVERLAPPEDWINDOW)) {
      ForegroundAtExit = w;
      return;
    }
  }
}
