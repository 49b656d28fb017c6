// Keyboard focus between controls: Tab order along the ring, arrow keys
// within runs of push buttons and radio groups, and radio group checks.
#include "controls/focus_walks.h"
#include <windows.h>
#include "controls/program_windows.h"
#include "window/window_ids.h"
#include "window/window_table.h"

static WindowItemType TypeOf(int32_t i) { return Windows[i].Type; }
static int32_t NextOf(int32_t i) { return Windows[i].Next; }
static int32_t PrevOf(int32_t i) { return Windows[i].Prev; }

// Tab stops only: radio buttons are made without WS_TABSTOP, so Tab reaches a radio group only at
// its start. Disabled entries are passed over, except edit fields, memos and rich edits, which
// still take the focus.
static bool AcceptsTab(int32_t i) {
  const WindowItem& item = Windows[i];
  return item.TabStop && (!item.Disabled || IsEditLike(item.Type));
}

// A radio group start hands the focus on to its last checked, enabled member.
static int32_t CheckedMemberOf(int32_t start) {
  if (TypeOf(start) != WindowTypeRadioGroupStart) return start;
  int32_t result = start;
  int32_t q = start;
  // The step budget ends the walk even if the ring links never lead back to the start.
  int32_t steps = Windows.Capacity;
  do {
    if (Windows[q].Checked && !Windows[q].Disabled) result = q;
    q = NextOf(q);
  } while (TypeOf(q) == WindowTypeRadioButton && q != start && --steps > 0);
  return result;
}

static void GiveFocus(int32_t i) {
  // The id is recorded before SetFocus, so the focus messages that SetFocus sends already see the
  // new id.
  FocusWindowId = i;
  SetFocus(Windows[i].Handle);
}

// When the focused entry is dead, the walk starts from the current window's entry, which heads its
// ring.
static int32_t TabStart() { return Windows.IsLive(FocusWindowId) ? FocusWindowId : CurrentWindowId; }

void FocusNextTabStop() {
  int32_t p = TabStart();
  int32_t result = p;
  int32_t steps = Windows.Capacity;
  // The start itself is never tested, so when no other entry accepts Tab the focus stays on p.
  for (int32_t q = NextOf(p); q != p && steps-- > 0; q = NextOf(q))
    if (AcceptsTab(q)) {
      result = q;
      break;
    }
  GiveFocus(CheckedMemberOf(result));
}

void FocusPreviousTabStop() {
  int32_t p = TabStart();
  int32_t s = p;
  int32_t steps = Windows.Capacity;
  while (TypeOf(s) == WindowTypeRadioButton && steps-- > 0) s = PrevOf(s);
  int32_t result = p;
  steps = Windows.Capacity;
  // The walk still ends at p, so it covers the whole ring outside the group.
  for (int32_t q = PrevOf(s); q != p && steps-- > 0; q = PrevOf(q))
    if (AcceptsTab(q)) {
      result = q;
      break;
    }
  GiveFocus(CheckedMemberOf(result));
}

// Push buttons: the run of adjacent push buttons around an item, wrapping.
static int32_t NextPushButton(int32_t x) {
  // At the end of a run, the focus wraps to the run's first button. With B1, B2, B3 followed by an
  // edit field, the next from B3 is B1. The check against x stops the walk in a ring made only of
  // push buttons.
  if (IsPushButton(TypeOf(NextOf(x)))) return NextOf(x);
  int32_t q = x;
  while (IsPushButton(TypeOf(PrevOf(q))) && PrevOf(q) != x) q = PrevOf(q);
  return q;
}

static int32_t PreviousPushButton(int32_t x) {
  if (IsPushButton(TypeOf(PrevOf(x)))) return PrevOf(x);
  int32_t q = x;
  while (IsPushButton(TypeOf(NextOf(q))) && NextOf(q) != x) q = NextOf(q);
  return q;
}

// Radio groups: a start and the radio buttons after it, wrapping.
static int32_t LastOfRadioGroup(int32_t x) {
  int32_t q = x;
  while (TypeOf(NextOf(q)) == WindowTypeRadioButton && NextOf(q) != x) q = NextOf(q);
  return q;
}

