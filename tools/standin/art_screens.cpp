// Pictures that carry words: the loading picture, the HUD captions and icons, the boss and stage titles,
// the menus and result screens, and the number fonts. Each word sits in the source rectangle the game
// draws it from, at the top-left where the rectangle is larger than the word.
#include <array>
#include <cstdio>
#include <string>

#include "tools/standin/art.h"

namespace {

constexpr Rgba White{255, 255, 255, 255};
constexpr Rgba Gold{255, 225, 120, 255};
constexpr Rgba Sky{170, 215, 255, 255};

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

struct Words {
  RectI Rect;
  const char* Text;
};

void Write(Art& art, std::initializer_list<Words> words, Rgba colour, float height = 0.0f, Align align = Align::Left) {
  for (const Words& w : words) art.Label(w.Rect, w.Text, colour, height, align);
}

// Words in the top-left part of a cell.
void CellWords(Art& art, int n, std::string_view text, Rgba colour, float height) {
  RectI r = art.Cell(n);
  art.Label({r.X + 2, r.Y + 2, r.W - 4, int(height * 1.25f)}, text, colour, height);
}

}  // namespace

void PaintLoading(Art& art) {
  // Drawn at (480, 555): only the top 45 rows show, and the marks from x 685 cover the right end.
  art.Label({4, 4, 196, 34}, "Now Loading", White, 28.0f);
  art.Picture.Circle(9, 64 + 20, 6, Rgba{120, 200, 255, 255});
  art.Picture.Circle(9, 64 + 20, 3, White);
}

void PaintHud(Art& art) {
  Canvas& c = art.Picture;
  // Captions sit left of the numbers the HUD draws beside them.
  Write(art,
        {{{0, 4, 72, 24}, "Score"},
         {{0, 36, 58, 24}, "High"},
         {{0, 100, 68, 24}, "Bonus"},
         {{0, 130, 48, 20}, "Lives"},
         {{0, 162, 49, 20}, "Bombs"},
         {{0, 194, 18, 22}, "x"},
         {{0, 326, 58, 24}, "Time"}},
        White, 22.0f);
  // One life icon and one bomb icon, 16 pixels wide: they are drawn 18 pixels apart.
  c.Polygon({{2, 232}, {15, 240}, {2, 248}, {5, 240}}, Rgba{120, 230, 140, 255});
  c.Circle(8, 273, 6, Rgba{255, 90, 80, 255});
  c.Line(11, 267, 15, 262, 2, Gold);
  // Labels over the ship after a pick-up, 128 x 30 from y 354.
  Write(art, {{{0, 354, 100, 30}, "Level up!"}, {{0, 386, 100, 30}, "1UP!"}, {{0, 418, 100, 30}, "Bomb +1"}}, Gold,
        20.0f, Align::Centre);
  // Level pictures, pause and game over, in the second column.
  for (int level = 0; level < 5; ++level) {
    art.Label({128, 32 * (level + 3), 128, 32}, "Level " + std::to_string(level + 1), Sky, 22.0f);
  }
  Write(art,
        {{{128, 0, 128, 32}, "Pause"},
         {{128, 36, 148, 32}, "Game Over"},
         {{280, 0, 90, 32}, "Restart"},
         {{280, 32, 160, 32}, "Resume"},
         {{128, 420, 150, 32}, "Title"},
         {{128, 452, 256, 32}, "Character select"}},
        White, 24.0f);
  Write(art,
        {{{280, 64, 180, 32}, "Back to the game"},
         {{280, 96, 180, 32}, "Play the stage again"},
         {{280, 128, 180, 32}, "Choose another character"},
         {{280, 160, 180, 32}, "Back to the title"}},
        Sky, 18.0f);
  // Continue prompt: heading, yes, no, one mark per continue, continues label.
  Write(art,
        {{{128, 256, 128, 28}, "Continue?"},
         {{128, 288, 128, 28}, "Yes"},
         {{128, 320, 128, 28}, "No"}},
        White, 22.0f);
  // The continues label is drawn at (12.5, 562.5), under the HUD's lives and bombs labels: small and to the
  // right, it ends before the first mark and leaves those labels readable.
  art.Label({128, 384, 86, 28}, "Credits", White, 14.0f, Align::Right);
  c.Polygon(Star(146, 366, 12, 5, 5, -0.25f), Gold);
}

