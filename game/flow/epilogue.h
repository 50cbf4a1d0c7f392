// The epilogue of a story route: a timeline of pictures, plain fills and columns of text that come in,
// stand and go at fixed frames over music of its own. Holding shot runs it twenty times as fast. The play
// stays frozen from its making to its end.
#pragma once

#include <cstdint>

#include "game/flow/scene.h"

struct PICTURE_DATA {
  int32_t Start;
  int32_t StartX, StartY;
  int32_t FadeIn;
  int32_t RestX, RestY;
  int32_t Hold;
  int32_t EndX, EndY;
  int32_t FadeOut;
  int32_t Sheet;
  int32_t SrcY, SrcX;
  int32_t Height, Width;
  int32_t Fill;  // 0 a picture, 1 a fill in the screen's grey, 2 a black fill
};

// A column of vertical text 512 pixels tall.
struct TEXT_DATA {
  int32_t Start;
  int32_t X, Y;
  int32_t FadeIn;
  int32_t Hold;
  int32_t FadeOut;
  int32_t Sheet;
  int32_t SrcY, SrcX;
  int32_t Width;
  uint8_t Style;  // 0 uncovered by a sliding cover, 1 faded in
};

class CEpilouge : public CScene {
 public:
  static constexpr int32_t MaxPictures = 25;
  static constexpr int32_t MaxTexts = 35;
  static constexpr int32_t TextHeight = 512;
  // The cover strip of every sheet: at source (0, 1568), this wide and TextHeight tall.
  static constexpr int32_t CoverWidth = 24;
  static constexpr int32_t TextBandY = 1568;

  // Routes 0 to 5; any other is empty and closes once its clock passes 10000.
  explicit CEpilouge(int32_t route);
  ~CEpilouge() override;

  bool Move() override;
  void Draw() override;

  // Each appends one row to its list; a full list takes no more.
  void AddPicture(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t startX, int32_t startY,
                  int32_t restX, int32_t restY, int32_t endX, int32_t endY, int32_t sheet, int32_t srcY,
                  int32_t srcX, int32_t height, int32_t width);
  void AddFill(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t startX, int32_t startY,
               int32_t restX, int32_t restY, int32_t endX, int32_t endY, int32_t sheet, int32_t height, int32_t width,
               int32_t fill);
  void AddText(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t x, int32_t y, int32_t sheet,
               int32_t srcY, int32_t srcX, int32_t width);
  void AddFadeText(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t x, int32_t y,
                   int32_t sheet, int32_t srcY, int32_t srcX, int32_t width);

  int32_t FrameCount = 0;
  int32_t EndFrame = 10000;
  int32_t PictureCount = 0;
  int32_t TextCount = 0;
  int32_t EndCount = 0;
  PICTURE_DATA Pictures[MaxPictures] = {};
  TEXT_DATA Texts[MaxTexts] = {};

 private:
  void AddTextRow(int32_t start, int32_t fadeIn, int32_t hold, int32_t fadeOut, int32_t x, int32_t y, int32_t sheet,
                  int32_t srcY, int32_t srcX, int32_t width, uint8_t style);
  void DrawFills(int32_t grey) const;
  void DrawCoveredTexts(int32_t grey) const;
  void DrawPictures(int32_t grey) const;
  void DrawFadeTexts(int32_t grey) const;
};

static_assert(FitsSlot<CEpilouge, SceneSlotSize>);
