// Shown, disabled, checked, third-state and clicked state of the selected
// window or control, and its text and background colours; the control
// notifications that set the click latch and read the check state back.
#include "controls/window_state.h"
#include "controls/focus_walks.h"
#include "controls/program_windows.h"
#include "window/window_ids.h"
#include "exec/eval_next.h"
#include "code/exec_functions.h"
#include "exec/interpreter.h"
#include "window/main_window.h"
#include "window/window_table.h"

static WindowItem* SelectedItem() {
  return Windows.IsLive(SelectedWindowId) ? &Windows[SelectedWindowId] : nullptr;
}

template <uint8_t WindowItem::*Flag>
static uint8_t ReadFlag() {
  WindowItem* item = SelectedItem();
  return item ? item->*Flag : 0;
}

// A set form: the toggle runs when the logic operand differs from the flag.
template <uint8_t WindowItem::*Flag, void (*Toggle)()>
static void SetByToggle() {
  uint8_t on = RunBool() != 0;
  WindowItem* item = SelectedItem();
  if (item && item->*Flag != on) Toggle();
}

// A control that loses its use while it has the focus hands the focus on
// first, so keys never go to a hidden or disabled window.
static void FocusAwayFrom(int32_t id) {
  if (FocusWindowId == id && !Windows[id].IsTopLevel()) MoveFocusFrom(id);
}

// Shows or hides the selected item; the main window always stays shown.
void ExecCmdToggleWindowVisible() {
  WindowItem* item = SelectedItem();
  if (!item || SelectedWindowId == 0) return;
  item->Visible = !item->Visible;
  if (!item->Visible) FocusAwayFrom(SelectedWindowId);
  WindowItem& again = Windows[SelectedWindowId];
  ShowWindow(again.Handle, again.Visible ? SW_SHOW : SW_HIDE);
}

// window_visible with a logic operand: the selected item shown or hidden as
// asked (the main window always stays shown); without one toggled; as a logic
// value whether it is shown, false without a live item.
void ExecCmdWindowVisible() { SetByToggle<&WindowItem::Visible, ExecCmdToggleWindowVisible>(); }
uint8_t ExecBoolWindowVisible() { return ReadFlag<&WindowItem::Visible>(); }

// Disables or enables the selected control: edit fields become read-only
// (they keep taking the focus), the others lose the input.
void ExecCmdToggleWindowDisabled() {
  WindowItem* item = SelectedItem();
  if (!item || item->IsTopLevel()) return;
  item->Disabled = !item->Disabled;
  int32_t id = SelectedWindowId;
  if (IsEditLike(item->Type)) {
    SendMessageA(item->Handle, EM_SETREADONLY, item->Disabled, 0);
    return;
  }
  if (item->Disabled) FocusAwayFrom(id);
  EnableWindow(Windows[id].Handle, !Windows[id].Disabled);
}

// window_disabled with a logic operand: the selected control disabled or
// enabled as asked (an edit field becomes read-only); without one toggled; as
// a logic value the flag, false without a live item.
void ExecCmdWindowDisabled() { SetByToggle<&WindowItem::Disabled, ExecCmdToggleWindowDisabled>(); }
uint8_t ExecBoolWindowDisabled() { return ReadFlag<&WindowItem::Disabled>(); }

// The button's check state from the flags, without the notification it causes.
static void SendCheck(int32_t id, WPARAM state) {
  IgnoreNotifications = 1;
  SendMessageA(Windows[id].Handle, BM_SETCHECK, state, 0);
  IgnoreNotifications = 0;
}

// Checks or unchecks the selected item: a radio item that gets checked
// unchecks the rest of its group; icon and picture boxes keep only the flag.
void ExecCmdToggleWindowCheck() {
  WindowItem* item = SelectedItem();
  if (!item) return;
  int32_t id = SelectedWindowId;
  switch (item->Type) {
    case WindowTypeRadioButton:
    case WindowTypeRadioGroupStart:
      if (!item->Checked) {
        CheckRadioItem(id);
        return;
      }
      [[fallthrough]];
    case WindowTypeIconButton:
    case WindowTypeCheckBox:
    case WindowTypeCheckBox3:
      item->Checked = !item->Checked;
      item->Indeterminate = 0;
      SendCheck(id, item->Checked ? BST_CHECKED : BST_UNCHECKED);
      return;
    case WindowTypeIconBox:
    case WindowTypePictureBox:
      item->Checked = !item->Checked;
      item->Indeterminate = 0;
      return;
    default:
      return;
  }
}

// window_check with a logic operand: the selected item checked or unchecked
// as asked (a checked radio button unchecks the rest of its group); without
// one toggled; as a logic value the check mark, false without a live item.
void ExecCmdWindowCheck() { SetByToggle<&WindowItem::Checked, ExecCmdToggleWindowCheck>(); }
uint8_t ExecBoolWindowCheck() { return ReadFlag<&WindowItem::Checked>(); }

// The third state, for three-state buttons and the boxes' own mark only.
void ExecCmdToggleWindowCheck3() {
  WindowItem* item = SelectedItem();
  if (!item) return;
  switch (item->Type) {
    case WindowTypeIconButton:
    case WindowTypeCheckBox3:
      item->Indeterminate = !item->Indeterminate;
      item->Checked = 0;
      SendCheck(SelectedWindowId, item->Indeterminate ? BST_INDETERMINATE : BST_UNCHECKED);
      return;
    case WindowTypeIconBox:
    case WindowTypePictureBox:
      item->Indeterminate = !item->Indeterminate;
      item->Checked = 0;
      return;
    default:
      return;
  }
}

