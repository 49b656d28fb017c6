// The caption the program image gives its main window, read at start-up by
// the window and by the tools that report what the engine reads.
#pragma once
#include "base/text.h"

// The text of the last GLOBAL item that declares the main function (it names
// LOCAL item 0, the definition the engine runs); the empty text when none does.
Text MainFunctionCaption();
