// The hand-written notes of the element reference (docs/notes/*.md).
#include "lib/element_notes.h"
#include "image/element_ids.h"
#include "lib/file_bytes.h"

namespace {

// A notes file is at most this large: the notes of every element together
// are far smaller.
const uint64_t NotesFileLimit = 4 << 20;

// The element name of a "### `name`" heading, or "" for any other line.
std::string HeadingName(const std::string& line) {
  if (line.compare(0, 5, "### `") != 0) return "";
  size_t end = line.find('`', 5);
  if (end == std::string::npos || end == 5 || end + 1 != line.size()) return "";
  return line.substr(5, end - 5);
}

// Drops the blank lines at either end of a block.
void Trim(std::vector<std::string>& block) {
  while (!block.empty() && block.back().empty()) block.pop_back();
  size_t first = 0;
  while (first < block.size() && block[first].empty()) first++;
  block.erase(block.begin(), block.begin() + first);
}

// Adds a block, without its blank lines at either end, to an element's notes,
// apart from the block before it.
void AddBlock(std::vector<std::string>& block, std::vector<std::string>* notes) {
  Trim(block);
  if (notes && !block.empty()) {
    if (!notes->empty()) notes->push_back("");
    notes->insert(notes->end(), block.begin(), block.end());
  }
  block.clear();
}

// One file's blocks into out. Lines before its first heading say what the
// file holds and are not printed; any other "#" heading ends a block too.
bool ReadNotesFile(const std::string& path, const std::string& text,
                   std::map<std::string, std::vector<std::string>>& out, std::string& error) {
  std::vector<std::string>* notes = nullptr;
  std::vector<std::string> block;
  size_t at = 0;
  for (int number = 1; at < text.size(); number++) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 1, "#") != 0) {
      if (notes) block.push_back(line);
      continue;
    }
    AddBlock(block, notes);
    notes = nullptr;
    if (line.compare(0, 4, "### ") != 0) continue;
    std::string name = HeadingName(line);
    if (name.empty() || ElementIdOfName(name.c_str()) < 0) {
      error = path + ":" + std::to_string(number) + ": a heading must name an element of the list as "
              "### `name`: " + line;
      return false;
    }
    notes = &out[name];
  }
  AddBlock(block, notes);
  return true;
}

}  // namespace

bool ReadElementNotes(const std::string& notesDir, std::map<std::string, std::vector<std::string>>& out,
                      std::string& error) {
  std::vector<std::string> files;
  ListFilesBelow(notesDir, "", {".md"}, files);
  for (const std::string& file : files) {
    std::string path = notesDir + "/" + file, text;
    if (ReadFileText(path, text, NotesFileLimit) != FileWhole) {
      error = path + ": cannot be read (or is larger than 4 MiB)";
      return false;
    }
    if (!ReadNotesFile(path, text, out, error)) return false;
  }
  return true;
}
