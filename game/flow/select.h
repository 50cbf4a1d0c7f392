// The character select: one of three characters, then one of six shot types; story mode goes on to the
// stages, practice to the pattern select, bomb goes back.
#pragma once

#include "game/flow/scene.h"

class CSelectCharacter : public CSceneCommon {
 public:
  // On Kay and the first shot type; asks for the title music.
  CSelectCharacter();

  void Update() override;
  void Draw() override;
  // In story mode the stages follow.
  void OnEnd() override;

  enum : int32_t { STATE_CHARACTER = 0, STATE_SHOT_TYPE = 1, STATE_ROUTE = 2 };

  // The story route of each character (0 Char, 1 Kay, 2 Arc).
  static constexpr int32_t RouteOf[3] = {2, 0, 4};

  int32_t ShotCursor = 0;
  int32_t PrevShotCursor = 0;
  int32_t RouteCursor = 0;
  int32_t PrevRouteCursor = 0;
  // 0 to 60: darkens the picture while the shot type is chosen.
  int32_t DimCount = 0;
  // Frames since the character last changed: slides and fades the character in.
  int32_t SlideCount = 0;
  int32_t State = STATE_CHARACTER;
  // 0 to 20: frames since the shot type last changed.
  int32_t ShotSlide = 0;
  uint8_t StartStory = 0;
};

static_assert(FitsSlot<CSelectCharacter, SceneSlotSize>);