void PaintBossTitles(Art& art, int firstId, int rowHeight, int columnWidth, int size) {
  // A phase with id n lies in column (n mod 128) / 32 and row n mod 32 + 1.
  Rgba colour = size == 0 ? White : size == 1 ? Gold : Sky;
  for (int g = 0; g < 4; ++g) {
    for (int r = 1; r <= 32; ++r) {
      int id = firstId + 32 * g + r - 1;
      RectI rect{columnWidth * g, rowHeight * r, columnWidth, rowHeight};
      if (rect.Y + rect.H > art.Picture.Height()) continue;
      std::string text = size == 2 ? "No. " + std::to_string(id) : "Phase " + std::to_string(id);
      art.Label({rect.X + 8, rect.Y + 2, rect.W - 16, rect.H - 4}, text, colour, float(rowHeight) * 0.7f,
                size == 1 ? Align::Left : Align::Centre);
    }
  }
}

void PaintPhasePlates(Art& art) {
  for (int row = 0; row < 16; ++row) {
    art.Label({4, 32 * row, 248, 32}, "Phase " + std::to_string(row + 1), White, 22.0f);
    art.Label({260, 32 * row, 248, 32}, "Extra " + std::to_string(row + 1), Gold, 22.0f);
  }
}

void PaintStageTitles(Art& art) {
  // Stage labels, drawn 150 x 32 from (0, 32 row): rows 1 to 5 the stage numbers, 7 to 9 a player's extra
  // fights (9 also a route's last stage), 10 the second fight of a last stage. They stop short of the
  // subtitles, which are read from x 128.
  static constexpr std::array<const char*, 11> Labels = {
      "", "Stage 1", "Stage 2", "Stage 3", "Stage 4", "Stage 5", "", "Extra", "Extra II", "Final", "Stage 5"};
  for (int row = 0; row < int(Labels.size()); ++row) {
    if (*Labels[size_t(row)]) art.Label({0, 32 * row, 126, 32}, Labels[size_t(row)], White, 26.0f);
  }
  // Subtitles, 384 x 30 per line from (128, 32 row), the labels' end at x 150 left clear. Rows 0 to 8 go
  // with the arriving characters (Char's two lines from row 1), rows 15 to 29 with the route stages in
  // order (two lines from row 20).
  static constexpr std::array<const char*, 30> Subtitles = {
      "A rival pilot bars the way",
      "Keeper of the eastern sky",
      "and in no mood to talk",
      "She never misses twice",
      "Guardian of the high pass",
      "Quick of hand, quicker of tongue",
      "Soft to look at, hard to beat",
      "Back, and stronger than before",
      "The last one standing",
      "", "", "", "", "", "",
      "Setting out at first light",
      "The wind turns against us",
      "Lightning on every side",
      "No stars to steer by",
      "One more sky to cross",
      "Back where it all began",
      "with a different wind",
      "Ridges as far as the eye sees",
      "Nothing but white below",
      "Where the horizon ends",
      "The road turns red",
      "Rain like falling silver",
      "Not a single light",
      "The gate opens at dusk",
      "Past the edge of the map",
  };
  for (int row = 0; row < int(Subtitles.size()); ++row) {
    // A second line follows its first 30 pixels down, as a two-line read takes it.
    const bool second = row == 2 || row == 21;
    const int y = second ? 32 * (row - 1) + 30 : 32 * row;
    if (*Subtitles[size_t(row)]) art.Label({156, y, 352, 30}, Subtitles[size_t(row)], Sky, 20.0f);
  }
  // Titles, 512 x 44 from (512, 44 row): rows 0 to 7 the arriving characters, 13 to 26 the route stages.
  static constexpr std::array<const char*, 27> Titles = {
      "Kay", "Char", "Arc", "Gasper", "Kecha", "Sheep", "Char", "Fel", "", "", "", "", "",
      "Morning Departure", "Wind over the Ridge", "Through the Storm", "The Long Night", "Last Light",
      "A Second Start", "Over the Red Hills", "Cloud Sea", "Where the Sky Ends",
      "Red Horizon", "Silver Rain", "Moonless Sky", "Twilight Gate", "The Final Sky",
  };
  for (int row = 0; row < int(Titles.size()); ++row) {
    if (*Titles[size_t(row)]) art.Label({520, 44 * row, 496, 44}, Titles[size_t(row)], Gold, 34.0f, Align::Centre);
  }
}

void PaintMusicTitles(Art& art) {
  static constexpr std::array<const char*, 17> Names = {
      "Title",   "Kay",     "Arc",     "Char",   "Char II",     "Kecha",    "Gasper", "Stage A", "Stage B",
      "Stage C", "Stage D", "Stage E", "Ending", "Epilogue II", "Epilogue", "Sheep",  "Fel"};
  for (int track = 0; track < int(Names.size()); ++track) {
    art.Label({516, 32 * track, 500, 32}, "\u266A " + TwoDigits(track) + "  " + Names[track], White, 22.0f);
  }
}

