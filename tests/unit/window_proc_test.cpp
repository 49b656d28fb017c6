// The window procedure driven by SendMessage in the test process: closing,
// moves, sizing, focus, control notifications, colour answers, palette and
// music notifications, and windows that are no live entry of their own.
#include "window_fixture.h"
#include "run/window_proc.h"

namespace {

// Each test starts with the base fixture's own setup and then Open(), so MainWindow is there to
// receive the messages sent below.
class WindowProcTest : public MainWindowFixture {
 public:
  void SetUp() override {
    MainWindowFixture::SetUp();
    Open();
  }
  // A control of the main window whose control id is its table index.
  int32_t AddControl(const char* cls, DWORD style, WindowItemType type) {
    // The index is taken first because it is also the control id given to CreateWindowExA as the
    // menu handle; WM_COMMAND and WM_DRAWITEM report that id back, and the procedure reads it as a
    // table index.
    int32_t i = Windows.NewItem();
    HWND h = CreateWindowExA(0, cls, "", WS_CHILD | style, 0, 0, 40, 20, MainWindow, (HMENU)(intptr_t)i,
                             Instance, nullptr);
    EXPECT_NE(nullptr, h);
    // Handle, Parent 0 and Type are what the window procedure reads to find a control and decide
    // how to treat it; Parent 0 makes the control belong to the main window's entry.
    Windows[i].Handle = h;
    Windows[i].Parent = 0;
    Windows[i].Type = type;
    return i;
  }
  // PM_REMOVE takes the WM_QUIT out of the queue, so a quit posted by one check is not seen again
  // by a later one.
  static bool QuitPosted() {
    MSG m;
    return PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
  }
};

TEST_F(WindowProcTest, ClosingTheMainWindowPostsQuitAndKeepsIt) {
  // WM_CLOSE on the main window returns 0 without destroying it; only the quit message is posted.
  EXPECT_EQ(0, SendMessageA(MainWindow, WM_CLOSE, 0, 0));
  EXPECT_TRUE(QuitPosted());
  EXPECT_TRUE(IsWindow(MainWindow)) << "the window stays until the program has unwound";
}

// A window of the class whose index was never stored (as while it is being
// created) reads index 0 from its extra word, but it is not the main window:
// its messages get default processing and touch no entry.
TEST_F(WindowProcTest, WindowWithoutItsOwnEntryIsNotTheMainWindow) {
  // A second window of the same class is created outside the table, so no entry holds its handle.
  HWND stray = CreateWindowExA(0, WindowClassName, "stray", WS_OVERLAPPEDWINDOW, 300, 200, 120, 90, nullptr,
                               nullptr, Instance, nullptr);
  ASSERT_NE(nullptr, stray);
  // Creation messages are flushed first, so anything they do is over before the entry is read.
  DrainQueue();
  EXPECT_EQ(-1, WindowItemOf(stray));
  EXPECT_EQ(0, WindowItemOf(MainWindow));
  // The main entry's values are saved so the stray window's move can be shown to leave them
  // unchanged.
  int32_t x = Windows[0].X, width = Windows[0].Width, centre = WindowCenterX;
  MoveWindow(stray, 5, 7, 333, 222, TRUE);
  EXPECT_EQ(x, Windows[0].X) << "a move of another window left the main entry alone";
  EXPECT_EQ(width, Windows[0].Width);
  EXPECT_EQ(centre, WindowCenterX);
  SendMessageA(stray, WM_CLOSE, 0, 0);
  EXPECT_FALSE(QuitPosted()) << "closing another window does not end the program";
  EXPECT_FALSE(IsWindow(stray)) << "default processing destroyed it";
}

TEST_F(WindowProcTest, MoveAndSizing) {
  // The centre is the position plus half the size: 40 + 300 / 2 = 190 across and 30 + 200 / 2 =
  // 130 down.
  MoveWindow(MainWindow, 40, 30, 300, 200, TRUE);
  EXPECT_EQ(40, Windows[0].X);
  EXPECT_EQ(30, Windows[0].Y);
  EXPECT_EQ(300, Windows[0].Width);
  EXPECT_EQ(200, Windows[0].Height);
  EXPECT_EQ(40 + 300 / 2, WindowCenterX);
  EXPECT_EQ(30 + 200 / 2, WindowCenterY);
  RECT proposed = {1, 2, 303, 404};
  // Only the answer to WM_SIZING is checked; the proposed rectangle is passed but not inspected
  // afterwards.
  EXPECT_EQ(TRUE, SendMessageA(MainWindow, WM_SIZING, WMSZ_RIGHT, (LPARAM)&proposed));
}

TEST_F(WindowProcTest, ControlNotifications) {
  int32_t box = AddControl("BUTTON", BS_AUTO3STATE, WindowTypeCheckBox3);
  int32_t button = AddControl("BUTTON", BS_PUSHBUTTON, WindowTypeButton);
  int32_t edit = AddControl("EDIT", 0, WindowTypeEdit);
  // Each row gives one WM_COMMAND and the state expected afterwards: the control's flags, the main
  // entry's Clicked flag, and the focus id.
  const struct {
    const char* Name;
    int32_t Id;  // -1: an id of no entry
    int32_t Code;
    WPARAM Check;  // BM_SETCHECK before
    bool Ignore;
    uint8_t Clicked, ParentClicked, TextValid, Checked, Indeterminate;
    int32_t Focus;  // FocusWindowId after; -2: unchanged
  } cases[] = {
      {"check box clicked", box, BN_CLICKED, BST_CHECKED, false, 1, 1, 1, 1, 0, -2},
      {"check box indeterminate", box, BN_CLICKED, BST_INDETERMINATE, false, 1, 1, 1, 0, 1, -2},
      {"check box cleared", box, BN_CLICKED, BST_UNCHECKED, false, 1, 1, 1, 0, 0, -2},
      {"push button: no check state read", button, BN_CLICKED, 0, false, 1, 1, 1, 0, 0, -2},
      {"selection change, whatever the class", button, LBN_SELCHANGE, 0, false, 1, 1, 0, 0, 0, -2},
      {"edit change", edit, EN_CHANGE, 0, false, 1, 1, 0, 0, 0, -2},
      {"combo box edit change, whatever the class", edit, CBN_EDITCHANGE, 0, false, 1, 1, 0, 0, 0, -2},
      {"combo box focus, whatever the class", edit, CBN_SETFOCUS, 0, false, 0, 0, 1, 0, 0, edit},
      {"button focus", button, BN_SETFOCUS, 0, false, 0, 0, 1, 0, 0, button},
      {"edit focus", edit, EN_SETFOCUS, 0, false, 0, 0, 1, 0, 0, edit},
      {"double click", edit, LBN_DBLCLK, 0, false, 0, 0, 1, 0, 0, -2},
      {"other code", edit, EN_UPDATE, 0, false, 0, 0, 1, 0, 0, -2},
      {"ignored while the program changes a control", box, BN_CLICKED, BST_CHECKED, true, 0, 0, 1, 0, 0, -2},
      {"ignored focus", edit, EN_SETFOCUS, 0, true, 0, 0, 1, 0, 0, -2},
      {"id of no entry", -1, BN_CLICKED, 0, false, 0, 0, 1, 0, 0, -2},
  };
  // Every case starts from the same state: flags cleared, TextValid 1, and focus id 77, a value no
  // case sets, so a case marked -2 shows any change to it.
  for (auto& c : cases) {
    for (int32_t i : {0, box, button, edit}) {
      Windows[i].Clicked = Windows[i].Checked = Windows[i].Indeterminate = 0;
      Windows[i].TextValid = 1;
    }
    FocusWindowId = 77;
    int32_t id = c.Id < 0 ? 30 : c.Id;
    // Only the three-state box has its check state set first. Sending BN_CLICKED through
    // WM_COMMAND does not change that state, so the handler reads exactly what BM_SETCHECK set:
    // BST_CHECKED gives Checked 1, BST_INDETERMINATE gives Indeterminate 1, and BST_UNCHECKED
    // clears both.
    if (c.Id >= 0 && Windows[id].Type == WindowTypeCheckBox3) SendMessageA(Windows[id].Handle, BM_SETCHECK, c.Check, 0);
    // The flag is raised only around this one message and cleared right after, so it cannot carry
    // into the next case.
    IgnoreNotifications = c.Ignore;
    // The control id goes in the low word of wParam and the notification code in the high word;
    // every case expects 0 back.
    EXPECT_EQ(0, SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(id, c.Code), (LPARAM)Windows[id].Handle))
        << c.Name;
    IgnoreNotifications = 0;
    // The entry's own flags are checked only when the id names one of the three controls.
    if (c.Id >= 0) {
      EXPECT_EQ(c.Clicked, Windows[id].Clicked) << c.Name;
      EXPECT_EQ(c.TextValid, Windows[id].TextValid) << c.Name;
      EXPECT_EQ(c.Checked, Windows[id].Checked) << c.Name;
      EXPECT_EQ(c.Indeterminate, Windows[id].Indeterminate) << c.Name;
    }
    // By the table, the click-like codes (BN_CLICKED, LBN_SELCHANGE, EN_CHANGE and CBN_EDITCHANGE)
    // also mark the main entry as clicked, while the focus codes set only the focus id.
    EXPECT_EQ(c.ParentClicked, Windows[0].Clicked) << c.Name;
    EXPECT_EQ(c.Focus == -2 ? 77 : c.Focus, FocusWindowId) << c.Name;
  }
}

