// The window table: the pool of the program's windows and controls. An
// entry's index is its window id; entry 0 is the main window.
#pragma once
#include <windows.h>
#include <stdint.h>
#include "base/text.h"
#include "values/icon.h"
#include "values/picture.h"

// What an entry is: a top-level window (window or dialog) or a control.
enum WindowItemType : int32_t {
  WindowTypeWindow = 0,
  WindowTypeDialog = 1,
  WindowTypeButton = 2,
  WindowTypeDefaultButton = 3,
  WindowTypeIconButton = 4,
  WindowTypeCheckBox = 5,
  WindowTypeCheckBox3 = 6,
  WindowTypeRadioButton = 7,
  WindowTypeRadioGroupStart = 8,
  WindowTypeEdit = 9,
  WindowTypeMemo = 10,
  WindowTypeGroupBox = 11,
  WindowTypeListBox = 12,
  WindowTypeComboEdit = 13,
  WindowTypeComboList = 14,
  WindowTypeComboDrop = 15,
  WindowTypeStaticText = 16,
  WindowTypeIconBox = 17,
  WindowTypePictureBox = 18,
  WindowTypeRichEdit = 19,
};

struct WindowItem {
  HWND Handle;  // in a free entry: index of the next free entry
  int32_t Parent;
  WindowItemType Type;
  int32_t Prev, Next;
  Text Text;
  Icon Icon;
  Picture Picture;
  uint8_t* PaddedPixels;
  int32_t X, Y, Width, Height;
  int32_t ClientWidth, ClientHeight;
  uint8_t HasCaption, HasFrame, TopMost, TabStop, Visible, Disabled, Clicked, TextValid;
  uint8_t Checked, Indeterminate, Bold, Italic, Underline, Strikeout, Serif, Fixed;
  int32_t FontHeight;
  double FontWidth;
  double FontAngle;
  uint32_t TextColor;
  uint32_t BackColor;
  HBRUSH BackBrush;
  HFONT Font;

  bool IsTopLevel() const { return Type == WindowTypeWindow || Type == WindowTypeDialog; }
};

const int32_t WindowTableGrowth = 40;

class WindowTable {
 public:
  WindowItem* Items;
  uint8_t* Used;
  int32_t Count;
  int32_t Capacity;
  int32_t FreeHead;

  // Constructor and destructor bodies, for the global object in raw storage.
  void Init();
  void Destroy();

  int32_t NewItem();
  void FreeItem(int32_t i);
  void Grow();

  bool IsLive(int32_t i) const { return (uint32_t)i < (uint32_t)Capacity && Used[i]; }
  WindowItem& operator[](int32_t i) { return Items[i]; }

 private:
  // The next free index, kept in the place of Handle.
  int32_t NextFree(int32_t i) const;
  void SetNextFree(int32_t i, int32_t next);
};

extern WindowTable& Windows;

// Entry of start-up's initialiser table.
void InitWindows();
