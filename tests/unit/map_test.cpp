// Maps: sizes (raised to 1, refused when the record cannot exist), clearing
// with icon 0, copy on write of cells, parameter fields, the empty map.
#include <gtest/gtest.h>
#include "base/memory.h"
#include "media_setup.h"
#include "values/map.h"

namespace {

// TearDown empties Maps and Icons, so each test's appends start at index 0 and reference counts
// include only that test's handles.
class MapTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { SetUpMediaValues(); }
  void TearDown() override {
    Maps.RemoveAll();
    Icons.RemoveAll();
  }
};

TEST_F(MapTest, SizesBelowOneBecomeOne) {
  // Each row is requested width, requested height, expected width, expected height. Each dimension
  // is raised on its own, so -5 x 3 becomes 1 x 3.
  const int32_t cases[][4] = {{0, 0, 1, 1}, {-5, 3, 1, 3}, {4, -1, 4, 1}, {15, 10, 15, 10}};
  for (const auto& c : cases) {
    Map m(c[0], c[1]);
    EXPECT_EQ(c[2], m.Width()) << c[0] << " x " << c[1];
    EXPECT_EQ(c[3], m.Height()) << c[0] << " x " << c[1];
    EXPECT_EQ(1, m.Data->RefCount);
    for (int32_t i = 0; i < m.Width() * m.Height(); i++)
      ASSERT_EQ(&EmptyIconData, m.Data->Cells()[i].Icon.Data);
  }
}

// Counts the boxes and answers IDOK at once, so the child process never waits on a dialog.
UINT QuietMessageBoxes;
int WINAPI QuietMessageBox(HWND, LPCSTR, LPCSTR, UINT) {
  QuietMessageBoxes++;
  return IDOK;
}

// Sizes whose cell bytes do not fit 32 bits end the run as exhausted memory
// rather than giving a record shorter than its cells.
TEST_F(MapTest, SizesWhoseRecordCannotExistAreRefused) {
  const int32_t cases[][2] = {{65536, 65536}, {65536, 4096}, {0x7FFFFFFF, 0x7FFFFFFF}, {1 << 28, 1}};
  for (const auto& c : cases) {
    // The block runs in a child process, so the message box hook is set inside it. The child must
    // exit with code 253 before writing the last cell.
    EXPECT_EXIT(
        {
          MemorySys.MessageBoxA = QuietMessageBox;
          Map m(c[0], c[1]);
          m.Cell(m.Width() - 1, m.Height() - 1).Param = 1;
        },
        testing::ExitedWithCode(253), "")
        << c[0] << " x " << c[1];
  }
}

TEST_F(MapTest, AppendNewClearsWithIconZero) {
  // Default sizes give 15 x 10, and the first append gets index 0.
  EXPECT_EQ(0, Maps.AppendNew(DefaultMapWidth, DefaultMapHeight));
  const Map& empty = Maps[0];
  EXPECT_EQ(15, empty.Width());
  EXPECT_EQ(10, empty.Height());
  for (int32_t y = 0; y < 10; y++)
    for (int32_t x = 0; x < 15; x++) {
      ASSERT_EQ(&EmptyIconData, empty.Cell(x, y).Icon.Data) << x << "," << y;
      ASSERT_EQ(0u, empty.Cell(x, y).Param);
    }

  Icons.AppendNew();
  Icons.AppendNew();
  EXPECT_EQ(1, Maps.AppendNew(3, 2));
  for (int32_t i = 0; i < 6; i++) EXPECT_EQ(Icons[0].Data, Maps[1].Data->Cells()[i].Icon.Data);
  // 7 = the Icons[0] handle plus the six cells of the 3 x 2 map.
  EXPECT_EQ(7, Icons[0].Data->RefCount);
}

