// The message box, the text input dialog and the file dialogs of a bound
// program under Wine, answered from another process by the window probe:
// it finds each dialog by caption, reads and types into its items, picks
// a filter and clicks by id; the program returns or shows what it got.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "window/item_ids.h"
#include "lib/file_bytes.h"
#include "lib/program_asm.h"
#include "run_program.h"

namespace {

// body runs in main; then a long wait that the probe ends by closing the window.
std::string DialogProgram(const std::string& body) {
  return R"(
global
  main: function "Dialogs" -> main_def
local
  main_def: function -> main_body
program
  main_body: function
)" + body + R"(    repeat
      repeat_num
        num 200000
      while_body
        wait
)";
}

// The main window's text becomes what value gives.
std::string ShowInCaption(const std::string& value) { return "    window_id\n      num 0\n    window_text\n" + value; }

// The program run under the probe playing script, in a fresh folder "work"
// or in workDir.
ProgramRun Answer(const std::string& source, const std::string& script, const std::string& exe,
                  const std::string& workDir = "work") {
  RunOptions options;
  options.Launcher = "tools/yltwin.exe";
  options.ExeName = exe;
  options.WorkDir = workDir;
  options.Args = {"dialogs", script, "30000"};
  return RunSource(source, options);
}

bool Has(const ProgramRun& run, const std::string& line) { return run.Output.find(line) != std::string::npos; }

// A dialog word on item id: Word('g', InputDialogEditId) is "g1093",
// Word('t', InputDialogEditId, "=Alice") "t1093=Alice".
std::string Word(char op, int id, const std::string& rest = "") { return op + std::to_string(id) + rest; }

// What g printed for item id.
std::string Item(int id, const std::string& text) { return "item " + std::to_string(id) + " [" + text + "]"; }

TEST(Dialogs, MessageBoxReturnsTheButtonPressed) {
  ProgramRun run = Answer(DialogProgram(R"(    return_code
      message_box
        dialog_caption
          text_const "Ask\r\nnot in the caption"
        message_box_text
          text_const "Yes or no?"
        message_box_icon
          num 2
        message_box_buttons
          num 4
        message_box_default
          num 2
)"), "fAsk c7", "msgbox.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "dialog [Ask] found")) << "the caption was cut at its CR: " << run.Output;
  EXPECT_EQ(7u, run.ExitCode) << "No: " << run.Output;
}

