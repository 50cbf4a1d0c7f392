// Shared pieces of the stand-in pictures: the picture being painted with its grid, labels, numbered cells,
// the palettes, and the painters of each family of pictures.
#pragma once

#include <string>
#include <string_view>

#include "tools/standin/canvas.h"
#include "tools/standin/textface.h"

// The colour of each bullet colour index: 0 green, 1 red, 2 blue, 3 magenta, 4 cyan, 5 yellow, 6 orange,
// 7 white.
Rgba BulletColour(int index);

// Words for a developer (cell numbers, rectangles) are drawn in this colour only, and only where the game
// draws nothing: a screenshot that shows it has a label inside a drawn cell.
constexpr Rgba LegendColour{201, 3, 123, 255};

// One colour per character, so that a screenshot tells the figures apart.
enum class Figure { Kay, Arc, Char, CharEx, Kecha, Gasper, Sheep, Fel, Enemy };
Rgba FigureColour(Figure figure);
std::string_view FigureName(Figure figure);

class Art {
 public:
  Art(Canvas& picture, const TextFace& text, int rows, int columns);

  Canvas& Picture;
  const TextFace& Text;
  int Rows;
  int Columns;
  int CellWidth() const { return Picture.Width() / Columns; }
  int CellHeight() const { return Picture.Height() / Rows; }
  RectI Cell(int n) const;

  // Text fitted into the rectangle; `height` 0 takes three quarters of the rectangle's height.
  void Label(RectI r, std::string_view text, Rgba colour, float height = 0.0f, Align align = Align::Left,
             bool outline = true) const;
  // Developer words in the legend colour, without an outline.
  void Legend(RectI r, std::string_view text, float height) const;
  // A faint frame with the cell's number, for cells that nothing in particular is known to show.
  void NumberedCell(int n, Rgba hue) const;
};

// Family painters; each paints one picture of the catalogue.
void PaintLoading(Art& art);
void PaintShip(Art& art, Figure figure, float anchorX, float anchorY);
void PaintActor(Art& art, Figure figure, float anchorX, float anchorY, int copy);
void PaintSheep(Art& art);
void PaintSmallEnemies(Art& art, int firstCell, float anchorX, float anchorY);
void PaintCharShip(Art& art);
void PaintWeapons(Art& art, bool turret);
void PaintFeathers(Art& art);

void PaintBulletSheet(Art& art, std::string_view name);
void PaintCloud(Art& art);
void PaintShotStrip(Art& art);
void PaintHomingShot(Art& art);
void PaintItems(Art& art);
void PaintLevelUpItem(Art& art);
void PaintLifeGauge(Art& art);
void PaintHitMarker(Art& art);

void PaintHud(Art& art);
void PaintBossTitles(Art& art, int firstId, int rowHeight, int columnWidth, int size);
void PaintPhasePlates(Art& art);
void PaintStageTitles(Art& art);
void PaintMusicTitles(Art& art);
void PaintSpecialCutin(Art& art);
void PaintShotTypes(Art& art);
void PaintTitleItems(Art& art);
void PaintClearTally(Art& art);
void PaintTotalResult(Art& art);
void PaintRanking(Art& art);
void PaintPatternSelect(Art& art);
void PaintPatternNames(Art& art);
void PaintOptions(Art& art);
void PaintPracticePanel(Art& art);
void PaintEndingCaptions(Art& art);
void PaintCharacterSelect(Art& art);
// The stage select: slot 0 the backdrop, slots 1 to 5 the lines, 6 to 10 the same lines lit.
void PaintStageSelect(Art& art, int slot);
void PaintBackdrops(Art& art);
void PaintBackground(Art& art, std::string_view name);
void PaintNumberedSheet(Art& art, Rgba hue);
// An opaque gradient with a faint grid and an optional caption across its middle.
void PaintScene(Art& art, RectI r, Rgba top, Rgba bottom, std::string_view caption);

// A number font: the glyph string in cell order on a transparent picture, each glyph within the advance
// the font draws with.
void PaintNumberFont(Art& art, std::string_view glyphs, int advance, bool cyan);
// A bitmap data map before conversion: opaque where bullets fire, transparent elsewhere.
void PaintDataMap(Art& art, std::string_view name);