static int32_t NextRadioItem(int32_t x) {
  if (TypeOf(NextOf(x)) == WindowTypeRadioButton) return NextOf(x);
  int32_t q = x;
  while (TypeOf(q) == WindowTypeRadioButton && PrevOf(q) != x) q = PrevOf(q);
  // After backing up over radio buttons, a group start is the wrap target. Buttons with no start
  // before them wrap to the first button after the entry where the walk stopped.
  return TypeOf(q) == WindowTypeRadioGroupStart ? q : NextOf(q);
}

static int32_t PreviousRadioItem(int32_t x) {
  // From the start, and from a button with no start before it, the walk wraps to the last button
  // of the run.
  if (TypeOf(x) == WindowTypeRadioGroupStart) return LastOfRadioGroup(x);
  if (IsRadioKind(TypeOf(PrevOf(x)))) return PrevOf(x);
  return LastOfRadioGroup(x);
}

// From p along step, passing over disabled candidates; p itself when the
// walk comes back to it.
static int32_t WalkGroup(int32_t p, int32_t (*step)(int32_t)) {
  int32_t q = p;
  for (int32_t steps = Windows.Capacity; steps > 0; steps--) {
    // Disabled entries are skipped. When every other entry is disabled, the walk returns to p and
    // the focus stays.
    q = step(q);
    if (q == p || !Windows[q].Disabled) return q;
  }
  return p;
}

static void FocusInGroup(bool forward) {
  int32_t p = FocusWindowId;
  if (!Windows.IsLive(p)) return;
  WindowItemType type = TypeOf(p);
  // Only push buttons and radio items answer the arrow keys; other kinds leave the focus where it
  // is.
  if (IsPushButton(type)) {
    GiveFocus(WalkGroup(p, forward ? NextPushButton : PreviousPushButton));
  } else if (IsRadioKind(type)) {
    int32_t result = WalkGroup(p, forward ? NextRadioItem : PreviousRadioItem);
    // The check follows the focus, so an arrow key both moves within a radio group and changes its
    // choice.
    CheckRadioItem(result);
    GiveFocus(result);
  }
}

void FocusNextInGroup() { FocusInGroup(true); }
void FocusPreviousInGroup() { FocusInGroup(false); }

static void SetRadioCheck(int32_t i, uint8_t on) {
  Windows[i].Checked = on;
  // The entry and the control change together, and any third state is cleared.
  Windows[i].Indeterminate = 0;
  SendMessageA(Windows[i].Handle, BM_SETCHECK, on, 0);
}

void CheckRadioItem(int32_t id) {
  if (!Windows.IsLive(id)) return;
  // The flag stays raised while the check messages are sent, and it is also lowered when id is not
  // a radio item.
  IgnoreNotifications = 1;
  WindowItemType type = TypeOf(id);
  if (IsRadioKind(type)) {
    SetRadioCheck(id, 1);
    if (type == WindowTypeRadioButton) {
      // Going back, the walk clears the preceding buttons and then the group start, and stops
      // after the start. With S, R1, R2, checking R2 clears R1, then S. A group start skips this
      // pass, because the entries before it belong to another group.
      int32_t q = PrevOf(id);
      while (q != id) {
        if (IsRadioKind(TypeOf(q))) SetRadioCheck(q, 0);
        if (TypeOf(q) != WindowTypeRadioButton) break;
        q = PrevOf(q);
      }
    }
    // Going forward, the walk clears buttons until the next entry that is not a plain radio
    // button.
    for (int32_t q = NextOf(id); q != id && TypeOf(q) == WindowTypeRadioButton; q = NextOf(q))
      SetRadioCheck(q, 0);
  }
  IgnoreNotifications = 0;
}

static void ReadCheck(int32_t i) {
  LRESULT check = SendMessageA(Windows[i].Handle, BM_GETCHECK, 0, 0);
  // An unchecked button gives false for both flags.
  Windows[i].Checked = check == BST_CHECKED;
  Windows[i].Indeterminate = check == BST_INDETERMINATE;
}

void ReadRadioChecks(int32_t id) {
  if (!Windows.IsLive(id) || !IsRadioKind(TypeOf(id))) return;
  int32_t q = id;
  int32_t steps = Windows.Capacity;
  do {
    // The walk refreshes every radio item around the whole ring, not only id's group, and skips
    // entries that have no system window.
    if (IsRadioKind(TypeOf(q)) && Windows[q].Handle) ReadCheck(q);
    q = NextOf(q);
  } while (q != id && steps-- > 0);
}
