/*
 * Runs an epilogue route as a clock over fixed rows. The constructor turns the route's table into
 * picture and text rows, Move advances FrameCount, and Draw asks each row where the clock now puts
 * it. RowTime splits a row's life into fade-in, hold and fade-out, each with a progress from 0 to
 * 1. That progress sets the alpha and, for pictures and fills, a place moved between three points.
 * Draw paints in four passes (fills, covered texts, pictures, faded texts), so each later kind
 * lies over the earlier ones. Once the clock passes EndFrame, the music fades and the scene
 * closes.
 */
#include "game/flow/epilogue.h"

#include "game/core/padmap.h"
#include "game/flow/epilogue_rows.h"
#include "libgame/texture.h"

namespace {

// The music fade and the closing count in Move both use this length.
constexpr int32_t MusicFadeFrames = 30;

// Where a row stands in its time: not shown, or in one of its three phases with its progress p (0 to 1).
enum class ROW_PHASE { Hidden, FadeIn, Hold, FadeOut };

struct ROW_TIME {
  ROW_PHASE Phase = ROW_PHASE::Hidden;
  float P = 0;
};

// A phase of length 0 is never entered, so p never divides by 0.
ROW_TIME RowTime(int32_t clock, int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut) {
  // A row is hidden on its start frame itself and from its last frame on. Start 100, fadeIn 30,
  // hold 60 and fadeOut 30 give fade-in p 0.5 at 115, hold p 0.5 at 160, fade-out p 0.5 at 205,
  // and hidden at 220.
  if (clock <= start || clock >= start + fadeIn + hold + fadeOut) return {};
  if (clock < start + fadeIn) return {ROW_PHASE::FadeIn, float(clock - start) / float(fadeIn)};
  if (clock < start + fadeIn + hold) return {ROW_PHASE::Hold, float(clock - start - fadeIn) / float(hold)};
  return {ROW_PHASE::FadeOut, float(clock - start - fadeIn - hold) / float(fadeOut)};
}

// 255 p coming in, 255 standing, 255 (1 - p) going.
int32_t FadeAlpha(const ROW_TIME& time) {
  switch (time.Phase) {
    case ROW_PHASE::FadeIn:
      return int32_t(255.0f * time.P);
    case ROW_PHASE::FadeOut:
      return int32_t(255.0f * (1.0f - time.P));
    default:
      return 255;
  }
}

// An empty slot or a number past the four sheets draws nothing.
CSpriteSheet* Sheet(int32_t sheet) {
  if (sheet < 0 || sheet >= 4) return nullptr;
  return Game->EpilogueSheet[sheet];
}

struct PLACE {
  float X, Y;
};

PLACE PicturePlace(const PICTURE_DATA& row, const ROW_TIME& time) {
  // Interpolates and truncates to whole pixels: from 0 to 100 at p 0.25 gives 25. In the hold the
  // row rests, so a picture moves only while it fades.
  auto along = [&time](int32_t from, int32_t to) { return float(int32_t(float(from) + float(to - from) * time.P)); };
  switch (time.Phase) {
    case ROW_PHASE::FadeIn:
      return {along(row.StartX, row.RestX), along(row.StartY, row.RestY)};
    case ROW_PHASE::FadeOut:
      return {along(row.RestX, row.EndX), along(row.RestY, row.EndY)};
    default:
      return {float(row.RestX), float(row.RestY)};
  }
}

ROW_TIME TimeOf(const PICTURE_DATA& row, int32_t clock) {
  return RowTime(clock, row.Start, row.FadeIn, row.Hold, row.FadeOut);
}

ROW_TIME TimeOf(const TEXT_DATA& row, int32_t clock) {
  return RowTime(clock, row.Start, row.FadeIn, row.Hold, row.FadeOut);
}

}  // namespace

