// The conversations' pictures: the text pages, the name plates, the face atlas with its frame piece, and the
// portraits' left-face sheet.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <string>
#include <vector>

#include "game/core/conversation_pictures.h"
#include "game/story/conversation_rows.h"
#include "tools/standin/art.h"
#include "tools/standin/pictures.h"

namespace {

constexpr int FaceCell = 128;
constexpr int FrameY = 1024;
constexpr int FrameSize = 144;

// The character of each face row: 0 Kay, 1 Arc, 2 Char, 3 Char in her second form, 4 Kecha, 5 Gasper,
// 6 Sheep, 7 Fel, 8 to 10 Arc's three copies.
constexpr Figure FaceRowFigures[11] = {Figure::Kay,    Figure::Arc,   Figure::Char, Figure::CharEx,
                                       Figure::Kecha,  Figure::Gasper, Figure::Sheep, Figure::Fel,
                                       Figure::Arc,    Figure::Arc,   Figure::Arc};

// A face looking towards the other side, with eyes open (0), half shut (1) or shut (2), and a mouth shut (0),
// half open (1) or open (2); `mood` adds brows and marks for the atlas's eight expressions.
void PaintFace(Canvas& c, RectI r, Rgba hue, bool facingLeft, int eyes, int mouth, int mood) {
  const float s = float(r.W) / 128.0f;
  const float cx = float(r.X) + 64 * s;
  const float cy = float(r.Y) + 68 * s;
  const float look = facingLeft ? -6 * s : 6 * s;
  c.Ellipse(cx, cy - 6 * s, 54 * s, 58 * s, Mix(hue, Rgba{40, 40, 40, 255}, 0.45f));  // hair
  c.Ellipse(cx + look * 0.5f, cy + 6 * s, 42 * s, 46 * s, Rgba{250, 222, 196, 255});  // face
  c.Ellipse(cx, cy - 40 * s, 50 * s, 20 * s, hue);                                     // fringe
  const Rgba ink{40, 30, 40, 255};
  for (int side = -1; side <= 1; side += 2) {
    const float ex = cx + look + float(side) * 16 * s;
    const float ey = cy + 2 * s;
    if (eyes == 0) {
      c.Ellipse(ex, ey, 6 * s, 9 * s, ink);
      c.Circle(ex + look * 0.3f, ey - 3 * s, 2 * s, Rgba{255, 255, 255, 255});
    } else if (eyes == 1) {
      c.Ellipse(ex, ey + 2 * s, 6 * s, 4 * s, ink);
    } else {
      c.Line(ex - 7 * s, ey + 2 * s, ex + 7 * s, ey + 2 * s, 2.5f * s, ink);
    }
    // Brows: raised in surprise (4), slanted in anger (6).
    const float tilt = mood == 6 ? float(side) * -4 * s : 0;
    const float lift = mood == 4 ? -6 * s : 0;
    c.Line(ex - 8 * s, ey - 14 * s + lift - tilt, ex + 8 * s, ey - 14 * s + lift + tilt, 2.5f * s, ink);
  }
  const float mx = cx + look;
  const float my = cy + 30 * s;
  const Rgba lips{170, 60, 70, 255};
  if (mouth == 2) {
    c.Ellipse(mx, my, 8 * s, 7 * s, lips);
  } else if (mouth == 1) {
    c.Ellipse(mx, my, 8 * s, 3.5f * s, lips);
  } else if (mood == 1) {
    c.Ring(mx, my - 6 * s, 9 * s, 2.5f * s, lips);  // a smile, its top hidden below
    c.Ellipse(mx, my - 8 * s, 12 * s, 6 * s, Rgba{250, 222, 196, 255});
  } else if (mood == 3) {
    c.Ring(mx, my + 8 * s, 9 * s, 2.5f * s, lips);  // a frown
    c.Ellipse(mx, my + 10 * s, 12 * s, 6 * s, Rgba{250, 222, 196, 255});
  } else {
    c.Line(mx - 8 * s, my, mx + 8 * s, my, 2.5f * s, lips);
  }
  if (mood == 7) c.Ellipse(cx + look - 34 * s, cy - 16 * s, 4 * s, 7 * s, Rgba{120, 190, 255, 230});  // sweat
  if (mood == 5) c.Ellipse(cx + look + float(facingLeft ? -1 : 1) * 28 * s, cy + 18 * s, 7 * s, 4 * s,
                           Rgba{240, 120, 140, 160});  // a blush
}

// The atlas's eight expressions: eyes, mouth and mood.
struct EXPRESSION {
  int Eyes, Mouth, Mood;
};
constexpr EXPRESSION Expressions[8] = {{0, 0, 0}, {0, 0, 1}, {0, 2, 2}, {0, 0, 3},
                                       {0, 2, 4}, {2, 0, 5}, {0, 1, 6}, {1, 0, 7}};

void PaintFaceAtlas(Art& art) {
  Canvas& c = art.Picture;
  for (int row = 0; row < 11; ++row) {
    const Figure figure = FaceRowFigures[row];
    Rgba hue = FigureColour(figure);
    // Arc's copies: her colours, paler with each copy.
    if (row >= 8) hue = Mix(hue, Rgba{230, 230, 255, 255}, 0.25f * float(row - 7));
    for (int column = 0; column < 16; ++column) {
      const bool right = column >= 8;
      // Left faces are never used in rows 8 to 10, where the frame piece lies.
      if (row >= 8 && !right) continue;
      const RectI cell{column * FaceCell, row * FaceCell, FaceCell, FaceCell};
      const EXPRESSION& e = Expressions[column % 8];
      PaintFace(c, cell, hue, right, e.Eyes, e.Mouth, e.Mood);
    }
    // Who each row is, beside the frame piece in the left half of rows 8 to 10, where no face is drawn.
    std::string name(FigureName(figure));
    if (row >= 8) name += " copy " + std::to_string(row - 7);
    art.Legend({FrameSize + 24, FrameY + 16 + 32 * row, 600, 28}, "row " + std::to_string(row) + ": " + name, 22.0f);
  }
  // The frame piece: a border 8 pixels wide around the 128-pixel face, open in the middle.
  const RectI frame{0, FrameY, FrameSize, FrameSize};
  c.Frame(frame, 8, Rgba{200, 170, 90, 255});
  c.Frame({frame.X + 2, frame.Y + 2, frame.W - 4, frame.H - 4}, 2, Rgba{250, 235, 170, 255});
}

// Cells 0 to 10 of the portraits' left faces: eye frame e and mouth frame m in cell 4e + m, and the
// half-shut eyes of the second family in cells 8 to 10.
void PaintLeftFaces(Art& art) {
  const Rgba hue = FigureColour(Figure::Kay);
  for (int cell = 0; cell <= 10; ++cell) {
    const int eyes = cell < 4 ? 0 : cell < 8 ? 2 : 1;
    PaintFace(art.Picture, art.Cell(cell), hue, false, eyes, cell % 4, 0);
  }
}

void PaintPlates(Art& art) {
  for (int plate = 0; plate < 14; ++plate) {
    const std::string_view name = ConversationPlateName(plate);
    if (name.empty()) continue;
    const RectI strip{0, 24 * plate + 3, 256, 24};
    Rgba hue = plate == 9 ? Rgba{150, 150, 160, 255} : FigureColour(ConversationPlateFigure(plate));
    art.Picture.FillGradient({strip.X, strip.Y + 2, 220, strip.H - 4}, WithAlpha(hue, 230),
                             WithAlpha(Mix(hue, Rgba{0, 0, 0, 255}, 0.5f), 200));
    art.Label({strip.X + 10, strip.Y + 2, 200, strip.H - 4}, name, Rgba{255, 255, 255, 255}, 18.0f);
  }
}

}  // namespace

