#include "tools/standin/pictures.h"

#include <array>

#include "tools/standin/art.h"

namespace {

// A resource name paired with the width and height of the canvas its painter draws on.
struct SizeEntry {
  std::string_view Name;
  PictureSize Size;
};

// Searched front to back by exact name, so the first entry with a given name wins. Each name here
// should match a branch in Paint that expects that size, and "Rect" is the plain white sheet Paint
// fills.
constexpr std::array<SizeEntry, 91> Sizes = {{
    {"TX_9107", {256, 256}},   {"TX_0000", {1024, 1024}}, {"TX_0001", {512, 512}},   {"TX_0100", {512, 512}},
    {"TX_0101", {1024, 1024}}, {"TX_0102", {1024, 1024}}, {"TX_0103", {1024, 1024}}, {"TX_0110", {512, 512}},
    {"TX_0111", {1024, 1024}}, {"TX_0112", {1024, 1024}}, {"TX_0113", {1024, 1024}}, {"TX_0120", {512, 512}},
    {"TX_0121", {1024, 1024}}, {"TX_0122", {1024, 1024}}, {"TX_0123", {1024, 1024}}, {"TX_0130", {512, 512}},
    {"TX_0131", {1024, 1024}}, {"TX_0132", {1024, 1024}}, {"TX_0133", {1024, 1024}}, {"TX_0140", {512, 512}},
    {"TX_0141", {1024, 1024}}, {"TX_0142", {1024, 1024}}, {"TX_0143", {1024, 1024}}, {"TX_3002", {256, 1024}},
    {"TX_3003", {256, 1024}},  {"TX_0200", {1024, 1024}}, {"TX_0201", {1024, 1024}}, {"TX_0202", {1024, 1024}},
    {"TX_0300", {1024, 1024}}, {"TX_0301", {1024, 1024}}, {"TX_0302", {1024, 1024}}, {"TX_0400", {1024, 1024}},
    {"TX_0401", {1024, 1024}}, {"TX_0500", {1024, 1024}}, {"TX_0600", {1024, 1024}}, {"TX_1000", {1024, 1024}},
    {"TX_1002", {1024, 1024}}, {"TX_1001", {1024, 1024}}, {"TX_2000", {512, 512}},   {"TX_2001", {128, 128}},
    {"TX_2003", {1024, 1024}}, {"TX_2004", {512, 512}},   {"TX_2100", {256, 256}},   {"TX_2102", {256, 256}},
    {"TX_2103", {256, 256}},   {"TX_2104", {256, 256}},   {"TX_2105", {256, 256}},   {"TX_2106", {256, 256}},
    {"TX_2107", {256, 256}},   {"TX_2108", {256, 256}},   {"TX_2109", {256, 256}},   {"TX_2110", {256, 256}},
    {"TX_3000", {256, 256}},   {"TX_3001", {256, 256}},   {"TX_3004", {512, 512}},   {"TX_4000", {128, 128}},
    {"TX_5101", {1024, 1024}}, {"TX_5201", {2048, 2048}}, {"TX_5301", {2048, 2048}}, {"TX_5401", {1024, 1024}},
    {"TX_5202", {2048, 2048}}, {"TX_5302", {2048, 2048}}, {"TX_5402", {1024, 1024}}, {"TX_6001", {512, 512}},
    {"TX_6101", {256, 256}},   {"TX_8000", {2048, 2048}}, {"TX_8001", {1024, 1024}}, {"TX_8002", {2048, 1024}},
    {"TX_8003", {2048, 2048}}, {"TX_8004", {2048, 2048}}, {"TX_8005", {2048, 2048}}, {"TX_8006", {2048, 1024}},
    {"TX_9000", {512, 512}},   {"TX_9106", {512, 512}},   {"TX_9002", {512, 512}},   {"TX_9003", {1024, 2048}},
    {"TX_9004", {2048, 2048}}, {"TX_9105", {256, 256}},   {"TX_9006", {512, 1024}},  {"TX_9007", {11, 11}},
    {"TX_9100", {512, 512}},   {"TX_9101", {2048, 2048}}, {"TX_9102", {2048, 2048}}, {"TX_9008", {200, 150}},
    {"TX_9104", {512, 512}},   {"TX_9009", {1024, 512}},  {"TX_9010", {256, 256}},   {"TX_9103", {1024, 1024}},
    {"TX_9108", {512, 512}},   {"TX_9109", {1024, 1024}}, {"Rect", {1024, 1024}},
}};

// The data maps' shape sizes, used by PaintDataMapPicture for both the painted shape and the
// thresholded map.
constexpr std::array<SizeEntry, 4> DataMapSizes = {{
    {"Bm_0001", {200, 100}},
    {"Bm_0005", {200, 100}},
    {"Bm_0007", {64, 14}},
    {"Bm_0008", {68, 50}},
}};

// Linear scan for an exact name match; with no match the result is {64, 64}, so an unlisted
// picture still gets a 64×64 canvas and, in Paint, the numbered-sheet fallback.
template <size_t N>
PictureSize Find(const std::array<SizeEntry, N>& table, std::string_view name) {
  for (const SizeEntry& entry : table) {
    if (entry.Name == name) return entry.Size;
  }
  return {64, 64};
}

// Tests run in order and the first match returns. The TX_01 prefix is checked before the exact
// names, and the TX_21 and TX_80 prefixes pass the whole name on so that one painter serves a
// family of sheets; anything unmatched ends at PaintNumberedSheet.
void Paint(Art& art, std::string_view name) {
  Canvas& c = art.Picture;
  // The twenty TX_01kj sheets: Arc (k = 0) and its copies 1 to 4.
  if (name.size() == 7 && name.substr(0, 5) == "TX_01") {
    // The sixth character is the copy digit and the seventh picks the layout. For "TX_0131", copy
    // is 3 and case '1' paints the actor at 175, 59; "TX_0123" goes to the default, and PaintShip
    // takes no copy.
    int copy = name[5] - '0';
    switch (name[6]) {
      case '0': PaintActor(art, Figure::Arc, 73, 59, copy); return;
      case '1': PaintActor(art, Figure::Arc, 175, 59, copy); return;
      case '2': PaintActor(art, Figure::Arc, 73, 59, copy); return;
      default: PaintShip(art, Figure::Arc, 66, 63); return;
    }
  }
  if (name == "TX_9107") return PaintLoading(art);
  if (name == "TX_0000") return PaintShip(art, Figure::Kay, 78, 63);
  if (name == "TX_0001") return PaintActor(art, Figure::Kay, 50, 65, 0);
  if (name == "TX_3002") return PaintWeapons(art, false);
  if (name == "TX_3003") return PaintWeapons(art, true);
  if (name == "TX_0200") return PaintActor(art, Figure::Char, 78, 62, 0);
  if (name == "TX_0201") return PaintCharShip(art);
  if (name == "TX_0202") return PaintActor(art, Figure::CharEx, 56, 65, 0);
  if (name == "TX_0300" || name == "TX_0301" || name == "TX_0302") {
    return PaintActor(art, Figure::Kecha, 70, 53, 0);
  }
  if (name == "TX_0400" || name == "TX_0401") return PaintActor(art, Figure::Gasper, 50, 65, 0);
  if (name == "TX_0500") return PaintSheep(art);
  if (name == "TX_0600") return PaintActor(art, Figure::Fel, 79, 58, 0);
  if (name == "TX_1000") return PaintSmallEnemies(art, 0, 52, 62);
  if (name == "TX_1002") return PaintSmallEnemies(art, 64, 52, 62);
  if (name == "TX_1001") return PaintSmallEnemies(art, 0, 50, 65);
  if (name == "TX_2000") return PaintLifeGauge(art);
  if (name == "TX_2001") return PaintHomingShot(art);
  if (name == "TX_2003") return PaintCloud(art);
  if (name == "TX_2004") return PaintShotStrip(art);
  // A name shorter than five characters gives substr the whole name, which cannot equal the
  // five-character prefix, so short names fall through to the later checks.
  if (name.substr(0, 5) == "TX_21") return PaintBulletSheet(art, name);
  if (name == "TX_3000") return PaintItems(art);
  if (name == "TX_3001") return PaintFeathers(art);
  if (name == "TX_3004") return PaintLevelUpItem(art);
  if (name == "TX_5101") return PaintShotTypes(art);
  // The 5x01 and 5x02 sheets differ only in the second argument (0 against 128); the next three
  // arguments stay the same within each 52, 53 and 54 pair.
  if (name == "TX_5201") return PaintBossTitles(art, 0, 64, 512, 0);
  if (name == "TX_5301") return PaintBossTitles(art, 0, 48, 512, 1);
  if (name == "TX_5401") return PaintBossTitles(art, 0, 32, 256, 2);
  if (name == "TX_5202") return PaintBossTitles(art, 128, 64, 512, 0);
  if (name == "TX_5302") return PaintBossTitles(art, 128, 48, 512, 1);
  if (name == "TX_5402") return PaintBossTitles(art, 128, 32, 256, 2);
  if (name == "TX_6001") return PaintSpecialCutin(art);
  if (name.substr(0, 5) == "TX_80") return PaintBackground(art, name);
  if (name == "TX_9000") return PaintHud(art);
  if (name == "TX_9106") return PaintTotalResult(art);
  if (name == "TX_9002") return PaintClearTally(art);
  if (name == "TX_9003") return PaintStageTitles(art);
  if (name == "TX_9004") return PaintBackdrops(art);
  if (name == "TX_9105") return PaintRanking(art);
  if (name == "TX_9006") return PaintTitleItems(art);
  if (name == "TX_9007") return PaintHitMarker(art);
  if (name == "TX_9100") return PaintPatternSelect(art);
  if (name == "TX_9101") return PaintCharacterSelect(art);
  if (name == "TX_9102") return PaintPatternNames(art);
  if (name == "TX_9104") return PaintPracticePanel(art);
  if (name == "TX_9009") return PaintOptions(art);
  if (name == "TX_9103") return PaintEndingCaptions(art);
  if (name == "TX_9108") return PaintPhasePlates(art);
  if (name == "TX_9109") return PaintMusicTitles(art);
  // A veil drawn black with its own alpha: opaque, so that the draw's alpha alone decides.
  if (name == "TX_9008") return c.Fill({0, 0, c.Width(), c.Height()}, Rgba{0, 0, 0, 255});
  // Stretched over rectangles; the vertex colour gives the colour.
  if (name == "Rect") return c.Fill({0, 0, c.Width(), c.Height()}, Rgba{255, 255, 255, 255});
  PaintNumberedSheet(art, Rgba{170, 170, 190, 255});
}

}  // namespace

