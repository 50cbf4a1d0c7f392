/*
 * Tests how the game's catalogue of pictures, data maps, fonts and sounds fills the slots of
 * CBrakel. Each test starts a headless game, either HeadlessGame or a CHeadlessRunner over a
 * TestFolder of linked or written files, and then inspects Game. The picture table maps names to
 * sheet or texture slots, while data maps and sounds land in numbered Data entries. A missing or
 * truncated file must leave only its own slot empty, and the game must still step. Other cases
 * check font glyph grids and read back the presented loading picture through a D3D hook.
 */
#include <gtest/gtest.h>

#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "game/core/bitmapdata.h"
#include "game/core/conversation_pictures.h"
#include "game/core/epilogue_pictures.h"
#include "game/core/stageselect_pictures.h"
#include "libgame/font.h"
#include "libgame/graphic.h"
#include "libgame/music.h"
#include "libgame/sound.h"
#include "libgame/texture.h"
#include "platform/d3d9.h"
#include "test_brakel_fixture.h"

namespace {

// Joins folder and name, then turns every backslash into a forward slash so the result works as a
// relative path for TestFolder and the file system.
std::string Relative(std::string_view folder, std::string_view name) {
  std::string path = std::string(folder) + std::string(name);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

// A null Sound gives false before any dereference; otherwise the slot counts as loaded only if its
// segment says so.
bool SoundLoaded(const DATA_SLOT& slot) { return slot.Sound && slot.Sound->GetSegment().IsLoaded(); }

// Every picture of the catalogue has its slot, named after its file; the table slots are the named ones.
TEST(LoadersCatalogue, EveryPictureHasItsNamedSlot) {
  HeadlessGame run;
  CBrakel& game = *Game;
  // The set holds slot addresses, so its size equals the table size only if no two entries share a
  // slot.
  std::set<const void*> slots;
  for (const PICTURE_ENTRY& entry : PictureTable) {
    const void* slot = entry.Kind == PICTURE_KIND::Sheet ? static_cast<const void*>(game.FindSheetSlot(entry.Name))
                                                         : static_cast<const void*>(game.FindTextureSlot(entry.Name));
    ASSERT_NE(slot, nullptr) << entry.Name;
    slots.insert(slot);
  }
  EXPECT_EQ(slots.size(), PictureTable.size());
  EXPECT_EQ(game.FindSheetSlot("TX_6001"), nullptr);
  EXPECT_EQ(game.FindTextureSlot("TX_0000"), nullptr);

  // These cases show that TX_01rc maps to CharacterSheets[r][c]; for example, TX_0123 is row 2,
  // column 3.
  EXPECT_EQ(game.FindSheetSlot("TX_0100"), &game.CharacterSheets[0][0]);
  EXPECT_EQ(game.FindSheetSlot("TX_0123"), &game.CharacterSheets[2][3]);
  EXPECT_EQ(game.FindSheetSlot("TX_0143"), &game.CharacterSheets[4][3]);
  EXPECT_EQ(&game.TX_0132, &game.CharacterSheets[3][2]);
  EXPECT_EQ(&game.TX_1002, &game.SmallEnemySheets[1]);
  EXPECT_EQ(&game.TX_5202, &game.TitleSheets[3]);
  EXPECT_EQ(game.FindTextureSlot("Rect"), &game.RectTexture);
  // The fifth column of each character row stays null.
  for (int k = 0; k < 5; ++k) EXPECT_EQ(game.CharacterSheets[k][4], nullptr) << k;
}

// Without any file every slot still holds its object, empty, and the game runs.
TEST(LoadersCatalogue, MissingFilesLeaveEmptyObjects) {
  HeadlessGame run;
  CBrakel& game = *Game;
  for (const PICTURE_ENTRY& entry : PictureTable) {
    if (entry.Kind == PICTURE_KIND::Sheet) {
      const CSpriteSheet* sheet = *game.FindSheetSlot(entry.Name);
      ASSERT_NE(sheet, nullptr) << entry.Name;
      // A picture whose file is missing still gets a sheet object, but its texture is zero wide.
      EXPECT_EQ(sheet->GetTexture()->GetWidth(), 0) << entry.Name;
    } else {
      ASSERT_NE(*game.FindTextureSlot(entry.Name), nullptr) << entry.Name;
    }
  }
  for (const CBitmapFont* font : game.NumberFont) ASSERT_NE(font, nullptr);
  for (const DATA_MAP_ENTRY& entry : DataMapTable) {
    ASSERT_NE(game.Data[size_t(entry.Slot)].Map, nullptr);
    EXPECT_EQ(game.Data[size_t(entry.Slot)].Map->GetWidth(), 0);
  }
  // Unlike the other slots, the stage select textures and epilogue sheets stay null when their
  // files are missing.
  for (const CTexture* texture : game.StageSelectTexture) EXPECT_EQ(texture, nullptr);
  for (const CSpriteSheet* sheet : game.EpilogueSheet) EXPECT_EQ(sheet, nullptr);
  for (const SOUND_ENTRY& entry : SoundTable) {
    ASSERT_NE(game.Data[size_t(entry.Slot)].Sound, nullptr) << entry.File;
    EXPECT_FALSE(SoundLoaded(game.Data[size_t(entry.Slot)])) << entry.File;
  }
  // The game must step twice with every loaded object empty.
  EXPECT_TRUE(run.Runner.Step());
  EXPECT_TRUE(run.Runner.Step());
}

TEST(LoadersCatalogue, SoundsGoIntoTheirNumberedSlots) {
  TestFolder folder;
  ASSERT_TRUE(folder.Link("files/SE/001.wav"));
  ASSERT_TRUE(folder.Link("files/SE/002.wav"));
  CHeadlessRunner runner(folder.Path);
  const auto& data = Game->Data;
  // 001.wav lands in Data[14] and 002.wav in Data[56]; the slot comes from the sound table, not
  // from the file number.
  EXPECT_TRUE(SoundLoaded(data[14]));
  EXPECT_TRUE(SoundLoaded(data[56]));
  for (size_t n = 0; n < data.size(); ++n) {
    // Every slot from 10 up, except 13, holds a sound object even without a file, and only slots
    // 0, 1, 6 and 7 hold maps.
    const bool sound = n >= 10 && n != 13;
    EXPECT_EQ(data[n].Sound != nullptr, sound) << n;
    if (n != 14 && n != 56) {
      EXPECT_FALSE(SoundLoaded(data[n])) << n;
    }
    const bool map = n == 0 || n == 1 || n == 6 || n == 7;
    EXPECT_EQ(data[n].Map != nullptr, map) << n;
  }
  EXPECT_NE(Game->SoundPlayer, nullptr);
  ASSERT_NE(Game->Music, nullptr);
  EXPECT_FLOAT_EQ(Game->Music->GetVolume(), 1.0f);
}

// Every stand-in but a picture, a font and a sound, and a data map cut short: those four slots are
// empty, everything else loads.
TEST(LoadersCatalogue, StandInsFillEverySlotAndBadFilesLeaveOnlyTheirSlotEmpty) {
  ASSERT_TRUE(HaveStandIns());
  TestFolder folder;
  for (const PICTURE_ENTRY& entry : PictureTable) {
    if (entry.Name != "TX_0000") {
      ASSERT_TRUE(folder.Link(Relative(PictureFolder, entry.Name))) << entry.Name;
    }
  }
  for (const DATA_MAP_ENTRY& entry : DataMapTable) {
    if (entry.Name != "Bm_0005") {
      ASSERT_TRUE(folder.Link(Relative(PictureFolder, entry.Name))) << entry.Name;
    }
  }
  // Bm_0005 is copied without its last byte, so the bitmap loader rejects it for being one pixel
  // byte short.
  std::ifstream map(GetProgramFolder() + Relative(PictureFolder, "Bm_0005"), std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(map), std::istreambuf_iterator<char>()};
  ASSERT_GT(bytes.size(), 60u);
  bytes.resize(bytes.size() - 1);
  folder.Write(Relative(PictureFolder, "Bm_0005"), bytes);
  for (const FONT_ENTRY& entry : FontTable) {
    if (entry.File != "fontnumber24.png") {
      ASSERT_TRUE(folder.Link(Relative(FontFolder, entry.File))) << entry.File;
    }
  }
  for (const CONVERSATION_PICTURE& picture : ConversationPictureTable) {
    if (picture.Name != "conversation_plates") {
      ASSERT_TRUE(folder.Link(Relative(PictureFolder, picture.Name))) << picture.Name;
    }
  }
  for (std::string_view name : StageSelectPictureTable) {
    if (name != "stage_select_lit3") {
      ASSERT_TRUE(folder.Link(Relative(PictureFolder, name))) << name;
    }
  }
  for (std::string_view name : EpiloguePictureTable) {
    if (name != "epilogue_sheet2") {
      ASSERT_TRUE(folder.Link(Relative(PictureFolder, name))) << name;
    }
  }
  for (const SOUND_ENTRY& entry : SoundTable) {
    if (entry.File != "007.wav") {
      ASSERT_TRUE(folder.Link(Relative(SoundFolder, entry.File))) << entry.File;
    }
  }

  CHeadlessRunner runner(folder.Path);
  CBrakel& game = *Game;
  for (const PICTURE_ENTRY& entry : PictureTable) {
    const CTexture* texture = entry.Kind == PICTURE_KIND::Sheet ? (*game.FindSheetSlot(entry.Name))->GetTexture()
                                                                : *game.FindTextureSlot(entry.Name);
    // Only the unlinked TX_0000 stays zero wide, and each sheet's rows and columns must match its
    // table entry.
    EXPECT_EQ(texture->GetWidth() > 0, entry.Name != "TX_0000") << entry.Name;
    if (entry.Kind == PICTURE_KIND::Sheet) {
      EXPECT_EQ((*game.FindSheetSlot(entry.Name))->GetRows(), entry.Rows) << entry.Name;
      EXPECT_EQ((*game.FindSheetSlot(entry.Name))->GetColumns(), entry.Columns) << entry.Name;
    }
  }
  for (const DATA_MAP_ENTRY& entry : DataMapTable) {
    EXPECT_EQ(game.Data[size_t(entry.Slot)].Map->GetWidth() > 0, entry.Name != "Bm_0005") << entry.Name;
  }
  for (size_t i = 0; i < FontTable.size(); ++i) {
    // Index 2 of the font table is fontnumber24.png, the font that was not linked.
    EXPECT_EQ(game.NumberFont[i]->GetTexture()->GetWidth() > 0, i != 2) << FontTable[i].File;
  }
  for (const SOUND_ENTRY& entry : SoundTable) {
    EXPECT_EQ(SoundLoaded(game.Data[size_t(entry.Slot)]), entry.File != "007.wav") << entry.File;
  }
  // These Data slots get neither a map nor a sound.
  for (size_t n : {2, 3, 4, 5, 8, 9, 13}) {
    EXPECT_EQ(game.Data[n].Map, nullptr) << n;
    EXPECT_EQ(game.Data[n].Sound, nullptr) << n;
  }
  // The conversations' pictures load by names of their own, but for the one missing.
  for (const CSpriteSheet* sheet : game.TextPageSheet) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTexture()->GetWidth(), 2048);
  }
  EXPECT_EQ(game.NamePlateSheet, nullptr);
  ASSERT_NE(game.LeftFaceSheet, nullptr);
  EXPECT_EQ(game.LeftFaceSheet->GetColumns(), 4);
  // The epilogue sheets load by names of their own after the stage select's, whole as one cell; the one
  // missing leaves its slot empty.
  for (size_t i = 0; i < EpiloguePictureTable.size(); ++i) {
    const CSpriteSheet* sheet = game.EpilogueSheet[i];
    if (i == 2) {
      // Index 2 is epilogue_sheet2, the sheet that was not linked.
      EXPECT_EQ(sheet, nullptr);
    } else {
      ASSERT_NE(sheet, nullptr) << i;
      EXPECT_EQ(sheet->GetTexture()->GetHeight(), 2080) << i;
      EXPECT_EQ(sheet->GetCellWidth(), float(sheet->GetTexture()->GetWidth())) << i;
    }
  }
  // The stage select's pictures load by names of their own; the one missing leaves its slot empty.
  for (size_t i = 0; i < StageSelectPictureTable.size(); ++i) {
    const CTexture* texture = game.StageSelectTexture[i];
    // Index 8 is stage_select_lit3, the picture that was not linked.
    if (i == 8) {
      EXPECT_EQ(texture, nullptr);
    } else {
      ASSERT_NE(texture, nullptr) << i;
      EXPECT_EQ(texture->GetWidth(), i == 0 ? 800 : 512) << i;
    }
  }
  ASSERT_NE(game.FaceSheet, nullptr);
  EXPECT_EQ(game.FaceSheet->GetTexture()->GetHeight(), 1408);

