// The element reference: docs/elements.md is what yltref writes now from the
// engine's tables and sources, the comments it shows are found where the
// sources put them (plain definitions, definitions made by macros), and a
// comment that serves several elements is printed once.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include "lib/element_reference.h"
#include "lib/exec_comments.h"
#include "lib/file_bytes.h"

namespace {

// The first line where two texts differ, with both versions of it.
std::string FirstDifference(const std::string& a, const std::string& b) {
  size_t line = 1, start = 0;
  // Only the common prefix is walked, so start ends on the line holding the first differing byte,
  // or on the last line of the shorter text when one is a prefix of the other.
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; i++)
    if (a[i] == '\n') line++, start = i + 1;
  // On a last line without a newline, find gives npos, and substr with a count of npos - start
  // takes the rest of the text.
  size_t endA = a.find('\n', start), endB = b.find('\n', start);
  return "line " + std::to_string(line) + ":\n  checked in: " + a.substr(start, endA - start) +
         "\n  generated:  " + b.substr(start, endB - start);
}

// The reference is built again from the tree's src and docs/notes and compared byte for byte with
// the checked-in docs/elements.md.
TEST(ElementReference, CheckedInFileIsWhatTheGeneratorWritesNow) {
  std::string text, error;
  std::vector<std::string> missing;
  ASSERT_TRUE(WriteElementReference(YELTO_SOURCE_DIR "/src", YELTO_SOURCE_DIR "/docs/notes", text, missing, error)) << error;
  // ADD_FAILURE does not stop the test, so every name left in missing is reported and the
  // comparison below still runs.
  for (const std::string& m : missing) ADD_FAILURE() << "execution function of a row: " << m;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(YELTO_SOURCE_DIR "/docs/elements.md", bytes));
  std::string checkedIn(bytes.begin(), bytes.end());
  // Comparing with == inside EXPECT_TRUE prints only the streamed message, which is the first
  // differing line, not both whole documents.
  EXPECT_TRUE(checkedIn == text) << "docs/elements.md is out of date at " << FirstDifference(checkedIn, text)
                                 << "\nwrite it again: build/tools/yltref src docs/notes > docs/elements.md";
}

// A scratch source folder with one file, removed afterwards.
struct SourceFolder {
  std::string Dir;
  explicit SourceFolder(const std::string& text) {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/yltref_test_XXXXXX";
    Dir = mkdtemp(pattern);
    std::string sub = Dir + "/exec";
    mkdir(sub.c_str(), 0700);
    WriteFileBytes(sub + "/sample.cpp", std::vector<uint8_t>(text.begin(), text.end()));
  }
  // rmdir removes only empty directories, so the file goes first, then exec, then the root.
  ~SourceFolder() {
    unlink((Dir + "/exec/sample.cpp").c_str());
    rmdir((Dir + "/exec").c_str());
    rmdir(Dir.c_str());
  }
};

struct CommentCase {
  const char* What;
  const char* Source;
  // The key of FindExecDefinitions' map: the kind, a space, then the function's name.
  const char* Key;       // "Kind Name"
  // Lines count from 1 in Source; 0 means the key must be absent from the map.
  int Line;              // 0: no definition found
  const char* Comment;
  int CommentLine;       // the comment's first line, 0 without one
};

const CommentCase CommentCases[] = {
    {"the block right above", "// Sine of the operand,\n//   in radians.\ndouble ExecNumSin() { return 0; }\n",
     "Num ExecNumSin", 3, "Sine of the operand, in radians.", 1},
    {"the comment heads the definitions below it up to a blank line",
     "// Three of them.\ndouble ExecNumSin() { return 0; }\ndouble ExecNumCos() {\n  // inside\n  return 0;\n}\n"
     "double ExecNumTan() { return 0; }\n",
     "Num ExecNumTan", 7, "Three of them.", 1},
    {"the nearest block above, not an earlier one before it",
     "// Sine.\ndouble ExecNumSin() { return 0; }\n// Cosine.\ndouble ExecNumCos() { return 0; }\n", "Num ExecNumCos",
     4, "Cosine.", 3},
    {"a blank line ends the search", "// Not this one.\n\ndouble ExecNumSin() { return 0; }\n", "Num ExecNumSin",
     3, "", 0},
    {"a declaration is no definition", "// A declaration.\ndouble ExecNumSin();\n", "Num ExecNumSin", 0, "", 0},
    {"the kind comes from the signature",
     "// Text.\nvoid ExecPassThrough(Text& r) {}\n\n// Logic.\nuint8_t ExecPassThrough() { return 1; }\n",
     "Bool ExecPassThrough", 5, "Logic.", 4},
    {"a function a macro defines, through a macro that takes the macro",
     "#define FORMS(macro, ...) \\\n  macro(__VA_ARGS__, Global) \\\n  macro(__VA_ARGS__, Local)\n"
     "#define SET(kind, form) \\\n  void ExecCmdSet##kind##form() {}\n\n// Assignments.\nFORMS(SET, Num)\n"
     "FORMS(SET, Text)\n",
     "Cmd ExecCmdSetTextLocal", 9, "Assignments.", 7},
    {"a slot read defined by a macro",
     "#define READ(kind, form) \\\n  void Exec##kind##form(kind##Kind::Value& r) {}\n// Reads.\nREAD(Map, Global)\n",
     "Map ExecMapGlobal", 4, "Reads.", 3},
};

