// The engine compiles every program file, the bundled program and the shared
// test programs to the steps recorded in tests/common/steps, which the host
// test AssemblerCompile checks the assembler's compile against: what the
// assembler reports and lists is what the engine compiles.
#include <gtest/gtest.h>
#include <map>
#include "base/allocator.h"
#include "compiler/code_dump.h"
#include "compiler/compile.h"
#include "compiler/compile_watch.h"
#include "image/image_texts.h"
#include "image/media_lists.h"
#include "image_setup.h"
#include "step_programs.h"

namespace {

// The compiled steps' bytes.
std::string CompiledStepBytes() {
  return std::string(reinterpret_cast<const char*>(CompiledCode), CompiledCodeCount * sizeof(ExecItem));
}

// What the engine holds of the program it loaded and compiled, by name.
std::map<std::string, uintptr_t> LoadedProgram() {
  std::map<std::string, uintptr_t> state = {
      {"Numbers", (uintptr_t)Numbers.Items}, {"Numbers.Count", (uintptr_t)Numbers.Count},
      {"Texts", (uintptr_t)Texts.Items}, {"Texts.Count", (uintptr_t)Texts.Count},
      {"Logics", (uintptr_t)Logics.Items}, {"ListRecords", (uintptr_t)ListRecords.Items},
      {"GlobalItemLinks", (uintptr_t)GlobalItemLinks}, {"ProgramItems", (uintptr_t)ProgramItems},
      {"ProgramItemCount", (uintptr_t)ProgramItemCount}, {"CompiledCode", (uintptr_t)CompiledCode},
      {"CompiledCodeCount", (uintptr_t)CompiledCodeCount}, {"EntryCallIndex", (uintptr_t)EntryCallIndex},
      {"ProgramImage", (uintptr_t)ProgramImage}, {"ImageTextCount", (uintptr_t)ImageTextCount},
      {"CurrentLanguageIndex", (uintptr_t)CurrentLanguageIndex}, {"DecimalSeparator", DecimalSeparator},
      {"MediaSys.Count", (uintptr_t)MediaSys.Count}, {"CompileWatch", (uintptr_t)CompileWatch},
  };
  for (int32_t row = 0; row < LanguageCount; row++)
    state["TextBlock " + std::to_string(row)] = (uintptr_t)LanguageTable[row].TextBlock;
  return state;
}

}  // namespace

TEST(CompiledSteps, AreTheRecordedOnes) {
  for (const StepProgram& p : StepPrograms(YELTO_SOURCE_DIR)) {
    ASSERT_FALSE(p.Source.empty()) << p.Name;
    std::vector<uint8_t> image = AssembleForTest(p.Source);
    ASSERT_TRUE(!image.empty() && LoadTestImage(image)) << p.Name;
    ResetCompiler();
    bool accepted = CompileProgram();
    std::string steps;
    for (int32_t i = 0; i < CompiledCodeCount; i++) {
      Text line = DumpStep(i);
      steps += StepLine(std::string(line.Chars(), line.Length()), CompiledCode[i].Param1, CompiledCode[i].Param2);
    }
    std::string recorded = ReadTextFile(std::string(YELTO_SOURCE_DIR) + "/tests/common/steps/" + p.Name + ".steps");
    EXPECT_EQ(recorded, StepsRecord(accepted, EntryCallIndex, steps)) << p.Name;
  }
}

// The assembler loads and compiles its image with the engine's own loader and
// compiler, in English: the program loaded before, in Czech, is the engine's
// again afterwards, its links and steps still its own, also when the
// assembler refuses a source after looking at its GLOBAL table.
TEST(CompiledSteps, AssemblingLeavesTheLoadedProgram) {
  std::string pastTheBound = "global\n  l: list\n    list_size 1048576\n";
  for (int i = 1; i <= 49; i++) pastTheBound += "    v" + std::to_string(i) + ": real = 1\n";
  const struct {
    const char* What;
    std::string Source;
    bool Refused;
  } cases[] = {
      {"another program", FullProgram, false},
      {"a program whose lists' copies pass the compile check's bound", pastTheBound, true},
  };
  SetLanguage(FindLanguageRow(LangCzech));
  ASSERT_TRUE(LoadTestProgram(LanguageTextProgram()));
  ResetCompiler();
  ASSERT_TRUE(CompileProgram());
  const std::string steps = CompiledStepBytes();
  const std::map<std::string, uintptr_t> loaded = LoadedProgram();
  const int32_t linksSize = GlobalItemCount * (int32_t)sizeof(ItemLinks);
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(c.Refused, AssembleOrEmpty(c.Source, &error).empty()) << c.What << ": " << error;
    EXPECT_EQ(loaded, LoadedProgram()) << c.What;
    // The links are still the program's: were they freed, the pool would
    // hand out their block for the next one of its size.
    void* other = MemAlloc(linksSize);
    EXPECT_NE((void*)GlobalItemLinks, other) << c.What;
    MemFree(other);
    ResetCompiler();
    EXPECT_TRUE(CompileProgram()) << c.What;
    EXPECT_TRUE(steps == CompiledStepBytes()) << c.What << ": other steps";
  }
  SetLanguage(EnglishLanguageIndex);
}
