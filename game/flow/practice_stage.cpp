/*
 * Runs one practice attempt. The constructor sets one life and one bomb and creates the
 * character's entering ship, the phase's practice runner and its background. It also loads the
 * pattern's best score, and the destructor empties the play lists, stores that score and saves.
 * Update watches the ship and boss flags and raises the result panel, pausing the game once the
 * panel has faded in. It then turns the panel's choice into a retry through the tunnel or a return
 * to the pattern select.
 */
#include "game/flow/practice_stage.h"

#include "game/core/padmap.h"
#include "game/core/system.h"
#include "game/boss/bosspractice.h"
#include "game/flow/ingame_screens.h"
#include "game/flow/practice_groups.h"
#include "game/objects/bgcontrol.h"
#include "game/player/ship_states.h"
#include "libgame/texture.h"

namespace {

constexpr int SoundMove = 14;
constexpr int SoundDecide = 20;

// Where each attempt's ship enters; not the story's places.
constexpr float ShipX = -40;
constexpr float ShipY = 250;

// The entering ship of a chosen character (0 Char, 1 Kay, 2 Arc), or null.
CMyShip* CreatePracticeShip(int32_t character) {
  // A character outside 0 to 2 gives null, so SetShip is handed null.
  switch (character) {
    case 0:
      return new CAppearChar(ShipX, ShipY);
    case 1:
      return new CAppearKay(ShipX, ShipY);
    case 2:
      return new CAppearArc(ShipX, ShipY);
    default:
      return nullptr;
  }
}

}  // namespace

// A key still held from the pattern select, or from the panel of the attempt before, waits for its
// release.
CStageControler::CStageControler() {
  CGameSystem& system = *Game->GameSystem;
  KeyHeld = 1;
  ResultCount = 0;
  ResultShown = 0;
  system.ResetCounters();
  system.ShowHud();
  system.SetLives(1);
  system.SetBombs(1);
  const int32_t character = Game->GetCharacter();
  system.SetShipAlive();
  Game->SetShip(CreatePracticeShip(character));
  system.SetBossAlive();
  const int32_t id = system.GetPattern();
  const PRACTICE_GROUP& group = PracticeGroupOf(id);
  // The runner is not kept; the stage learns that the phase is over only through the boss-alive
  // flag set just before.
  new CBossPractice(group.RunnerX, group.RunnerY, id);
  Track = group.Track;
  if (CBGControler* background = new CBGControler()) background->Change(system.SaveData->GetBackground(id));
  system.LoadBestScore(id);
  system.SetLevelLock();
}

CStageControler::~CStageControler() {
  CGameSystem& system = *Game->GameSystem;
  system.ClearLevelLock();
  for (CTaskList* list : {Game->BackGroundList.get(), Game->EnemyList.get(), Game->EffectList.get(),
                          Game->BGEffectList.get(), Game->ShipList.get(), Game->ShotList.get(),
                          Game->BulletList.get(), Game->ItemList.get(), Game->CutinList.get()}) {
    list->DeleteAll();
  }
  system.ClearBossAlive();
  system.ClearShipAlive();
  system.StoreBestScore(system.GetPattern());
  system.SaveData->Save();
  system.ResetCounters();
}

void CStageControler::Update() {
  Game->RequestMusic(Track);
  const PAD_STATE& pad = *Game->GetPad();
  const bool left = IsPadHeld(pad, PAD_LEFT);
  const bool right = IsPadHeld(pad, PAD_RIGHT);
  const bool shot = IsPadHeld(pad, PAD_SHOT);
  const bool slow = IsPadHeld(pad, PAD_SLOW);
  const bool pause = IsPadHeld(pad, PAD_PAUSE);
  CGameSystem& system = *Game->GameSystem;
  if (ResultShown) {
    ResultCount += 1;
    // After 60 frames the count is held at 60, so Draw's alpha stays at 255, and the game is
    // paused again each frame.
    if (ResultCount > ResultFadeLength) {
      ResultCount = ResultFadeLength;
      Game->Pause();
      if (!KeyHeld) {
        // Either direction toggles between the two choices: 0 becomes 1 and 1 becomes 0.
        if (left || right) Cursor = 1 - Cursor;
        if (shot || slow) {
          Game->PlaySound(SoundDecide);
          if (Cursor == CHOICE_RETRY) {
            SetNextSceneViaTunnel(SCENE_PRACTICE);
          } else {
            SetNextScene(SCENE_SELECT_PATTERN);
          }
          // Unpause undoes this frame's Pause before the fade-out starts.
          Game->Unpause();
          StartFadeOut();
        }
        if (Cursor != PrevCursor) Game->PlaySound(SoundMove);
      }
    }
  } else {
    // CPause(1) offers only resume; KeyHeld keeps a pause key that has been held since the last
    // frame from reopening it.
    if (!Game->IsPaused() && !KeyHeld && pause) new CPause(1);
    if (!Game->IsPaused()) {
      if (!system.IsShipAlive()) {
        ResultShown = 1;
        Cursor = CHOICE_RETRY;
      }
      // A phase over in the frame the ship is lost still counts as captured.
      if (!system.IsBossAlive()) {
        // This check runs after the ship's, so if both end in one frame the cursor rests on back.
        ResultShown = 1;
        Cursor = CHOICE_BACK;
        system.SaveData->MarkCaptured(system.GetPattern(), system.GetLevel());
      }
    }
  }
  // Under the panel any of the five keys counts as held, so each choice needs a fresh press;
  // during play only pause is tracked.
  KeyHeld = ResultShown ? left || right || shot || slow || pause : pause;
  PrevCursor = Cursor;
}

void CStageControler::Draw() {
  if (!ResultShown) return;
  // Alpha climbs with the fade: 30 frames give 30 / 60 * 255 = 127.
  const int32_t alpha = int32_t(float(ResultCount) / float(ResultFadeLength) * 255);
  const uint32_t grey = uint32_t(Brightness) * 0x010101u;
  Game->TX_9008->DrawCellScale(0, 0, 0, 4, 0, uint32_t(alpha / 2) * 0x1000000u);
  CSpriteSheet& panel = *Game->TX_9104;
  panel.DrawCell(336.25f, 225, 0, 0, uint32_t(alpha) * 0x1000000u + grey);
  const D3DCOLOR chosen = uint32_t(alpha) * 0x1000000u + grey;
  const D3DCOLOR other = uint32_t(alpha / 2) * 0x1000000u + grey;
  panel.DrawCell(240, 300, 1, 0, Cursor == CHOICE_RETRY ? chosen : other);
  panel.DrawCell(482.5f, 300, 2, 0, Cursor == CHOICE_BACK ? chosen : other);
}
