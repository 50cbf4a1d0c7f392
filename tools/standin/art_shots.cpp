// Enemy bullets (type = shape x 8 + colour: each shape a distinct figure, each colour index its own
// colour), the player's shots, clouds, items, the boss life gauge and the bitmap data maps.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/standin/art.h"

namespace {

constexpr float TwoPi = 6.2831853f;

// Both ends of the blend carry c's own alpha, so Darker and Lighter change only the shade. The
// dark shade makes the bullets' rims and the light one their cores.
Rgba Darker(Rgba c, float t = 0.5f) { return Mix(c, Rgba{0, 0, 0, c.A}, t); }
Rgba Lighter(Rgba c, float t = 0.6f) { return Mix(c, Rgba{255, 255, 255, c.A}, t); }

// The figure of each bullet shape. Shapes drawn at Heading + 0.5 point left, those drawn at Heading point
// right, so that every bullet points the way it flies.
enum class Look {
  // Order here does not affect drawing, because LookOfShape maps shape numbers to these by name,
  // not by position.
  Ball, Rice, Needle, Star, BigBall, Glow, BigGlow, Spark, GlowRing, GlowStar, GlowBall, Ring, Shuriken, SmallBall,
  Arrowhead, Drop, Diamond, Capsule, ThinNeedle, Chevron, Cross, Hexagon, Kunai, Leaf, SmallRing, Star6, Bolt,
  Triangle, Flower, LaserHead
};

// Points given around (0, 0) in a 32-pixel frame, placed at (cx, cy) and scaled by k.
std::vector<PointF> At(std::initializer_list<PointF> points, float cx, float cy, float k) {
  std::vector<PointF> out;
  // Each point is scaled by k and then moved by (cx, cy); e.g. {13, 0} with cx = 100, cy = 50, k =
  // 2 gives (126, 50).
  for (const PointF& p : points) out.push_back({cx + p.X * k, cy + p.Y * k});
  return out;
}

void Outlined(Canvas& c, const std::vector<PointF>& outer, const std::vector<PointF>& inner, Rgba colour) {
  // The dark outer figure goes down first and the inner one over it, so only the band between them
  // stays dark. Where the inner figure reaches past the outer one, no rim shows.
  c.Polygon(outer, Darker(colour));
  c.Polygon(inner, colour);
}

// Draws one bullet centred on (cx, cy), with every size given for a 32-pixel frame and multiplied
// by k. Every Look has a case and there is no default, so a new Look draws nothing until it gets a
// case.
void DrawBullet(Canvas& c, Look look, Rgba colour, float cx, float cy, float k) {
  Rgba core = Lighter(colour);
  Rgba white{255, 255, 255, 255};
  switch (look) {
    case Look::Ball:
      c.Circle(cx, cy, 8 * k, Darker(colour));
      c.Circle(cx, cy, 7 * k, colour);
      c.Circle(cx, cy, 4 * k, core);
      break;
    case Look::SmallBall:
      c.Circle(cx, cy, 5.5f * k, Darker(colour));
      c.Circle(cx, cy, 4.5f * k, colour);
      c.Circle(cx, cy, 2 * k, white);
      break;
    // The core is moved 2 units up and left, giving an off-centre highlight instead of a centred
    // one.
    case Look::BigBall:
      c.Circle(cx, cy, 13 * k, Darker(colour));
      c.Circle(cx, cy, 12 * k, colour);
      c.Circle(cx - 2 * k, cy - 2 * k, 6 * k, core);
      break;
    case Look::Rice:
      c.Ellipse(cx, cy, 10 * k, 5 * k, Darker(colour));
      c.Ellipse(cx, cy, 9 * k, 4 * k, colour);
      c.Ellipse(cx - 3 * k, cy, 4 * k, 2 * k, core);
      break;
    // The tip is at +13 on x, so this one points right; ThinNeedle below puts its tip at -14 and
    // points left.
    case Look::Needle:
      Outlined(c, At({{13, 0}, {-11, -3.5f}, {-11, 3.5f}}, cx, cy, k),
               At({{11, 0}, {-10, -2.2f}, {-10, 2.2f}}, cx, cy, k), colour);
      break;
    case Look::ThinNeedle:
      Outlined(c, At({{-14, 0}, {12, -3}, {12, 3}}, cx, cy, k), At({{-12, 0}, {11, -1.8f}, {11, 1.8f}}, cx, cy, k),
               colour);
      break;
    case Look::Star:
      c.Polygon(Star(cx, cy, 10 * k, 4.5f * k, 5, -0.25f), Darker(colour));
      c.Polygon(Star(cx, cy, 8.5f * k, 3.8f * k, 5, -0.25f), colour);
      c.Circle(cx, cy, 2.5f * k, core);
      break;
    case Look::Star6:
      c.Polygon(Star(cx, cy, 10 * k, 5 * k, 6, 0.0f), Darker(colour));
      c.Polygon(Star(cx, cy, 8.5f * k, 4.2f * k, 6, 0.0f), colour);
      break;
    case Look::Glow:
      c.Glow(cx, cy, 14 * k, colour);
      c.Glow(cx, cy, 6 * k, white);
      break;
    case Look::Spark:
      c.Glow(cx, cy, 14 * k, colour);
      c.Polygon(Star(cx, cy, 12 * k, 2 * k, 4, 0.0f), core);
      break;
    case Look::BigGlow:
      c.Glow(cx, cy, 15 * k, colour);
      c.Glow(cx, cy, 7 * k, white);
      break;
    // The halo is made partly transparent (alpha 160) so that the light ring on top stands out.
    case Look::GlowRing:
      c.Glow(cx, cy, 15 * k, WithAlpha(colour, 160));
      c.Ring(cx, cy, 10 * k, 2.5f * k, core);
      break;
    case Look::GlowStar:
      c.Glow(cx, cy, 15 * k, WithAlpha(colour, 170));
      c.Polygon(Star(cx, cy, 12 * k, 4 * k, 4, 0.125f), core);
      break;
    case Look::GlowBall:
      c.Glow(cx, cy, 15 * k, colour);
      c.Circle(cx, cy, 6 * k, core);
      break;
    case Look::Ring:
      c.Ring(cx, cy, 12 * k, 4 * k, Darker(colour));
      c.Ring(cx, cy, 11 * k, 2.5f * k, colour);
      break;
    case Look::SmallRing:
      c.Ring(cx, cy, 7 * k, 3 * k, Darker(colour));
      c.Ring(cx, cy, 6.5f * k, 2 * k, colour);
      break;
    case Look::Shuriken:
      c.Polygon(Star(cx, cy, 13 * k, 4 * k, 4, 0.0f), Darker(colour));
      c.Polygon(Star(cx, cy, 11.5f * k, 3.2f * k, 4, 0.0f), colour);
      c.Circle(cx, cy, 3 * k, core);
      break;
    case Look::Arrowhead:
      Outlined(c, At({{-10, 0}, {8, -7}, {4, 0}, {8, 7}}, cx, cy, k),
               At({{-8, 0}, {6.5f, -5.5f}, {3, 0}, {6.5f, 5.5f}}, cx, cy, k), colour);
      break;
    case Look::Kunai:
      Outlined(c, At({{-11, 0}, {0, -5}, {10, -2}, {10, 2}, {0, 5}}, cx, cy, k),
               At({{-9, 0}, {0, -3.8f}, {9, -1.2f}, {9, 1.2f}, {0, 3.8f}}, cx, cy, k), colour);
      break;
    // Both dark shapes go down before both coloured ones, so the round end and the point share one
    // unbroken rim. Otherwise the second outline would cut across the first fill.
    case Look::Drop:
      c.Circle(cx + 3 * k, cy, 6 * k, Darker(colour));
      c.Polygon(At({{-11, 0}, {3, -6}, {3, 6}}, cx, cy, k), Darker(colour));
      c.Circle(cx + 3 * k, cy, 5 * k, colour);
      c.Polygon(At({{-9, 0}, {3, -5}, {3, 5}}, cx, cy, k), colour);
      c.Circle(cx + 4 * k, cy, 2 * k, core);
      break;
    case Look::Diamond:
      Outlined(c, RegularPolygon(cx, cy, 9 * k, 4, 0.0f), RegularPolygon(cx, cy, 7.5f * k, 4, 0.0f), colour);
      break;
    case Look::Capsule:
      c.Ellipse(cx, cy, 11 * k, 4.5f * k, Darker(colour));
      c.Ellipse(cx, cy, 10 * k, 3.5f * k, colour);
      c.Circle(cx - 6 * k, cy, 2.5f * k, core);
      break;
    case Look::Chevron:
      Outlined(c, At({{-10, 0}, {4, -9}, {9, -9}, {-3, 0}, {9, 9}, {4, 9}}, cx, cy, k),
               At({{-8.5f, 0}, {4.5f, -8}, {7, -8}, {-4.5f, 0}, {7, 8}, {4.5f, 8}}, cx, cy, k), colour);
      break;
    case Look::Cross:
      c.Polygon(Star(cx, cy, 10 * k, 3.5f * k, 4, 0.125f), Darker(colour));
      c.Polygon(Star(cx, cy, 8.5f * k, 2.8f * k, 4, 0.125f), colour);
      break;
    case Look::Hexagon:
      Outlined(c, RegularPolygon(cx, cy, 9 * k, 6, 0.0f), RegularPolygon(cx, cy, 7.5f * k, 6, 0.0f), colour);
      c.Circle(cx, cy, 3 * k, core);
      break;
    case Look::Leaf:
      c.Polygon(At({{-11, 0}, {-2, -6}, {9, -3}, {11, 0}, {9, 3}, {-2, 6}}, cx, cy, k), Darker(colour));
      c.Polygon(At({{-9, 0}, {-2, -4.5f}, {8, -2}, {9.5f, 0}, {8, 2}, {-2, 4.5f}}, cx, cy, k), colour);
      c.Line(cx - 8 * k, cy, cx + 8 * k, cy, 1.2f * k, core);
      break;
    case Look::Bolt:
      Outlined(c, At({{-12, 0}, {-2, -6}, {0, -2}, {11, -5}, {2, 6}, {0, 2}}, cx, cy, k),
               At({{-10, 0}, {-2, -4.5f}, {-0.5f, -1}, {8.5f, -3.5f}, {1.5f, 4.5f}, {0, 1}}, cx, cy, k), colour);
      break;
    case Look::Triangle:
      Outlined(c, RegularPolygon(cx, cy, 10 * k, 3, -0.25f), RegularPolygon(cx, cy, 8 * k, 3, -0.25f), colour);
      break;
    case Look::Flower:
      // Five petals sit one fifth of a turn apart, 5 units out from the centre; this shape has no
      // dark rim, only the core over the petals.
      for (int i = 0; i < 5; ++i) {
        float a = TwoPi * float(i) / 5.0f;
        c.Circle(cx + std::cos(a) * 5 * k, cy + std::sin(a) * 5 * k, 4.5f * k, colour);
      }
      c.Circle(cx, cy, 3.5f * k, core);
      break;
    case Look::LaserHead:
      c.Glow(cx, cy, 14 * k, colour);
      c.Ellipse(cx - 2 * k, cy, 11 * k, 4 * k, core);
      break;
  }
}

// Shapes 12 and 13 reuse Ball and Star, and 14 and 15 both give Shuriken. LaserHead is in no
// entry; only the TX_2109 sheet draws it, by name.
Look LookOfShape(int shape) {
  static constexpr Look Looks[32] = {
      Look::Ball, Look::Rice, Look::Needle, Look::Star,  // shapes 0 to 3
      Look::BigBall, Look::Glow, Look::BigGlow, Look::Spark,  // shapes 4 to 7
      Look::GlowRing, Look::GlowStar, Look::GlowBall, Look::Ring,  // shapes 8 to 11
      Look::Ball, Look::Star, Look::Shuriken, Look::Shuriken,  // shapes 12 to 15
      Look::SmallBall, Look::Arrowhead, Look::Drop, Look::Diamond,  // shapes 16 to 19
      Look::Capsule, Look::ThinNeedle, Look::Chevron, Look::Cross,  // shapes 20 to 23
      Look::Hexagon, Look::Kunai, Look::Leaf, Look::SmallRing,  // shapes 24 to 27
      Look::Star6, Look::Bolt, Look::Triangle, Look::Flower,  // shapes 28 to 31
  };
  // Masking with 31 keeps any shape number inside the 32-entry table: shape 33 gives entry 1,
  // Rice.
  return Looks[shape & 31];
}

// Eight colour variants of a shape in consecutive cells from `first`.
void ShapeCells(Art& art, int shape, int first) {
  // k scales the 32-pixel design to the cell: 64-pixel cells give k = 2, and 32-pixel cells give k
  // = 1.
  float k = float(art.CellWidth()) / 32.0f;
  for (int c = 0; c < 8; ++c) {
    RectI r = art.Cell(first + c);
    DrawBullet(art.Picture, LookOfShape(shape), BulletColour(c), float(r.X) + float(r.W) / 2,
               float(r.Y) + float(r.H) / 2, k);
  }
}

// Eight colour variants side by side as 32 x 32 squares along the top edge.
void ShapeStrip(Art& art, int shape) {
  // Unlike ShapeCells, this ignores the cell grid and fixes k at 1, putting colour c in the square
  // at x = 32c. The colours therefore cover pixels 0 to 255 of the top 32 rows.
  for (int c = 0; c < 8; ++c)
    DrawBullet(art.Picture, LookOfShape(shape), BulletColour(c), float(32 * c) + 16, 16, 1.0f);
}

void NumberRest(Art& art, int from) {
  // Labels each cell from `from` to the last one in grey; if `from` is already at or past Rows x
  // Columns, nothing is drawn.
  for (int n = from; n < art.Rows * art.Columns; ++n) art.NumberedCell(n, Rgba{160, 160, 160, 255});
}

}  // namespace

