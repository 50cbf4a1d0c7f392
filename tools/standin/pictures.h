// The stand-in geometry of every resource of the catalogue, and the pictures painted to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/catalogue.h"
#include "tools/standin/art.h"
#include "tools/standin/canvas.h"
#include "tools/standin/textface.h"

struct PictureSize {
  int Width;
  int Height;
};

// Sizes chosen from the rectangles, cells and offsets that the game's draws use; each divides by its grid.
PictureSize StandinSize(std::string_view pictureName);
PictureSize DataMapSize(std::string_view dataMapName);

Canvas PaintPicture(const PICTURE_ENTRY& entry, const TextFace& text);
// The stage select's pictures by slot: the backdrop fills the screen, each line fits the 70 pixels
// between the lines' places.
PictureSize StageSelectSize(int slot);
Canvas PaintStageSelectPicture(int slot, const TextFace& text);
// The conversations' pictures by slot of their table: four text pages, the name plates, the face atlas and
// the portraits' left-face sheet.
PictureSize ConversationPictureSize(int slot);
Canvas PaintConversationPicture(int slot, const TextFace& text);
// The speaker a name plate names, empty for a plate no message shows; the figure whose colour it takes.
std::string_view ConversationPlateName(int plate);
Figure ConversationPlateFigure(int plate);
// The text of a text-page line that a message uses, a line of talk; empty for a line no message uses.
std::string ConversationLineText(int page, int line);
// The legend of a text page: one entry per conversation with lines on it, in the rows' order, naming its
// id and its first and last line ("1121: 41-46").
std::vector<std::string> ConversationLegend(int page);
// The lines that messages use, light on a transparent ground, and the page's legend in lines no message
// uses.
void PaintTextPage(Art& art, int page);
// The epilogue sheets 0 to 3: the pictures of their routes' rows above the text band at y 1568, the
// routes' text columns in it, and the cover strip at its left end. Tall enough for the whole band, wide
// enough for every column side by side.
PictureSize EpilogueSheetSize(int sheet);
Canvas PaintEpilogueSheet(int sheet, const TextFace& text);
// How many pictures and phrases the painter has for a route: one per picture row and per text row.
size_t EpilogueSubjectCount(size_t route);
size_t EpiloguePhraseCount(size_t route);
Canvas PaintFont(const FONT_ENTRY& font, const TextFace& text);
// Magenta (the key colour: no bullet) with a simple opaque shape.
Canvas PaintDataMapPicture(const DATA_MAP_ENTRY& entry, const TextFace& text);
