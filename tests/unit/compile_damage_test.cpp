// Damaged images that the checker accepts still compile safely, and running
// them while the program unwinds (quit set) leaves every value list as it was.
#include "image_programs.h"
#include "image_setup.h"
#include "program_fixture.h"

namespace {

class CompileDamage : public ProgramTest {};

TEST_F(CompileDamage, AcceptedImagesCompileAndUnwindInBalance) {
  const char* sources[] = {CallsProgram, FullProgram};
  int32_t accepted = 0, rejected = 0;
  for (const char* source : sources) {
    std::vector<uint8_t> image = AssembleForTest(source);
    ASSERT_FALSE(image.empty());
    // The number of damage seeds is taken from the environment and defaults to 1500.
    uint32_t runs = EnvNumber("YELTO_DAMAGE_RUNS", 1500);
    for (uint32_t seed = 1; seed <= runs; seed++) {
      // Seed 1 runs the undamaged image, so every source contributes at least one intact run.
      std::vector<uint8_t> damaged = seed == 1 ? image : DamagedImage(image, seed);
      // Only images the checker accepts, and whose load would not exhaust memory, get as far as
      // the compiler; the others are counted nowhere.
      if (CheckProgramImage(damaged.data(), (uint32_t)damaged.size()).Fault != ImageGood ||
          LoadWouldExhaustMemory(damaged))
        continue;
      SetUp();
      LoadAcceptedImage(damaged, false);
      if (!CompileProgram()) {
        rejected++;
        continue;
      }
      accepted++;
      // The unsigned comparison also catches a negative entry index.
      ASSERT_TRUE((uint32_t)EntryCallIndex < (uint32_t)CompiledCodeCount) << "seed " << seed;
      int32_t counts[10] = {Numbers.Count, Texts.Count, Logics.Count, Icons.Count,   Maps.Count,
                            Pictures.Count, Sprites.Count, Sounds.Count, Musics.Count, ListRecords.Count};
      // With quit already set, Run only unwinds. The value lists must then have the counts they
      // had before the run, and the call depth budget must be back at its limit.
      ExecFlags = ExecFlagQuit;
      Run();
      int32_t after[10] = {Numbers.Count, Texts.Count, Logics.Count, Icons.Count,   Maps.Count,
                           Pictures.Count, Sprites.Count, Sounds.Count, Musics.Count, ListRecords.Count};
      for (int32_t i = 0; i < 10; i++) ASSERT_EQ(counts[i], after[i]) << "list " << i << ", seed " << seed;
      ASSERT_EQ(CallDepthLimit, CallDepthBudget) << "seed " << seed;
    }
  }
  printf("%d damaged images compiled and ran, %d rejected by the compiler\n", (int)accepted, (int)rejected);
  // More than 100 accepted images make sure the compile and unwind checks ran on many damaged
  // programs.
  EXPECT_GT(accepted, 100);
}

}  // namespace
