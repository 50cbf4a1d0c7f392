// The four epilogue sheets. Each picture row of a route gets a small scene of the route's characters and
// places in the rectangle it draws from, and each text column a short phrase written downward (turned a
// quarter turn clockwise) in the text band. The rows come from the game's own tables, so a picture always
// lies where its row looks for it.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "game/flow/epilogue_rows.h"
#include "tools/standin/art.h"
#include "tools/standin/pictures.h"

namespace {

// Top row of the text band: a column's words run from y 1568 downward, and 1568 + 512 = 2080 is
// exactly the sheets' height, so the band fills the bottom of each sheet.
constexpr int BandY = 1568;
constexpr int ColumnHeight = 512;
// Width of the black cover painted at x 0, and also the widest box a one-line phrase is drawn in.
constexpr int CoverWidth = 24;
// Words stay clear of the column's last pixels, which the cover keeps hidden once the column stands.
constexpr int WordsLength = 496;

// The setting of a picture row: it chooses the Palette through PaletteOf, and Night also scatters
// stars over the sky.
enum class Place { Hangar, Sea, Dawn, Forest, Dusk, Night, Ruin, Day, Workshop };

struct Palette {
  Rgba Top, Bottom, Ground;
};

// Top and Bottom are the two ends of the sky's vertical gradient; Ground fills the rolling ground
// polygon.
Palette PaletteOf(Place place) {
  switch (place) {
    case Place::Hangar: return {{60, 62, 80, 255}, {120, 110, 100, 255}, {40, 38, 44, 255}};
    case Place::Sea: return {{70, 130, 200, 255}, {170, 215, 235, 255}, {30, 80, 140, 255}};
    case Place::Dawn: return {{90, 80, 150, 255}, {250, 190, 140, 255}, {60, 50, 80, 255}};
    case Place::Forest: return {{110, 170, 130, 255}, {200, 230, 170, 255}, {30, 80, 40, 255}};
    case Place::Dusk: return {{60, 40, 110, 255}, {230, 140, 90, 255}, {40, 30, 60, 255}};
    case Place::Night: return {{10, 14, 40, 255}, {50, 50, 100, 255}, {15, 15, 30, 255}};
    case Place::Ruin: return {{80, 80, 95, 255}, {160, 150, 140, 255}, {70, 60, 55, 255}};
    case Place::Day: return {{90, 160, 240, 255}, {200, 230, 255, 255}, {90, 140, 70, 255}};
    case Place::Workshop: return {{90, 70, 50, 255}, {170, 140, 100, 255}, {60, 45, 35, 255}};
  }
  return {};
}

// What one picture row shows: a place, up to two figures standing in it, and a caption.
struct Subject {
  Place Where;
  // How many figures PaintSubject stands in the scene: 1 draws only First at the centre, 2 draws
  // First and Second side by side, and any other count draws none.
  int Figures;
  Figure First;
  Figure Second;
  std::string_view Caption;
};

// Alone repeats the figure in Second so that field is still set; Empty puts Kay in both, but its
// count of 0 keeps them from being drawn.
constexpr Subject Alone(Place where, Figure who, std::string_view caption) { return {where, 1, who, who, caption}; }
constexpr Subject Pair(Place where, Figure a, Figure b, std::string_view caption) { return {where, 2, a, b, caption}; }
constexpr Subject Empty(Place where, std::string_view caption) { return {where, 0, Figure::Kay, Figure::Kay, caption}; }

using enum Figure;

// One per picture row of the route, in list order.
constexpr Subject Route0Pictures[] = {
    Alone(Place::Hangar, Kay, "Kay's ship at rest"),
    Alone(Place::Dusk, Kay, "Kay"),
    Pair(Place::Hangar, Kay, Gasper, "The crew waves"),
};
constexpr Subject Route1Pictures[] = {
    Alone(Place::Sea, Kay, "Kay over the sea at dawn"),
    Alone(Place::Dawn, Char, "Char"),
    Pair(Place::Sea, Kay, Char, "The race along the coast"),
    Alone(Place::Dusk, Kay, "A last look back"),
    Alone(Place::Sea, Kay, "Kay"),
    Alone(Place::Night, Kecha, "Kecha"),
    Empty(Place::Sea, ""),
    Empty(Place::Sea, ""),
    Alone(Place::Dusk, Kay, "Home"),
    Pair(Place::Day, Kay, Char, "Friends"),
};
constexpr Subject Route2Pictures[] = {
    Alone(Place::Forest, Char, "Char's forest at dawn"),
    Alone(Place::Forest, Char, "Char"),
    Empty(Place::Forest, "The old road through the trees"),
    Alone(Place::Day, Kecha, "Kecha at the well"),
    Pair(Place::Night, Char, Gasper, "The festival lanterns"),
    Alone(Place::Night, Gasper, "Gasper"),
    Alone(Place::Dusk, Char, "A cup of tea"),
    Alone(Place::Dusk, Char, "Char's forest at dusk"),
};
constexpr Subject Route3Pictures[] = {
    Alone(Place::Ruin, Char, "The broken gate"),
    Pair(Place::Ruin, Char, CharEx, "Char and her other self"),
    Alone(Place::Night, CharEx, "The storm over the ruins"),
    Alone(Place::Ruin, Char, "Char"),
    Alone(Place::Night, Fel, "Fel"),
    Alone(Place::Ruin, Char, "Mending the gate"),
    Empty(Place::Day, "The valley below"),
    Pair(Place::Dusk, Char, CharEx, "Two of them, one shadow"),
    Alone(Place::Forest, Char, "Home, at last"),
};
constexpr Subject Route4Pictures[] = {
    Alone(Place::Workshop, Arc, "Arc's workshop"),
    Alone(Place::Workshop, Arc, "Arc"),
    Pair(Place::Workshop, Arc, Arc, "The copies in a row"),
    Alone(Place::Workshop, Sheep, "Sheep in the workshop"),
    Alone(Place::Night, Arc, "A spark"),
    Alone(Place::Day, Arc, "Testing the new wings"),
    Alone(Place::Day, Kay, "Kay"),
    Pair(Place::Workshop, Arc, Kay, "Tea break"),
    Alone(Place::Workshop, Arc, "The last copy"),
    Alone(Place::Dusk, Arc, "Arc, tomorrow"),
};
constexpr Subject Route5Pictures[] = {
    Alone(Place::Day, Arc, "The edge of the sky"),
    Alone(Place::Day, Arc, "Arc"),
    Alone(Place::Night, Fel, "Fel's tower"),
    Alone(Place::Night, Fel, "Fel"),
    Alone(Place::Night, Arc, "The long stair"),
    Empty(Place::Dawn, "A door of light"),
    Alone(Place::Night, Fel, "Fel"),
    Alone(Place::Night, Arc, "Arc"),
    Alone(Place::Night, Fel, "Fel"),
    Alone(Place::Day, Sheep, "Sheep"),
    Empty(Place::Night, "The sky turning"),
    Pair(Place::Night, Arc, Fel, "Arc and Fel"),
    Alone(Place::Day, Kay, "Kay"),
    Alone(Place::Day, Char, "Char"),
    Pair(Place::Day, Kay, Char, "Everyone waiting below"),
    Alone(Place::Dawn, Arc, "Arc"),
    Alone(Place::Dawn, Fel, "Fel"),
    Empty(Place::Night, "Falling stars"),
    Pair(Place::Dawn, Arc, Fel, "A hand held out"),
    Alone(Place::Dawn, Arc, "Arc"),
    Pair(Place::Dawn, Arc, Fel, "Morning over the tower"),
};

// One per text row of the route, in list order; " / " parts a wide column into two lines.
constexpr std::string_view Route0Texts[] = {
    "The long flight is over",
    "The hangar lights are still on",
    "Tomorrow the sky is hers again",
};
constexpr std::string_view Route1Texts[] = {
    "A second morning, a second sky",
    "She did not fly alone this time",
    "The coast went by like a song",
    "Some rivals never stop racing",
    "Two shadows on one horizon",
    "The light took everything in",
    "And then it was quiet",
};
constexpr std::string_view Route2Texts[] = {
    "The trees remembered her name",
    "She walked home the long way",
    "Nobody asked where she had been",
    "The well was full again",
    "Kecha laughed at the muddy boots",
    "The road bends, the road goes on",
    "Lanterns climbed into the dark",
    "Gasper danced badly on purpose",
    "The music ran until morning",
    "Sleep came easily that night",
    "A letter waited on the table",
    "She read it twice, and smiled",
    "The forest keeps its keeper",
};
constexpr std::string_view Route3Texts[] = {
    "The gate had stood a thousand years",
    "Now it lay in pieces",
    "Char stood in the rain",
    "The other one stood with her",
    "Same face, other eyes",
    "Neither spoke first",
    "The storm went on",
    "Lightning drew the ruins white",
    "She had won, and knew it",
    "Winning did not feel like much",
    "Fel watched from the wall",
    "Fel said nothing, as always",
    "The storm let go at last",
    "Stones lifted, one by one",
    "Her hands remembered the work",
    "The other one helped",
    "Below, the valley woke up",
    "Smoke rose from the chimneys",
    "Two of us, one shadow",
    "The gate stands again",
    "Not as it was",
    "Better, maybe",
    "The road home is open",
};
constexpr std::string_view Route4Texts[] = {
    "The workshop smelled of oil",
    "Arc counted her copies",
    "One, two, three, and her",
    "They argued about everything",
    "They were all right, mostly",
    "Sheep ate a blueprint",
    "Nobody was surprised",
    "Sparks on the ceiling again",
    "The new wings held, barely",
    "Kay came by with bad news",
    "The news was not that bad",
    "Tea went cold on the bench",
    "The copies went quiet",
    "One by one they said goodbye",
    "The last one winked",
    "The workshop feels bigger now",
    "Tomorrow she builds again",
};
constexpr std::string_view Route5Texts[] = {
    "The sky has an edge",
    "Arc meant to find it",
    "Past the last cloud",
    "Past the last bird",
    "There stood a tower",
    "Someone lived there",
    "Fel opened the door",
    "The stair went up forever",
    "Arc climbed anyway",
    "Fel climbed beside her",
    "At the top, a door of light",
    "Neither wanted to open it",
    "So they sat and talked",
    "Arc: / Why do you stay up here?",
    "Fel: / Someone has to watch.",
    "The sky began to turn",
    "Stars slid past the window",
    "Arc: / Watch for what?",
    "Fel: / For people like you.",
    "Arc: / I'm not lost.",
    "Fel: / Nobody ever is.",
    "Arc: / Come down with me.",
    "Fel: / I don't know the way.",
    "Arc: / I'll show you.",
    "Fel: / It's a long way down.",
    "Arc: / It's shorter together.",
    "Fel: / ...All right.",
    "Below, everyone / was waiting",
    "Kay waved / both arms",
    "Char pretended / not to care",
    "Fel held on / very tight",
    "The stars fell / like rain",
    "Arc held out / her hand",
    "The tower stayed. / Fel did not.",
    "Morning came / for both of them",
};

// A route's subjects and phrases. PaintEpilogueSheet indexes them by how many picture or text rows
// of the same route came before, so a row past the end of a list gets nothing painted.
struct RouteArt {
  std::span<const Subject> Pictures;
  std::span<const std::string_view> Texts;
};

// Entry n pairs with EpilogueRoutes[n]; the painting loop runs over these six routes, so the
// game's table needs at least as many.
constexpr std::array<RouteArt, 6> Routes = {{
    {Route0Pictures, Route0Texts},
    {Route1Pictures, Route1Texts},
    {Route2Pictures, Route2Texts},
    {Route3Pictures, Route3Texts},
    {Route4Pictures, Route4Texts},
    {Route5Pictures, Route5Texts},
}};

// Mixes toward black, or toward white in Lighter, while keeping c's own alpha, because the target
// colour carries c.A.
Rgba Darker(Rgba c, float t) { return Mix(c, Rgba{0, 0, 0, c.A}, t); }
Rgba Lighter(Rgba c, float t) { return Mix(c, Rgba{255, 255, 255, c.A}, t); }

// A standing figure `height` tall with its feet at (cx, footY), facing right (dir 1) or left (-1).
void StandingFigure(Canvas& c, float cx, float footY, float height, Figure who, float dir) {
  const Rgba colour = FigureColour(who);
  // The figure is laid out on a 100-unit scale: at height 100, k is 1, the neck sits 70 pixels
  // above the feet and the head has radius 15, centred 14 pixels above the neck.
  const float k = height / 100.0f;
  const float neck = footY - 70 * k;
  // A darker trapezoid drawn first, with the lighter inset at 524 drawn over it, leaves a dark
  // outline around the body.
  c.Polygon({{cx - 14 * k, neck}, {cx + 14 * k, neck}, {cx + 24 * k, footY}, {cx - 24 * k, footY}},
            Darker(colour, 0.35f));
  c.Polygon({{cx - 11 * k, neck + 3 * k}, {cx + 11 * k, neck + 3 * k}, {cx + 20 * k, footY - 2 * k},
             {cx - 20 * k, footY - 2 * k}},
            colour);
  // The arm reaches toward dir, and the eye at 530 is shifted the same way, which sets the way the
  // figure faces.
  c.Line(cx, neck + 12 * k, cx + dir * 22 * k, neck + 34 * k, 6 * k, Darker(colour, 0.35f));
  c.Circle(cx, neck - 14 * k, 15 * k, Darker(colour, 0.45f));
  c.Circle(cx, neck - 14 * k, 13 * k, Lighter(colour, 0.55f));
  c.Circle(cx + dir * 6 * k, neck - 16 * k, 2.5f * k, Rgba{20, 20, 20, 255});
}

void PaintSubject(Art& art, RectI r, const Subject& subject) {
  Canvas& c = art.Picture;
  const Palette palette = PaletteOf(subject.Where);
  c.FillGradient(r, palette.Top, palette.Bottom);
  // Rolling ground along the foot of the picture.
  const float groundY = float(r.Y) + float(r.H) * 0.78f;
  // The polygon starts at the bottom-left corner and ends at the bottom-right one (544), so the
  // fill closes beneath the wavy top edge.
  std::vector<PointF> ground{{float(r.X), float(r.Y + r.H)}};
  // Samples every 8 pixels; the right edge itself is sampled only when r.W is a multiple of 8.
  for (int x = 0; x <= r.W; x += 8) {
    // Two sine waves add up to at most 10 pixels above or below groundY; t = x / 60 gives hills
    // about 377 pixels apart.
    const float t = float(x) / 60.0f;
    ground.push_back({float(r.X + x), groundY + 6.0f * std::sin(t) + 4.0f * std::sin(t * 2.7f + 1.0f)});
  }
  ground.push_back({float(r.X + r.W), float(r.Y + r.H)});
  c.Polygon(ground, palette.Ground);
  if (subject.Where == Place::Night) {
    // One star per 4000 square pixels: a 400 x 300 picture gets 30 stars.
    for (int i = 0; i < r.W * r.H / 4000; ++i) {
      // Multiplying the index by 97 and by 53, then taking the remainder, spreads stars without
      // any randomness, and y stays in the top 70%. The max(..., 1) avoids a remainder by zero on
      // an empty rectangle.
      const float x = float(r.X) + float((i * 97) % std::max(r.W, 1));
      const float y = float(r.Y) + float((i * 53) % std::max(int(float(r.H) * 0.7f), 1));
      c.Circle(x, y, 1.2f, Rgba{255, 255, 230, 220});
    }
  }
  // Whichever is smaller of 55% of the height and 90% of the width: for 400 x 300 that is min(165,
  // 360) = 165.
  const float height = std::min(float(r.H) * 0.55f, float(r.W) * 0.9f);
  if (subject.Figures == 1) {
    StandingFigure(c, float(r.X) + float(r.W) / 2, groundY + 4, height, subject.First, 1.0f);
  } else if (subject.Figures == 2) {
    // A pair stands at 32% and 68% of the width at 80% of the size, and the second figure faces
    // left, toward the first.
    StandingFigure(c, float(r.X) + float(r.W) * 0.32f, groundY + 4, height * 0.8f, subject.First, 1.0f);
    StandingFigure(c, float(r.X) + float(r.W) * 0.68f, groundY + 4, height * 0.8f, subject.Second, -1.0f);
  }
  if (!subject.Caption.empty()) {
    // Caption height is one twelfth of the picture, clamped to 14 through 28: a height of 300
    // gives 25, and a height of 120 gives 10, raised to 14.
    const int h = std::clamp(r.H / 12, 14, 28);
    art.Label({r.X + 8, r.Y + r.H - h - 8, r.W - 16, h}, subject.Caption, Rgba{255, 250, 235, 255}, float(h),
              Align::Centre);
  }
  // Drawn last, so the border lies over the sky, the ground, the figures and the caption.
  c.Frame(r, 2, Darker(palette.Top, 0.5f));
}

// The phrase turned a quarter turn clockwise: its lines read downward, the first on the right.
void PaintColumn(Art& art, int x, int width, std::string_view phrase) {
  // With no " / ", substr(0, npos) at 580 takes the whole phrase, and 581 is skipped; otherwise
  // substr(split + 3) skips the three separator characters.
  const size_t split = phrase.find(" / ");
  const int lines = split == std::string_view::npos ? 1 : 2;
  // A column wider than the cover keeps its words in the part the cover hides.
  const int box = lines == 1 ? std::min(width, CoverWidth) : width;
  // The words are first laid out horizontally on a scratch canvas WordsLength wide and box tall,
  // then copied across turned.
  Canvas words(WordsLength, box);
  TextStyle style;
  style.Colour = Rgba{250, 245, 225, 255};
  style.Outline = Rgba{0, 0, 0, 230};
  const int line = box / lines;
  style.Height = float(line) * 0.8f;
  art.Text.DrawFitted(words, {4, 0, WordsLength - 8, line}, phrase.substr(0, split), style);
  if (lines == 2) art.Text.DrawFitted(words, {4, line, WordsLength - 8, line}, phrase.substr(split + 3), style);
  Canvas& c = art.Picture;
  for (int ty = 0; ty < box; ++ty) {
    for (int tx = 0; tx < WordsLength; ++tx) {
      const Rgba p = words.At(tx, ty);
      // Pixel (tx, ty) goes to (x + box - 1 - ty, BandY + tx): the scratch canvas's top row lands
      // on the column's right edge and reads downward. Only pixels with nonzero alpha are written.
      if (p.A != 0) c.Fill({x + box - 1 - ty, BandY + tx, 1, 1}, p);
    }
  }
}

}  // namespace

