// The programs whose compiled steps are recorded in tests/common/steps: every
// program file of the tree, the bundled program and the shared test programs.
// The unit tests compile each with the engine and the host tests with the
// assembler's compile, and both must give the recorded steps.
#pragma once
#include <stdio.h>
#include <string>
#include <vector>
#include "image_programs.h"
#include "lib/bundled_program.h"
#include "lib/file_bytes.h"
#include "result_programs.h"

// The program files, below the source folder; the host test checks that no
// .yl file of bench/, tests/ or tools/ is missing here.
const char* const StepProgramFiles[] = {
    "bench/controls/engine_controls.yl", "bench/files/file_values.yl", "bench/programs/calls.yl",
    "bench/programs/fib.yl",             "bench/programs/global_loop.yl", "bench/programs/key_latency.yl",
    "bench/programs/list_loop.yl",       "bench/programs/local_loop.yl",  "bench/programs/text_build.yl",
    "bench/programs/text_list.yl",       "bench/programs/trig.yl",        "bench/programs/trig_local.yl",
    "tests/common/address_book.yl",      "tests/common/converter.yl",
};

// The colour of an icon of the image, of list copies of it and of no icon.
const char* const IconColorProgram = R"(
picture red fill=2
global
  main: function -> main_def
  pics: list
    list_size 3
    each: picture = red
local
  main_def: function -> main_body
program
  main_body: function
    return_code
      +
        color icon=red
        color icon=2
        color icon=7
)";

// A number literal read from its own text, which is given in two languages.
inline std::string LanguageTextProgram() {
  return MainWithBody("    return_code\n      num {5:\"2\" 9:\"3\"}\n", "languages 5 9\n");
}

struct StepProgram {
  std::string Name;    // its file in tests/common/steps is Name.steps
  std::string Source;  // empty when its file could not be read
};

// The file's bytes as a text; empty when it cannot be read.
inline std::string ReadTextFile(const std::string& path) {
  std::vector<uint8_t> bytes;
  ReadFileBytes(path, bytes);
  return std::string(bytes.begin(), bytes.end());
}

// "bench/programs/fib.yl" is bench_fib, "tests/common/address_book.yl" address_book.
inline std::string StepProgramName(const std::string& path) {
  std::string file = path.substr(path.rfind('/') + 1);
  file = file.substr(0, file.size() - 3);
  return path.compare(0, 6, "bench/") == 0 ? "bench_" + file : file;
}

// sourceDir: the source folder as the caller's file functions name it.
inline std::vector<StepProgram> StepPrograms(const std::string& sourceDir) {
  std::vector<StepProgram> programs;
  for (const char* f : StepProgramFiles)
    programs.push_back({StepProgramName(f), WithRepeats(ReadTextFile(sourceDir + "/" + f), "1000")});
  programs.push_back({"bundled", BundledProgramSource});
  programs.push_back({"MainProgram", MainProgram});
  programs.push_back({"FullProgram", FullProgram});
  programs.push_back({"CallsProgram", CallsProgram});
  programs.push_back({"icon_colors", IconColorProgram});
  programs.push_back({"language_texts", LanguageTextProgram()});
  for (const ResultProgram& p : ResultPrograms()) {
    std::string name = std::string("result_") + p.Name;
    for (char& c : name)
      if (c == ' ') c = '_';
    programs.push_back({name, p.Source});
  }
  return programs;
}

// A step's line in a record: DumpStep's, and for a number constant, whose
// value DumpStep rounds to 15 digits, its two parameter words as well.
inline std::string StepLine(const std::string& dump, int32_t p1, int32_t p2) {
  if (dump.compare(0, 13, "ExecNumConst ") != 0) return dump + "\n";
  char raw[32];
  snprintf(raw, sizeof raw, " [%08x %08x]", (unsigned)p1, (unsigned)p2);
  return dump + raw + "\n";
}

// What a recorded file holds: "compiled V entry E" (V 1 when the compiler
// accepted the image, E the entry call's first step), then StepLine per step.
inline std::string StepsRecord(bool accepted, int entry, const std::string& steps) {
  return "compiled " + std::to_string(accepted ? 1 : 0) + " entry " + std::to_string(entry) + "\n" + steps;
}