// Picks the layout by sheet name; a name with no branch leaves the picture untouched. Bullets fill
// rows of eight cells, one colour per cell, and the unused cells get numbers.
void PaintBulletSheet(Art& art, std::string_view name) {
  if (name == "TX_2100") {
    for (int shape = 0; shape < 4; ++shape) ShapeCells(art, shape, shape * 8);
    NumberRest(art, 32);
  } else if (name == "TX_2105") {
    ShapeCells(art, 4, 0);
    NumberRest(art, 8);
  } else if (name == "TX_2102" || name == "TX_2103") {
    // TX_2102 draws shape 5 (Glow) as the strip and shape 6 (BigGlow) in cells 4 to 11. TX_2103
    // does the same with shape 7 (Spark) and shape 8 (GlowRing).
    int shape = name == "TX_2102" ? 5 : 7;
    ShapeStrip(art, shape);
    ShapeCells(art, shape + 1, 4);
    NumberRest(art, 12);
  } else if (name == "TX_2104") {
    // Shape 10 fills cells 0 to 7 and shape 9 cells 8 to 15, and no cell in this sheet is
    // numbered.
    ShapeCells(art, 10, 0);
    ShapeCells(art, 9, 8);
  } else if (name == "TX_2106") {
    ShapeCells(art, 11, 0);
    NumberRest(art, 8);
  } else if (name == "TX_2107") {
    ShapeCells(art, 14, 0);
    // Cells 8 and 9: the ice that encases a frozen bullet.
    for (int n : {8, 9}) {
      RectI r = art.Cell(n);
      // The ice is placed 32 pixels into the cell with a fixed radius of 26; unlike ShapeCells, it
      // is not scaled by the cell width.
      float cx = float(r.X) + 32, cy = float(r.Y) + 32;
      // Cell 9's hexagon takes angle argument 1/12 where cell 8's takes 0, so the two frames
      // differ only in the hexagon's turn.
      art.Picture.Polygon(RegularPolygon(cx, cy, 26, 6, float(n - 8) / 12.0f), Rgba{170, 220, 255, 130});
      art.Picture.Ring(cx, cy, 26, 2, Rgba{230, 250, 255, 220});
    }
    NumberRest(art, 10);
  } else if (name == "TX_2108" || name == "TX_2110") {
    // Row r holds shape first + r, so TX_2108 covers shapes 16 to 23 and TX_2110 shapes 24 to 31,
    // filling cells 0 to 63.
    int first = name == "TX_2108" ? 16 : 24;
    for (int row = 0; row < 8; ++row) ShapeCells(art, first + row, row * 8);
  } else if (name == "TX_2109") {
    // Laser heads: cell shape x 32 + colour for shapes 0 and 1.
    for (int shape = 0; shape < 2; ++shape) {
      for (int c = 0; c < 8; ++c) {
        // Shape 0 uses cells 0 to 7 and shape 1 uses cells 32 to 39. The head sits 16 pixels into
        // its cell at k = 1.
        RectI r = art.Cell(shape * 32 + c);
        DrawBullet(art.Picture, Look::LaserHead, shape ? Lighter(BulletColour(c), 0.3f) : BulletColour(c),
                   float(r.X) + 16, float(r.Y) + 16, 1.0f);
      }
    }
    for (int n = 0; n < 64; ++n) {
      // Numbers only the cells holding no head: 8 to 31 and 40 to 63.
      if (n % 32 >= 8) art.NumberedCell(n, Rgba{160, 160, 160, 255});
    }
  }
}