void PaintSpecialCutin(Art& art) {
  Canvas& c = art.Picture;
  c.FillGradient({0, 0, c.Width(), c.Height()}, Rgba{40, 20, 80, 220}, Rgba{200, 60, 120, 220});
  art.Label({16, 16, c.Width() - 32, 80}, "Special", White, 64.0f, Align::Centre);
}

void PaintShotTypes(Art& art) {
  static constexpr std::array<const char*, 6> Names = {"A: Beam",   "B: Boomerang", "C: Burst",
                                                       "D: Homing", "E: Gas cloud", "F: Scatter"};
  for (int n = 0; n < 6; ++n) CellWords(art, n, Names[size_t(n)], White, 40.0f);
  CellWords(art, 6, "Choose a shot type", Gold, 44.0f);
}

void PaintTitleItems(Art& art) {
  // All four items in (0, 0, 256 x 256), placed so that each lit cell 4 + k, drawn at its own place,
  // covers its item.
  struct Item {
    int X, Y;
    const char* Text;
  };
  static constexpr std::array<Item, 4> Items = {
      {{30, 0, "Story"}, {1, 67, "Practice"}, {25, 132, "Options"}, {52, 190, "Quit"}}};
  for (size_t k = 0; k < Items.size(); ++k) {
    art.Label({Items[k].X, Items[k].Y, 200, 52}, Items[k].Text, White, 44.0f);
    RectI lit = art.Cell(int(k) + 4);
    art.Label({lit.X, lit.Y, 200, 52}, Items[k].Text, Gold, 44.0f);
  }
}

void PaintClearTally(Art& art) {
  static constexpr std::array<const char*, 5> Labels = {"Score", "Lives", "Rate", "Total", "Rank"};
  static constexpr std::array<const char*, 7> Ranks = {"D", "C", "B", "A", "AA", "AAA", "S"};
  for (int k = 0; k < 5; ++k) CellWords(art, 2 * k, Labels[size_t(k)], White, 40.0f);
  for (int k = 0; k < 7; ++k) CellWords(art, 2 * k + 1, Ranks[size_t(k)], Gold, 48.0f);
}

void PaintTotalResult(Art& art) {
  art.Label({0, 0, 320, 128}, "Total result", Gold, 56.0f);
  Write(art,
        {{{0, 128, 192, 64}, "Score"},
         {{192, 128, 192, 64}, "Phases"},
         {{0, 192, 128, 64}, "Level 1"},
         {{128, 192, 128, 64}, "Level 2"},
         {{256, 192, 128, 64}, "Level 3"},
         {{384, 192, 128, 64}, "Level 4"},
         {{0, 448, 192, 64}, "Level 5"},
         {{0, 256, 192, 64}, "Rate"},
         {{192, 256, 192, 64}, "Extra lives"},
         {{0, 320, 192, 64}, "Extra bombs"},
         {{192, 320, 128, 64}, "Continues"},
         {{320, 320, 192, 64}, "Final rate"},
         {{0, 384, 128, 64}, "-5% x"},
         {{128, 384, 128, 64}, "-3% x"},
         {{256, 384, 128, 64}, "-10% x"}},
        White, 30.0f);
}

void PaintRanking(Art& art) {
  art.Label({0, 0, 256, 64}, "Ranking", Gold, 44.0f);
  Write(art, {{{0, 64, 128, 64}, "Kay"}, {{0, 128, 128, 64}, "Char"}, {{0, 192, 128, 64}, "Arc"}}, White, 36.0f);
  art.Label({128, 64, 128, 64}, "Score", Sky, 28.0f);
}

void PaintPatternSelect(Art& art) {
  Canvas& c = art.Picture;
  art.Label({256, 0, 256, 32}, "Pattern select", Gold, 26.0f);
  art.Label({256, 32, 256, 32}, "All groups", Sky, 22.0f);
  art.Label({256, 64, 256, 32}, "This group", Sky, 22.0f);
  art.Label({130, 0, 120, 32}, "Level", White, 22.0f);
  for (int level = 0; level < 5; ++level) {
    art.Label({130, 32 * level + 32, 120, 32}, "Level " + std::to_string(level + 1), White, 22.0f);
  }
  // Arrows, 32 x 32: right at (0, 96) and (64, 96), left at (0, 128) and (64, 128).
  for (int x : {0, 64}) {
    float fx = float(x);
    c.Polygon({{fx + 8, 100}, {fx + 26, 112}, {fx + 8, 124}}, Gold);
    c.Polygon({{fx + 24, 132}, {fx + 6, 144}, {fx + 24, 156}}, Gold);
  }
  Write(art,
        {{{0, 165, 128, 26}, "Return"},
         {{0, 197, 128, 26}, "Met"},
         {{0, 229, 128, 26}, "Captured"},
         {{0, 261, 256, 26}, "High score"}},
        White, 20.0f);
}

