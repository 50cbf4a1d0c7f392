// Ships, bosses, cutscene figures, small enemies and the weapons and feathers around them. Each figure is
// centred on the point that the game's draw offset puts at the object's position, so that a screenshot
// shows the figure where its hit box is.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/standin/art.h"

namespace {

// Mixes toward black or white and keeps the colour's alpha; t 0 leaves the colour as it is and 1
// gives pure black or white.
Rgba Darker(Rgba c, float t = 0.45f) { return Mix(c, Rgba{0, 0, 0, c.A}, t); }
Rgba Lighter(Rgba c, float t = 0.5f) { return Mix(c, Rgba{255, 255, 255, c.A}, t); }

// Points given facing right, mirrored about ax when the figure faces left (dir = -1).
std::vector<PointF> Facing(std::initializer_list<PointF> points, float ax, float ay, float dir, float scale) {
  // Each point is scaled, its x is multiplied by dir, and both are offset by the anchor: (10, 5)
  // at scale 2, facing left from (100, 50), lands at (80, 60).
  std::vector<PointF> out;
  for (const PointF& p : points) out.push_back({ax + dir * p.X * scale, ay + p.Y * scale});
  return out;
}

void DrawShip(Canvas& c, float ax, float ay, Rgba colour, float dir, float scale, float tilt) {
  // Rotates about the anchor by tilt times dir, so a mirrored ship tilts the mirrored way.
  auto turn = [&](std::vector<PointF> points) { return Rotated(std::move(points), ax, ay, tilt * dir); };
  // Wings first, then the hull over them.
  c.Polygon(turn(Facing({{-4, -2}, {-30, -30}, {-20, -30}, {14, -2}}, ax, ay, dir, scale)), Darker(colour, 0.25f));
  c.Polygon(turn(Facing({{-4, 2}, {-30, 30}, {-20, 30}, {14, 2}}, ax, ay, dir, scale)), Darker(colour, 0.25f));
  // The hull is painted twice, first a larger dark shape and then a smaller one in the colour,
  // which leaves a dark rim.
  c.Polygon(turn(Facing({{44, 0}, {-30, -15}, {-20, 0}, {-30, 15}}, ax, ay, dir, scale)), Darker(colour));
  c.Polygon(turn(Facing({{40, 0}, {-27, -12}, {-18, 0}, {-27, 12}}, ax, ay, dir, scale)), colour);
  // The cockpit and engine centres go through the same facing and rotation as the polygons, so
  // they stay on the hull at any tilt.
  std::vector<PointF> cockpit = turn(Facing({{12, -4}}, ax, ay, dir, scale));
  c.Ellipse(cockpit[0].X, cockpit[0].Y, 9 * scale, 4 * scale, Lighter(colour, 0.7f));
  std::vector<PointF> engine = turn(Facing({{-26, 0}}, ax, ay, dir, scale));
  c.Glow(engine[0].X, engine[0].Y, 10 * scale, Rgba{255, 220, 120, 255});
  // The white dot sits on the anchor itself, unrotated, and marks the point the figure is centred
  // on.
  c.Circle(ax, ay, 2.5f * scale, Rgba{255, 255, 255, 255});
}

void DrawPerson(Canvas& c, float ax, float ay, Rgba colour, float dir, float scale, float armTurns) {
  Rgba dark = Darker(colour);
  c.Polygon(Facing({{-14, -16}, {12, -16}, {20, 32}, {-22, 32}}, ax, ay, dir, scale), dark);
  c.Polygon(Facing({{-12, -14}, {10, -14}, {17, 30}, {-19, 30}}, ax, ay, dir, scale), colour);
  // The arm reaches forward: the way the figure faces.
  float a = armTurns * 6.2831853f;
  float sx = ax + dir * 4 * scale, sy = ay - 10 * scale;
  // The arm starts just ahead of the anchor and 10 above it, and is 30 long before scaling; its x
  // sign comes from dir.
  c.Line(sx, sy, sx + dir * std::cos(a) * 30 * scale, sy + std::sin(a) * 30 * scale, 6 * scale, dark);
  c.Circle(ax, ay - 29 * scale, 12 * scale, dark);
  // A dark circle under a slightly smaller light one gives the head a rim; the eye sits 5 toward
  // the side the figure faces.
  c.Circle(ax, ay - 29 * scale, 10.5f * scale, Lighter(colour, 0.55f));
  c.Circle(ax + dir * 5 * scale, ay - 31 * scale, 2.5f * scale, Rgba{20, 20, 20, 255});
  c.Circle(ax, ay, 2.5f * scale, Rgba{255, 255, 255, 255});
}

void DrawDrone(Canvas& c, float ax, float ay, Rgba colour, float scale, float spin) {
  Rgba dark = Darker(colour);
  // Only the six-point star turns with spin; the body, gun and eye stay fixed.
  c.Polygon(Rotated(Star(ax, ay, 30 * scale, 16 * scale, 6, 0.0f), ax, ay, spin), dark);
  c.Circle(ax, ay, 18 * scale, colour);
  c.Line(ax, ay, ax - 32 * scale, ay, 7 * scale, dark);  // the gun points left, at the player
  c.Circle(ax - 6 * scale, ay - 3 * scale, 6 * scale, Rgba{255, 255, 255, 255});
  c.Circle(ax - 8 * scale, ay - 3 * scale, 3 * scale, Rgba{20, 20, 20, 255});
}

}  // namespace