// window_check3 with a logic operand: the third state of a three-state
// button set or cleared as asked; without one toggled; as a logic value the
// third state, false without a live item.
void ExecCmdWindowCheck3() { SetByToggle<&WindowItem::Indeterminate, ExecCmdToggleWindowCheck3>(); }
uint8_t ExecBoolWindowCheck3() { return ReadFlag<&WindowItem::Indeterminate>(); }

// window_clicked: whether the selected item was clicked since this was last
// read; the latch is read and cleared, false without a live item. What the
// user does to a control sets its latch and its window's: a button, check box
// or radio button pressed with the pointer or Space (a button also by Enter:
// the one with the focus, else the window's default button); a static text,
// icon box or picture box clicked; the text of an edit field, memo, rich edit
// or a combo box's field changed by typing; a line chosen in a list box or a
// combo box, with the pointer or the arrow keys (in a list box a click on the
// line already chosen counts again). The system's notification codes are taken
// by number whatever the control's class, so a list box that loses the focus
// counts as clicked too: a program whose first control is a list box, which
// takes the focus, reads one click of it at the start with no line chosen, and
// one more whenever the focus leaves it. A combo box that loses the focus or
// opens its list sets nothing; nor do the arrow keys moving the check within a
// radio group (window_check reads it), nor the program's own changes
// (window_text, window_check, ...). Esc sets the latch of the item window_esc
// names, not its window's.
uint8_t ExecBoolWindowClicked() {
  WindowItem* item = SelectedItem();
  if (!item) return 0;
  uint8_t clicked = item->Clicked;
  item->Clicked = 0;
  return clicked;
}

// A colour operand: rounded, its top byte cleared (0x00BBGGRR).
static uint32_t EvalNextColor() { return (uint32_t)EvalNextInt() & 0x00FFFFFFu; }

// Text colour of the selected item; it is repainted when the colour changes.
void ExecCmdWindowTextColor() {
  uint32_t c = EvalNextColor();
  WindowItem* item = SelectedItem();
  if (!item || item->TextColor == c) return;
  item->TextColor = c;
  InvalidateRect(item->Handle, nullptr, FALSE);
}

// The selected item's text colour, the button text colour without a live item.
double ExecNumWindowTextColor() {
  WindowItem* item = SelectedItem();
  return item ? item->TextColor : ButtonTextColor;
}

// The brush of a background colour: a shared one for the button face and
// edit colours, else a cross-hatch brush of the item's own (the button face
// brush when the system cannot make one).
static HBRUSH BrushForColor(uint32_t c) {
  if (c == ButtonFaceColor) return ButtonFaceBrush;
  if (c == EditBackColor) return EditBackBrush;
  HBRUSH brush = CreateHatchBrush(HS_CROSS, c);
  return brush ? brush : ButtonFaceBrush;
}

// Background colour of the selected item from the colour operand, with its
// brush; it is repainted when the colour changes.
void ExecCmdWindowBackColor() {
  uint32_t c = EvalNextColor();
  WindowItem* item = SelectedItem();
  if (!item || item->BackColor == c) return;
  item->BackColor = c;
  HBRUSH old = item->BackBrush;
  if (old && old != ButtonFaceBrush && old != EditBackBrush) DeleteObject(old);
  item->BackBrush = BrushForColor(c);
  InvalidateRect(item->Handle, nullptr, TRUE);
}

// The selected item's background colour, the button face colour without a
// live item.
double ExecNumWindowBackColor() {
  WindowItem* item = SelectedItem();
  return item ? item->BackColor : ButtonFaceColor;
}

// The latch of the entry, its check state for the buttons that have one, and
// the latch of its window.
void ClickItem(int32_t id) {
  WindowItem& item = Windows[id];
  item.Clicked = 1;
  if (HasCheckState(item.Type)) {
    LRESULT check = SendMessageA(item.Handle, BM_GETCHECK, 0, 0);
    WindowItem& again = Windows[id];  // the send may have grown the table
    again.Checked = check == BST_CHECKED;
    again.Indeterminate = check == BST_INDETERMINATE;
    // An automatic radio button unchecked the others of its group silently.
    if (IsRadioKind(again.Type)) ReadRadioChecks(id);
  }
  int32_t parent = Windows[id].Parent;
  if (Windows.IsLive(parent)) Windows[parent].Clicked = 1;
}

// The code is taken by number, whatever the control's class: each case is
// named for the notification it is there for, and another class's code of
// the same number (LBN_KILLFOCUS is 5, CBN_KILLFOCUS 4) counts alike.
void HandleControlNotification(int32_t id, int32_t code) {
  if (IgnoreNotifications || !Windows.IsLive(id)) return;
  switch (code) {
    case BN_CLICKED:
      ClickItem(id);
      break;
    case LBN_SELCHANGE:  // CBN_SELCHANGE too
    case CBN_EDITCHANGE:
    case EN_CHANGE:
      Windows[id].TextValid = 0;
      ClickItem(id);
      break;
    case CBN_SETFOCUS:
    case LBN_SETFOCUS:
    case BN_SETFOCUS:
    case EN_SETFOCUS:
      FocusWindowId = id;
      break;
    default:
      break;
  }
}