// Sheet 0 is half as wide as the others; every sheet is BandY + ColumnHeight tall.
PictureSize EpilogueSheetSize(int sheet) { return sheet == 0 ? PictureSize{1024, 2080} : PictureSize{2048, 2080}; }

Canvas PaintEpilogueSheet(int sheet, const TextFace& text) {
  const PictureSize size = EpilogueSheetSize(sheet);
  Canvas canvas(size.Width, size.Height);
  // A single-cell grid: every position here comes from the rows' source rectangles, not from
  // cells.
  Art art(canvas, text, 1, 1);
  // The plain cover: opaque black, so that it hides the column under it and shows nothing on the dark
  // screen. Sheet 3 has a wide text column in its place.
  if (sheet != 3) canvas.Fill({0, BandY, CoverWidth, ColumnHeight}, Rgba{0, 0, 0, 255});
  // Each sheet walks every row of every route, so the picture and column counters follow list
  // order across all sheets, and a row on another sheet still uses up its subject or phrase.
  for (size_t route = 0; route < Routes.size(); ++route) {
    size_t picture = 0, column = 0;
    for (const EPILOGUE_ROW& row : EpilogueRoutes[route].Rows) {
      switch (row.Builder) {
        case EPILOGUE_BUILDER::AddPicture:
          if (row.Sheet == sheet && picture < Routes[route].Pictures.size()) {
            PaintSubject(art, {row.SrcX, row.SrcY, row.Width, row.Height}, Routes[route].Pictures[picture]);
          }
          // Advanced even when the row belongs to another sheet or has no subject, so that later
          // rows keep their own index.
          ++picture;
          break;
        case EPILOGUE_BUILDER::AddText:
        case EPILOGUE_BUILDER::AddFadeText:
          if (row.Sheet == sheet && column < Routes[route].Texts.size()) {
            PaintColumn(art, row.SrcX, row.Width, Routes[route].Texts[column]);
          }
          ++column;
          break;
        // Fill rows take no subject or phrase and leave both counters alone.
        case EPILOGUE_BUILDER::AddFill:
          break;
      }
    }
  }
  return canvas;
}

// A route number outside the table gives 0 rather than an error; EpiloguePhraseCount works the
// same way.
size_t EpilogueSubjectCount(size_t route) { return route < Routes.size() ? Routes[route].Pictures.size() : 0; }

size_t EpiloguePhraseCount(size_t route) { return route < Routes.size() ? Routes[route].Texts.size() : 0; }
