// Controls of every kind in a bound program under Wine, found by id from
// the window probe in another process: class, styles and hidden state; the
// program returns the focus and the last id. (Wine answers no WM_GETFONT
// across processes; the fonts are checked by the unit tests.)
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>
#include "bit_checks.h"
#include "lib/program_asm.h"
#include "run_program.h"

namespace {

// The Win32 style flags the controls are made with, each with its name (this
// side has no windows.h). A control's kind in the low bits of the style is a
// number, not flags: it counts as present when its bits are, and a kind of 0
// (BS_PUSHBUTTON, SS_LEFT) is not listed.
#define STYLE(name, value) const NamedBits name = {value, #name}
STYLE(WS_CHILD, 0x40000000);
STYLE(WS_VSCROLL, 0x00200000);
STYLE(WS_GROUP, 0x00020000);
STYLE(WS_TABSTOP, 0x00010000);
STYLE(WS_EX_TRANSPARENT, 0x00000020);
STYLE(WS_EX_CLIENTEDGE, 0x00000200);
STYLE(BS_DEFPUSHBUTTON, 0x0001);
STYLE(BS_AUTOCHECKBOX, 0x0003);
STYLE(BS_3STATE, 0x0005);
STYLE(BS_AUTO3STATE, 0x0006);
STYLE(BS_GROUPBOX, 0x0007);
STYLE(BS_AUTORADIOBUTTON, 0x0009);
STYLE(BS_ICON, 0x0040);
STYLE(BS_PUSHLIKE, 0x1000);
STYLE(BS_NOTIFY, 0x4000);
STYLE(ES_MULTILINE, 0x0004);
STYLE(ES_AUTOVSCROLL, 0x0040);
STYLE(ES_AUTOHSCROLL, 0x0080);
STYLE(ES_WANTRETURN, 0x1000);
STYLE(LBS_NOTIFY, 0x0001);
STYLE(LBS_USETABSTOPS, 0x0080);
STYLE(LBS_NOINTEGRALHEIGHT, 0x0100);
STYLE(CBS_SIMPLE, 0x0001);
STYLE(CBS_DROPDOWN, 0x0002);
STYLE(CBS_DROPDOWNLIST, 0x0003);
STYLE(CBS_AUTOHSCROLL, 0x0040);
STYLE(CBS_NOINTEGRALHEIGHT, 0x0400);
STYLE(SS_CENTER, 0x0001);
STYLE(SS_RIGHT, 0x0002);
STYLE(SS_ICON, 0x0003);
STYLE(SS_OWNERDRAW, 0x000D);
STYLE(SS_NOPREFIX, 0x0080);
STYLE(SS_NOTIFY, 0x0100);
STYLE(SS_CENTERIMAGE, 0x0200);
STYLE(SS_REALSIZEIMAGE, 0x0800);
#undef STYLE

struct Kind {
  int32_t Element;
  const char* Class;
  std::vector<NamedBits> Style, ExStyle;
};

// In creation order: ids 1 to 20. List and combo boxes and the rich edit
// drop WS_VSCROLL while no scroll bar is needed, so it is not expected.
std::vector<Kind> Kinds() {
  return {
      {El::button_new, "Button", {WS_GROUP, WS_TABSTOP, BS_NOTIFY}, {}},
      {El::default_button_new, "Button", {WS_GROUP, WS_TABSTOP, BS_NOTIFY, BS_DEFPUSHBUTTON}, {}},
      {El::icon_button_new, "Button", {WS_GROUP, WS_TABSTOP, BS_NOTIFY, BS_PUSHLIKE, BS_ICON, BS_3STATE}, {}},
      {El::check_box_new, "Button", {WS_GROUP, WS_TABSTOP, BS_NOTIFY, BS_AUTOCHECKBOX}, {}},
      {El::check_box3_new, "Button", {WS_GROUP, WS_TABSTOP, BS_NOTIFY, BS_AUTO3STATE}, {}},
      {El::radio_button_new, "Button", {BS_NOTIFY, BS_AUTORADIOBUTTON}, {}},
      {El::radio_group_new, "Button", {WS_GROUP, WS_TABSTOP, BS_NOTIFY, BS_AUTORADIOBUTTON}, {}},
      {El::group_box_new, "Button", {BS_GROUPBOX}, {WS_EX_TRANSPARENT}},
      {El::edit_new, "Edit", {WS_GROUP, WS_TABSTOP, ES_AUTOHSCROLL}, {WS_EX_CLIENTEDGE}},
      {El::memo_new, "Edit", {WS_VSCROLL, WS_GROUP, WS_TABSTOP, ES_WANTRETURN, ES_AUTOVSCROLL, ES_MULTILINE},
       {WS_EX_CLIENTEDGE}},
      {El::rich_edit_new, "RichEdit20A", {WS_GROUP, WS_TABSTOP, ES_WANTRETURN, ES_AUTOVSCROLL, ES_MULTILINE},
       {WS_EX_CLIENTEDGE}},
      {El::list_box_new, "ListBox", {WS_GROUP, WS_TABSTOP, LBS_NOINTEGRALHEIGHT, LBS_USETABSTOPS, LBS_NOTIFY},
       {WS_EX_CLIENTEDGE}},
      {El::combo_edit_new, "ComboBox", {WS_GROUP, WS_TABSTOP, CBS_NOINTEGRALHEIGHT, CBS_AUTOHSCROLL, CBS_SIMPLE}, {}},
      {El::combo_list_new, "ComboBox", {WS_GROUP, WS_TABSTOP, CBS_NOINTEGRALHEIGHT, CBS_AUTOHSCROLL, CBS_DROPDOWNLIST},
       {}},
      {El::combo_drop_new, "ComboBox", {WS_GROUP, WS_TABSTOP, CBS_NOINTEGRALHEIGHT, CBS_AUTOHSCROLL, CBS_DROPDOWN}, {}},
      {El::static_left_new, "Static", {SS_NOTIFY, SS_NOPREFIX}, {}},
      {El::static_center_new, "Static", {SS_NOTIFY, SS_NOPREFIX, SS_CENTER}, {}},
      {El::static_right_new, "Static", {SS_NOTIFY, SS_NOPREFIX, SS_RIGHT}, {}},
      {El::icon_box_new, "Static", {SS_REALSIZEIMAGE, SS_CENTERIMAGE, SS_NOTIFY, SS_ICON}, {}},
      {El::picture_box_new, "Static", {SS_NOTIFY, SS_OWNERDRAW}, {}},
  };
}

// The controls (or what body makes), then the return code focus x 1000 + n,
// then the caption "done" that the probe waits for, then a long wait that the
// probe ends by closing the window.
std::string ControlsProgram(const std::string& body = "") {
  std::string s = R"(
global
  main: function "Controls" -> main_def
  n: real = 0
local
  main_def: function -> main_body
program
  main_body: function
)";
  if (body.empty())
    for (const Kind& k : Kinds()) s += "    @n\n      " + std::string(ElementNameOfId(k.Element)) + "\n";
  s += body;
  s += R"(    caption
      text_const "done"
    return_code
      +
        *
          window_focus
          num 1000
        @n
    repeat
      repeat_num
        num 200000
      while_body
        wait
)";
  return s;
}

