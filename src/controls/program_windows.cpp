// Creating and destroying program windows and controls, and dialog mode.
#include "controls/program_windows.h"
#include <richedit.h>
#include "base/global_storage.h"
#include "controls/focus_walks.h"
#include "window/window_ids.h"
#include "base/process.h"
#include "window/main_window.h"
#include "window/window_table.h"
#include "graphics/full_screen.h"
#include "controls/font_elements.h"

GLOBAL_OBJECT(Text, ButtonClassName);
GLOBAL_OBJECT(Text, EditClassName);
GLOBAL_OBJECT(Text, RichEditClassName);
GLOBAL_OBJECT(Text, ListBoxClassName);
GLOBAL_OBJECT(Text, ComboBoxClassName);
GLOBAL_OBJECT(Text, StaticClassName);
// Null until LoadRichEditLibrary loads a library.
HMODULE RichEditLibrary;

void InitControlClassNames() {
  ButtonClassName.InitNew("Button", -1);
  EditClassName.InitNew("Edit", -1);
  RichEditClassName.InitNew("RichEdit", -1);
  ListBoxClassName.InitNew("Listbox", -1);
  ComboBoxClassName.InitNew("Combobox", -1);
  StaticClassName.InitNew("Static", -1);
}

void SetDialogMode(bool on) {
  // When the mode changes, the whole main window is erased and repainted at once.
  if ((uint8_t)on == DialogMode) return;
  DialogMode = on;
  InvalidateRect(MainWindow, nullptr, TRUE);
  UpdateWindow(MainWindow);
}

static void LeaveFullScreenFirst() {
  if (InFullScreen()) LeaveFullScreen();
}

static void SetButtonColors(WindowItem& item) {
  item.TextColor = ButtonTextColor;
  item.BackColor = ButtonFaceColor;
  item.BackBrush = ButtonFaceBrush;
}

static void SetEditColors(WindowItem& item) {
  item.TextColor = EditTextColor;
  item.BackColor = EditBackColor;
  item.BackBrush = EditBackBrush;
}

void CreateProgramWindow(WindowItemType type, uint32_t extraStyle) {
  LeaveFullScreenFirst();
  // The new entry is selected even when the system refuses the window.
  int32_t i = Windows.NewItem();
  SelectedWindowId = i;
  int32_t owner = CurrentWindowId;
  WindowItem& item = Windows[i];
  const WindowItem& o = Windows[owner];
  item.Parent = owner;
  item.Type = type;
  SetButtonColors(item);
  item.HasFrame = 1;
  item.HasCaption = 1;
  item.TopMost = 0;
  item.X = o.X;
  item.Y = o.Y;
  item.Width = o.Width;
  item.Height = o.Height;
  // The new window starts as the owner's rectangle inset by 16 pixels on each side. For example,
  // an owner at 100,50 of size 640 x 480 gives 116,66 of size 608 x 448. A dimension under 64 is
  // kept as it is.
  if (item.Width >= 64) {
    item.X += 16;
    item.Width -= 32;
  }
  if (item.Height >= 64) {
    item.Y += 16;
    item.Height -= 32;
  }
  HWND ownerHandle = o.Handle;
  HWND h = CreateWindowExA(ProgramWindowExStyle, WindowClassName, "", extraStyle | ProgramWindowStyle, item.X,
                           item.Y, item.Width, item.Height, ownerHandle, nullptr, Instance, nullptr);
  // A window the system refused stays an entry without effect; its owner
  // keeps the input and stays the current window.
  if (!h) return;
  Windows[i].Handle = h;
  // The entry id is stored in the window's first extra bytes, so its messages can find entry i.
  SetWindowLongA(h, 0, i);
  Windows[owner].Disabled = 1;
  CurrentWindowId = i;
  FocusWindowId = i;
  UpdateWindowMetrics(i);
  SetFocus(h);
  // The owner is disabled only after the focus has moved to the new window, so the owner no longer
  // holds the focus.
  EnableWindow(ownerHandle, FALSE);
}

static void AppendToRing(int32_t ring, int32_t i) {
  WindowItem& o = Windows[ring];
  WindowItem& item = Windows[i];
  // The control is inserted just before the ring head, at the end of the circle, so Tab order
  // follows creation order. For example, with W, A, appending B gives W, A, B.
  item.Prev = o.Prev;
  item.Next = ring;
  o.Prev = i;
  Windows[item.Prev].Next = i;
}

static bool UsesEditColors(WindowItemType type) {
  return type == WindowTypeEdit || type == WindowTypeMemo || type == WindowTypeListBox ||
         type == WindowTypeComboEdit || type == WindowTypeComboList || type == WindowTypeComboDrop ||
         type == WindowTypeRichEdit;
}