// Freeze comes before the route check, so the destructor's Unfreeze balances it even for an empty
// route. An empty route also keeps EndFrame 10000 and asks for no music. Route 5 gets track 13,
// and every other valid route gets track 14.
CEpilouge::CEpilouge(int32_t route) {
  Game->Freeze();
  if (route < 0 || route >= int32_t(EpilogueRoutes.size())) return;
  Game->RequestMusic(route == 5 ? 13 : 14);
  const EPILOGUE_ROUTE& content = EpilogueRoutes[size_t(route)];
  // Rows are dispatched by Builder. The builders take SrcY before SrcX and Height before Width,
  // fills take no source rectangle, and rows beyond MaxPictures or MaxTexts are dropped by the
  // builders.
  for (const EPILOGUE_ROW& row : content.Rows) {
    switch (row.Builder) {
      case EPILOGUE_BUILDER::AddPicture:
        AddPicture(row.Start, row.FadeIn, row.Hold, row.FadeOut, row.StartX, row.StartY, row.RestX, row.RestY,
                   row.EndX, row.EndY, row.Sheet, row.SrcY, row.SrcX, row.Height, row.Width);
        break;
      case EPILOGUE_BUILDER::AddFill:
        AddFill(row.Start, row.FadeIn, row.Hold, row.FadeOut, row.StartX, row.StartY, row.RestX, row.RestY,
                row.EndX, row.EndY, row.Sheet, row.Height, row.Width, row.Fill);
        break;
      case EPILOGUE_BUILDER::AddText:
        AddText(row.Start, row.FadeIn, row.Hold, row.FadeOut, row.X, row.Y, row.Sheet, row.SrcY, row.SrcX,
                row.Width);
        break;
      case EPILOGUE_BUILDER::AddFadeText:
        AddFadeText(row.Start, row.FadeIn, row.Hold, row.FadeOut, row.X, row.Y, row.Sheet, row.SrcY, row.SrcX,
                    row.Width);
        break;
    }
  }
  EndFrame = content.EndFrame;
}

CEpilouge::~CEpilouge() { Game->Unfreeze(); }

bool CEpilouge::Move() {
  if (!Alive) return false;
  // Holding shot adds 20 a frame, so the clock can jump over frames and past EndFrame by up to 19;
  // rows are drawn only by where the clock lands.
  FrameCount += IsPadHeld(*Game->GetPad(), PAD_SHOT) ? 20 : 1;
  if (FrameCount <= EndFrame) return true;
  // The closing frames run at their own pace, shot or not.
  if (EndCount == 0) Game->FadeOutMusic(MusicFadeFrames);
  // EndCount 0 starts the music fade. Alive drops when EndCount reaches 31, just past the 30-frame
  // music fade.
  if (EndCount > MusicFadeFrames) Alive = 0;
  EndCount += 1;
  return true;
}

void CEpilouge::Draw() {
  const int32_t grey = Game->Fader->GetBrightness();
  DrawFills(grey);
  DrawCoveredTexts(grey);
  DrawPictures(grey);
  DrawFadeTexts(grey);
}

void CEpilouge::DrawFills(int32_t grey) const {
  for (int32_t i = 0; i < PictureCount; ++i) {
    const PICTURE_DATA& row = Pictures[i];
    const ROW_TIME time = TimeOf(row, FrameCount);
    // A fill is checked against its sheet number although it draws with RectTexture, so a fill
    // whose sheet is outside 0 to 3 is not shown.
    if (row.Fill == 0 || time.Phase == ROW_PHASE::Hidden || !Sheet(row.Sheet)) continue;
    const int32_t alpha = FadeAlpha(time);
    // Fill 1 fades over the screen's grey and fill 2 fades over black. Any other nonzero Fill is
    // drawn opaque in grey, without fading.
    const D3DCOLOR colour = row.Fill == 1 ? AlphaOverGrey(alpha, grey) : row.Fill == 2 ? AlphaOverGrey(alpha, 0) : AlphaOverGrey(255, grey);
    const PLACE place = PicturePlace(row, time);
    // Only the place and size matter for the plain rectangle; the source arguments are all zero.
    Game->RectTexture->Draw(place.X, place.Y, float(row.Width), float(row.Height), 0, 0, 0, 0, 0, colour);
  }
}

void CEpilouge::DrawCoveredTexts(int32_t grey) const {
  for (int32_t i = 0; i < TextCount; ++i) {
    const TEXT_DATA& row = Texts[i];
    const ROW_TIME time = TimeOf(row, FrameCount);
    CSpriteSheet* sheet = Sheet(row.Sheet);
    if (row.Style != 0 || time.Phase == ROW_PHASE::Hidden || !sheet) continue;
    // A covered text stands at full alpha while it comes in, because the cover does the
    // uncovering; it fades only on its way out.
    const D3DCOLOR colour = AlphaOverGrey(time.Phase == ROW_PHASE::FadeOut ? FadeAlpha(time) : 255, grey);
    sheet->DrawRect(float(row.X), float(row.Y), float(row.SrcX), float(row.SrcY), float(row.Width),
                    float(TextHeight), 0, colour);
    // The cover slides down off the column as it comes in, and then keeps to its foot.
    const int32_t drop = time.Phase == ROW_PHASE::FadeIn ? int32_t(600.0f * time.P) : 500;
    // The cover strip comes from the text's own sheet and is drawn drop pixels below the text's
    // top: at p 0.5 it stands 300 down, and after the fade-in at 500.
    sheet->DrawRect(float(row.X), float(row.Y + drop), 0, float(TextBandY), float(CoverWidth), float(TextHeight), 0,
                    colour);
  }
}

