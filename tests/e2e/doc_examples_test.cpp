// Every program in the documents runs as written. A fenced block of
// README.md, tools/README.md or docs/elements.md that holds a section line
// (global, local or program in the block's first column) is a whole program:
// it is assembled with yltasm --strict, bound and run under yltrun.exe, and
// must end by itself. A block after it whose first line is a "$" command
// running yltrun.exe NAME.exe [ARGS...] shows what that run prints, down to
// its "exit code N"; each "$" line in it is one run with those arguments,
// and the output must be what follows it. A block without a section line is
// a sketch of the syntax or a command, and is not run.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>
#include "lib/file_bytes.h"
#include "run_program.h"

namespace {

struct Block {
  int Line = 0;  // the opening fence's, from 1
  std::vector<std::string> Lines;
};

// The fenced blocks of a document, each line without the fence's indentation.
std::vector<Block> FencedBlocks(const std::string& text) {
  std::vector<Block> blocks;
  Block block;
  size_t indent = 0;
  bool inside = false;
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    number++;
    size_t first = line.find_first_not_of(' ');
    bool fence = first != std::string::npos && line.compare(first, 3, "```") == 0;
    if (fence && !inside) {
      inside = true;
      indent = first;
      block = Block();
      block.Line = number;
    } else if (fence) {
      inside = false;
      blocks.push_back(block);
    } else if (inside) {
      size_t cut = std::min(indent, first == std::string::npos ? line.size() : first);
      block.Lines.push_back(line.substr(cut));
    }
  }
  return blocks;
}

bool StartsWithWord(const std::string& line, const char* word) {
  size_t n = strlen(word);
  return line.compare(0, n, word) == 0 && (line.size() == n || line[n] == ' ' || line[n] == ';');
}

// A section line in the block's first column makes it a program.
bool IsProgram(const Block& b) {
  for (const std::string& line : b.Lines)
    if (StartsWithWord(line, "global") || StartsWithWord(line, "local") || StartsWithWord(line, "program"))
      return true;
  return false;
}

bool IsRunLine(const std::string& line) {
  return line.compare(0, 2, "$ ") == 0 && line.find("yltrun.exe ") != std::string::npos;
}

