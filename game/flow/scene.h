// Scenes: every screen of the game is a task in the game object's SceneList, moved last in every frame,
// also while the game is paused. Menu scenes fade in, run, and leave by fading out to the next scene's id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/brakel.h"
#include "game/core/mover.h"
#include "game/core/scenes.h"

class CScene : public CMover {
 public:
  // At (0, 0, 0) in SceneList.
  CScene();

  // A free slot of SceneList, or null when it is full (the scene is then not made).
  TASK_FAMILY_ALLOCATION(Game->SceneList.get())

  int32_t Count = 0;
  // The scene's own frame timing (logo length, title idle time).
  int32_t Timer = 0;
  // Frames since the scene started, counted by CSceneCommon.
  int32_t Frame = 0;
  // A key the menu reacts to was down in the previous frame.
  uint8_t KeyHeld = 0;
  int32_t Cursor = 0;
  int32_t PrevCursor = 0;
};

// A menu scene: 60 frames of fade-in, then Update every frame until it starts its fade-out; 60 frames
// later the next scene is made and this one ends.
class CSceneCommon : public CScene {
 public:
  CSceneCommon() = default;

  bool Move() override;
  // Once per frame while no fade runs.
  virtual void Update() {}
  // Once, after the next scene was made and before this one ends.
  virtual void OnEnd() {}

  void SetNextScene(int32_t id) { NextScene = id; }
  // The next scene comes one frame after this one has gone.
  void SetNextSceneViaTunnel(int32_t id) {
    NextScene = id;
    UseTunnel = 1;
  }
  // To black over 60 frames and back over the next 60, which the next scene spends fading in.
  void StartFadeOut();

  static constexpr int32_t FadeLength = 60;

  // The fader's brightness, copied every frame but the last: the scene's draws are tinted with it.
  int32_t Brightness = 0;
  int32_t FadeCount = 0;
  int32_t NextScene = 0;
  uint8_t FadingIn = 1;
  uint8_t FadingOut = 0;
  uint8_t UseTunnel = 0;
};

// Lives one frame and makes its scene when it goes, so the scene before it is gone first.
class CSceneTunnel : public CScene {
 public:
  explicit CSceneTunnel(int32_t sceneId) : SceneId(sceneId) {}
  ~CSceneTunnel() override;

  bool Move() override;

  uint8_t Started = 0;
  int32_t SceneId;
};

// The opaque grey of a brightness, the usual tint of a scene's draws.
constexpr D3DCOLOR GreyTint(int32_t brightness) { return 0xFF000000u + uint32_t(brightness) * 0x010101u; }
// The same grey at an alpha, for pictures that fade.
constexpr D3DCOLOR AlphaOverGrey(int alpha, int brightness) {
  return uint32_t(alpha) * 0x1000000u + uint32_t(brightness) * 0x010101u;
}

static_assert(FitsSlot<CSceneCommon, SceneSlotSize>);
static_assert(FitsSlot<CSceneTunnel, SceneSlotSize>);