void PaintCloud(Art& art) {
  // A puff that swells and thins over cells 1 to 63; white, since every draw tints it.
  for (int n = 0; n < 64; ++n) {
    RectI r = art.Cell(n);
    // t runs from 0 to 1 over the 64 cells. The radius grows from 0.12 to 0.48 of the cell width,
    // and alpha falls from 255 to 76 (255 x 0.3, truncated).
    float t = float(n) / 63.0f;
    float cx = float(r.X) + float(r.W) / 2, cy = float(r.Y) + float(r.H) / 2;
    float radius = float(r.W) * (0.12f + 0.36f * t);
    auto alpha = uint8_t(255.0f * (1.0f - 0.7f * t));
    art.Picture.Glow(cx, cy, radius, Rgba{255, 255, 255, alpha});
    for (int i = 0; i < 5; ++i) {
      // The five lobes sit at half the radius and turn by t of a full circle over the run, so cell
      // 63's lobes land where cell 0's began. Each lobe has half the centre's alpha and a slightly
      // grey tint.
      float a = TwoPi * (float(i) / 5.0f + t);
      art.Picture.Glow(cx + std::cos(a) * radius * 0.5f, cy + std::sin(a) * radius * 0.5f, radius * 0.55f,
                       Rgba{230, 230, 230, uint8_t(alpha / 2)});
    }
  }
}