void PaintShip(Art& art, Figure figure, float anchorX, float anchorY) {
  Rgba colour = FigureColour(figure);
  for (int n = 0; n < art.Rows * art.Columns; ++n) {
    RectI r = art.Cell(n);
    // Tilt repeats every 8 cells, from -0.036 at n 0 through 0 at n 3 to 0.048 at n 7.
    float tilt = float((n % 8) - 3) * 0.012f;
    DrawShip(art.Picture, float(r.X) + anchorX, float(r.Y) + anchorY, colour, 1.0f, 1.0f, tilt);
  }
}

void PaintCharShip(Art& art) {
  PaintShip(art, Figure::Char, 72.0f, 72.0f);
  // Cell 7 is the shield, drawn centred on the ship.
  RectI r = art.Cell(7);
  // Clearing cell 7 first removes the ship that PaintShip put there before the shield is drawn.
  art.Picture.Fill(r, Rgba{});
  float cx = float(r.X) + float(r.W) / 2, cy = float(r.Y) + float(r.H) / 2;
  art.Picture.Glow(cx, cy, float(r.W) * 0.48f, Rgba{120, 255, 160, 90});
  art.Picture.Ring(cx, cy, float(r.W) * 0.44f, 4.0f, Rgba{170, 255, 190, 220});
}

void PaintActor(Art& art, Figure figure, float anchorX, float anchorY, int copy) {
  Rgba colour = FigureColour(figure);
  // Copies are tinted 15% per copy, odd ones toward white and even ones toward black: copy 1 is
  // 15% lighter, copy 2 is 30% darker.
  if (copy > 0) colour = Mix(colour, copy % 2 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 255}, 0.15f * float(copy));
  // Only cells wider than they are tall get the action sweep.
  bool wide = art.CellWidth() > art.CellHeight();
  for (int n = 0; n < art.Rows * art.Columns; ++n) {
    RectI r = art.Cell(n);
    float ax = float(r.X) + anchorX, ay = float(r.Y) + anchorY;
    if (wide) {
      // Action poses: a sweep in front of the figure.
      art.Picture.Polygon({{ax - 10, ay - 20}, {ax - 160, ay - 6}, {ax - 160, ay + 6}, {ax - 10, ay + 4}},
                          WithAlpha(Lighter(colour), 160));
    }
    // Faces left; the arm turns from -0.06 when n % 8 is 0 up to 0.15 when it is 7.
    DrawPerson(art.Picture, ax, ay, colour, -1.0f, 1.0f, float(n % 8) * 0.03f - 0.06f);
  }
}