TEST_F(WindowProcTest, ColourAnswers) {
  // The label gets colours and a brush of its own, so an answer can be told apart from default
  // processing.
  int32_t label = AddControl("STATIC", 0, WindowTypeStaticText);
  HBRUSH own = CreateSolidBrush(RGB(10, 20, 30));
  Windows[label].TextColor = RGB(200, 100, 50);
  Windows[label].BackColor = RGB(1, 2, 3);
  Windows[label].BackBrush = own;
  // This second child reuses the label's index as its control id but has a different handle; the
  // case built on it expects no answer, so matching the id alone is not enough.
  HWND unrelated = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 5, 5, MainWindow, (HMENU)(intptr_t)label,
                                   Instance, nullptr);
  const struct {
    const char* Name;
    UINT Message;
    HWND Control;
    bool Answered;
  } cases[] = {
      {"static", WM_CTLCOLORSTATIC, Windows[label].Handle, true},
      {"edit request", WM_CTLCOLOREDIT, Windows[label].Handle, true},
      {"message box request", WM_CTLCOLORMSGBOX, Windows[label].Handle, true},
      {"a control whose id names an entry of another window", WM_CTLCOLORSTATIC, unrelated, false},
  };
  for (auto& c : cases) {
    // Each case gets a fresh DC set to black on white, so any item colours that are applied show
    // up as a change.
    HDC dc = GetDC(MainWindow);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    LRESULT r = SendMessageA(MainWindow, c.Message, (WPARAM)dc, (LPARAM)c.Control);
    // An answered message returns the item's own brush.
    EXPECT_EQ(c.Answered, r == (LRESULT)own) << c.Name;
    // Default processing sets colours of its own, never the item's.
    EXPECT_EQ(c.Answered, RGB(200, 100, 50) == GetTextColor(dc)) << c.Name;
    EXPECT_EQ(c.Answered, RGB(1, 2, 3) == GetBkColor(dc)) << c.Name;
    ReleaseDC(MainWindow, dc);
  }
  DestroyWindow(unrelated);
}