void PaintShotStrip(Art& art) {
  Canvas& c = art.Picture;
  // Beams, 512 x 64: the normal one at y 0, the one used during a bomb at y 64.
  for (int band = 0; band < 2; ++band) {
    Rgba colour = band ? Rgba{255, 70, 60, 255} : Rgba{60, 200, 255, 255};
    for (int y = 0; y < 64; ++y) {
      // d is the row's distance from the middle of the band: about 0.016 at the two centre rows
      // and about 0.98 at the edges.
      float d = std::abs(float(y) - 31.5f) / 32.0f;
      // Opacity falls with d squared and reaches 0 once d passes about 0.845. Rows 0 to 4 and 59
      // to 63 stay clear, while row 5 gets a = 0.04.
      float a = std::max(0.0f, 1.0f - d * d * 1.4f);
      // Rows near the middle are white and shade into the beam colour, which is reached fully at d
      // = 0.4, about 13 rows from the centre.
      Rgba row = Mix(Rgba{255, 255, 255, 255}, colour, std::min(1.0f, d * 2.5f));
      c.BlendRect({0, band * 64 + y, 512, 1}, WithAlpha(row, int(a * 255)));
    }
  }
  // The directed shot (0, 128) points right; scatter shots (64, 128) and during a bomb (128, 128); a glow
  // (192, 128); a sparkle (256, 128).
  c.Polygon({{6, 150}, {44, 150}, {44, 140}, {60, 160}, {44, 180}, {44, 170}, {6, 170}}, Rgba{120, 220, 255, 255});
  // A blue glow with a pale disc makes the scatter shot; the bomb version at x 160 is the same in
  // red.
  c.Glow(96, 160, 26, Rgba{90, 150, 255, 255});
  c.Circle(96, 160, 8, Rgba{230, 240, 255, 255});
  c.Glow(160, 160, 26, Rgba{255, 90, 80, 255});
  c.Circle(160, 160, 8, Rgba{255, 235, 230, 255});
  c.Glow(224, 160, 30, Rgba{255, 255, 255, 255});
  c.Polygon(Star(288, 160, 28, 6, 4, 0.0f), Rgba{255, 250, 200, 255});
  c.Glow(288, 160, 16, Rgba{255, 240, 150, 255});
  // The boomerang (0, 192, 128 x 128): three blades, so that its spin shows.
  for (int i = 0; i < 3; ++i) {
    float a = float(i) / 3.0f;
    // Three copies of one blade are turned about the hub (64, 256) by 0, 1/3 and 2/3 in Rotated's
    // angle argument. The hub disc drawn afterwards covers their roots.
    c.Polygon(Rotated({{64, 256}, {118, 244}, {104, 262}}, 64, 256, a), Rgba{180, 200, 255, 230});
  }
  c.Circle(64, 256, 12, Rgba{240, 245, 255, 255});
  // The surprise balloon (384, 128, 128 x 128).
  c.Ellipse(448, 184, 50, 40, Rgba{40, 40, 40, 255});
  c.Ellipse(448, 184, 47, 37, Rgba{255, 255, 255, 255});
  c.Polygon({{430, 216}, {446, 218}, {424, 244}}, Rgba{255, 255, 255, 255});
  art.Label({398, 150, 100, 68}, "!", Rgba{220, 30, 30, 255}, 64.0f, Align::Centre, false);
}

