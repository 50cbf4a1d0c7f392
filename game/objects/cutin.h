// The cut-ins: title overlays laid over the play and the HUD for a few seconds (the stage title, the title
// of the music that starts, and a picture sliding in from the left that nothing makes). They live in the
// game object's CutinList, count frames, and stand still but are still drawn while the play is paused.
#pragma once

#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "platform/d3d9.h"

class CCutin : public CMover {
 public:
  // A free slot of CutinList, or null when it is full: the cut-in is then not made.
  TASK_FAMILY_ALLOCATION(Game->CutinList.get())

  // At (x, y), depth -300.
  CCutin(float x, float y);
};

// The stage title for 300 frames: the stage label, the subtitle and the title, each over its black
// shadow 4 pixels right and down; invisible for a second, then fading in, holding and fading out.
class CCutinStageTitle : public CCutin {
 public:
  // The second argument is not used. Subtitle 1 takes two rows of the strip, so every later subtitle
  // starts one row further down.
  CCutinStageTitle(int32_t stageRow, int32_t unused, int32_t subtitleRow, int32_t titleRow);
  CCutinStageTitle(int32_t stageRow, int32_t unused, int32_t subtitleRow, int32_t subtitleLines, int32_t titleRow);
  bool Move() override;
  void Draw() override;
  // The opacity now, 0 to 255.
  int32_t Opacity() const;

  int32_t Count = 0;
  int32_t StageRow;
  int32_t SubtitleRow;
  int32_t SubtitleLines = 1;
  int32_t TitleRow;
};

// The title of the music track (row `track` of the strip) at the bottom left for 600 frames.
class CCutinBgm : public CCutin {
 public:
  explicit CCutinBgm(int32_t track);
  bool Move() override;
  void Draw() override;
  int32_t Opacity() const;

  int32_t Count = 0;
  int32_t Track;
};

// TX_6001 sliding right from x -130 by a pixel a frame for 50 frames, shown from frame 31: fading in to
// frame 35, whole from 36 to 45, fading out from 46.
class CCutinSpecial : public CCutin {
 public:
  CCutinSpecial(int32_t, int32_t);
  bool Move() override;
  void Draw() override;
  int32_t Opacity() const;

  int32_t Count = 0;
};

static_assert(FitsSlot<CCutin, CutinSlotSize>);
static_assert(FitsSlot<CCutinStageTitle, CutinSlotSize>);
static_assert(FitsSlot<CCutinBgm, CutinSlotSize>);
static_assert(FitsSlot<CCutinSpecial, CutinSlotSize>);
