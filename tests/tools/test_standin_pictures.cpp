#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/core/catalogue.h"
#include "game/core/epilogue_pictures.h"
#include "game/flow/epilogue_rows.h"
#include "game/core/stageselect_pictures.h"
#include "tests/tools/standin_folder.h"
#include "tools/standin/pictures.h"

namespace fs = std::filesystem;

namespace {

// Decoded pixels, four bytes per pixel, freed through stbi_image_free by the unique_ptr's deleter;
// At does no bounds check, so callers keep x and y inside Width and Height.
struct Image {
  int Width = 0, Height = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> Pixels{nullptr, stbi_image_free};
  const unsigned char* At(int x, int y) const { return Pixels.get() + (size_t(y) * Width + x) * 4; }
};

Image Load(const fs::path& path) {
  Image image;
  int components = 0;
  // Asking for 4 components makes every picture RGBA, whatever it stores; a failed load leaves
  // Pixels null, which the tests assert on.
  image.Pixels.reset(stbi_load(path.c_str(), &image.Width, &image.Height, &components, 4));
  return image;
}

// Pictures and data maps all live under files/DAT of the output root.
fs::path Picture(const fs::path& root, std::string_view name) { return root / "files" / "DAT" / name; }

// Opaque pixels in a rectangle, with their average colour.
struct Coverage {
  int Opaque = 0;
  double R = 0, G = 0, B = 0;
};

// Pixels with alpha of at least 128 count as opaque, and the colour is averaged over those alone.
// For example, three opaque pure-red pixels and one clear pixel give Opaque 3, R 255, G 0, B 0; a
// rectangle with no opaque pixel keeps all averages at 0.
Coverage Cover(const Image& image, int x0, int y0, int w, int h) {
  Coverage c;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const unsigned char* p = image.At(x, y);
      if (p[3] < 128) continue;
      ++c.Opaque;
      c.R += p[0];
      c.G += p[1];
      c.B += p[2];
    }
  }
  // Guards the division when nothing in the rectangle is opaque.
  if (c.Opaque) {
    c.R /= c.Opaque;
    c.G /= c.Opaque;
    c.B /= c.Opaque;
  }
  return c;
}

}  // namespace

TEST(StandinCatalogue, GroupsAndSoundSlotsMatchTheLoadingOrder) {
  // The loading picture is redrawn after rows 3, 15, 35, 52, 65, 72 and 91.
  std::vector<int> lastRowOfGroup;
  // Row i closes a group when it is the last row or the next row's group differs; i + 1 is then
  // the number of rows up to and including it, so the final entry equals the table's size, 91.
  for (size_t i = 0; i < PictureTable.size(); ++i) {
    if (i + 1 == PictureTable.size() || PictureTable[i + 1].Group != PictureTable[i].Group) {
      lastRowOfGroup.push_back(int(i) + 1);
    }
  }
  EXPECT_EQ(lastRowOfGroup, (std::vector<int>{3, 15, 35, 52, 65, 72, 91}));
  EXPECT_EQ(PictureTable.front().Name, "TX_9107");
  // insert().second is false for a slot already seen, which flags duplicates by file name.
  std::set<int> slots;
  for (const SOUND_ENTRY& sound : SoundTable) {
    EXPECT_TRUE(slots.insert(sound.Slot).second) << sound.File;
    // Slots run from 10 up to but not including SoundSlotCount, and slot 13 is left unused (331).
    EXPECT_GE(sound.Slot, 10);
    EXPECT_LT(sound.Slot, SoundSlotCount);
  }
  EXPECT_EQ(slots.count(13), 0u);
  EXPECT_EQ(SoundTable.front().File, "001.wav");
  EXPECT_EQ(SoundTable.front().Slot, 56);
  EXPECT_EQ(SoundTable[1].Slot, 14);
  EXPECT_EQ(MusicTable[16], "16_bgm.mp3");
}

