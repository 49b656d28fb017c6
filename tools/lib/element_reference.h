// The reference of every element (docs/elements.md), written from the
// engine's element list, its element rows and the comments above the
// execution functions in its sources.
#pragma once
#include <string>
#include <vector>

// The reference as Markdown; srcDir is the engine's src/, notesDir the
// hand-written notes (docs/notes, element_notes.h). False when the sources or
// the notes cannot be read; missing lists each execution function of a row
// without a definition or without a comment above it (the reference is
// written all the same).
bool WriteElementReference(const std::string& srcDir, const std::string& notesDir, std::string& out,
                           std::vector<std::string>& missing, std::string& error);
