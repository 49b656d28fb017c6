// Program windows and controls: their creation in the current window,
// destruction, what the kinds share, and the dialog mode of the main window.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "base/text.h"
#include "window/window_ids.h"  // the mode itself (DialogMode, InDialogMode)
#include "window/window_table.h"

const uint32_t ProgramWindowStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION;
const uint32_t ProgramWindowExStyle = WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME;

extern Text& ButtonClassName;
extern Text& EditClassName;
extern Text& RichEditClassName;
extern Text& ListBoxClassName;
extern Text& ComboBoxClassName;
extern Text& StaticClassName;
extern HMODULE RichEditLibrary;

// Start-up constructs the class names.
void InitControlClassNames();

void SetDialogMode(bool on);
// Both leave the new id in SelectedWindowId.
void CreateProgramWindow(WindowItemType type, uint32_t extraStyle);
void CreateControl(WindowItemType type, const Text& className, int32_t width, int32_t height, uint32_t style,
                   uint32_t exStyle);
// Loads a rich edit library unless one is loaded; the class name follows it.
void LoadRichEditLibrary();
void DestroyWindowItem(int32_t id);
// The focus leaves control id: to the next tab stop, or to its window when
// the ring has no other.
void MoveFocusFrom(int32_t id);

// Kinds that keep the focus while disabled (they are read-only then).
inline bool IsEditLike(WindowItemType type) {
  return type == WindowTypeEdit || type == WindowTypeMemo || type == WindowTypeRichEdit;
}
// Push buttons, whose runs the arrow keys walk: the plain, the default and the
// icon button.
inline bool IsPushButton(WindowItemType type) {
  return type == WindowTypeButton || type == WindowTypeDefaultButton || type == WindowTypeIconButton;
}
inline bool IsRadioKind(WindowItemType type) {
  return type == WindowTypeRadioButton || type == WindowTypeRadioGroupStart;
}
// Buttons whose control keeps a check state: check boxes, radio items and the
// icon button, a push-like three-state button shown pressed while checked.
inline bool HasCheckState(WindowItemType type) {
  return type == WindowTypeIconButton || type == WindowTypeCheckBox || type == WindowTypeCheckBox3 ||
         IsRadioKind(type);
}