// One full run: every file of the catalogue, each picture on its grid and large enough for the
// rectangles the game draws from it.
TEST(StandinPictures, WritesTheWholeCatalogueAtItsGeometry) {
  TemporaryFolder folder;
  // With no name list the run writes the whole catalogue.
  GenerateReport report = Generate(folder.Path);
  EXPECT_EQ(report.Failed, 0);
  // 168 files in all; the same sum plus the manifest is counted at 641.
  EXPECT_EQ(report.Written, 91 + 11 + 7 + 4 + 4 + 5 + 46);
  EXPECT_EQ(report.Kept, 0);
  for (const DATA_MAP_ENTRY& map : DataMapTable) EXPECT_TRUE(fs::is_regular_file(Picture(folder.Path, map.Name)));
  for (const FONT_ENTRY& font : FontTable) EXPECT_TRUE(fs::is_regular_file(folder.Path / "files" / "FONT" / font.File));
  for (const SOUND_ENTRY& sound : SoundTable) {
    EXPECT_TRUE(fs::is_regular_file(folder.Path / "files" / "SE" / sound.File)) << sound.File;
  }

  struct Geometry {
    int Width, Height, Components;
  };
  // stbi_info reads only the picture's header, so the size and component count come without
  // decoding the pixels.
  auto info = [&](std::string_view name) {
    Geometry g{};
    EXPECT_TRUE(stbi_info(Picture(folder.Path, name).c_str(), &g.Width, &g.Height, &g.Components)) << name;
    return g;
  };
  for (const PICTURE_ENTRY& entry : PictureTable) {
    Geometry g = info(entry.Name);
    EXPECT_EQ(g.Components, 4) << entry.Name;
    // A sheet's width and height must divide evenly by its grid so that every cell has the same
    // whole size.
    if (entry.Kind == PICTURE_KIND::Sheet) {
      EXPECT_EQ(g.Width % entry.Columns, 0) << entry.Name;
      EXPECT_EQ(g.Height % entry.Rows, 0) << entry.Name;
    }
  }

  // Cell sizes that the draw offsets imply.
  struct Cell {
    const char* Name;
    int Width, Height;
  };
  const Cell cells[] = {{"TX_9107", 32, 32},    {"TX_0000", 128, 128}, {"TX_0101", 256, 128}, {"TX_0143", 128, 128},
                        {"TX_0201", 128, 128},  {"TX_1000", 128, 128}, {"TX_2003", 128, 128}, {"TX_2100", 32, 32},
                        {"TX_2102", 64, 64},    {"TX_2103", 64, 64},   {"TX_2104", 64, 64},   {"TX_2105", 64, 64},
                        {"TX_2106", 64, 64},    {"TX_2107", 64, 64},   {"TX_2108", 32, 32},   {"TX_2109", 32, 32},
                        {"TX_2110", 32, 32},    {"TX_3000", 32, 32},   {"TX_3004", 64, 64},   {"TX_9102", 256, 32},
                        {"TX_9004", 1024, 512}, {"TX_9006", 256, 256}, {"TX_9108", 256, 32}};
  // The cell size is the picture's size divided by its grid; TX_0101, for example, must split into
  // cells of 256 by 128.
  for (const Cell& cell : cells) {
    auto entry = std::find_if(PictureTable.begin(), PictureTable.end(),
                              [&](const PICTURE_ENTRY& e) { return e.Name == cell.Name; });
    ASSERT_NE(entry, PictureTable.end());
    Geometry g = info(cell.Name);
    EXPECT_EQ(g.Width / entry->Columns, cell.Width) << cell.Name;
    EXPECT_EQ(g.Height / entry->Rows, cell.Height) << cell.Name;
  }

  // The far corner of the rectangles the game draws from each picture.
  const Cell extents[] = {
      {"TX_9107", 256, 128},   {"TX_0500", 1024, 960},  {"TX_2000", 501, 146},   {"TX_2004", 512, 320},
      {"TX_3002", 160, 256},   {"TX_3003", 204, 192},   {"TX_5201", 2048, 2048}, {"TX_5301", 2048, 1584},
      {"TX_5401", 1024, 1024}, {"TX_5202", 2048, 2048}, {"TX_5302", 2048, 1584}, {"TX_5402", 1024, 1024},
      {"TX_8000", 2048, 1790}, {"TX_8002", 1824, 727},  {"TX_8003", 2048, 1580}, {"TX_8004", 1472, 1700},
      {"TX_8005", 2042, 1678}, {"TX_8006", 2048, 837},  {"TX_9000", 460, 484},   {"TX_9106", 512, 512},
      {"TX_9003", 1024, 1188}, {"TX_9004", 2048, 1900}, {"TX_9105", 256, 256},   {"TX_9100", 512, 287},
      {"TX_9101", 2000, 1892}, {"TX_9102", 2048, 1056}, {"TX_9008", 200, 150},   {"TX_9009", 205, 354},
      {"TX_9103", 1024, 1024}, {"TX_9108", 512, 512},   {"TX_9109", 1024, 544},  {"Rect", 800, 600},
      {"TX_8001", 781, 730}};  // the drifting sky, 6.25 times as large, covers the screen wherever it drifts
  // These are least sizes: a larger picture passes, a smaller one would leave part of a drawn
  // rectangle outside it.
  for (const Cell& extent : extents) {
    Geometry g = info(extent.Name);
    EXPECT_GE(g.Width, extent.Width) << extent.Name;
    EXPECT_GE(g.Height, extent.Height) << extent.Name;
  }
}