// Both size queries share Find and its 64×64 fallback.
PictureSize StandinSize(std::string_view pictureName) { return Find(Sizes, pictureName); }

PictureSize DataMapSize(std::string_view dataMapName) { return Find(DataMapSizes, dataMapName); }

// The canvas size comes from the name's table entry, not from the entry's grid; Rows and Columns
// only set the Art's grid.
Canvas PaintPicture(const PICTURE_ENTRY& entry, const TextFace& text) {
  PictureSize size = StandinSize(entry.Name);
  Canvas canvas(size.Width, size.Height);
  Art art(canvas, text, entry.Rows, entry.Columns);
  Paint(art, entry.Name);
  return canvas;
}

// Slot 0 is the 800×600 backdrop; every other value, negative included, gets a 512×64 line.
PictureSize StageSelectSize(int slot) { return slot == 0 ? PictureSize{800, 600} : PictureSize{512, 64}; }

Canvas PaintStageSelectPicture(int slot, const TextFace& text) {
  PictureSize size = StageSelectSize(slot);
  Canvas canvas(size.Width, size.Height);
  Art art(canvas, text, 1, 1);
  PaintStageSelect(art, slot);
  return canvas;
}

Canvas PaintFont(const FONT_ENTRY& font, const TextFace& text) {
  Canvas canvas(font.TextureWidth, font.TextureHeight);
  // Rows and columns come from integer division, e.g. a 256-pixel texture with 32-pixel cells
  // gives 8; CellHeight and CellWidth must be nonzero.
  Art art(canvas, text, font.TextureHeight / font.CellHeight, font.TextureWidth / font.CellWidth);
  // Glyphs step by cell width plus spacing, e.g. 16 + 2 = 18 pixels. The last flag is true only
  // for the file named exactly "fontnumber16c.png".
  PaintNumberFont(art, font.Glyphs, font.CellWidth + font.Spacing, font.File == "fontnumber16c.png");
  return canvas;
}

Canvas PaintDataMapPicture(const DATA_MAP_ENTRY& entry, const TextFace& text) {
  PictureSize size = DataMapSize(entry.Name);
  Canvas shape(size.Width, size.Height);
  Art art(shape, text, 1, 1);
  PaintDataMap(art, entry.Name);
  // Hard edges: every pixel either fires or is the key colour.
  Canvas map(size.Width, size.Height);
  // Each pixel becomes white when the shape's alpha is at least 128 and magenta otherwise, e.g.
  // alpha 127 gives the key colour, written one 1×1 fill at a time.
  for (int y = 0; y < size.Height; ++y) {
    for (int x = 0; x < size.Width; ++x) {
      map.Fill({x, y, 1, 1}, shape.At(x, y).A >= 128 ? Rgba{255, 255, 255, 255} : Rgba{255, 0, 255, 255});
    }
  }
  // Only the thresholded map is returned; the painted shape is dropped.
  return map;
}