void PaintHomingShot(Art& art) {
  // Cells 0 and 1: head and trail; cells 2 and 3: the same during a bomb.
  for (int bomb = 0; bomb < 2; ++bomb) {
    Rgba colour = bomb ? Rgba{255, 90, 70, 255} : Rgba{80, 230, 255, 255};
    RectI head = art.Cell(bomb * 2), trail = art.Cell(bomb * 2 + 1);
    float hx = float(head.X), hy = float(head.Y);
    // A dart with its tip 28 pixels in and a notch at 10, pointing right, laid out as a 32-pixel
    // frame from the cell's top-left corner.
    art.Picture.Polygon({{hx + 4, hy + 10}, {hx + 28, hy + 16}, {hx + 4, hy + 22}, {hx + 10, hy + 16}}, colour);
    art.Picture.Glow(float(trail.X) + 16, float(trail.Y) + 16, 10, colour);
  }
  NumberRest(art, 4);
}

void PaintItems(Art& art) {
  Canvas& c = art.Picture;
  for (int f = 0; f < 7; ++f) {
    // Row 0: the small score item; row 1: the large one. Seven frames each.
    RectI r = art.Cell(f);
    // w follows |cos| over the seven frames to give a spinning look: about 13 at frame 0, 5.2 at
    // frame 3 and 12 at frame 6.
    float w = 10.0f * std::abs(std::cos(float(f) / 7.0f * 3.14159f)) + 3.0f;
    c.Polygon({{float(r.X) + 16, float(r.Y) + 4},
               {float(r.X) + 16 + w, float(r.Y) + 16},
               {float(r.X) + 16, float(r.Y) + 28},
               {float(r.X) + 16 - w, float(r.Y) + 16}},
              Rgba{90, 160, 255, 255});
    c.Circle(float(r.X) + 16, float(r.Y) + 16, 2.5f, Rgba{230, 240, 255, 255});
    // The large item takes the same column one row down, cell 8 + f, as a gold ellipse whose width
    // follows the same w.
    r = art.Cell(8 + f);
    c.Ellipse(float(r.X) + 16, float(r.Y) + 16, 3 + w, 12, Rgba{150, 110, 0, 255});
    c.Ellipse(float(r.X) + 16, float(r.Y) + 16, 2 + w * 0.9f, 10.5f, Rgba{255, 215, 40, 255});
  }
  // Rows 2 to 4: extra life from cell 16, extra bomb from cell 24, a frame per bounce.
  for (int n = 16; n < 34; ++n) {
    RectI r = art.Cell(n);
    // Cells 16 to 23 hold extra lives (eight frames) and cells 24 to 33 extra bombs (ten frames).
    bool life = n < 24;
    Rgba colour = life ? Rgba{60, 210, 90, 255} : Rgba{230, 60, 60, 255};
    float cx = float(r.X) + 16, cy = float(r.Y) + 16;
    c.Circle(cx, cy, 15, Darker(colour));
    c.Circle(cx, cy, 13, colour);
    art.Label({r.X + 3, r.Y + 8, 26, 16}, life ? "1UP" : "B", Rgba{255, 255, 255, 255}, 14.0f, Align::Centre, false);
  }
  // Cells 7 and 15 close the two seven-frame rows and stay empty, so they get numbers.
  art.NumberedCell(7, Rgba{160, 160, 160, 255});
  art.NumberedCell(15, Rgba{160, 160, 160, 255});
  NumberRest(art, 34);
}

