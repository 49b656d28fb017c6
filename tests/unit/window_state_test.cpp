// Visible, disabled, check, third-state, clicked and colour elements on real
// controls, and where the focus goes when its control is hidden or disabled.
#include "controls_program_fixture.h"

namespace {

class WindowStateTest : public ControlsProgramTest {
 public:
  // The state is asked from the control itself, so tests can compare the real button state with
  // the entry's fields.
  static LRESULT CheckOf(int32_t id) { return SendMessageA(Windows[id].Handle, BM_GETCHECK, 0, 0); }
};

TEST_F(WindowStateTest, VisibleToggleAndSet) {
  // Results tagged @bK or @nK are read back as B(K) or N(K). window_visible with no argument
  // toggles the state and with one sets it, so the new edit goes from hidden to shown.
  RunBody(R"(
    @n1
      edit_new
    window_visible
    @b1
      window_visible
    window_id
      num 0
    window_visible
    window_visible
      false
    @b2
      window_visible
)");
  EXPECT_EQ(1, B(1));
  EXPECT_NE(0u, StyleOf(1) & WS_VISIBLE);
  // For window 0 neither the toggle nor an explicit false hides it.
  EXPECT_EQ(1, B(2)) << "the main window stays shown";
  EXPECT_EQ(1, Windows[0].Visible);
  RunBody(R"(
    window_id
      num 1
    window_visible
      true
    @b1
      window_visible
    window_visible
      false
    @b2
      window_visible
)");
  // An explicit true reads back 1, and false reads 0 and removes WS_VISIBLE from the control.
  EXPECT_EQ(1, B(1));
  EXPECT_EQ(0, B(2));
  EXPECT_EQ(0u, StyleOf(1) & WS_VISIBLE);
}

TEST_F(WindowStateTest, DisabledEditsBecomeReadOnly) {
  // Toggling disabled on the edit (entry 1) turns it read-only, while the button (entry 2) is
  // really disabled; window 0 reads back 0 and stays enabled.
  RunBody(R"(
    @n1
      edit_new
    @n2
      button_new
    window_id
      num 1
    window_disabled
    @b1
      window_disabled
    window_id
      num 2
    window_disabled
      true
    @b2
      window_disabled
    window_id
      num 0
    window_disabled
    @b3
      window_disabled
)");
  EXPECT_EQ(1, B(1));
  EXPECT_NE(0u, StyleOf(1) & ES_READONLY);
  EXPECT_TRUE(IsWindowEnabled(Windows[1].Handle)) << "read-only, not disabled";
  EXPECT_EQ(1, B(2));
  EXPECT_FALSE(IsWindowEnabled(Windows[2].Handle));
  EXPECT_EQ(0, B(3)) << "windows are not changed";
  EXPECT_TRUE(IsWindowEnabled(MainWindow));
  // Setting false removes the edit's read-only style, and toggling the disabled button enables it
  // again.
  RunBody(R"(
    window_id
      num 1
    window_disabled
      false
    window_id
      num 2
    window_disabled
)");
  EXPECT_EQ(0u, StyleOf(1) & ES_READONLY);
  EXPECT_TRUE(IsWindowEnabled(Windows[2].Handle));
}

// Keys must never go to a hidden or disabled control: the focus moves on
// to the next tab stop, or to the window when there is none.
TEST_F(WindowStateTest, FocusLeavesHiddenAndDisabledControls) {
  // Entries 1 to 3 are shown buttons and entry 4 is a shown edit, all in tab order.
  for (int k = 0; k < 3; k++) MakeShown(El::button_new);
  MakeShown(El::edit_new);
  // Hiding the focused button 2 passes the focus to the next tab stop, button 3.
  RunBody(R"(
    window_focus
      num 2
    window_id
      num 2
    window_visible
      false
    @n1
      window_focus
)");
  EXPECT_EQ(3, N(1)) << "hiding the focused button";
  EXPECT_EQ(Windows[3].Handle, GetFocus());
  // Disabling button 3 moves the focus to the edit, 4. Disabling the edit only makes it read-only,
  // so the focus stays on it.
  RunBody(R"(
    window_id
      num 3
    window_disabled
      true
    @n1
      window_focus
    window_focus
      num 4
    window_id
      num 4
    window_disabled
      true
    @n2
      window_focus
)");
  EXPECT_EQ(4, N(1)) << "disabling the focused button";
  EXPECT_EQ(4, N(2)) << "a read-only edit keeps the focus";
  EXPECT_EQ(Windows[4].Handle, GetFocus());
}

TEST_F(WindowStateTest, FocusGoesToTheWindowWithoutAnotherTabStop) {
  MakeShown(El::button_new);
  // With a single control, disabling it leaves no tab stop, so the focus id becomes 0 and the main
  // window takes the keyboard focus.
  RunBody(R"(
    window_focus
      num 1
    window_id
      num 1
    window_disabled
    @n1
      window_focus
)");
  EXPECT_EQ(0, N(1));
  EXPECT_EQ(MainWindow, GetFocus());
}

TEST_F(WindowStateTest, RadioChecks) {
  // Radio button 2 is toggled on, then 3 is set on, and then 3 is toggled off. By the end no radio
  // control or entry of the group reports a check.
  RunBody(R"(
    @n1
      radio_group_new
    @n2
      radio_button_new
    @n3
      radio_button_new
    window_id
      num 2
    window_check
    @b1
      window_check
    window_id
      num 3
    window_check
      true
    @b2
      window_check
    window_check
    @b3
      window_check
)");
  EXPECT_EQ(1, B(1));
  EXPECT_EQ(1, B(2));
  EXPECT_EQ(0, B(3)) << "toggling a checked radio button unchecks it";
  for (int32_t id = 1; id <= 3; id++) {
    EXPECT_EQ(BST_UNCHECKED, CheckOf(id)) << id;
    EXPECT_EQ(0, Windows[id].Checked) << id;
  }
}

TEST_F(WindowStateTest, CheckAndThirdStateByKind) {
  // A plain check box reads 0 for the third state after a toggle. On the three-state box, toggling
  // the third state after checking clears the check. On the icon box, setting the check leaves the
  // third state off and the mark kept in the entry. A push button takes no check at all.
  RunBody(R"(
    @n1
      check_box_new
    @n2
      check_box3_new
    @n3
      icon_box_new
    @n4
      button_new
    window_id
      num 1
    window_check
    window_check3
    @b1
      window_check3
    window_id
      num 2
    window_check
    window_check3
    @b2
      window_check
    @b3
      window_check3
    window_id
      num 3
    window_check3
    window_check
      true
    @b4
      window_check3
    window_id
      num 4
    window_check
)");
  EXPECT_EQ(BST_CHECKED, CheckOf(1));
  EXPECT_EQ(0, B(1)) << "a plain check box has no third state";
  EXPECT_EQ(BST_INDETERMINATE, CheckOf(2));
  EXPECT_EQ(0, B(2)) << "the third state clears the check";
  EXPECT_EQ(1, B(3));
  EXPECT_EQ(1, Windows[3].Checked) << "an icon box keeps the mark itself";
  EXPECT_EQ(0, B(4));
  EXPECT_EQ(0, Windows[4].Checked) << "push buttons take no check";
  EXPECT_EQ(0, Windows[1].Clicked + Windows[2].Clicked) << "the engine's own changes are no clicks";
}

// BM_CLICK marks the button as clicked before the script runs.
TEST_F(WindowStateTest, ClickedIsReadAndCleared) {
  MakeShown(El::button_new);
  SendMessageA(Windows[1].Handle, BM_CLICK, 0, 0);
  // Reading window_clicked clears it, so a second read gives 0. Window 0 was marked by the same
  // click, and id 9 names no entry, so it reads 0.
  RunBody(R"(
    window_id
      num 1
    @b1
      window_clicked
    @b2
      window_clicked
    window_id
      num 0
    @b3
      window_clicked
    window_id
      num 9
    @b4
      window_clicked
)");
  EXPECT_EQ(1, B(1));
  EXPECT_EQ(0, B(2));
  EXPECT_EQ(1, B(3)) << "the window of the control was clicked too";
  EXPECT_EQ(0, B(4));
}

// A user's click reads the control's state back into the item, for every
// kind whose control keeps one: the automatic kinds step on (a three-state
// check box from checked to the third state), the icon button keeps its own.
TEST_F(WindowStateTest, ClickReadsTheCheckStateOfEveryKindWithOne) {
  const struct {
    int32_t Element;
    WPARAM Before;  // the control's state before the click
    uint8_t Checked, Indeterminate;
  } cases[] = {
      {El::check_box_new, BST_UNCHECKED, 1, 0},   {El::check_box3_new, BST_CHECKED, 0, 1},
      {El::icon_button_new, BST_CHECKED, 1, 0},   {El::radio_button_new, BST_UNCHECKED, 1, 0},
      {El::radio_group_new, BST_UNCHECKED, 1, 0},
  };
  for (const auto& c : cases) {
    const char* name = ElementNameOfId(c.Element);
    MakeShown(c.Element);
    // The new kind's id is read from N(8) and checked as a live entry before it is used.
    int32_t id = (int32_t)N(8);
    ASSERT_TRUE(Windows.IsLive(id)) << name;
    // The state set before the click decides the result. An unchecked box or radio becomes
    // checked, a checked three-state box becomes indeterminate, and the checked icon button stays
    // checked.
    SendMessageA(Windows[id].Handle, BM_SETCHECK, c.Before, 0);
    SendMessageA(Windows[id].Handle, BM_CLICK, 0, 0);
    EXPECT_EQ(c.Checked, Windows[id].Checked) << name;
    EXPECT_EQ(c.Indeterminate, Windows[id].Indeterminate) << name;
    EXPECT_EQ(1, Windows[id].Clicked) << name;
    // The entry is destroyed so each kind is tested on its own.
    DestroyWindowItem(id);
  }
}

TEST_F(WindowStateTest, BackgroundBrushes) {
  RunBody(R"(
    @n1
      button_new
    @n2
      window_back_color
)");
  // A new button starts with the button face colour and the shared brush.
  EXPECT_EQ(ButtonFaceColor, N(2));
  EXPECT_EQ(ButtonFaceBrush, Windows[1].BackBrush);
  // The chosen colour always differs from the button face colour, so the change is visible.
  uint32_t other = ButtonFaceColor == 0x123456 ? 0x654321 : 0x123456;
  // The colour is sent with 0x7F in its top byte; for example 0x7F123456 reads back as 0x123456.
  RunBody("    window_id\n      num 1\n    window_back_color\n      num " + std::to_string(other | 0x7F000000u) +
          "\n    @n1\n      window_back_color\n");
  EXPECT_EQ(other, N(1)) << "the top byte is cleared";
  // A colour other than the shared ones gives the entry a cross-hatched brush of its own in that
  // colour.
  HBRUSH hatch = Windows[1].BackBrush;
  LOGBRUSH lb = {};
  ASSERT_EQ((int)sizeof lb, GetObjectA(hatch, sizeof lb, &lb));
  EXPECT_EQ((UINT)BS_HATCHED, lb.lbStyle);
  EXPECT_EQ((ULONG_PTR)HS_CROSS, lb.lbHatch);
  EXPECT_EQ(other, lb.lbColor);
  // Setting the edit background colour switches the entry to the shared edit brush and deletes its
  // own hatch brush, so GetObjectType then returns 0 for that handle.
  RunBody("    window_id\n      num 1\n    window_back_color\n      num " + std::to_string(EditBackColor) + "\n");
  EXPECT_EQ(EditBackBrush, Windows[1].BackBrush);
  EXPECT_EQ(0u, GetObjectType(hatch)) << "the item's own brush was deleted";
  EXPECT_NE(0u, GetObjectType(EditBackBrush));
}

TEST_F(WindowStateTest, TextColorAndDefaults) {
  // The static gets text colour 255 and reads it back. With window_id -1, the reads return the
  // button text and face colours.
  RunBody(R"(
    @n1
      static_left_new
    window_text_color
      num 255
    @n2
      window_text_color
    window_id
      num -1
    @n3
      window_text_color
    @n4
      window_back_color
    window_text_color
      num 65280
)");
  EXPECT_EQ(255, N(2));
  EXPECT_EQ(255u, Windows[1].TextColor);
  EXPECT_EQ(ButtonTextColor, N(3));
  EXPECT_EQ(ButtonFaceColor, N(4));
}

}  // namespace