TEST(ElementReference, CommentAboveEachDefinition) {
  for (const CommentCase& c : CommentCases) {
    // Each case gets its own folder, destroyed at the end of the iteration, so no case sees
    // another's file.
    SourceFolder folder(c.Source);
    std::map<std::string, ExecDefinition> found;
    std::string error;
    ASSERT_TRUE(FindExecDefinitions(folder.Dir, found, error)) << c.What << ": " << error;
    std::map<std::string, ExecDefinition>::const_iterator d = found.find(c.Key);
    if (c.Line == 0) {
      EXPECT_TRUE(d == found.end()) << c.What;
      continue;
    }
    // ASSERT ends the test here, because the checks below dereference d.
    ASSERT_TRUE(d != found.end()) << c.What;
    EXPECT_EQ("exec/sample.cpp", d->second.File) << c.What;
    EXPECT_EQ(c.Line, d->second.Line) << c.What;
    EXPECT_EQ(c.Comment, d->second.Comment) << c.What;
    EXPECT_EQ(c.CommentLine, d->second.CommentLine) << c.What;
  }
}

// The entry of an element in the reference: from its heading to the next.
std::string EntryOf(const std::string& reference, const std::string& element) {
  // The backticks around the name keep "sin" from matching a "sine" heading, and the leading
  // newline means a heading on the very first line of the text is not found.
  size_t start = reference.find("\n### `" + element + "` ");
  if (start == std::string::npos) return std::string();
  // Searching from start + 1 skips the entry's own newline; the last entry has no next heading and
  // runs to the end of the text.
  size_t end = reference.find("\n### ", start + 1);
  return reference.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

struct ExpectedLine {
  const char* Element;
  const char* Line;  // a whole line of its entry
};

struct GroupCase {
  const char* What;
  const char* Source;
  ExpectedLine Expected[3];
};

// sin, cos and tan (90, 91, 92) come in that order; return_code (245) has a
// command row and a real row.
const GroupCase GroupCases[] = {
    {"one comment over three elements: printed under the first, the others point there",
     "// Sine, cosine and tangent.\ndouble ExecNumSin() { return 0; }\ndouble ExecNumCos() { return 0; }\n"
     "double ExecNumTan() { return 0; }\n",
     {{"sin", "  - `ExecNumSin`: Sine, cosine and tangent."},
      {"cos", "  - `ExecNumCos`: see `sin`."},
      {"tan", "  - `ExecNumTan`: see `sin`."}}},
    {"the first element is the first in the reference, not in the source",
     "// Tangent and sine.\ndouble ExecNumTan() { return 0; }\ndouble ExecNumSin() { return 0; }\n",
     {{"sin", "  - `ExecNumSin`: Tangent and sine."}, {"tan", "  - `ExecNumTan`: see `sin`."}, {}}},
    {"comments of their own are each printed",
     "// Sine.\ndouble ExecNumSin() { return 0; }\n// Cosine.\ndouble ExecNumCos() { return 0; }\n",
     {{"sin", "  - `ExecNumSin`: Sine."}, {"cos", "  - `ExecNumCos`: Cosine."}, {}}},
    {"two blocks of the same words are two comments",
     "// The same words.\ndouble ExecNumSin() { return 0; }\n\n// The same words.\ndouble ExecNumCos() { return 0; }\n",
     {{"sin", "  - `ExecNumSin`: The same words."}, {"cos", "  - `ExecNumCos`: The same words."}, {}}},
    {"a second row of the same element points at the row that has it",
     "// The return code.\nvoid ExecCmdSetReturnCode() {}\ndouble ExecNumReturnCode() { return 0; }\n",
     {{"return_code", "  - `ExecCmdSetReturnCode`: The return code."},
      {"return_code", "  - `ExecNumReturnCode`: see the **command** row."},
      {}}},
};

TEST(ElementReference, GroupCommentOnceUnderItsFirstElement) {
  for (const GroupCase& c : GroupCases) {
    SourceFolder folder(c.Source);
    std::string text, error;
    // The scratch source defines only a few functions, so this list is filled but not checked.
    std::vector<std::string> missing;  // every other function: not looked at here
    // The notes path names a folder that SourceFolder never creates, yet each case expects
    // success.
    ASSERT_TRUE(WriteElementReference(folder.Dir, folder.Dir + "/notes", text, missing, error)) << c.What << ": " << error;
    for (const ExpectedLine& e : c.Expected) {
      if (!e.Element) continue;
      std::string entry = EntryOf(text, e.Element);
      ASSERT_FALSE(entry.empty()) << c.What << ": no entry " << e.Element;
      // Newlines on both sides make only a whole line match, and the "\n" appended to the entry
      // lets its last line match too.
      EXPECT_NE(std::string::npos, (entry + "\n").find("\n" + std::string(e.Line) + "\n"))
          << c.What << ": " << e.Element << " lacks the line\n" << e.Line << "\nentry:" << entry;
    }
  }
}

}  // namespace

