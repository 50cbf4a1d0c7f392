/*
 * Runs the settings screen. A cursor moves over eight lines to change the saved lives, bombs and
 * volumes, restore the defaults, start a button assignment or leave for the title. Update acts
 * only when no pad button was held on the previous frame, so each press acts once. It hands
 * control to either the menu or the assignment, which collects five different raw buttons in
 * NewButtons and then writes them to the save header. Draw shows the header, the cursor and the
 * assignment progress, with alpha taken from Brightness.
 */
#include "game/flow/config.h"

#include "game/core/hud.h"
#include "game/core/padmap.h"
#include "libgame/font.h"
#include "libgame/input.h"
#include "libgame/texture.h"

namespace {

// Label cell of TX_9009 and position of each line.
struct LINE_LABEL {
  int Cell;
  float X, Y;
};
constexpr LINE_LABEL kLabels[8] = {{16, 75, 131.25f}, {0, 75, 181.25f},  {1, 75, 218.75f}, {2, 75, 256.25f},
                                   {3, 75, 293.75f},  {4, 75, 350},      {5, 75, 531.25f}, {6, 737.5f, 562.5f}};
// Label cells of the shot, bomb, slow, special and pause rows.
constexpr int kButtonCells[5] = {8, 9, 10, 7, 11};

void DrawValue(CDigitCounter& counter, int32_t value, float x, float y, D3DCOLOR colour) {
  counter.Set(value);
  Game->NumberFont[3]->DrawString(counter.GetText(), x, y, colour);
}

}  // namespace

// A key still held from the title waits for its release.
CConfig::CConfig() { KeyHeld = 1; }

void CConfig::Update() {
  const PAD_STATE& pad = *Game->GetPad();
  if (!KeyHeld) {
    if (AssignIndex == None) {
      UpdateMenu();
    } else {
      UpdateAssignment();
    }
  }
  KeyHeld = 0;
  // The scan runs after the action, so the button that acted on this frame blocks the next frame
  // until it is released.
  for (int n = PAD_UP; n <= PAD_PAUSE; ++n) {
    if (IsPadHeld(pad, n)) KeyHeld = 1;
  }
}

void CConfig::UpdateMenu() {
  const PAD_STATE& pad = *Game->GetPad();
  CSaveData& save = *Game->GameSystem->SaveData;
  // The cursor wraps: up from 0 goes to 7.
  if (IsPadHeld(pad, PAD_UP)) Cursor = Cursor == 0 ? 7 : Cursor - 1;
  if (IsPadHeld(pad, PAD_DOWN)) Cursor = Cursor == 7 ? 0 : Cursor + 1;
  const bool left = IsPadHeld(pad, PAD_LEFT);
  const bool right = IsPadHeld(pad, PAD_RIGHT);
  switch (Cursor) {
    case LINE_LIVES:
      if (right) save.IncLives();
      if (left) save.DecLives();
      break;
    case LINE_BOMBS:
      if (right) save.IncBombs();
      if (left) save.DecBombs();
      break;
    case LINE_MUSIC:
      if (right) save.IncMusicVolume();
      if (left) save.DecMusicVolume();
      if (left || right) Game->SetMusicVolume(1.0f);
      break;
    case LINE_SOUND:
      if (right) save.IncSoundVolume();
      if (left) save.DecSoundVolume();
      if (left || right) {
        Game->SetSoundVolume(1.0f);
        Game->PlaySound(27);
      }
      break;
    default:
      break;
  }
  const bool bomb = IsPadHeld(pad, PAD_BOMB);
  if (IsPadHeld(pad, PAD_SHOT) || IsPadHeld(pad, PAD_SLOW) || bomb) {
    // Bomb leaves from any line, saving first; shot or slow acts only on the leave, buttons and
    // defaults lines.
    if (bomb || Cursor == LINE_LEAVE) {
      save.Save();
      Game->PlaySound(20);
      SetNextScene(SCENE_TITLE);
      StartFadeOut();
    } else if (Cursor == LINE_BUTTONS) {
      Game->PlaySound(20);
      // Setting AssignIndex to 0 starts the assignment; Update routes to it from the next frame
      // on.
      AssignIndex = 0;
    } else if (Cursor == LINE_DEFAULTS) {
      Game->PlaySound(20);
      save.RestoreDefaults();
    }
  }
  // The move sound plays once per cursor change, compared with the previous frame.
  if (Cursor != PrevCursor) Game->PlaySound(14);
  PrevCursor = Cursor;
}