void PaintSheep(Art& art) {
  // Four bands of 240 rows (the Sheep and its three copies); in each, a row of 64 x 80 frames at y 0, one
  // at y 80, and a row of 80 x 80 frames at y 160.
  struct Row {
    int Y, Width, Count;
  };
  // The three rows span 1024, 896 and 880 pixels across.
  constexpr Row Rows[] = {{0, 64, 16}, {80, 64, 14}, {160, 80, 11}};
  for (int band = 0; band < 4; ++band) {
    // Each band moves 25% further toward the warm tint, so band 3 is 75% of the way.
    Rgba colour = Mix(FigureColour(Figure::Sheep), Rgba{255, 200, 120, 255}, 0.25f * float(band));
    for (const Row& row : Rows) {
      for (int i = 0; i < row.Count; ++i) {
        RectI r{i * row.Width, band * 240 + row.Y, row.Width, 80};
        // Each frame's body is centred 33 across and 38 down from its top-left, and rises by 0,
        // 1.5, 3 or 4.5 as i cycles through four.
        float cx = float(r.X) + 33, cy = float(r.Y) + 38;
        float bob = float(i % 4) * 1.5f;
        for (int k = 0; k < 6; ++k) {
          float a = float(k) / 6.0f * 6.2831853f;
          art.Picture.Circle(cx + std::cos(a) * 13, cy - bob + std::sin(a) * 10, 11, colour);
        }
        art.Picture.Ellipse(cx - 21, cy - bob - 4, 8, 10, Rgba{60, 50, 60, 255});  // the head, facing left
        art.Picture.Circle(cx - 24, cy - bob - 6, 2, Rgba{255, 255, 255, 255});
        // The legs splay 0, 2 or 4 pixels outward as i cycles through three.
        art.Picture.Line(cx - 8, cy + 14, cx - 8 - float(i % 3) * 2, cy + 26, 3, Rgba{60, 50, 60, 255});
        art.Picture.Line(cx + 8, cy + 14, cx + 8 + float(i % 3) * 2, cy + 26, 3, Rgba{60, 50, 60, 255});
      }
    }
  }
}

void PaintSmallEnemies(Art& art, int firstCell, float anchorX, float anchorY) {
  for (int n = 0; n < art.Rows * art.Columns; ++n) {
    RectI r = art.Cell(n);
    int row = n / art.Columns;
    // The tint steps once per row and once per 64 of firstCell: firstCell 128 on row 1 picks
    // bullet colour 3.
    Rgba colour = Mix(FigureColour(Figure::Enemy), BulletColour(row + firstCell / 64), 0.35f);
    DrawDrone(art.Picture, float(r.X) + anchorX, float(r.Y) + anchorY, colour, 1.0f, float(n % 8) / 48.0f);
  }
}

void PaintWeapons(Art& art, bool turret) {
  int cells = turret ? 13 : 12;
  for (int n = 0; n < cells; ++n) {
    RectI r = art.Cell(n);
    // Each cell grows toward full size in the last one: with 12 cells, cell 0 is at 1/12 and cell
    // 11 at 1.
    float grow = float(n + 1) / float(cells);
    float cx = float(r.X) + float(r.W) / 2, cy = float(r.Y) + float(r.H) / 2;
    art.Picture.Glow(cx, cy, 50 * grow, Rgba{255, 255, 200, 120});
    art.Picture.Line(cx - 45 * grow, cy + 30 * grow, cx + 45 * grow, cy - 30 * grow, 8, Rgba{200, 210, 230, 255});
    art.Picture.Line(cx - 30 * grow, cy + 5 * grow, cx - 12 * grow, cy + 35 * grow, 6, Rgba{150, 110, 60, 255});
  }
  if (turret) {
    // The turret of the small enemies opens over six frames of 76 x 32 at (128, 32 f).
    art.Picture.Fill({128, 0, 128, 256}, Rgba{});
    for (int f = 0; f < 6; ++f) {
      RectI r{128, 32 * f, 76, 32};
      art.Picture.Polygon({{float(r.X) + 2, float(r.Y) + 4},
                           {float(r.X) + 74, float(r.Y) + 4},
                           {float(r.X) + 74, float(r.Y) + 28},
                           {float(r.X) + 2, float(r.Y) + 28}},
                          Rgba{110, 120, 100, 255});
      float open = float(f) * 6.0f;
      // The slit is 2 * 6f + 1 wide and centred 38 across: 1 pixel at frame 0, 61 at frame 5.
      art.Picture.BlendRect({r.X + 38 - int(open), r.Y + 10, 2 * int(open) + 1, 12}, Rgba{255, 120, 40, 255});
    }
  } else {
    // The thrown weapon (0, 192, 64 x 64) and the one that falls away (128, 192, 32 x 32).
    art.Picture.Fill({0, 128, 256, 128}, Rgba{});
    // A four-point star centred in the 64 x 64 frame at (0, 192).
    art.Picture.Polygon(Star(32, 224, 30, 8, 4, 0.125f), Rgba{200, 210, 230, 255});
    art.Picture.Circle(32, 224, 6, Rgba{150, 110, 60, 255});
    art.Picture.Line(132, 220, 156, 196, 5, Rgba{200, 210, 230, 255});
    art.Picture.Line(132, 220, 140, 212, 5, Rgba{150, 110, 60, 255});
  }
}

