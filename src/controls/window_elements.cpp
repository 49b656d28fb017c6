// The elements that select, create, focus and destroy program windows and
// controls, and the Esc window.
#include "controls/focus_walks.h"
#include "controls/program_windows.h"
#include "window/window_ids.h"
#include "exec/eval_next.h"
#include "code/exec_functions.h"
#include "window/main_window.h"
#include "window/window_table.h"
#include "graphics/display_refresh.h"

// window_id: the rounded operand selects that item when it is live, else none.
void ExecCmdWindowId() {
  int32_t n = EvalNextInt();
  SelectedWindowId = Windows.IsLive(n) ? n : -1;
}

// The selected item's id, -1 when none is selected.
double ExecNumWindowId() { return SelectedWindowId; }

// Destroys the item of the rounded operand; 0 and dead ids do nothing.
void ExecCmdWindowDelete() { DestroyWindowItem(EvalNextInt()); }

// Shows the main window on first use, then focuses the control of the
// rounded operand; windows and dead ids are ignored.
void ExecCmdWindowFocus() {
  if (!MainWindowShown) ShowMainWindow();
  int32_t n = EvalNextInt();
  if (!Windows.IsLive(n) || Windows[n].IsTopLevel()) return;
  FocusWindowId = n;
  IgnoreNotifications = 1;
  SetFocus(Windows[n].Handle);
  IgnoreNotifications = 0;
}

// The id of the item that has the focus.
double ExecNumFocusWindow() { return FocusWindowId; }

// The item that Esc clicks: the rounded operand when live, else none.
void ExecCmdEscWindow() {
  int32_t n = EvalNextInt();
  EscWindowId = Windows.IsLive(n) ? n : -1;
}

// The id of the item that Esc clicks, -1 when none.
double ExecNumEscWindow() { return EscWindowId; }

// New program windows, hidden, owned by the current window, which they
// disable: the new window (with a system menu; a dialog without one) becomes
// the current and the selected window, and the value is its id.
double ExecNumNewWindow() {
  CreateProgramWindow(WindowTypeWindow, WS_SYSMENU);
  return SelectedWindowId;
}
double ExecNumNewDialog() {
  CreateProgramWindow(WindowTypeDialog, 0);
  return SelectedWindowId;
}

// New controls in the current window, centred and hidden (CreateControl adds
// WS_CHILD): the new id. Most controls start a tab group of their own.
const uint32_t TabGroup = WS_GROUP | WS_TABSTOP;
const uint32_t MemoStyle = WS_VSCROLL | TabGroup | ES_WANTRETURN | ES_AUTOVSCROLL | ES_MULTILINE;
const uint32_t ComboStyle = WS_VSCROLL | TabGroup | CBS_NOINTEGRALHEIGHT | CBS_AUTOHSCROLL;
const uint32_t StaticTextStyle = SS_NOTIFY | SS_NOPREFIX;

static double NewControl(WindowItemType type, const Text& className, int32_t width, int32_t height, uint32_t style,
                         uint32_t exStyle) {
  CreateControl(type, className, width, height, style, exStyle);
  return SelectedWindowId;
}

// button_new: a push button, 2.5 x 0.75 fields (80 x 24 pixels). Each *_new
// element makes its control hidden (window_visible shows it) in the middle of
// the current window, selects it, and gives its id; the first control made in
// a window that can take the focus takes it.
double ExecNumNewButton() {
  return NewControl(WindowTypeButton, ButtonClassName, 80, 24, TabGroup | BS_NOTIFY | BS_PUSHBUTTON, 0);
}

// default_button_new: a push button that Enter presses unless the focus is on
// another button, a memo or a rich edit; 2.5 x 0.75 fields (80 x 24 pixels),
// made as button_new says.
double ExecNumNewDefaultButton() {
  return NewControl(WindowTypeDefaultButton, ButtonClassName, 80, 24, TabGroup | BS_NOTIFY | BS_DEFPUSHBUTTON, 0);
}

// icon_button_new: a push button that shows its window_icon; window_check and
// window_check3 show it pressed in, and a click leaves that as it is; 1.25 x
// 1.25 fields (40 x 40 pixels), made as button_new says.
double ExecNumNewIconButton() {
  return NewControl(WindowTypeIconButton, ButtonClassName, 40, 40,
                    TabGroup | BS_NOTIFY | BS_PUSHLIKE | BS_ICON | BS_3STATE, 0);
}

// check_box_new: a check box that a click checks or clears; 4 x 0.5 fields
// (128 x 16 pixels), made as button_new says.
double ExecNumNewCheckBox() {
  return NewControl(WindowTypeCheckBox, ButtonClassName, 128, 16, TabGroup | BS_NOTIFY | BS_AUTOCHECKBOX, 0);
}

// check_box3_new: a check box that a click steps through clear, checked and
// the third state; 4 x 0.5 fields (128 x 16 pixels), made as button_new says.
double ExecNumNewCheckBox3() {
  return NewControl(WindowTypeCheckBox3, ButtonClassName, 128, 16, TabGroup | BS_NOTIFY | BS_AUTO3STATE, 0);
}