TEST_F(WindowProcTest, FocusResetsTheKeyboardState) {
  const struct {
    const char* Name;
    uint8_t Request;  // Caps Lock change pending
    int32_t FocusBefore;
  } cases[] = {{"no request", 0, 55}, {"request pending", 1, 0}};
  for (auto& c : cases) {
    // A key marked down and a count of one make the reset visible.
    KeysDown['A'] = 1;
    KeysDownCount = 1;
    CapsLockState = 2;  // neither bit value GetKeyState can give
    CapsLockRequest = c.Request;
    FocusWindowId = c.FocusBefore;
    SendMessageA(MainWindow, WM_SETFOCUS, 0, 0);
    EXPECT_EQ(0, KeysDown['A']) << c.Name;
    EXPECT_EQ(0, KeysDownCount) << c.Name;
    // With no Caps Lock request pending, CapsLockState is re-read as bit 0 of
    // GetKeyState(VK_CAPITAL); with a request pending it keeps the 2 set above.
    EXPECT_EQ(c.Request ? 2 : (GetKeyState(VK_CAPITAL) & 1), CapsLockState) << c.Name;
    // The focus id ends at 0 in both cases, whether it started at 55 or at 0.
    EXPECT_EQ(0, FocusWindowId) << c.Name;
  }
  CapsLockRequest = 0;
}