void PaintPatternNames(Art& art) {
  // One 256-pixel column per group: its boss in row 0, phase k in row k + 1.
  static constexpr std::array<const char*, 8> Bosses = {"Kay",    "Arc",               "Char",  "Kecha",
                                                        "Gasper", "Char, second form", "Sheep", "Fel"};
  for (int g = 0; g < 8; ++g) {
    art.Label({256 * g + 4, 0, 248, 32}, Bosses[size_t(g)], Gold, 24.0f);
    for (int k = 0; k < 32; ++k) {
      art.Label({256 * g + 4, 32 * (k + 1), 248, 32}, "Phase " + std::to_string(32 * g + k), White, 22.0f);
    }
  }
}

void PaintOptions(Art& art) {
  struct Line {
    int Cell;
    const char* Text;
  };
  static constexpr std::array<Line, 14> Lines = {{{0, "Lives"},
                                                  {1, "Bombs"},
                                                  {2, "Music volume"},
                                                  {3, "Sound volume"},
                                                  {4, "Buttons"},
                                                  {5, "Default settings"},
                                                  {6, "Back"},
                                                  {7, "Special"},
                                                  {8, "Shot"},
                                                  {9, "Bomb"},
                                                  {10, "Slow"},
                                                  {11, "Pause"},
                                                  {12, "Options"},
                                                  {16, "Mode"}}};
  for (const Line& line : Lines) CellWords(art, line.Cell, line.Text, line.Cell == 12 ? Gold : White, 26.0f);
  art.Label({0, 322, 205, 32}, "Normal", Sky, 26.0f);
  // Cell 22: the capture mark beside a phase's name.
  RectI mark = art.Cell(22);
  art.Picture.Polygon(Star(float(mark.X) + 15, float(mark.Y) + 16, 13, 5.5f, 5, -0.25f), Gold);
}

void PaintStageSelect(Art& art, int slot) {
  Canvas& c = art.Picture;
  if (slot == 0) {
    // The lines cover (130, 100) to (642, 444): the heading sits above them.
    PaintScene(art, {0, 0, c.Width(), c.Height()}, Rgba{20, 30, 70, 255}, Rgba{70, 40, 100, 255}, "");
    art.Label({130, 24, 540, 60}, "Stage select", Gold, 48.0f);
    return;
  }
  const int line = (slot - 1) % 5 + 1;
  const std::string text = "Stage " + std::to_string(line);
  if (slot <= 5) {
    art.Label({16, 8, c.Width() - 32, c.Height() - 16}, text, Rgba{150, 150, 175, 255}, 40.0f);
    return;
  }
  // Lit: the words in white on a bright bar, so that the chosen line stands out.
  c.FillGradient({0, 0, c.Width(), c.Height()}, Rgba{255, 200, 90, 200}, Rgba{200, 110, 40, 200});
  art.Label({16, 8, c.Width() - 32, c.Height() - 16}, text, White, 40.0f);
}

void PaintPracticePanel(Art& art) {
  CellWords(art, 0, "Practice", Gold, 44.0f);
  CellWords(art, 1, "Retry", White, 40.0f);
  CellWords(art, 2, "Back to select", White, 40.0f);
}

void PaintEndingCaptions(Art& art) {
  struct Caption {
    int X, Y;
    const char* Text;
  };
  static constexpr std::array<Caption, 8> Captions = {{{0, 640, "And so the journey ends"},
                                                       {0, 0, "The sky is quiet again"},
                                                       {0, 128, "Old rivals part ways"},
                                                       {0, 256, "Someone waits at home"},
                                                       {512, 128, "A promise is kept"},
                                                       {0, 512, "The wind carries on"},
                                                       {0, 768, "Thank you for playing"},
                                                       {0, 896, "The End"}}};
  for (const Caption& caption : Captions) {
    art.Label({caption.X + 8, caption.Y + 32, 496, 64}, caption.Text, White, 40.0f, Align::Centre);
  }
}

void PaintNumberFont(Art& art, std::string_view glyphs, int advance, bool cyan) {
  // A glyph is drawn a cell wide but the next one starts one advance further, so it sits in the cell's
  // left part.
  int cell = art.CellWidth();
  Rgba colour = cyan ? Rgba{150, 230, 255, 255} : White;
  for (size_t i = 0; i < glyphs.size(); ++i) {
    RectI r = art.Cell(int(i));
    std::string glyph(1, glyphs[i]);
    // Narrower than the advance by the outline drawn around the glyph.
    art.Label({r.X, r.Y + cell / 10, advance - 3, cell * 8 / 10}, glyph, colour, float(cell) * 0.8f, Align::Centre);
  }
}