// The stage select draws its backdrop whole over the screen and each line whole at (130, 100 + 70 i): the
// lines fit their rows, differ from each other, and the lit copy outshines the plain one.
TEST(StandinPictures, StageSelectPicturesFitTheirPlaces) {
  TemporaryFolder folder;
  // names[0] is the backdrop, names[1] to names[5] the plain lines and names[6] to names[10] their
  // lit copies, as the indices i and i + 5 below use them.
  const std::vector<std::string> names(StageSelectPictureTable.begin(), StageSelectPictureTable.end());
  EXPECT_EQ(Generate(folder.Path, names).Written, 11);
  Image back = Load(Picture(folder.Path, names[0]));
  ASSERT_TRUE(back.Pixels);
  EXPECT_EQ(back.Width, 800);
  EXPECT_EQ(back.Height, 600);
  EXPECT_EQ(Cover(back, 0, 0, 800, 600).Opaque, 800 * 600);
  // Opaque count times the mean channel sum is the total of all channels over the opaque pixels,
  // so the lit copy must hold more than twice the plain copy's light.
  auto light = [](const Image& image) {
    const Coverage c = Cover(image, 0, 0, image.Width, image.Height);
    return c.Opaque * (c.R + c.G + c.B);
  };
  std::set<std::vector<unsigned char>> lines;
  for (int i = 1; i <= 5; ++i) {
    Image plain = Load(Picture(folder.Path, names[size_t(i)]));
    Image lit = Load(Picture(folder.Path, names[size_t(i) + 5]));
    ASSERT_TRUE(plain.Pixels && lit.Pixels) << i;
    // A height of at most 70 keeps each line within its 70-pixel row step; the width check keeps
    // it on the 800-pixel screen when drawn at x 130.
    EXPECT_LE(plain.Height, 70) << i;
    EXPECT_LE(130 + plain.Width, 800) << i;
    EXPECT_EQ(lit.Width, plain.Width) << i;
    EXPECT_EQ(lit.Height, plain.Height) << i;
    EXPECT_GT(Cover(plain, 0, 0, plain.Width, plain.Height).Opaque, 200) << i;
    EXPECT_GT(light(lit), 2 * light(plain)) << i;
    // The raw file bytes go into a set, so five entries means no two lines are identical files.
    lines.insert(ReadBytes(Picture(folder.Path, names[size_t(i)])));
  }
  EXPECT_EQ(lines.size(), 5u);
}