void CreateControl(WindowItemType type, const Text& className, int32_t width, int32_t height, uint32_t style,
                   uint32_t exStyle) {
  LeaveFullScreenFirst();
  int32_t i = Windows.NewItem();
  SelectedWindowId = i;
  int32_t owner = CurrentWindowId;
  // The first control placed directly in the main window switches it to dialog mode.
  if (owner == 0) SetDialogMode(true);
  AppendToRing(owner, i);
  WindowItem& item = Windows[i];
  const WindowItem& o = Windows[owner];
  item.Parent = owner;
  item.Type = type;
  // The control is centred in the owner's client area. For example, a client width of 640 and an
  // 80-pixel button give X 280; a control wider than the client area gets a negative X.
  item.X = (o.ClientWidth - width) / 2;
  item.Y = (o.ClientHeight - height) / 2;
  item.Width = width;
  item.Height = height;
  item.HasCaption = 0;
  item.TopMost = 0;
  item.TabStop = (style & WS_TABSTOP) != 0;
  item.HasFrame = (exStyle & WS_EX_CLIENTEDGE) != 0;
  if (UsesEditColors(type))
    SetEditColors(item);
  else
    SetButtonColors(item);
  HWND h = CreateWindowExA(exStyle, className.Chars(), "", style | WS_CHILD, item.X, item.Y, width, height,
                           o.Handle, (HMENU)(intptr_t)i, Instance, nullptr);
  // A null handle is stored too: the entry stays in the ring, but no system window backs it.
  Windows[i].Handle = h;
  // A limit of 0 raises the edit control's text limit to its maximum.
  if (h && type == WindowTypeMemo) SendMessageA(h, EM_LIMITTEXT, 0, 0);
  if (h && type == WindowTypeRichEdit) {
    SendMessageA(h, EM_EXLIMITTEXT, 0, 0x10000000);
    // A rich edit sends change notifications only when they are asked for in its event mask.
    SendMessageA(h, EM_SETEVENTMASK, 0, ENM_CHANGE);
  }
  ApplyWindowFont(i);
  UpdateWindowMetrics(i);
  // While the focus still rests on the window itself, the first control that accepts Tab takes it.
  // Static texts and group boxes are not tab stops and leave the focus where it is.
  if (FocusWindowId == CurrentWindowId) FocusNextTabStop();
}

void LoadRichEditLibrary() {
  if (RichEditLibrary) return;
  RichEditLibrary = LoadLibraryA("RICHED20.DLL");
  // The newer library registers the RichEdit20A class. The older one keeps the RichEdit name, and
  // if neither loads, the next call tries again.
  if (RichEditLibrary)
    RichEditClassName.AssignChars("RichEdit20A");
  else
    RichEditLibrary = LoadLibraryA("RICHED32.DLL");
}

void MoveFocusFrom(int32_t id) {
  FocusNextTabStop();
  // When the walk finds no other tab stop, it returns id itself, so the focus goes to the parent
  // window.
  if (FocusWindowId != id) return;
  int32_t parent = Windows[id].Parent;
  FocusWindowId = parent;
  SetFocus(Windows[parent].Handle);
}

// The focus moves on first, so the system never hands it to the dying control.
static void DestroyControl(int32_t id) {
  if (FocusWindowId == id) MoveFocusFrom(id);
  DestroyWindow(Windows[id].Handle);
  WindowItem& item = Windows[id];
  // After the entry is unlinked, its own Next and Prev links are stale.
  Windows[item.Prev].Next = item.Next;
  Windows[item.Next].Prev = item.Prev;
  // When the main window's ring head points to itself, no control is left and dialog mode ends.
  if (item.Parent == 0 && Windows[0].Next == 0) SetDialogMode(false);
}

static void DestroyProgramWindow(int32_t id) {
  // This destroys every live child, controls and owned program windows alike; an owned program
  // window takes its own children with it.
  for (int32_t k = Windows.Capacity - 1; k >= 0; k--)
    if (Windows.IsLive(k) && Windows[k].Parent == id) DestroyWindowItem(k);
  // A window the system refused never took its owner's place.
  HWND h = Windows[id].Handle;
  if (!h) return;
  int32_t owner = Windows[id].Parent;
  HWND ownerHandle = Windows[owner].Handle;
  EnableWindow(ownerHandle, TRUE);
  // The owner is current before the system activates it, so its focus
  // hand-over does not pass the focus back to the dying window.
  CurrentWindowId = FocusWindowId = owner;
  Windows[owner].Disabled = 0;
  DestroyWindow(h);
  SetFocus(ownerHandle);
}

void DestroyWindowItem(int32_t id) {
  // The main window's entry is never destroyed.
  if (id == 0) return;
  // The selection is cleared even when id is already dead.
  if (SelectedWindowId == id) SelectedWindowId = -1;
  if (!Windows.IsLive(id)) return;
  if (Windows[id].IsTopLevel())
    DestroyProgramWindow(id);
  else
    DestroyControl(id);
  // The entry is freed only after its system window and ring links are gone.
  Windows.FreeItem(id);
}
