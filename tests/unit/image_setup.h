// Loading assembled test programs in-process for the unit tests: the value
// lists emptied, the image kept alive for the records that point into it,
// the checker's verdict taken first so a bad image never reaches the exit.
#pragma once
#include "exec/constants.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "audio/mixer.h"
#include "base/value_lists.h"
#include "graphics/sprite_engine.h"
#include "image/image_check.h"
#include "image/image_loader.h"
#include "image/item_links.h"
#include "lib/program_asm.h"
#include "media_setup.h"
#include "base/language.h"
#include "startup/runtime.h"
#include "values/music.h"
#include "values/sound.h"

// Empties every value list, so tests of the lists themselves find them empty.
inline void ResetImageLists() {
  static bool made;
  if (!made) {
    made = true;
    if (!EmptyText.Data) InitEmptyText();
    if (!NewLineText.Data) InitNewLineText();
    SetUpMediaValues();
    if (!EmptySound.Data) InitEmptySound();
    if (!EmptyMusic.Data) InitEmptyMusic();
    if (!CurrentSound.Data) InitMixer();
  }
  ResetProgramImage();
  // The sprite engine's lists name sprites of the lists just emptied.
  ResetSpriteEngine();
}

// Loads an image the checker accepted, as start-up does. Loaded records point
// into the image, so it is kept; an image loaded with keep false takes the
// place of the previous such image once the lists no longer hold its values.
inline void LoadAcceptedImage(const std::vector<uint8_t>& image, bool keep = true) {
  static std::vector<std::vector<uint8_t>>* kept = new std::vector<std::vector<uint8_t>>;
  static std::vector<uint8_t>* scratch = new std::vector<uint8_t>;
  ResetImageLists();
  std::vector<uint8_t>* slot = scratch;
  if (keep) {
    kept->push_back(image);
    slot = &kept->back();
  } else {
    *scratch = image;
  }
  SetProgramImage(slot->data(), (int32_t)slot->size());
  LoadProgramImage();
}

// Loads image; false (and a test failure) when the checker refuses it.
inline bool LoadTestImage(const std::vector<uint8_t>& image) {
  ImageVerdict v = CheckProgramImage(image.data(), (uint32_t)image.size());
  EXPECT_EQ(ImageGood, v.Fault) << ImageFaultName(v.Fault) << " in table " << v.Table
                                << " record " << v.Record;
  if (v.Fault != ImageGood) return false;
  LoadAcceptedImage(image);
  return true;
}

// Whether loading an image the checker accepted would end the run as
// exhausted memory does: texts in no language, map cells or sprite pictures
// counted in the hundreds of millions. The damage tests leave such images to
// the end-to-end runs, where that exit ends a process of its own.
inline bool LoadWouldExhaustMemory(const std::vector<uint8_t>& image) {
  auto word = [&](uint64_t at) {
    uint32_t v;
    memcpy(&v, &image[(size_t)at], 4);
    return v;
  };
  auto raised = [](uint32_t n) { return (uint64_t)(n < 1 || n > 0x7FFFFFFF ? 1 : n); };
  const uint64_t limit = 1 << 22;
  uint64_t table = word(8), start[ImageTableCount];
  for (int t = 0; t < ImageTableCount; t++) {
    start[t] = table;
    table += word(16 + 32 * t);
  }
  if (word(16 + 32 * TableText + 20) == 0 && word(16 + 32 * TableText + 4) > limit) return true;
  uint64_t p = start[TableMap];
  for (uint32_t k = 0; k < word(16 + 32 * TableMap + 4); k++) {
    if (raised(word(p)) * raised(word(p + 4)) > limit) return true;
    p += 8 + 8 * (uint64_t)word(p) * word(p + 4);
  }
  p = start[TableSprite];
  for (uint32_t k = 0; k < word(16 + 32 * TableSprite + 4); k++) {
    uint64_t pictures = (uint64_t)word(p) * word(p + 4);
    if (raised(word(p)) * raised(word(p + 4)) > limit) return true;
    p += 32;
    for (uint64_t i = 0; i < pictures; i++) p += 4 + word(p);
  }
  return false;
}

// warningsExpected: why the program writes what the compiler drops.
inline std::vector<uint8_t> AssembleForTest(const std::string& source, const char* warningsExpected = nullptr) {
  std::string error;
  std::vector<uint8_t> image = AssembleOrEmpty(source, &error, warningsExpected);
  EXPECT_TRUE(error.empty()) << error;
  return image;
}

// Assembles and loads a program in the current language.
inline bool LoadTestProgram(const std::string& source, const char* warningsExpected = nullptr) {
  std::vector<uint8_t> image = AssembleForTest(source, warningsExpected);
  return !image.empty() && LoadTestImage(image);
}
