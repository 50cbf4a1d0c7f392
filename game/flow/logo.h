// The opening logo: fades in from black, shows for a second, and fades out to the title.
#pragma once

#include "game/flow/scene.h"

class CCircleLogo : public CSceneCommon {
 public:
  // Starts the screen's fade-in from black.
  CCircleLogo();

  void Update() override;
  void Draw() override;

  // Update runs this many frames before the fade-out starts.
  static constexpr int32_t ShowLength = 60;
};

static_assert(FitsSlot<CCircleLogo, SceneSlotSize>);
