// A text longer than any record can hold ends the run as exhausted memory
// does (253), however it is made: its length is never wrapped into a small
// one that the characters would then be copied past.
#include <gtest/gtest.h>
#include "base/text.h"

namespace {

// A text of n characters; its record's pages are not touched.
Text Long(int32_t n) {
  Text t;
  t.SetLength(n);
  return t;
}

TEST(TextLimits, LengthsPastTheRecordEndTheRunWith253) {
  const int32_t half = 0x40000001;  // two of them pass INT32_MAX
  EXPECT_EXIT(ConcatTexts(Long(half), Long(half)), ::testing::ExitedWithCode(253), "out of memory");
  EXPECT_EXIT(
      {
        Text t = Long(half);
        t.Append(t);
      },
      ::testing::ExitedWithCode(253), "out of memory");
  EXPECT_EXIT(
      {
        Text t = Long(INT32_MAX - TextHeaderSize - 1);
        t.AppendChar('x');
      },
      ::testing::ExitedWithCode(253), "out of memory");
  EXPECT_EXIT(Long(INT32_MAX), ::testing::ExitedWithCode(253), "out of memory");
}

}  // namespace
