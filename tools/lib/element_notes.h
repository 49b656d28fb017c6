// The notes of the element reference: what a program sees of an element that
// its name and operands do not tell (failures, edge values, sharing, timing),
// written by hand in docs/notes/*.md under one "### `name`" heading an element
// and printed under that element's entry.
#pragma once
#include <map>
#include <string>
#include <vector>

// The notes of every file in notesDir, by element name, each a block of
// Markdown lines in the order the files (sorted by name) give them. False,
// with the file and line in error, where a heading names no element of the
// list or a file cannot be read.
bool ReadElementNotes(const std::string& notesDir, std::map<std::string, std::vector<std::string>>& out,
                      std::string& error);
