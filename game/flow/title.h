// The title menu: story, practice, options and quit; left alone for twelve seconds it shows the ranking.
#pragma once

#include "game/flow/scene.h"

class CTitle : public CSceneCommon {
 public:
  // Cursor on story; asks for the title music.
  CTitle();

  void Update() override;
  void Draw() override;

  // Frames without a cursor move before the ranking takes over.
  static constexpr int32_t IdleLength = 720;
};

// A scene that stays and draws nothing; no screen makes it.
class CTitleWait : public CScene {
 public:
  CTitleWait() = default;
  bool Move() override { return true; }
};

static_assert(FitsSlot<CTitle, SceneSlotSize>);
static_assert(FitsSlot<CTitleWait, SceneSlotSize>);