// Every route's picture rows and text columns find their pictures on the sheets: the sheets are tall enough
// for the whole text band, the cover strip is opaque black where covered columns use it, pictures sharing
// a sheet do not overlap, and each covered column keeps its words in the part the cover hides.
TEST(StandinPictures, EpilogueSheetsHoldEveryRowOfTheirRoutes) {
  TemporaryFolder folder;
  const std::vector<std::string> names(EpiloguePictureTable.begin(), EpiloguePictureTable.end());
  EXPECT_EQ(Generate(folder.Path, names).Written, 4);
  std::vector<Image> sheets;
  for (const std::string& name : names) {
    sheets.push_back(Load(Picture(folder.Path, name)));
    ASSERT_TRUE(sheets.back().Pixels) << name;
    // 2080 is 1568 + 512, the bottom of the text band used below.
    EXPECT_GE(sheets.back().Height, 2080) << name;
  }
  for (int s = 0; s < 3; ++s) {
    // On the first three sheets the 24-pixel strip at x 0 down the band is fully opaque with every
    // channel 0, that is, solid black.
    const Coverage strip = Cover(sheets[size_t(s)], 0, 1568, 24, 512);
    EXPECT_EQ(strip.Opaque, 24 * 512) << s;
    EXPECT_EQ(strip.R + strip.G + strip.B, 0) << s;
  }
  struct Placed {
    size_t Route;
    EPILOGUE_ROW Row;
  };
  std::vector<Placed> pictures;
  for (size_t route = 0; route < EpilogueRoutes.size(); ++route) {
    size_t pictureRows = 0, textRows = 0;
    for (const EPILOGUE_ROW& row : EpilogueRoutes[route].Rows) {
      const Image& image = sheets[size_t(row.Sheet)];
      switch (row.Builder) {
        case EPILOGUE_BUILDER::AddPicture:
          ++pictureRows;
          ASSERT_LE(row.SrcX + row.Width, image.Width) << route << " picture at " << row.Start;
          EXPECT_EQ(Cover(image, row.SrcX, row.SrcY, row.Width, row.Height).Opaque, row.Width * row.Height)
              << route << " picture at " << row.Start;
          pictures.push_back({route, row});
          break;
        case EPILOGUE_BUILDER::AddText:
        case EPILOGUE_BUILDER::AddFadeText: {
          ++textRows;
          // A plain text column is checked in at most its first 24 pixels, a fading one across its
          // whole width.
          const int width = row.Builder == EPILOGUE_BUILDER::AddText ? std::min(row.Width, 24) : row.Width;
          ASSERT_LE(row.SrcX + row.Width, image.Width) << route << " text at " << row.Start;
          // More than 400 opaque pixels in the band's top 496 rows; nothing right of the checked
          // width, and nothing in the band's last 16 rows (480).
          EXPECT_GT(Cover(image, row.SrcX, 1568, width, 496).Opaque, 400) << route << " text at " << row.Start;
          EXPECT_EQ(Cover(image, row.SrcX + width, 1568, row.Width - width, 512).Opaque, 0) << route;
          EXPECT_EQ(Cover(image, row.SrcX, 1568 + 496, row.Width, 16).Opaque, 0) << route;
          break;
        }
        case EPILOGUE_BUILDER::AddFill:
          break;
      }
    }
    // The route's picture and text row counts must match the counts the epilogue reports for it.
    EXPECT_EQ(EpilogueSubjectCount(route), pictureRows) << route;
    EXPECT_EQ(EpiloguePhraseCount(route), textRows) << route;
  }
  // Every pair is tested: two rectangles are apart when on different sheets or separated along x
  // or along y, so a shared edge still counts as apart.
  for (size_t i = 0; i < pictures.size(); ++i) {
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const EPILOGUE_ROW& a = pictures[i].Row;
      const EPILOGUE_ROW& b = pictures[j].Row;
      const bool apart = a.Sheet != b.Sheet || a.SrcX + a.Width <= b.SrcX || b.SrcX + b.Width <= a.SrcX ||
                         a.SrcY + a.Height <= b.SrcY || b.SrcY + b.Height <= a.SrcY;
      EXPECT_TRUE(apart) << "route " << pictures[i].Route << " at " << a.Start << " and route " << pictures[j].Route
                         << " at " << b.Start;
    }
  }
}

TEST(StandinPictures, PlainFillsAreOpaque) {
  TemporaryFolder folder;
  Generate(folder.Path, {"Rect", "TX_9008"});
  // Rect must be all white and TX_9008 all black, every pixel fully opaque.
  for (auto [name, grey] : {std::pair{"Rect", 255}, std::pair{"TX_9008", 0}}) {
    Image image = Load(Picture(folder.Path, name));
    ASSERT_TRUE(image.Pixels) << name;
    bool uniform = true;
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        const unsigned char* p = image.At(x, y);
        uniform = uniform && p[0] == grey && p[1] == grey && p[2] == grey && p[3] == 255;
      }
    }
    EXPECT_TRUE(uniform) << name;
  }
}