void CEpilouge::DrawPictures(int32_t grey) const {
  for (int32_t i = 0; i < PictureCount; ++i) {
    const PICTURE_DATA& row = Pictures[i];
    const ROW_TIME time = TimeOf(row, FrameCount);
    CSpriteSheet* sheet = Sheet(row.Sheet);
    // Fill rows are skipped here, so no row is drawn both as a fill and as a picture.
    if (row.Fill != 0 || time.Phase == ROW_PHASE::Hidden || !sheet) continue;
    const PLACE place = PicturePlace(row, time);
    sheet->DrawRect(place.X, place.Y, float(row.SrcX), float(row.SrcY), float(row.Width), float(row.Height), 0,
                    AlphaOverGrey(FadeAlpha(time), grey));
  }
}

void CEpilouge::DrawFadeTexts(int32_t grey) const {
  for (int32_t i = 0; i < TextCount; ++i) {
    const TEXT_DATA& row = Texts[i];
    const ROW_TIME time = TimeOf(row, FrameCount);
    CSpriteSheet* sheet = Sheet(row.Sheet);
    // Style 1 rows fade in and out through FadeAlpha and have no cover.
    if (row.Style != 1 || time.Phase == ROW_PHASE::Hidden || !sheet) continue;
    sheet->DrawRect(float(row.X), float(row.Y), float(row.SrcX), float(row.SrcY), float(row.Width),
                    float(TextHeight), 0, AlphaOverGrey(FadeAlpha(time), grey));
  }
}

void CEpilouge::AddPicture(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t startX,
                           int32_t startY, int32_t restX, int32_t restY, int32_t endX, int32_t endY, int32_t sheet,
                           int32_t srcY, int32_t srcX, int32_t height, int32_t width) {
  if (PictureCount >= MaxPictures) return;
  // The braces follow PICTURE_DATA's field order, which interleaves the times with the points, not
  // the parameter order; Fill 0 marks a picture.
  Pictures[PictureCount++] = {start, startX, startY, fadeIn, restX,  restY, hold,   endX,
                              endY,  fadeOut, sheet, srcY,   srcX,   height, width, 0};
}

void CEpilouge::AddFill(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t startX, int32_t startY,
                        int32_t restX, int32_t restY, int32_t endX, int32_t endY, int32_t sheet, int32_t height,
                        int32_t width, int32_t fill) {
  if (PictureCount >= MaxPictures) return;
  // Fills keep a zero source rectangle, which DrawFills never reads.
  Pictures[PictureCount++] = {start, startX, startY, fadeIn, restX, restY,  hold,  endX,
                              endY,  fadeOut, sheet, 0,      0,     height, width, fill};
}

void CEpilouge::AddText(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t x, int32_t y,
                        int32_t sheet, int32_t srcY, int32_t srcX, int32_t width) {
  // Style 0 sends the row to DrawCoveredTexts; AddFadeText's style 1 sends it to DrawFadeTexts.
  AddTextRow(start, fadeIn, hold, fadeOut, x, y, sheet, srcY, srcX, width, 0);
}

void CEpilouge::AddFadeText(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t x, int32_t y,
                            int32_t sheet, int32_t srcY, int32_t srcX, int32_t width) {
  AddTextRow(start, fadeIn, hold, fadeOut, x, y, sheet, srcY, srcX, width, 1);
}

void CEpilouge::AddTextRow(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t x, int32_t y,
                           int32_t sheet, int32_t srcY, int32_t srcX, int32_t width, uint8_t style) {
  if (TextCount >= MaxTexts) return;
  // The braces follow TEXT_DATA's field order.
  Texts[TextCount++] = {start, x, y, fadeIn, hold, fadeOut, sheet, srcY, srcX, width, style};
}