// A window that gets the focus hands it to its control that had it last;
// the main window's keyboard reset happens either way.
TEST_F(WindowProcTest, FocusGoesBackToTheControlThatHadIt) {
  int32_t edit = AddControl("EDIT", WS_VISIBLE, WindowTypeEdit);
  // The edit is recorded as the control that last had the focus.
  FocusWindowId = edit;
  KeysDownCount = 3;
  SendMessageA(MainWindow, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(edit, FocusWindowId);
  EXPECT_EQ(0, KeysDownCount);
  // Once the entry's parent is not the main window, the focus id falls back to 0.
  Windows[edit].Parent = 5;  // no longer a control of this window
  SendMessageA(MainWindow, WM_SETFOCUS, 0, 0);
  EXPECT_EQ(0, FocusWindowId);
}

TEST_F(WindowProcTest, PaletteAndDisplayMessages) {
  // WM_QUERYNEWPALETTE is answered 1. WM_PALETTECHANGED answers 0 when wParam is the main window
  // itself and 1 when another window changed the palette.
  EXPECT_EQ(1, SendMessageA(MainWindow, WM_QUERYNEWPALETTE, 0, 0));
  EXPECT_EQ(0, SendMessageA(MainWindow, WM_PALETTECHANGED, (WPARAM)MainWindow, 0)) << "its own change";
  EXPECT_EQ(1, SendMessageA(MainWindow, WM_PALETTECHANGED, (WPARAM)GetDesktopWindow(), 0));
  // The sizes are set to 1 so that the re-read from GetSystemMetrics shows; the bit depth and 800
  // by 600 carried in the message are not what they end up as.
  ScreenWidth = ScreenHeight = MaxClientWidth = MaxClientHeight = 1;
  WindowCenterX = 123;
  WindowCenterY = 45;
  SendMessageA(MainWindow, WM_DISPLAYCHANGE, 8, MAKELPARAM(800, 600));
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), ScreenWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), ScreenHeight);
  EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), MaxClientWidth);
  EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), MaxClientHeight);
  // The centre follows the main window's moves, not the display.
  EXPECT_EQ(123, WindowCenterX);
  EXPECT_EQ(45, WindowCenterY);
}

TEST_F(WindowProcTest, MusicNotification) {
  const struct {
    const char* Name;
    HWND Window;
    uint32_t Device;
    WPARAM Code;
    uint8_t Before, After;
  } cases[] = {
      {"success of the open device", MainWindow, 5, 1, 0, 1},
      {"a second success", MainWindow, 5, 1, 1, 1},
      {"another device", MainWindow, 6, 1, 0, 0},
      {"not a success", MainWindow, 5, 2, 0, 0},
  };
  // Device 5 is the one the cases treat as open; it and the notified flag are cleared after the
  // loop so later tests start clean.
  MusicDevice = 5;
  for (auto& c : cases) {
    MusicEndNotified = c.Before;
    // wParam carries the code and lParam the device; only code 1 from device MusicDevice sets the
    // flag, and every other case leaves it as it was.
    EXPECT_EQ(0, SendMessageA(c.Window, 0x3B9, c.Code, c.Device)) << c.Name;
    EXPECT_EQ(c.After, MusicEndNotified) << c.Name;
  }
  MusicDevice = 0;
  MusicEndNotified = 0;
}

}  // namespace