TEST(StandinPictures, FontsHoldEachGlyphWithinItsAdvance) {
  TemporaryFolder folder;
  std::vector<std::string> files;
  for (const FONT_ENTRY& font : FontTable) files.emplace_back(font.File);
  Generate(folder.Path, files);
  for (const FONT_ENTRY& font : FontTable) {
    Image image = Load(folder.Path / "files" / "FONT" / font.File);
    ASSERT_TRUE(image.Pixels) << font.File;
    EXPECT_EQ(image.Width, font.TextureWidth);
    EXPECT_EQ(image.Height, font.TextureHeight);
    // Columns per texture row, and the advance a glyph may use: its cell width plus the font's
    // spacing.
    int columns = font.TextureWidth / font.CellWidth;
    int advance = font.CellWidth + font.Spacing;
    for (int i = 0; i < columns * (font.TextureHeight / font.CellHeight); ++i) {
      int x = i % columns * font.CellWidth, y = i / columns * font.CellHeight;
      // inside spans the advance; beyond starts two pixels past it and runs to the cell's end.
      // With a cell of 32 and a spacing of -8, inside is 24 wide and beyond covers x + 26 to x +
      // 31; when the advance plus 2 reaches the cell width, beyond is empty and passes trivially.
      Coverage inside = Cover(image, x, y, advance, font.CellHeight);
      Coverage beyond = Cover(image, x + advance + 2, y, font.CellWidth - advance - 2, font.CellHeight);
      // Cells past the font's glyph count must hold nothing.
      bool glyph = i < int(font.Glyphs.size());
      EXPECT_EQ(inside.Opaque > 0, glyph) << font.File << " cell " << i;
      EXPECT_EQ(beyond.Opaque, 0) << font.File << " cell " << i;
    }
  }
}

// Every bullet shape of the enemy-bullet table exists in eight colours that tell apart.
TEST(StandinPictures, BulletSheetsHoldEveryShapeInEightColours) {
  TemporaryFolder folder;
  Generate(folder.Path,
           {"TX_2100", "TX_2102", "TX_2103", "TX_2104", "TX_2105", "TX_2106", "TX_2107", "TX_2108", "TX_2110"});
  struct Shape {
    const char* Sheet;
    int FirstCell;  // -1: 32 x 32 squares along the top edge
    int CellSize;
    int Columns;
  };
  const Shape shapes[] = {
      {"TX_2100", 0, 32, 8},  {"TX_2100", 8, 32, 8},  {"TX_2100", 16, 32, 8}, {"TX_2100", 24, 32, 8},
      {"TX_2105", 0, 64, 4},  {"TX_2102", -1, 32, 4}, {"TX_2102", 4, 64, 4},  {"TX_2103", -1, 32, 4},
      {"TX_2103", 4, 64, 4},  {"TX_2104", 8, 64, 4},  {"TX_2104", 0, 64, 4},  {"TX_2106", 0, 64, 4},
      {"TX_2107", 0, 64, 4},  {"TX_2108", 0, 32, 8},  {"TX_2108", 8, 32, 8},  {"TX_2108", 16, 32, 8},
      {"TX_2108", 24, 32, 8}, {"TX_2108", 32, 32, 8}, {"TX_2108", 40, 32, 8}, {"TX_2108", 48, 32, 8},
      {"TX_2108", 56, 32, 8}, {"TX_2110", 0, 32, 8},  {"TX_2110", 8, 32, 8},  {"TX_2110", 16, 32, 8},
      {"TX_2110", 24, 32, 8}, {"TX_2110", 32, 32, 8}, {"TX_2110", 40, 32, 8}, {"TX_2110", 48, 32, 8},
      {"TX_2110", 56, 32, 8}};
  for (const Shape& shape : shapes) {
    Image image = Load(Picture(folder.Path, shape.Sheet));
    ASSERT_TRUE(image.Pixels) << shape.Sheet;
    std::vector<Coverage> colours;
    for (int c = 0; c < 8; ++c) {
      // For FirstCell -1 the eight colours are 32-pixel squares side by side along the top edge.
      int x = 32 * c, y = 0, size = 32;
      if (shape.FirstCell >= 0) {
        int n = shape.FirstCell + c;
        size = shape.CellSize;
        // Cell n sits at column n % Columns and row n / Columns; FirstCell 4, Columns 4, size 64
        // and colour 3 give n 7, x 192, y 64.
        x = n % shape.Columns * size;
        y = n / shape.Columns * size;
      }
      // The figure is centred in its cell, where the game's draw offset puts the bullet.
      colours.push_back(Cover(image, x + size / 4, y + size / 4, size / 2, size / 2));
      EXPECT_GT(colours.back().Opaque, 0) << shape.Sheet << " cell " << shape.FirstCell << " colour " << c;
    }
    for (int a = 0; a < 8; ++a) {
      for (int b = a + 1; b < 8; ++b) {
        // Each pair of the eight average colours must lie more than 40 apart in summed channel
        // difference.
        double d = std::abs(colours[a].R - colours[b].R) + std::abs(colours[a].G - colours[b].G) +
                   std::abs(colours[a].B - colours[b].B);
        EXPECT_GT(d, 40.0) << shape.Sheet << " cell " << shape.FirstCell << " colours " << a << " and " << b;
      }
    }
  }
}