void PaintLevelUpItem(Art& art) {
  for (int f = 0; f < 6; ++f) {
    RectI r = art.Cell(f);
    float cx = float(r.X) + 32, cy = float(r.Y) + 32;
    art.Picture.Glow(cx, cy, 32, Rgba{255, 120, 255, 200});
    // Each frame turns the star a further 1/30 in Star's angle argument, starting from -0.25,
    // while the glow and label stay put.
    art.Picture.Polygon(Star(cx, cy, 28, 13, 5, -0.25f + float(f) / 30.0f), Rgba{170, 60, 220, 255});
    art.Label({r.X + 12, r.Y + 22, 40, 20}, "LV", Rgba{255, 255, 255, 255}, 18.0f, Align::Centre, false);
  }
  NumberRest(art, 6);
}

void PaintLifeGauge(Art& art) {
  // The gauge is the source rectangle (4, 130, 497 x 16), cut to the boss's remaining life.
  RectI bar{4, 130, 497, 16};
  for (int x = 0; x < bar.W; ++x) {
    // Each 1-pixel column blends from red at x = 0 toward yellow; the last column, x = 496, gets
    // 496/497 of the way.
    Rgba colour = Mix(Rgba{255, 60, 40, 255}, Rgba{255, 230, 60, 255}, float(x) / float(bar.W));
    art.Picture.Fill({bar.X + x, bar.Y, 1, bar.H}, colour);
  }
  // A pale 3-pixel top edge and a dark 2-pixel bottom edge go over the gradient, so they must come
  // after it.
  art.Picture.Fill({bar.X, bar.Y, bar.W, 3}, Rgba{255, 250, 220, 255});
  art.Picture.Fill({bar.X, bar.Y + bar.H - 2, bar.W, 2}, Rgba{150, 30, 20, 255});
  for (int n = 0; n < 16; ++n) {
    // Cells 4 to 7 (n / 4 == 1) are skipped, and every other cell from 0 to 15 is numbered.
    if (n / 4 != 1) art.NumberedCell(n, Rgba{160, 160, 160, 255});
  }
}