  // Glyph i of a font lies in cell i of its grid: 8 columns of 32-pixel cells on 256 pixels.
  EXPECT_FLOAT_EQ(game.NumberFont[0]->GetGlyphU('8'), 7 * 0.125f);
  // Glyph 8 wraps to column 0 of row 1, so V is 1/8. '%' is glyph 4, so U is 4/8. In font 4, 'x'
  // also sits in column 4.
  EXPECT_FLOAT_EQ(game.NumberFont[0]->GetGlyphU('9'), 0.0f);
  EXPECT_FLOAT_EQ(game.NumberFont[0]->GetGlyphV('9'), 0.125f);
  EXPECT_FLOAT_EQ(game.NumberFont[0]->GetGlyphU('%'), 0.5f);
  EXPECT_FLOAT_EQ(game.NumberFont[4]->GetGlyphU('x'), 0.5f);
  EXPECT_TRUE(runner.Step());
}

// The fixed-parameter font: 1/66 as a float gives 65 columns, so glyph 65 starts the second row.
TEST(LoadersCatalogue, FixedParameterFontHasSixtyFiveColumns) {
  TestFolder folder;
  ASSERT_TRUE(folder.Link("files/FONT/fontnumber.png"));
  CHeadlessRunner runner(folder.Path);
  std::string glyphs;
  // The 66 glyphs run upward from the space character, one character each.
  for (int i = 0; i < 66; ++i) glyphs += char(' ' + i);
  CBitmapFont* font = Game->LoadFont("fontnumber.png", glyphs);
  ASSERT_NE(font, nullptr);
  // Glyph 64 is the last column of the first row. Glyph 65 wraps to column 0, and its V of 1.0
  // marks the start of the second row.
  EXPECT_FLOAT_EQ(font->GetGlyphU(static_cast<unsigned char>(' ' + 64)), 64 * (1.0f / 66.0f));
  EXPECT_FLOAT_EQ(font->GetGlyphU(static_cast<unsigned char>(' ' + 65)), 0.0f);
  EXPECT_FLOAT_EQ(font->GetGlyphV(static_cast<unsigned char>(' ' + 65)), 1.0f);
}

