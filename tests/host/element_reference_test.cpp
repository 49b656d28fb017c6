// The element reference: docs/elements.md is what yltref writes now from the
// engine's tables and sources, and the comments it shows are found where the
// sources put them (plain definitions, definitions made by macros).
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
  for (size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; i++)
    if (a[i] == '\n') line++, start = i + 1;
  size_t endA = a.find('\n', start), endB = b.find('\n', start);
  return "line " + std::to_string(line) + ":\n  checked in: " + a.substr(start, endA - start) +
         "\n  generated:  " + b.substr(start, endB - start);
}

TEST(ElementReference, CheckedInFileIsWhatTheGeneratorWritesNow) {
  std::string text, error;
  std::vector<std::string> missing;
  ASSERT_TRUE(WriteElementReference(YELTO_SOURCE_DIR "/src", text, missing, error)) << error;
  for (const std::string& m : missing) ADD_FAILURE() << "execution function of a row: " << m;
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(YELTO_SOURCE_DIR "/docs/elements.md", bytes));
  std::string checkedIn(bytes.begin(), bytes.end());
  EXPECT_TRUE(checkedIn == text) << "docs/elements.md is out of date at " << FirstDifference(checkedIn, text)
                                 << "\nwrite it again: build/tools/yltref src > docs/elements.md";
}

// A scratch source folder with one file, removed afterwards.
struct SourceFolder {
  std::string Dir;
  explicit SourceFolder(const std::string& text) {
    char pattern[] = "/tmp/yltref_test_XXXXXX";
    Dir = mkdtemp(pattern);
    std::string sub = Dir + "/exec";
    mkdir(sub.c_str(), 0700);
    WriteFileBytes(sub + "/sample.cpp", std::vector<uint8_t>(text.begin(), text.end()));
  }
  ~SourceFolder() {
    unlink((Dir + "/exec/sample.cpp").c_str());
    rmdir((Dir + "/exec").c_str());
    rmdir(Dir.c_str());
  }
};

struct CommentCase {
  const char* What;
  const char* Source;
  const char* Key;       // "Kind Name"
  int Line;              // 0: no definition found
  const char* Comment;
};

const CommentCase CommentCases[] = {
    {"the block right above", "// Sine of the operand,\n//   in radians.\ndouble ExecNumSin() { return 0; }\n",
     "Num ExecNumSin", 3, "Sine of the operand, in radians."},
    {"the comment heads the definitions below it up to a blank line",
     "// Three of them.\ndouble ExecNumSin() { return 0; }\ndouble ExecNumCos() {\n  // inside\n  return 0;\n}\n"
     "double ExecNumTan() { return 0; }\n",
     "Num ExecNumTan", 7, "Three of them."},
    {"a blank line ends the search", "// Not this one.\n\ndouble ExecNumSin() { return 0; }\n", "Num ExecNumSin",
     3, ""},
    {"a declaration is no definition", "// A declaration.\ndouble ExecNumSin();\n", "Num ExecNumSin", 0, ""},
    {"the kind comes from the signature",
     "// Text.\nvoid ExecPassThrough(Text& r) {}\n\n// Logic.\nuint8_t ExecPassThrough() { return 1; }\n",
     "Bool ExecPassThrough", 5, "Logic."},
    {"a function a macro defines, through a macro that takes the macro",
     "#define FORMS(macro, ...) \\\n  macro(__VA_ARGS__, Global) \\\n  macro(__VA_ARGS__, Local)\n"
     "#define SET(kind, form) \\\n  void ExecCmdSet##kind##form() {}\n\n// Assignments.\nFORMS(SET, Num)\n"
     "FORMS(SET, Text)\n",
     "Cmd ExecCmdSetTextLocal", 9, "Assignments."},
    {"a slot read defined by a macro",
     "#define READ(kind, form) \\\n  void Exec##kind##form(kind##Kind::Value& r) {}\n// Reads.\nREAD(Map, Global)\n",
     "Map ExecMapGlobal", 4, "Reads."},
};

TEST(ElementReference, CommentAboveEachDefinition) {
  for (const CommentCase& c : CommentCases) {
    SourceFolder folder(c.Source);
    std::map<std::string, ExecDefinition> found;
    std::string error;
    ASSERT_TRUE(FindExecDefinitions(folder.Dir, found, error)) << c.What << ": " << error;
    std::map<std::string, ExecDefinition>::const_iterator d = found.find(c.Key);
    if (c.Line == 0) {
      EXPECT_TRUE(d == found.end()) << c.What;
      continue;
    }
    ASSERT_TRUE(d != found.end()) << c.What;
    EXPECT_EQ("exec/sample.cpp", d->second.File) << c.What;
    EXPECT_EQ(c.Line, d->second.Line) << c.What;
    EXPECT_EQ(c.Comment, d->second.Comment) << c.What;
  }
}

}  // namespace