TEST_F(MapTest, MakeUniqueCopiesCellsAndSharesTheirIcons) {
  Icons.AppendNew();
  Map a(2, 2);
  a.Clear();
  a.Cell(1, 1).Param = 0x1234;
  Map b(a);
  // b(a) shares a's record until MakeUnique gives b its own.
  b.MakeUnique();
  ASSERT_NE(a.Data, b.Data);
  b.Cell(1, 1).Param = 7;
  b.Cell(0, 1).Icon.Empty();
  EXPECT_EQ(0x1234u, a.Cell(1, 1).Param);
  EXPECT_EQ(Icons[0].Data, a.Cell(0, 1).Icon.Data);
  EXPECT_EQ(a.Cell(0, 0).Icon.Data, b.Cell(0, 0).Icon.Data) << "icons shared, not copied";
  // 1 handle in Icons, 4 cells of a, and 3 of b after one was emptied.
  EXPECT_EQ(1 + 4 + 3, Icons[0].Data->RefCount);
}

TEST_F(MapTest, ReleasingTheLastHandleReleasesEveryCellIcon) {
  Icons.AppendNew();
  {
    Map a(4, 3);
    a.Clear();
    Map b(a);
    // 13 = 1 + 12 cells; b shares a's record and adds no cell references.
    EXPECT_EQ(13, Icons[0].Data->RefCount);
  }
  EXPECT_EQ(1, Icons[0].Data->RefCount);
}

// Value1 is bits 0 to 9, value2 bits 10 to 19 and value3 bits 20 to 26; the flags start at bit 27.
// A value is cut to its field, so 1024 writes 0 and 200 becomes 200 & 127 = 72; bits outside the
// field stay as they were.
TEST_F(MapTest, ParamFieldsReplaceOnlyTheirBits) {
  struct Case {
    uint32_t Before;
    MapParamField Field;
    uint32_t Value, After, Read;
  };
  const Case cases[] = {
      {0, MapValue1, 1024, 0, 0},
      {0xFFC00, MapValue1, 1024, 0xFFC00, 0},
      {0, MapValue1, 1023, 0x3FF, 1023},
      {0xFFFFFFFF, MapValue2, 0, 0xFFF003FF, 0},
      {0, MapValue2, 5, 5 << 10, 5},
      {0, MapValue3, 200, 72u << 20, 72},
      {0, MapFlags[0], 1, 0x08000000, 1},
      {0xFFFFFFFF, MapFlags[4], 0, 0x7FFFFFFF, 0},
  };
  for (const Case& c : cases) {
    uint32_t after = SetParamField(c.Before, c.Field, c.Value);
    EXPECT_EQ(c.After, after) << std::hex << c.Before << " mask " << c.Field.Mask << " value " << c.Value;
    EXPECT_EQ(c.Read, GetParamField(after, c.Field)) << std::hex << c.Field.Mask;
  }
  const uint32_t all = 0xFFFFFFFF;
  EXPECT_EQ(1023u, GetParamField(all, MapValue1));
  EXPECT_EQ(1023u, GetParamField(all, MapValue2));
  EXPECT_EQ(127u, GetParamField(all, MapValue3));
  for (const MapParamField& f : MapFlags) EXPECT_EQ(1u, GetParamField(all, f));
}

TEST_F(MapTest, EmptyMapsShareOneRecord) {
  Map a, b;
  EXPECT_EQ(EmptyMapData, a.Data);
  EXPECT_EQ(a.Data, EmptyMap.Data);
  EXPECT_EQ(1, a.Width());
  EXPECT_EQ(&EmptyIconData, a.Cell(0, 0).Icon.Data);
  // MakeUnique detaches a from the shared empty record, so b still reads 0.
  a.MakeUnique();
  a.Cell(0, 0).Param = 5;
  EXPECT_EQ(0u, b.Cell(0, 0).Param);
  // With Maps empty, AppendCopy(3) still stores the shared empty record at index 0.
  Maps.AppendCopy(3);
  EXPECT_EQ(EmptyMapData, Maps[0].Data);
}

}  // namespace