TEST(StandinPictures, DataMapsAreBottomUp24BitBitmapsKeyedMagenta) {
  TemporaryFolder folder;
  std::vector<std::string> names;
  for (const DATA_MAP_ENTRY& map : DataMapTable) names.emplace_back(map.Name);
  Generate(folder.Path, names);
  struct Expected {
    const char* Name;
    int Width, Height;
  };
  for (Expected e : {Expected{"Bm_0001", 200, 100}, {"Bm_0005", 200, 100}, {"Bm_0007", 64, 14}, {"Bm_0008", 68, 50}}) {
    std::vector<unsigned char> file = ReadBytes(Picture(folder.Path, e.Name));
    ASSERT_GE(file.size(), 54u) << e.Name;
    // Bitmap header fields are little-endian; i32 reinterprets the same four bytes as signed.
    auto u32 = [&](size_t at) {
      return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 |
             uint32_t(file[at + 3]) << 24;
    };
    auto i32 = [&](size_t at) { return int32_t(u32(at)); };
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // At 10 the pixel offset, 54 being the 14-byte file header plus the 40-byte info header
    // checked at 14; at 18 and 22 width and height; at 28 the bits per pixel; at 30 compression 0,
    // uncompressed.
    EXPECT_EQ(u32(10), 54u) << "pixels follow the headers";
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(i32(18), e.Width);
    EXPECT_EQ(i32(22), e.Height) << "positive height: bottom row first";
    EXPECT_EQ(file[28], 24);
    EXPECT_EQ(u32(30), 0u);
    // Each row is padded to a multiple of 4 bytes: a width of 7 gives 21 bytes, padded to 24.
    const size_t stride = (size_t(e.Width) * 3 + 3) / 4 * 4;
    ASSERT_EQ(file.size(), 54 + stride * size_t(e.Height)) << e.Name;
    // Row 0 is the top row, stored last; pixels are blue, green, red.
    auto key = [&](int row, int column) {
      // Top row 0 is found at stored row Height - 1 - row.
      const unsigned char* p = &file[54 + size_t(e.Height - row - 1) * stride + size_t(column) * 3];
      return p[0] == 255 && p[1] == 0 && p[2] == 255;
    };
    // firing counts the non-magenta pixels: there must be some, but fewer than half the map.
    int firing = 0;
    for (int row = 0; row < e.Height; ++row) {
      for (int column = 0; column < e.Width; ++column) firing += key(row, column) ? 0 : 1;
    }
    // The top-left pixel must be the magenta key.
    EXPECT_TRUE(key(0, 0)) << e.Name;
    EXPECT_GT(firing, 0) << e.Name;
    EXPECT_LT(firing, e.Width * e.Height / 2) << e.Name;
  }
}

TEST(StandinPictures, TwoRunsWriteTheSameBytes) {
  TemporaryFolder first, second;
  Generate(first.Path);
  Generate(second.Path);
  int compared = 0;
  // Each regular file of the first run, the manifest included, is compared with the file at the
  // same relative path in the second.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(first.Path)) {
    if (!entry.is_regular_file()) continue;
    fs::path twin = second.Path / fs::relative(entry.path(), first.Path);
    EXPECT_TRUE(ReadBytes(entry.path()) == ReadBytes(twin)) << twin;
    ++compared;
  }
  EXPECT_EQ(compared, 91 + 11 + 7 + 4 + 4 + 5 + 46 + 1);  // and the manifest
}