// A scratch notes folder with the given files, removed afterwards.
struct NotesFolder {
  std::string Dir;
  // Full paths are kept so the destructor can unlink each file before rmdir of the then-empty
  // folder.
  std::vector<std::string> Files;
  typedef std::vector<std::pair<std::string, std::string>> FileList;
  explicit NotesFolder(const FileList& files) {
    char pattern[] = "/tmp/yltref_notes_XXXXXX";
    Dir = mkdtemp(pattern);
    for (const auto& f : files) {
      Files.push_back(Dir + "/" + f.first);
      WriteFileBytes(Files.back(), std::vector<uint8_t>(f.second.begin(), f.second.end()));
    }
  }
  ~NotesFolder() {
    for (const std::string& f : Files) unlink(f.c_str());
    rmdir(Dir.c_str());
  }
};

// Notes are printed under their element's entry, indented under one line,
// those of two files in the files' order; a file's opening lines and other
// headings are not printed; a heading that names no element is refused with
// its file and line.
TEST(ElementReference, NotesUnderTheirElement) {
  SourceFolder source("// Sine.\ndouble ExecNumSin() { return 0; }\n");
  // b.md is written first yet its note is expected after a.md's, so the order checked is by file
  // name, not by creation; b.md also has opening lines and a "## Other" section whose text must
  // not be printed.
  NotesFolder notes(NotesFolder::FileList{{"b.md", "# Numbers\n\nWhat this file holds.\n\n### `sin`\n\n- Second file.\n\n## Other\n\nnot printed\n"},
                     {"a.md", "### `sin`\n- First file,\n  two lines.\n### `cos`\n\n- Cosine's.\n"}});
  std::string text, error;
  std::vector<std::string> missing;
  ASSERT_TRUE(WriteElementReference(source.Dir, notes.Dir, text, missing, error)) << error;
  // Expected output: a.md's note first, its continuation line indented two more spaces, then a
  // blank line, then b.md's note.
  EXPECT_NE(std::string::npos, EntryOf(text, "sin").find("  - `ExecNumSin`: Sine.\n"
                                                         "- **What a program sees**:\n"
                                                         "  - First file,\n"
                                                         "    two lines.\n"
                                                         "\n"
                                                         "  - Second file.\n"))
      << EntryOf(text, "sin");
  // cos gets its note even though the scratch source defines no cos function.
  EXPECT_NE(std::string::npos, EntryOf(text, "cos").find("- **What a program sees**:\n  - Cosine's.\n"));
  EXPECT_EQ(std::string::npos, text.find("not printed"));
  // If tan has no entry, EntryOf returns an empty string, and this check passes then too.
  EXPECT_EQ(std::string::npos, EntryOf(text, "tan").find("What a program sees"));

  NotesFolder wrong(NotesFolder::FileList{{"c.md", "intro\n### `sin`\n- fine\n### `sine`\n- no such element\n"}});
  // text and missing are reused from the first call; only the result and error are checked.
  EXPECT_FALSE(WriteElementReference(source.Dir, wrong.Dir, text, missing, error));
  EXPECT_EQ(wrong.Dir + "/c.md:4: a heading must name an element of the list as ### `name`: ### `sine`", error);
}