// The words of a command line as a shell splits them: blanks apart, quotes
// (double or single) grouping and removed.
std::vector<std::string> ShellWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  char quote = 0;
  for (char c : line) {
    if (quote) {
      if (c == quote) quote = 0;
      else word += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      inWord = true;
    } else if (c == ' ') {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

struct DocRun {
  int Line = 0;  // of the "$" line in its document
  std::string Exe;
  std::vector<std::string> Args;
  std::string Expected;  // every line after the "$" line, each ended by \n
};

struct Example {
  std::string Where;  // document:line of the program's fence
  int Line = 0;       // the fence's line: the block's line N is the document's Line + N
  std::string Source;
  std::vector<DocRun> Runs;
};

// The programs of a document with the runs shown after each; a run block
// with no program before it is an error.
std::vector<Example> Examples(const std::string& doc, const std::string& text, std::string& error) {
  std::vector<Example> examples;
  for (const Block& b : FencedBlocks(text)) {
    if (IsProgram(b)) {
      Example e;
      e.Where = doc + ":" + std::to_string(b.Line);
      e.Line = b.Line;
      for (const std::string& line : b.Lines) e.Source += line + "\n";
      examples.push_back(e);
      continue;
    }
    if (b.Lines.empty() || !IsRunLine(b.Lines[0])) continue;
    if (examples.empty()) {
      error += doc + ":" + std::to_string(b.Line) + ": a run with no program before it\n";
      continue;
    }
    for (size_t k = 0; k < b.Lines.size(); k++) {
      const std::string& line = b.Lines[k];
      if (!IsRunLine(line)) {
        examples.back().Runs.back().Expected += line + "\n";
        continue;
      }
      std::vector<std::string> words = ShellWords(line.substr(2));
      size_t at = 0;
      while (at < words.size() && words[at].find("yltrun.exe") == std::string::npos) at++;
      DocRun r;
      r.Line = b.Line + 1 + (int)k;
      if (at + 1 < words.size()) r.Exe = words[at + 1];
      r.Args.assign(words.begin() + std::min(words.size(), at + 2), words.end());
      examples.back().Runs.push_back(r);
    }
  }
  return examples;
}

// What yltrun.exe printed, its CR LF line ends as LF.
std::string WithoutCarriageReturns(const std::string& s) {
  std::string t;
  for (char c : s)
    if (c != '\r') t += c;
  return t;
}

// The rule a document's writer follows, on a small document: a sketch with
// [...] is passed over, an indented program in a list is found, and a run
// block gives its arguments, quotes removed, and the lines it expects.
TEST(DocExamples, ProgramsAreToldFromSketches) {
  const char* const doc =
      "Sketch:\n"
      "```\n"
      "[label:] HEAD [attributes...]\n"
      "```\n"
      "- A list item:\n"
      "\n"
      "  ```\n"
      "  global   ; the section\n"
      "    main: function -> main_def\n"
      "  ```\n"
      "\n"
      "  ```\n"
      "  $ bash scripts/wine-run.sh build/tools/yltrun.exe it.exe \"two words\" x\n"
      "  two words\n"
      "  exit code 0\n"
      "  ```\n"
      "```\n"
      "build/tools/yltasm game.yl game.img\n"
      "```\n";
  std::string error;
  std::vector<Example> examples = Examples("doc.md", doc, error);
  EXPECT_EQ("", error);
  ASSERT_EQ(1u, examples.size());
  EXPECT_EQ("doc.md:7", examples[0].Where);
  EXPECT_EQ("global   ; the section\n  main: function -> main_def\n", examples[0].Source);
  ASSERT_EQ(1u, examples[0].Runs.size());
  const DocRun& r = examples[0].Runs[0];
  EXPECT_EQ(13, r.Line);
  EXPECT_EQ("it.exe", r.Exe);
  EXPECT_EQ((std::vector<std::string>{"two words", "x"}), r.Args);
  EXPECT_EQ("two words\nexit code 0\n", r.Expected);

  Examples("doc.md", "```\n$ yltrun.exe early.exe\nexit code 0\n```\n", error);
  EXPECT_EQ("doc.md:1: a run with no program before it\n", error);
}

// Assembles the example in dir with yltasm --strict, as a user would; the
// image, or empty with the message.
std::vector<uint8_t> AssembleStrict(const Example& e, const std::string& dir, const std::string& name,
                                    std::string& message) {
  std::string source = dir + "/" + name + ".yl", image = dir + "/" + name + ".img";
  std::vector<uint8_t> bytes(e.Source.begin(), e.Source.end());
  if (!WriteFileBytes(source, bytes)) {
    message = "cannot write " + source;
    return {};
  }
  std::string command = "'" + BuildPath("tools/yltasm") + "' --strict '" + source + "' '" + image + "' >'" +
                        dir + "/asm.txt' 2>&1";
  int status = system(command.c_str());
  std::vector<uint8_t> out;
  ReadFileBytes(dir + "/asm.txt", out);
  message.assign(out.begin(), out.end());
  std::vector<uint8_t> result;
  if (status != 0 || !ReadFileBytes(image, result)) return {};
  return result;
}

// Each run of an example: its output as shown, or, with none shown, a run
// that ended by itself with a code of the program's own.
TEST(DocExamples, EveryProgramInTheDocsRunsAsWritten) {
  std::string error;
  std::vector<Example> all;
  for (const char* doc : {"README.md", "tools/README.md", "docs/elements.md"}) {
    std::vector<uint8_t> text;
    ASSERT_TRUE(ReadFileBytes(std::string(YELTO_SOURCE_DIR) + "/" + doc, text)) << doc;
    std::vector<Example> found = Examples(doc, std::string(text.begin(), text.end()), error);
    all.insert(all.end(), found.begin(), found.end());
  }
  EXPECT_EQ("", error);
  ASSERT_FALSE(all.empty()) << "no program found in the documents";
  std::string scratch = ScratchDir();
  for (size_t n = 0; n < all.size(); n++) {
    const Example& e = all[n];
    std::string name = "example" + std::to_string(n);
    std::string dir = scratch + "/" + name;
    ASSERT_EQ(0, system(("mkdir -p '" + dir + "'").c_str()));
    std::string message;
    std::vector<uint8_t> image = AssembleStrict(e, dir, name, message);
    if (image.empty()) {
      ADD_FAILURE() << e.Where << ": does not assemble with --strict (line N of the block is line " << e.Line
                    << " + N of the document):\n"
                    << message;
      continue;
    }
    std::vector<DocRun> runs = e.Runs;
    if (runs.empty()) runs.push_back(DocRun());
    for (const DocRun& r : runs) {
      RunOptions options;
      options.WorkDir = dir;
      options.ExeName = r.Exe.empty() ? name + ".exe" : r.Exe;
      options.Args = r.Args;
      options.Env = "YLTRUN_DEADLINE=20000";
      ProgramRun run = RunImage(image, options);
      std::string where = r.Line ? e.Where + ", run at line " + std::to_string(r.Line) : e.Where;
      ASSERT_TRUE(run.Started) << where << ": " << run.Output;
      std::string output = WithoutCarriageReturns(run.Output);
      EXPECT_EQ(std::string::npos, output.find("closed after")) << where << ": did not end by itself\n" << output;
      if (r.Line) {
        EXPECT_EQ(r.Expected, output) << where;
      } else {
        EXPECT_TRUE(run.ExitCode < 251 || run.ExitCode > 253)
            << where << ": the engine's own exit code " << run.ExitCode << "\n" << output;
      }
    }
  }
}

}  // namespace
