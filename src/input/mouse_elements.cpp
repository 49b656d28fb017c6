// The mouse elements: buttons, click latches, the position in fields, the
// test for a rectangle and for a window under the mouse.
#include "exec/eval_next.h"
#include "code/exec_functions.h"
#include "exec/interpreter.h"
#include "base/process.h"
#include "input/mouse_state.h"
#include "window/window_table.h"

// No operand: the left button is down, as the last message said.
uint8_t ExecBoolMouseL() { return MouseLeftDown; }

// No operand: the right button is down, as the last message said.
uint8_t ExecBoolMouseR() { return MouseRightDown; }

// A latch read and cleared.
static uint8_t TakeLatch(uint8_t& latch) {
  uint8_t v = latch;
  latch = 0;
  return v;
}

// mouse_l_click, mouse_r_click: no operand; whether the left or the right
// button was pressed (a double click counts too) over a window or a control of
// the program, not on a caption bar or frame, since the last test, which
// clears it.
uint8_t ExecBoolMouseLClick() { return TakeLatch(MouseLeftClick); }
uint8_t ExecBoolMouseRClick() { return TakeLatch(MouseRightClick); }

// mouse_l_dblclick, mouse_r_dblclick: no operand; whether the left or the
// right button was double-clicked over a window or a control of the program,
// not on a caption bar or frame, since the last test, which clears it; a
// single press does not set it, and the double click also sets mouse_l_click
// or mouse_r_click.
uint8_t ExecBoolMouseLDoubleClick() { return TakeLatch(MouseLeftDoubleClick); }
uint8_t ExecBoolMouseRDoubleClick() { return TakeLatch(MouseRightDoubleClick); }

// No operand: the mouse position in fields, x from the left and y upward from
// the bottom of the graphics area (through the zoom), or of the client area
// while a program window is current or in dialog mode; as the last look at the
// messages computed it, neither rounded nor clamped.
double ExecNumMouseX() { return MouseX; }
double ExecNumMouseY() { return MouseY; }

// Operands x, y, w, h in fields, y upward as the mouse position is given:
// whether x <= mouse x < x + w and y <= mouse y < y + h; NaN anywhere gives
// false.
uint8_t ExecBoolMouseRegion() {
  double x = RunNum();
  double y = RunNum();
  double w = RunNum();
  double h = RunNum();
  return x <= MouseX && MouseX < x + w && y <= MouseY && MouseY < y + h;
}

// A window id: whether the mouse position lies in that item's rectangle, taken
// in fields with y upward from the screen's bottom for a window and from the
// parent's client bottom for a control. An id that is no live entry gives true
// when negative, false otherwise.
uint8_t ExecBoolMouseOverWindow() {
  int32_t id = EvalNextInt();
  if (!Windows.IsLive(id)) return id < 0;
  const WindowItem& item = Windows[id];
  double base;
  if (item.IsTopLevel())
    base = ScreenHeight;
  else if (Windows.IsLive(item.Parent))
    base = Windows[item.Parent].ClientHeight;
  else
    return 0;
  double left = item.X / 32.0, bottom = (base - item.Y - item.Height) / 32;
  double right = left + item.Width / 32.0, top = bottom + item.Height / 32.0;
  return left <= MouseX && MouseX < right && bottom <= MouseY && MouseY < top;
}