namespace {

// The same fixture runs under a separate suite name for the picture box tests.
class PictureBoxTest : public WindowProcTest {};

// A picture box paints its picture stretched to the item rectangle; a width
// that is not a multiple of 4 paints from a copy with padded rows.
TEST_F(PictureBoxTest, PaintsStretchedThroughThePalette) {
  const struct {
    int32_t Width;
    bool Padded;
  } cases[] = {{33, true}, {32, false}, {1, true}, {4, false}};
  for (auto& c : cases) {
    int32_t box = AddControl("STATIC", SS_OWNERDRAW, WindowTypePictureBox);
    Picture picture(c.Width, 2);
    // The picture has two rows stored bottom row first, and the top row's last pixel is given a
    // third index.
    memset(picture.Data->Pixels, 200, c.Width);               // bottom row
    memset(picture.Data->Pixels + c.Width, 212, c.Width);     // top row
    picture.Data->Pixels[c.Width + c.Width - 1] = 20;        // top row, last pixel
    Windows[box].Picture = picture;

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    // The target is twice the picture's width and height (2 rows become 4), so each picture pixel
    // covers a 2 by 2 block.
    info.bmiHeader.biWidth = c.Width * 2;
    info.bmiHeader.biHeight = -4;  // top-down, so row 0 is the top
    info.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel each DIB pixel reads as 0x00RRGGBB, which is why palette colours are
    // converted before comparing.
    info.bmiHeader.biBitCount = 32;
    uint32_t* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, (void**)&bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    DRAWITEMSTRUCT draw = {};
    draw.CtlType = ODT_STATIC;
    draw.CtlID = box;
    draw.hwndItem = Windows[box].Handle;
    draw.hDC = dc;
    draw.rcItem = {0, 0, c.Width * 2, 4};
    SendMessageA(MainWindow, WM_DRAWITEM, box, (LPARAM)&draw);
    // GDI may batch drawing, so it is flushed before the bits are read.
    GdiFlush();

    auto rgb = [](uint8_t index) {
      uint32_t v = PaletteColors[index];  // 0x00BBGGRR
      // Red and blue are swapped to turn the palette's 0x00BBGGRR into the DIB's 0x00RRGGBB.
      return (v & 0xFF) << 16 | (v & 0xFF00) | (v >> 16 & 0xFF);
    };
    int32_t w2 = c.Width * 2;
    // For width 33 the top row is 32 pixels of 212 and then one of 20, stretched to 66; so bits[0]
    // is 212 and bits[65] is 20. For width 1 the only top pixel is the 20.
    EXPECT_EQ(rgb(c.Width == 1 ? 20 : 212), bits[0] & 0xFFFFFF) << c.Width << ": top left";
    EXPECT_EQ(rgb(20), bits[w2 - 1] & 0xFFFFFF) << c.Width << ": top right";
    // Index 3 * w2 is the start of row 3, the last of the four rows, which comes from the
    // picture's bottom row of 200.
    EXPECT_EQ(rgb(200), bits[3 * w2] & 0xFFFFFF) << c.Width << ": bottom left";
    EXPECT_EQ(c.Padded, Windows[box].PaddedPixels != nullptr) << c.Width;
    if (c.Padded) {
      // The stride rounds the width up to a multiple of 4 (33 becomes 36, 1 becomes 4); each
      // padded row starts at a multiple of it, and only its first Width bytes must match the
      // picture row.
      int32_t stride = (c.Width + 3) & ~3;
      EXPECT_EQ(0, memcmp(Windows[box].PaddedPixels, picture.Data->Pixels, c.Width)) << c.Width;
      EXPECT_EQ(0, memcmp(Windows[box].PaddedPixels + stride, picture.Data->Pixels + c.Width, c.Width))
          << c.Width;
    }
    // Not a static item, or not a picture box: nothing is painted.
    bits[0] = 0x123456;
    draw.CtlType = ODT_BUTTON;
    SendMessageA(MainWindow, WM_DRAWITEM, box, (LPARAM)&draw);
    draw.CtlType = ODT_STATIC;
    Windows[box].Type = WindowTypeIconBox;
    SendMessageA(MainWindow, WM_DRAWITEM, box, (LPARAM)&draw);
    GdiFlush();
    EXPECT_EQ(0x123456u, bits[0]) << c.Width;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

}  // namespace
