// The engine compiles every program file, the bundled program and the shared
// test programs to the steps recorded in tests/common/steps, which the host
// test AssemblerCompile checks the assembler's compile against: what the
// assembler reports and lists is what the engine compiles.
#include <gtest/gtest.h>
#include "compiler/code_dump.h"
#include "compiler/compile.h"
#include "image_setup.h"
#include "step_programs.h"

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