// radio_button_new: a radio button that joins the group of the radio buttons
// made just before it (a click checks it and clears the others of its group);
// 4 x 0.5 fields (128 x 16 pixels), made as button_new says.
double ExecNumNewRadioButton() {
  return NewControl(WindowTypeRadioButton, ButtonClassName, 128, 16, BS_NOTIFY | BS_AUTORADIOBUTTON, 0);
}

// radio_group_new: a radio button that starts a new group; 4 x 0.5 fields
// (128 x 16 pixels), made as button_new says.
double ExecNumNewRadioGroupStart() {
  return NewControl(WindowTypeRadioGroupStart, ButtonClassName, 128, 16,
                    TabGroup | BS_NOTIFY | BS_AUTORADIOBUTTON, 0);
}

// edit_new: a one-line edit field, 4 x 0.65625 fields (128 x 21 pixels),
// made as button_new says.
double ExecNumNewEdit() {
  return NewControl(WindowTypeEdit, EditClassName, 128, 21, TabGroup | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
}

// memo_new: an edit field of several lines with a vertical scroll bar, where
// Enter starts a new line; 5 x 2.28125 fields (160 x 73 pixels), made as
// button_new says.
double ExecNumNewMemo() {
  return NewControl(WindowTypeMemo, EditClassName, 160, 73, MemoStyle, WS_EX_CLIENTEDGE);
}

// group_box_new: a frame with a title (window_text) to draw around other
// controls; 6 x 3 fields (192 x 96 pixels), made as button_new says.
double ExecNumNewGroupBox() {
  return NewControl(WindowTypeGroupBox, ButtonClassName, 192, 96, BS_GROUPBOX, WS_EX_TRANSPARENT);
}

// list_box_new: a list of lines (window_list_add) of which the user chooses
// one, with a vertical scroll bar; window_text reads the chosen line, or the
// text the program set until the user chooses one; 4 x 6 fields (128 x 192
// pixels), made as button_new says.
double ExecNumNewListBox() {
  return NewControl(WindowTypeListBox, ListBoxClassName, 128, 192,
                    WS_VSCROLL | TabGroup | LBS_NOINTEGRALHEIGHT | LBS_USETABSTOPS | LBS_NOTIFY, WS_EX_CLIENTEDGE);
}

// combo_edit_new: an edit field with its list of lines always shown below
// it; choosing a line puts it into the field; 4 x 6 fields (128 x 192 pixels),
// field and list together, made as button_new says.
double ExecNumNewComboEdit() {
  return NewControl(WindowTypeComboEdit, ComboBoxClassName, 128, 192, ComboStyle | CBS_SIMPLE, 0);
}

// combo_list_new: a field that shows the chosen line and cannot be typed
// into, whose list of lines drops down to choose from; window_text reads the
// chosen line, or the text the program set until the user chooses one; 4 x 6
// fields (128 x 192 pixels) with the list open, made as button_new says.
double ExecNumNewComboList() {
  return NewControl(WindowTypeComboList, ComboBoxClassName, 128, 192, ComboStyle | CBS_DROPDOWNLIST, 0);
}

// combo_drop_new: an edit field whose list of lines drops down; choosing a
// line puts it into the field; 4 x 6 fields (128 x 192 pixels) with the list
// open, made as button_new says.
double ExecNumNewComboDrop() {
  return NewControl(WindowTypeComboDrop, ComboBoxClassName, 128, 192, ComboStyle | CBS_DROPDOWN, 0);
}

// static_left_new: a text (window_text) the user cannot change, left-aligned;
// "&" shows as written; 4 x 0.5 fields (128 x 16 pixels), made as button_new
// says.
double ExecNumNewStaticLeft() {
  return NewControl(WindowTypeStaticText, StaticClassName, 128, 16, StaticTextStyle | SS_LEFT, 0);
}

// static_center_new: a text as static_left_new makes it, centred.
double ExecNumNewStaticCenter() {
  return NewControl(WindowTypeStaticText, StaticClassName, 128, 16, StaticTextStyle | SS_CENTER, 0);
}

// static_right_new: a text as static_left_new makes it, right-aligned.
double ExecNumNewStaticRight() {
  return NewControl(WindowTypeStaticText, StaticClassName, 128, 16, StaticTextStyle | SS_RIGHT, 0);
}

// icon_box_new: shows its window_icon at the icon's own size in its middle;
// 1 x 1 field (32 x 32 pixels), made as button_new says.
double ExecNumNewIconBox() {
  return NewControl(WindowTypeIconBox, StaticClassName, 32, 32,
                    SS_REALSIZEIMAGE | SS_CENTERIMAGE | SS_NOTIFY | SS_ICON, 0);
}

// picture_box_new: shows its window_picture stretched over the whole box;
// 1 x 1 field (32 x 32 pixels), made as button_new says.
double ExecNumNewPictureBox() {
  return NewControl(WindowTypePictureBox, StaticClassName, 32, 32, SS_NOTIFY | SS_OWNERDRAW, 0);
}

// A rich edit control, 5 x 2.28125 fields (160 x 73 pixels), made hidden in the
// middle of the current window and selected: its id. The rich edit library is
// loaded on first use; without one the entry has no system window.
double ExecNumNewRichEdit() {
  LoadRichEditLibrary();
  return NewControl(WindowTypeRichEdit, RichEditClassName, 160, 73, MemoStyle, WS_EX_CLIENTEDGE);
}
