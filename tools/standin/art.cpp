/*
 * Holds the colour and name tables for the figures and bullet indexes, and Art, which splits a
 * Canvas into equal row-major cells and draws text into rectangles through a TextFace. Art keeps
 * references to both, so they must outlive it.
 */
#include "tools/standin/art.h"

#include <algorithm>
#include <array>

Rgba BulletColour(int index) {
  static constexpr std::array<uint32_t, 8> Colours = {0xFF30D848, 0xFFF03030, 0xFF3C64FF, 0xFFE83CE8,
                                                      0xFF30DCE8, 0xFFF0E030, 0xFFFF8C1E, 0xFFF0F0F0};
  // The index wraps through the eight entries: 9 gives entry 1.
  return RgbaOf(Colours[size_t(index) % Colours.size()]);
}

Rgba FigureColour(Figure figure) {
  switch (figure) {
    case Figure::Kay: return RgbaOf(0xFFE8483C);
    case Figure::Arc: return RgbaOf(0xFF4682F0);
    case Figure::Char: return RgbaOf(0xFF3CC35A);
    case Figure::CharEx: return RgbaOf(0xFF1E7A3C);
    case Figure::Kecha: return RgbaOf(0xFFB450E6);
    case Figure::Gasper: return RgbaOf(0xFFE6A028);
    case Figure::Sheep: return RgbaOf(0xFFF5DCE6);
    case Figure::Fel: return RgbaOf(0xFF28BEBE);
    case Figure::Enemy: return RgbaOf(0xFF96A578);
  }
  // Reached only for a value outside the listed enumerators.
  return RgbaOf(0xFFFFFFFF);
}

std::string_view FigureName(Figure figure) {
  switch (figure) {
    case Figure::Kay: return "Kay";
    case Figure::Arc: return "Arc";
    case Figure::Char: return "Char";
    case Figure::CharEx: return "Char II";
    case Figure::Kecha: return "Kecha";
    case Figure::Gasper: return "Gasper";
    case Figure::Sheep: return "Sheep";
    case Figure::Fel: return "Fel";
    case Figure::Enemy: return "Enemy";
  }
  return "";
}

Art::Art(Canvas& picture, const TextFace& text, int rows, int columns)
    : Picture(picture), Text(text), Rows(std::max(rows, 1)), Columns(std::max(columns, 1)) {}

RectI Art::Cell(int n) const {
  // Cells run row-major: with 4 columns of 256 pixels, n 5 is column 1, row 1, at x 256.
  return {(n % Columns) * CellWidth(), (n / Columns) * CellHeight(), CellWidth(), CellHeight()};
}

void Art::Label(RectI r, std::string_view text, Rgba colour, float height, Align align, bool outline) const {
  TextStyle style;
  style.Colour = colour;
  style.Height = height > 0.0f ? height : float(r.H) * 0.75f;
  style.Alignment = align;
  if (outline) style.Outline = Rgba{0, 0, 0, 200};
  Text.DrawFitted(Picture, r, text, style);
}

void Art::Legend(RectI r, std::string_view text, float height) const {
  Label(r, text, LegendColour, height, Align::Left, false);
}

void Art::NumberedCell(int n, Rgba hue) const {
  RectI r = Cell(n);
  Picture.Frame({r.X + 1, r.Y + 1, r.W - 2, r.H - 2}, std::max(1, r.W / 64), WithAlpha(hue, 160));
  int size = std::min(r.W, r.H);
  // The number's box is half the cell's smaller side and centred vertically: a 256 x 128 cell
  // gives a 64-high box at y + 32.
  Label({r.X, r.Y + (r.H - size / 2) / 2, r.W, size / 2}, std::to_string(n), LegendColour, 0.0f, Align::Centre, false);
}

void PaintNumberedSheet(Art& art, Rgba hue) {
  for (int n = 0; n < art.Rows * art.Columns; ++n) art.NumberedCell(n, hue);
}
