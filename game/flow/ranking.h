// The ranking: the three story routes' high scores over a darkened, moving stage background. And the stage
// select, a five-line menu that ends on its own and leaves its choice in Cursor for whoever made it.
#pragma once

#include "game/core/hud.h"
#include "game/flow/scene.h"
#include "game/objects/bgcontrol.h"

class CDisplayRanking : public CSceneCommon {
 public:
  // Picks one of the stage backgrounds 6 to 10 with one random draw.
  CDisplayRanking();
  // Ends the background it made, if that still lives.
  ~CDisplayRanking() override;

  void Update() override;
  void Draw() override;

  // Frames of Update before the title comes back on its own.
  static constexpr int32_t ShowLength = 360;

  int32_t ShowCount = 0;
  TaskHandle<CBGControler> Background;
  CDigitCounter ScoreCounter{12};
};

class CSelectStage : public CScene {
 public:
  CSelectStage() = default;

  bool Move() override;
  void Draw() override;

  // Frames without input at the start, and frames from a decision to the end.
  static constexpr int32_t WaitLength = 60;
  // The line a cancel leaves in Cursor.
  static constexpr int32_t Cancelled = 6;
};

static_assert(FitsSlot<CDisplayRanking, SceneSlotSize>);
static_assert(FitsSlot<CSelectStage, SceneSlotSize>);