struct Reported {
  bool Found = false;
  std::string Class;
  unsigned long Style = 0, ExStyle = 0;
  int Visible = -1;
};

Reported ControlLine(const std::string& output, int id) {
  Reported r;
  std::string head = "control " + std::to_string(id) + " class=";
  size_t at = output.find(head);
  if (at == std::string::npos) return r;
  char name[64] = {};
  if (sscanf(output.c_str() + at + head.size(), "%63s style=%lx exstyle=%lx visible=%d", name, &r.Style,
             &r.ExStyle, &r.Visible) == 4) {
    r.Found = true;
    r.Class = name;
  }
  return r;
}

TEST(Controls, EveryKindFoundByIdFromAnotherProcess) {
  std::string error;
  std::vector<uint8_t> image = AssembleOrEmpty(ControlsProgram(), &error);
  ASSERT_FALSE(image.empty()) << error;
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = "controls.exe";
  options.Args = {"ready", "30000", "21"};
  ProgramRun run = RunImage(image, options);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(std::string::npos, run.Output.find("still running")) << run.Output;
  EXPECT_EQ(1020u, run.ExitCode) << "focus on control 1, last id 20: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("control 21 none")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("enabled 1")) << run.Output;
  const std::vector<Kind> kinds = Kinds();
  for (int id = 1; id <= 20; id++) {
    const Kind& k = kinds[id - 1];
    Reported r = ControlLine(run.Output, id);
    ASSERT_TRUE(r.Found) << id << ": " << run.Output;
    EXPECT_STRCASEEQ(k.Class, r.Class.c_str()) << id;
    std::vector<NamedBits> style = k.Style;
    style.push_back(WS_CHILD);
    style.push_back({0x10000000, "WS_VISIBLE (it is made hidden)", false});
    EXPECT_EQ("", MaskMismatches(r.Style, style, false)) << "control " << id << " " << k.Class;
    EXPECT_EQ(0, r.Visible) << id;
    EXPECT_EQ("", MaskMismatches(r.ExStyle, k.ExStyle, false)) << "control " << id << " " << k.Class;
  }
}

// A program window owns its controls and disables the main window, which
// holds none of them; its first tab stop has the focus.
TEST(Controls, ProgramWindowDisablesItsOwner) {
  std::string error;
  // n := window id x 100 + the button's id: 102.
  std::vector<uint8_t> image = AssembleOrEmpty(ControlsProgram(R"(    @n
      *
        window_new
        num 100
    @n
      +
        @n
        button_new
)"), &error);
  ASSERT_FALSE(image.empty()) << error;
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = "owned.exe";
  options.Args = {"ready", "30000", "2"};
  ProgramRun run = RunImage(image, options);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(2102u, run.ExitCode) << "focus on the button 2 in window 1: " << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("enabled 0")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("control 1 none")) << run.Output;
  EXPECT_NE(std::string::npos, run.Output.find("control 2 none")) << run.Output;
}

}  // namespace