std::string_view ConversationPlateName(int plate) {
  switch (plate) {
    case 9: return "???";
    case 11: return "Arc copy 1";
    case 12: return "Arc copy 2";
    case 13: return "Arc copy 3";
    default: return plate >= 0 && plate <= 6 ? FigureName(ConversationPlateFigure(plate)) : std::string_view();
  }
}

Figure ConversationPlateFigure(int plate) {
  constexpr Figure Plates[7] = {Figure::Kay,    Figure::Arc,   Figure::Char, Figure::Kecha,
                                Figure::Gasper, Figure::Sheep, Figure::Fel};
  return plate >= 0 && plate <= 6 ? Plates[plate] : Figure::Arc;
}

PictureSize ConversationPictureSize(int slot) {
  const CONVERSATION_PICTURE& p = ConversationPictureTable[size_t(slot)];
  return {p.Width, p.Height};
}

Canvas PaintConversationPicture(int slot, const TextFace& text) {
  const CONVERSATION_PICTURE& p = ConversationPictureTable[size_t(slot)];
  Canvas canvas(p.Width, p.Height);
  Art art(canvas, text, p.Rows, p.Columns);
  if (slot < TextPageCount) {
    PaintTextPage(art, slot);
  } else if (slot == TextPageCount) {
    PaintPlates(art);
  } else if (slot == TextPageCount + 1) {
    PaintFaceAtlas(art);
  } else {
    PaintLeftFaces(art);
  }
  return canvas;
}