TEST(Dialogs, TextInputDialog) {
  std::string ask = R"(      input_dialog
        dialog_caption
          text_const "Input"
        input_dialog_line1
          text_const "Your name"
        input_dialog_line3
          text_const "third line"
        input_dialog_text
          text_const "anon"
)";
  std::string read;
  for (int id : {InputDialogLineIds[0], InputDialogLineIds[1], InputDialogLineIds[2], InputDialogEditId,
                 DialogOkId, DialogCancelId})
    read += Word('g', id) + " ";
  ProgramRun run = Answer(DialogProgram(ShowInCaption(ask)),
                          "fInput " + read + Word('t', InputDialogEditId, "=Alice_Smith") + " " +
                              Word('c', DialogOkId) + " q",
                          "input.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "dialog [Input] found")) << run.Output;
  EXPECT_TRUE(Has(run, Item(InputDialogLineIds[0], "Your name"))) << run.Output;
  EXPECT_TRUE(Has(run, Item(InputDialogLineIds[1], ""))) << run.Output;
  EXPECT_TRUE(Has(run, Item(InputDialogLineIds[2], "third line"))) << run.Output;
  EXPECT_TRUE(Has(run, Item(InputDialogEditId, "anon"))) << run.Output;
  EXPECT_TRUE(Has(run, Item(DialogOkId, "OK"))) << run.Output;
  EXPECT_TRUE(Has(run, Item(DialogCancelId, "Cancel"))) << "the language's cancel text: " << run.Output;
  EXPECT_TRUE(Has(run, "final [Alice Smith]")) << run.Output;

  run = Answer(DialogProgram(ShowInCaption(ask)),
               "fInput " + Word('t', InputDialogEditId, "=lost") + " " + Word('c', DialogCancelId) + " q",
               "cancel.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "final []")) << "Cancel gives the empty text: " << run.Output;

  // Without dialog_caption the dialog's title is empty: f with no caption
  // finds it.
  std::string untitled = ask.substr(0, ask.find("        dialog_caption")) +
                         ask.substr(ask.find("        input_dialog_line1"));
  run = Answer(DialogProgram(ShowInCaption(untitled)), "f " + Word('c', DialogOkId) + " q", "untitled.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "dialog [] found")) << run.Output;
  EXPECT_TRUE(Has(run, "final [anon]")) << run.Output;
}

std::string FileDialog(int32_t element, const char* title) {
  return ShowInCaption("      " + std::string(ElementNameOfId(element)) + R"(
        dialog_caption
          text_const ")" + title + R"("
        file_dialog_names
          text_const "Texts\r\nAll"
        file_dialog_patterns
          text_const "*.txt\r\n*.*"
        file_dialog_file
          text_const "notes.txt"
)");
}

// The words that put name into the name box, a combo box or an edit field,
// whichever the dialog has.
std::string NameBoxWords(const std::string& name) {
  return Word('t', FileDialogNameComboId, "=" + name) + " " + Word('t', FileDialogNameEditId, "=" + name);
}

TEST(Dialogs, OpenDialogReturnsTheChosenPath) {
  std::string script = "fPick_one " + Word('g', FileDialogNameComboId) + " " + Word('g', FileDialogNameEditId) + " " +
                       NameBoxWords("picked.txt") + " " + Word('s', FileDialogFilterId, "=1") + " " +
                       Word('c', DialogOkId) + " q";
  ProgramRun run = Answer(DialogProgram(FileDialog(El::open_dialog, "Pick one")), script, "open.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "dialog [Pick one] found")) << run.Output;
  EXPECT_TRUE(Has(run, Item(FileDialogNameComboId, "notes")) || Has(run, Item(FileDialogNameEditId, "notes")))
      << "the name box shows the name without its extension: " << run.Output;
  EXPECT_TRUE(Has(run, "\\work\\picked.txt]")) << "in the current directory: " << run.Output;
}

TEST(Dialogs, SaveDialogAddsTheDefaultExtension) {
  ProgramRun run = Answer(DialogProgram(FileDialog(El::save_dialog, "Save as")),
                          "fSave_as " + NameBoxWords("report") + " " + Word('c', DialogOkId) + " q", "save.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "dialog [Save as] found")) << run.Output;
  EXPECT_TRUE(Has(run, "\\work\\report.txt]")) << run.Output;

  run = Answer(DialogProgram(FileDialog(El::save_dialog, "Save as")), "fSave_as " + Word('c', DialogCancelId) + " q",
               "savecancel.exe");
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_TRUE(Has(run, "final []")) << "cancelled: " << run.Output;
}

// Saving over a file that is there: OK opens the dialog's own question, and
// the click ends once it shows (its answer comes only when it closes), so
// that answer= can say Yes to it.
TEST(Dialogs, SavingOverAFileAsksFirst) {
  std::string dir = ScratchDir();
  ASSERT_TRUE(WriteFileBytes(dir + "/report.txt", std::vector<uint8_t>{'o', 'l', 'd'}));
  ProgramRun run = Answer(DialogProgram(FileDialog(El::save_dialog, "Save as")),
                          "fSave_as " + NameBoxWords("report") + " " + Word('c', DialogOkId) + " answer=Yes q",
                          "replace.exe", dir);
  ASSERT_TRUE(run.Started) << run.Output;
  EXPECT_EQ(0, run.LauncherCode) << "every word acted: " << run.Output;
  EXPECT_TRUE(Has(run, "answer [Save as] [")) << "the question: " << run.Output;
  EXPECT_TRUE(Has(run, "\\report.txt]")) << "the path after Yes: " << run.Output;
}

}  // namespace