// The raw device record, before the button map: the five presses must be five different buttons.
void CConfig::UpdateAssignment() {
  const PAD_STATE& device = *Game->GetInput()->GetPad(0);
  PressedButton = None;
  // The lowest-numbered held button of the 128 wins.
  for (int b = 0; b < 128; ++b) {
    if (device.Button[b]) {
      PressedButton = b;
      break;
    }
  }
  if (PressedButton != None) {
    bool taken = false;
    // Only buttons chosen earlier in this assignment are checked, so a repeated button waits for
    // another press.
    for (int k = 0; k < AssignIndex; ++k) {
      if (NewButtons[k] == PressedButton) taken = true;
    }
    if (!taken) {
      Game->PlaySound(14);
      NewButtons[AssignIndex] = uint8_t(PressedButton);
      AssignIndex += 1;
    }
  }
  // After the fifth button the whole map goes to the save header at once and the menu resumes;
  // Save itself is called only on leaving.
  if (AssignIndex > 4) {
    AssignIndex = None;
    for (int k = 0; k < 5; ++k) Game->GameSystem->SaveData->Header.ButtonMap[k] = NewButtons[k];
  }
}

void CConfig::Draw() {
  const SAVE_HEADER& header = Game->GameSystem->SaveData->Header;
  // Brightness 200 gives opaque 0xFFC8C8C8, bright 0xC8C8C8C8 and dim 0x64C8C8C8.
  const uint32_t grey = uint32_t(Brightness) * 0x010101u;
  const D3DCOLOR opaque = 0xFF000000u + grey;
  const D3DCOLOR bright = uint32_t(Brightness) * 0x1000000u + grey;
  const D3DCOLOR dim = uint32_t(Brightness / 2) * 0x1000000u + grey;
  Game->TX_9004->DrawCellScale(0, 0, 6, 1.25f, 0, opaque);
  Game->TX_9009->DrawCell(328.75f, 37.5f, 12, 0, bright);
  if (Cursor >= LINE_LIVES && Cursor <= LINE_SOUND) {
    // Cursor 1 gives (30 + 115) x 1.25 = 181.25, the Y of label 1, so the arrows sit on the
    // selected line.
    const float y = (Cursor * 30 + 115) * 1.25f;
    Game->TX_9100->DrawRect(250, y, 64, 128, 32, 32, 0, bright);
    Game->TX_9100->DrawRect(406.25f, y, 64, 96, 32, 32, 0, bright);
  }
  CDigitCounter one(1), two(2), three(3);
  for (int line = 0; line < 8; ++line) {
    // Every line is drawn dim first, and the cursor's line is drawn again, bright, over it.
    for (const D3DCOLOR colour : {dim, bright}) {
      if (colour == bright && line != Cursor) continue;
      Game->TX_9009->DrawCell(kLabels[line].X, kLabels[line].Y, kLabels[line].Cell, 0, colour);
      switch (line) {
        case LINE_OPTION0:
          Game->TX_9009->DrawRect(306.25f, 131.25f, 0, 322, 205, 32, 0, colour);
          break;
        case LINE_LIVES:
          DrawValue(one, header.Lives, 330, 187.5f, colour);
          break;
        case LINE_BOMBS:
          DrawValue(one, header.Bombs, 330, 225, colour);
          break;
        case LINE_MUSIC:
          // The volume is shown times five as a percentage: a stored 20 reads 100.
          DrawValue(three, header.MusicVolume * 5, 306.25f, 262.5f, colour);
          Game->NumberFont[3]->DrawString("%", 362.5f, 262.5f, colour);
          break;
        case LINE_SOUND:
          DrawValue(three, header.SoundVolume * 5, 306.25f, 300, colour);
          Game->NumberFont[3]->DrawString("%", 362.5f, 300, colour);
          break;
        default:
          break;
      }
    }
  }
  for (int k = 0; k < 5; ++k) {
    const float y = 350 + 37.5f * k;
    Game->TX_9009->DrawCell(225, y, kButtonCells[k], 0, dim);
    // While assigning, only the buttons already pressed show their numbers, and the row waiting
    // for a press is lit.
    if (AssignIndex == None) {
      DrawValue(two, header.ButtonMap[k], 381.25f, y + 6.25f, dim);
    } else {
      if (k == AssignIndex) Game->TX_9009->DrawCell(225, y, kButtonCells[k], 0, bright);
      if (k < AssignIndex) DrawValue(two, NewButtons[k], 381.25f, y + 6.25f, dim);
    }
  }
}