// stb_image_write calls this for each chunk of PNG output, and it appends the chunk to the byte
// vector passed as context.
void WriteCallback(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<uint8_t>*>(context);
  bytes->insert(bytes->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

// The loading picture of the test's own: a white bar at (0, 0, 256 x 64) and a red mark at (0, 64, 20 x 64).
std::vector<uint8_t> LoadingPicture() {
  const int w = 256, h = 128;
  // Zero filling leaves every pixel outside the bar and the mark transparent black.
  std::vector<uint8_t> rgba(size_t(w * h * 4), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &rgba[size_t((y * w + x) * 4)];
      if (y < 64) {
        p[0] = p[1] = p[2] = p[3] = 255;
      } else if (x < 20) {
        p[0] = 255;
        p[3] = 255;
      }
    }
  }
  std::vector<uint8_t> png;
  stbi_write_png_to_func(WriteCallback, &png, w, h, 4, rgba.data(), w * 4);
  return png;
}

// The loading picture is presented after each of the seven picture groups, with 0 to 6 marks.
TEST(LoadersCatalogue, LoadingPictureShowsOneMoreMarkAfterEachGroup) {
  TestFolder folder;
  folder.Write("files/DAT/TX_9107", LoadingPicture());
  std::vector<int> marks;
  std::vector<bool> bars;
  // Runs at each present after the game exists. It counts red pixels on row 570 at seven spots 15
  // apart from x = 692. It also checks that the bar is white at x = 480 and 500 and that x = 479
  // is black, so the bar's left edge is at 480.
  GetD3DHooks().TestCooperativeLevel = [&] {
    if (!Game) return D3D_OK;  // the shell's first present, before the game object exists
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = Game->GetGraphic()->GetDevice()->ReadBackBuffer(&w, &h);
    auto at = [&](int x, int y) { return pixels[size_t(y * w + x)] & 0xFFFFFF; };
    int count = 0;
    for (int i = 0; i < 7; ++i) count += at(692 + 15 * i, 570) == 0xFF0000;
    marks.push_back(count);
    bars.push_back(at(500, 570) == 0xFFFFFF && at(480, 555) == 0xFFFFFF && at(479, 555) == 0);
    return D3D_OK;
  };
  {
    CHeadlessRunner runner(folder.Path);
    // The runner's constructor has finished loading by this point, and clearing the hook before
    // the runner is destroyed keeps later presents from adding entries.
    GetD3DHooks() = D3DHooks{};
  }
  // One present follows each of the seven groups, with one more mark lit each time.
  EXPECT_EQ(marks, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(bars, std::vector<bool>(7, true));
}

}  // namespace
