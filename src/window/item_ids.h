// The item ids of the engine's windows that other programs name: the main
// window's status bar, which the window probe reads, and the dialogs' items,
// which yltres writes into the text input dialog's template, the engine fills
// and reads and a probe script names. No Windows here: the host tools take
// it too.
#pragma once

// The main window's status bar.
const int StatusBarId = 12524;

// OK and Cancel, in the input dialog and the system's dialogs alike: the ids
// the dialog manager gives Enter and Esc (IDOK, IDCANCEL).
const int DialogOkId = 1;
const int DialogCancelId = 2;

// The text input dialog: its edit field and its prompt lines, top down.
const int InputDialogEditId = 1093;
const int InputDialogLineIds[3] = {1146, 1147, 1148};

// The open and save dialogs: the name box is a combo box in the dialog of
// today's style (cmb13) and an edit field in the old one (edt1); the filter
// list is a combo box (cmb1).
const int FileDialogNameComboId = 1148;
const int FileDialogNameEditId = 1152;
const int FileDialogFilterId = 1136;