void PaintFeathers(Art& art) {
  for (int n = 0; n < 8; ++n) {
    RectI r = art.Cell(n);
    // Odd cells are mirrored, and cells 2, 3, 6 and 7 are dark while the rest are light, so each
    // colour appears in both facings.
    float dir = n % 2 ? -1.0f : 1.0f;
    float cx = float(r.X) + float(r.W) / 2, cy = float(r.Y) + float(r.H) / 2;
    Rgba colour = n / 2 % 2 ? Rgba{60, 60, 70, 255} : Rgba{245, 245, 255, 255};
    art.Picture.Polygon(Facing({{-24, 20}, {-6, 2}, {20, -22}, {4, 6}}, cx, cy, dir, 1.0f), colour);
    art.Picture.Line(cx - dir * 26, cy + 22, cx + dir * 18, cy - 20, 2, Rgba{150, 150, 160, 255});
  }
}

void PaintCharacterSelect(Art& art) {
  struct Pick {
    Figure Who;
    RectI Picture, Name, Ship;
  };
  // Each pick places a portrait backdrop, a separate name plate and a ship frame at fixed spots on
  // the sheet.
  const Pick Picks[] = {{Figure::Char, {0, 0, 800, 600}, {0, 1252, 409, 52}, {1024, 635, 500, 260}},
                        {Figure::Kay, {1024, 0, 800, 600}, {0, 1312, 409, 52}, {1024, 895, 500, 300}},
                        {Figure::Arc, {0, 620, 800, 600}, {0, 1372, 700, 52}, {1024, 1195, 640, 320}}};
  for (const Pick& pick : Picks) {
    Rgba colour = FigureColour(pick.Who);
    RectI p = pick.Picture;
    PaintScene(art, p, Darker(colour, 0.8f), Darker(colour, 0.4f), "");
    // The portrait figure is drawn at four times size, facing right, anchored 560 across and 330
    // down the backdrop.
    DrawPerson(art.Picture, float(p.X) + 560, float(p.Y) + 330, colour, 1.0f, 4.0f, -0.04f);
    art.Label({p.X + 40, p.Y + 40, 400, 60}, FigureName(pick.Who), Rgba{255, 255, 255, 255}, 56.0f);
    art.Label(pick.Name, FigureName(pick.Who), Lighter(colour, 0.4f), 44.0f);
    RectI s = pick.Ship;
    // The ship is sized to its frame's height and placed at 45% of the frame's width: a 260-high
    // frame gives a scale of about 3.7.
    float scale = float(s.H) / 70.0f;
    DrawShip(art.Picture, float(s.X) + float(s.W) * 0.45f, float(s.Y) + float(s.H) / 2, colour, 1.0f, scale, 0.0f);
  }
  // Route select: the heading, then both routes side by side in 120-pixel halves.
  art.Label({1460, 1840, 308, 52}, "Choose a route", Rgba{255, 255, 255, 255}, 36.0f);
  art.Label({1770, 1840, 106, 52}, "Route A", Rgba{255, 225, 120, 255}, 32.0f);
  art.Label({1882, 1840, 116, 52}, "Route B", Rgba{255, 225, 120, 255}, 32.0f);
}