namespace {

// Lines of talk that fit any speaker and any moment, so that a page reads as dialogue.
constexpr const char* kTalk[] = {
    "So you made it this far after all.",   "The wind is changing over the hills.",
    "I did not expect to see you here.",    "Stand aside. I have somewhere to be.",
    "Then we settle this the usual way.",   "Hm. That is not what I was told.",
    "Wait, let me think about this.",       "You are quicker than you look.",
    "Nobody comes up here without a reason.", "Fine. Show me what you can do.",
    "The gate closes at sundown.",          "I only came to have a look around.",
    "Is that really all you wanted?",       "Let us not drag this out.",
    "Everyone has been looking for you.",   "The sky looks strange tonight.",
    "I will not go easy on you.",           "You should turn back while you can.",
    "That was close. Too close.",           "Come on, we are nearly there.",
    "Strange... it was here a moment ago.", "Then there is nothing more to say.",
    "Keep your voice down, someone is near.", "Why does everyone want a fight today?",
    "I know that look. What happened?",     "Don't worry, I will be careful.",
    "Well, that went better than planned.", "You again? This is getting tiresome.",
    "Follow me, and try to keep up.",       "It is quiet. Maybe too quiet.",
    "I have heard enough of your excuses.", "Thank you. I mean it.",
};

bool LineUsed(int page, int line) {
  for (const CONVERSATION_ROW& row : ConversationRows) {
    if (row.Page == page && line >= row.FirstLine && line < row.FirstLine + row.LineNum) return true;
  }
  return false;
}

RectI LineStrip(int line) { return {512 * (line / 82), 24 * (line % 82) + 3, 512, 23}; }

}  // namespace

std::string ConversationLineText(int page, int line) {
  if (!LineUsed(page, line)) return {};
  // Neighbouring lines take sentences far apart in the list, so that a message does not repeat itself.
  constexpr size_t count = std::size(kTalk);
  return kTalk[(size_t(page) * 11 + size_t(line) * 7) % count];
}

std::vector<std::string> ConversationLegend(int page) {
  std::vector<std::string> entries;
  int32_t id = -1;
  int first = 0, last = 0;
  auto flush = [&] {
    if (id < 0) return;
    char entry[32];
    std::snprintf(entry, sizeof entry, "%04d: %d-%d", int(id), first, last);
    entries.push_back(entry);
  };
  for (const CONVERSATION_ROW& row : ConversationRows) {
    if (row.Page != page) continue;
    if (row.Id != id) {
      flush();
      id = row.Id;
      first = row.FirstLine;
      last = row.FirstLine;
    }
    first = std::min(first, int(row.FirstLine));
    last = std::max(last, int(row.FirstLine + row.LineNum - 1));
  }
  flush();
  return entries;
}

void PaintTextPage(Art& art, int page) {
  for (int line = 0; line < 4 * 82; ++line) {
    const std::string text = ConversationLineText(page, line);
    if (text.empty()) continue;
    const RectI strip = LineStrip(line);
    art.Label({strip.X + 8, strip.Y + 1, strip.W - 16, strip.H - 2}, text, Rgba{240, 240, 235, 255}, 19.0f,
              Align::Left, false);
  }
  // Which conversation uses which lines, four to a strip, in strips no message shows, from the page's end.
  const std::vector<std::string> legend = ConversationLegend(page);
  size_t next = 0;
  for (int line = 4 * 82 - 1; line >= 0 && next < legend.size(); --line) {
    if (LineUsed(page, line)) continue;
    const RectI strip = LineStrip(line);
    for (int slot = 0; slot < 4 && next < legend.size(); ++slot, ++next) {
      art.Legend({strip.X + 4 + 127 * slot, strip.Y + 3, 123, strip.H - 6}, legend[next], 14.0f);
    }
  }
}
