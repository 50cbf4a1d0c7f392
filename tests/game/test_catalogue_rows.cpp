// The catalogue against the game's own resource list: a few rows of each kind, with the numbers written
// out here, so that a swapped sound number or a changed grid cannot pass by agreeing with itself.
#include <gtest/gtest.h>

#include <string_view>

#include "game/core/catalogue.h"

namespace {

// Each listed sound is found by its position in the load sequence and must carry both its file and
// its number. For example, "144.wav" at load order 42 is SoundTable[41], with number 53.
TEST(CatalogueRows, SoundsCarryTheirNumbersAndLoadOrder) {
  struct Row {
    int Number;
    std::string_view File;
    int LoadOrder;  // 1-based position in the load sequence
  };
  const Row rows[] = {
      {56, "001.wav", 1},  {14, "002.wav", 2},  {19, "012.wav", 10}, {10, "016.wav", 13}, {11, "017.wav", 14},
      {16, "018.wav", 15}, {17, "019.wav", 16}, {12, "113.wav", 23}, {15, "125.wav", 28}, {53, "144.wav", 42},
      {20, "147.wav", 45}, {52, "148.wav", 46},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.File);
    // LoadOrder is 1-based, so subtract 1 to get the table index.
    const SOUND_ENTRY& entry = SoundTable[size_t(row.LoadOrder - 1)];
    EXPECT_EQ(entry.File, row.File);
    EXPECT_EQ(entry.Slot, row.Number);
  }
  // Every number from 10 to 56 but 13, once each.
  int seen[SoundSlotCount] = {};
  // Each entry's Slot indexes the counting array directly, so the check needs every slot below
  // SoundSlotCount.
  for (const SOUND_ENTRY& entry : SoundTable) seen[entry.Slot] += 1;
  // A number listed twice shows as 2 here, and the number it pushed out shows as 0.
  for (int n = 0; n < SoundSlotCount; ++n) EXPECT_EQ(seen[n], n >= 10 && n != 13 ? 1 : 0) << n;
}

// Picture entries are looked up by their 1-based load position. Texture entries carry a 0 x 0
// grid. The loading group never decreases along the listed rows, from 0 up to 6.
TEST(CatalogueRows, PicturesCarryTheirGridsAndLoadingGroups) {
  struct Row {
    int Position;  // 1-based load order
    std::string_view Name;
    PICTURE_KIND Kind;
    int Rows;
    int Columns;
    int Group;
  };
  const Row rows[] = {
      {1, "TX_9107", PICTURE_KIND::Sheet, 8, 8, 0},    {3, "TX_0001", PICTURE_KIND::Sheet, 4, 4, 0},
      {4, "TX_0100", PICTURE_KIND::Sheet, 4, 4, 1},    {5, "TX_0101", PICTURE_KIND::Sheet, 8, 4, 1},
      {15, "TX_0123", PICTURE_KIND::Sheet, 8, 8, 1},   {16, "TX_0130", PICTURE_KIND::Sheet, 4, 4, 2},
      {24, "TX_3002", PICTURE_KIND::Sheet, 8, 2, 2},   {35, "TX_0600", PICTURE_KIND::Sheet, 8, 8, 2},
      {36, "TX_1000", PICTURE_KIND::Sheet, 8, 8, 3},   {37, "TX_1002", PICTURE_KIND::Sheet, 8, 8, 3},
      {42, "TX_2004", PICTURE_KIND::Sheet, 1, 1, 3},   {53, "TX_3000", PICTURE_KIND::Sheet, 8, 8, 4},
      {57, "TX_5101", PICTURE_KIND::Sheet, 4, 2, 4},   {64, "TX_6001", PICTURE_KIND::Texture, 0, 0, 4},
      {65, "TX_6101", PICTURE_KIND::Texture, 0, 0, 4}, {66, "TX_8000", PICTURE_KIND::Sheet, 1, 1, 5},
      {73, "TX_9000", PICTURE_KIND::Sheet, 16, 1, 6},  {83, "TX_9102", PICTURE_KIND::Sheet, 64, 8, 6},
      {90, "TX_9109", PICTURE_KIND::Sheet, 16, 2, 6},  {91, "Rect", PICTURE_KIND::Texture, 0, 0, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    // Position is 1-based, so subtract 1 to get the index into PictureTable.
    const PICTURE_ENTRY& entry = PictureTable[size_t(row.Position - 1)];
    EXPECT_EQ(entry.Name, row.Name);
    EXPECT_EQ(entry.Kind, row.Kind);
    EXPECT_EQ(entry.Rows, row.Rows);
    EXPECT_EQ(entry.Columns, row.Columns);
    EXPECT_EQ(entry.Group, row.Group);
  }
}

TEST(CatalogueRows, DataMapsAndFontsAsListed) {
  // A data map's slot is not its table position: the third and fourth entries land in slots 6 and
  // 7.
  EXPECT_EQ(DataMapTable[0].Name, "Bm_0001");
  EXPECT_EQ(DataMapTable[0].Slot, 0);
  EXPECT_EQ(DataMapTable[1].Name, "Bm_0005");
  EXPECT_EQ(DataMapTable[1].Slot, 1);
  EXPECT_EQ(DataMapTable[2].Name, "Bm_0007");
  EXPECT_EQ(DataMapTable[2].Slot, 6);
  EXPECT_EQ(DataMapTable[3].Name, "Bm_0008");
  EXPECT_EQ(DataMapTable[3].Slot, 7);

  // Spacing is negative for every font checked here, from -17 to -40.
  EXPECT_EQ(FontTable[0].File, "fontnumber.png");
  EXPECT_EQ(FontTable[0].Spacing, -17);
  EXPECT_EQ(FontTable[2].File, "fontnumber24.png");
  EXPECT_EQ(FontTable[2].Glyphs, "1234567890x%");
  EXPECT_EQ(FontTable[2].CellWidth, 64);
  EXPECT_EQ(FontTable[2].Spacing, -40);
  EXPECT_EQ(FontTable[3].File, "fontnumber16m.png");
  EXPECT_EQ(FontTable[3].Glyphs, "1234567890x-%/");
  EXPECT_EQ(FontTable[3].CellHeight, 32);
  EXPECT_EQ(FontTable[3].Spacing, -20);
  // The music list is indexed by track number, so entry 16 must be "16_bgm.mp3".
  EXPECT_EQ(MusicTable[0], "00_bgm.mp3");
  EXPECT_EQ(MusicTable[16], "16_bgm.mp3");
}

}  // namespace