void PaintHitMarker(Art& art) {
  // The disc uses half the width for both x and y and spans the full width. The white disc, 2
  // pixels smaller, leaves a red rim.
  float c = float(art.Picture.Width()) / 2;
  art.Picture.Circle(c, c, c, Rgba{255, 40, 40, 255});
  art.Picture.Circle(c, c, c - 2, Rgba{255, 255, 255, 255});
}

void PaintDataMap(Art& art, std::string_view name) {
  Canvas& c = art.Picture;
  Rgba ink{255, 255, 255, 255};
  float w = float(c.Width()), h = float(c.Height());
  // Each name gets its own white figure; any other name gets a centred circle 0.42 times the
  // shorter side.
  if (name == "Bm_0001") {
    c.Ring(w / 2, h / 2, h * 0.45f, 6, ink);
    c.Line(w / 2 - h * 0.8f, h / 2, w / 2 + h * 0.8f, h / 2, 6, ink);
  } else if (name == "Bm_0005") {
    c.Polygon(Star(w / 2, h / 2, h * 0.48f, h * 0.2f, 5, -0.25f), ink);
  } else if (name == "Bm_0007") {
    // Unlike the other figures, this arrow uses fixed pixel coordinates, with its tip at (60, 7),
    // and ignores the picture size.
    c.Polygon({{4, 5}, {44, 5}, {44, 1}, {60, 7}, {44, 13}, {44, 9}, {4, 9}}, ink);
  } else {
    c.Circle(w / 2, h / 2, std::min(w, h) * 0.42f, ink);
  }
}
