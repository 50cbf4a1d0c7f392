/*
 * Runs the character select. Update acts on a key press only after every key has been released,
 * and moves from choosing a character to choosing a shot type. Draw slides and fades in the
 * current character's pictures, then darkens them and shows the shot type while that state runs.
 * In mode 0 the last choice sets the route, starts the fade-out and marks StartStory, so OnEnd
 * makes the stage flow. In mode 1 it goes on to the pattern select.
 */
#include "game/flow/select.h"

#include <algorithm>

#include "game/core/padmap.h"
#include "game/flow/stage.h"
#include "game/objects/background.h"
#include "libgame/texture.h"

namespace {

// The pictures of each character on TX_9101: the backdrop, the name and the figure.
struct CHARACTER_PICTURE {
  float PictureX, PictureY;
  float NameX, NameY, NameW, NameAtX, NameAtY;
  float FigureX, FigureY, FigureW, FigureH, FigureAtX, FigureAtY;
};
// Indexed by the character cursor; Draw reads an entry only for a cursor from 0 to 2.
constexpr CHARACTER_PICTURE kPictures[3] = {
    {0, 0, 0, 1252, 409, 347, 169, 1024, 635, 500, 260, 337, 294},     // Char
    {1024, 0, 0, 1312, 409, 23, 223, 1024, 895, 500, 300, 20, 319},    // Kay
    {0, 620, 0, 1372, 700, 26, 184, 1024, 1195, 640, 320, 29, 282},    // Arc
};

}  // namespace

// A key still held from the title waits for its release.
CSelectCharacter::CSelectCharacter() {
  KeyHeld = 1;
  Cursor = 1;
  PrevCursor = 1;
  Game->RequestMusic(0);
}

void CSelectCharacter::Update() {
  const PAD_STATE& pad = *Game->GetPad();
  const bool left = IsPadHeld(pad, PAD_LEFT);
  const bool right = IsPadHeld(pad, PAD_RIGHT);
  const bool shot = IsPadHeld(pad, PAD_SHOT);
  const bool bomb = IsPadHeld(pad, PAD_BOMB);
  const bool slow = IsPadHeld(pad, PAD_SLOW);
  if (!KeyHeld) {
    // SlideCount restarts whenever another state runs, so returning to the character state slides
    // the figure in again.
    if (State != STATE_CHARACTER) SlideCount = 0;
    // Only the block of the state the frame began in runs: one press moves one state.
    switch (State) {
      case STATE_CHARACTER:
        SlideCount += 1;
        // The dim raised by the shot type state fades back out one step a frame.
        DimCount = std::max(DimCount - 1, 0);
        // The character cursor stops at 0 and 2 and does not wrap.
        if (left && Cursor > 0) Cursor -= 1;
        if (right && Cursor < 2) Cursor += 1;
        if (shot || slow || bomb) {
          Game->PlaySound(20);
          if (bomb) {
            SetNextScene(SCENE_TITLE);
            StartFadeOut();
          } else {
            State = STATE_SHOT_TYPE;
            Game->SetCharacter(Cursor);
          }
        }
        if (Cursor != PrevCursor) {
          SlideCount = 0;
          Game->PlaySound(14);
        }
        PrevCursor = Cursor;
        break;
      case STATE_SHOT_TYPE:
        ShotSlide = std::min(ShotSlide + 1, 20);
        DimCount = std::min(DimCount + 1, 60);
        // Left raises the shot cursor and right lowers it, the opposite of the character cursor.
        // Both wrap over 0 to 5, so 5 plus one gives 0.
        if (left) {
          ShotCursor += 1;
          ShotSlide = 0;
        } else if (right) {
          ShotCursor -= 1;
          ShotSlide = 0;
        }
        if (ShotCursor > 5) ShotCursor = 0;
        if (ShotCursor < 0) ShotCursor = 5;
        if (shot || slow || bomb) {
          if (bomb) {
            State = STATE_CHARACTER;
          } else {
            Game->PlaySound(20);
            // Mode 0 sets no next scene; StartStory makes OnEnd create the stage flow after the
            // fade-out.
            if (Game->GetMode() == 0) {
              new CBGLayer0000(240);
              Game->GameSystem->SetShotType(ShotCursor);
              Game->SetCharacter(Cursor);
              StartStory = 1;
              ShotSlide = 0;
              Game->SetRoute(RouteOf[Cursor]);
              StartFadeOut();
            } else if (Game->GetMode() == 1) {
              Game->GameSystem->SetShotType(ShotCursor);
              SetNextScene(SCENE_SELECT_PATTERN);
              StartFadeOut();
            }
          }
        }
        if (ShotCursor != PrevShotCursor) Game->PlaySound(14);
        PrevShotCursor = ShotCursor;
        break;
      case STATE_ROUTE:
        ShotSlide = std::min(ShotSlide + 1, 20);
        if (left) {
          RouteCursor += 1;
          ShotSlide = 0;
        } else if (right) {
          RouteCursor -= 1;
          ShotSlide = 0;
        }
        if (RouteCursor > 1) RouteCursor = 0;
        if (RouteCursor < 0) RouteCursor = 1;
        if (bomb) {
          State = STATE_SHOT_TYPE;
          StartStory = 0;
        } else if (shot || slow) {
          Game->PlaySound(20);
          new CBGLayer0000(240);
          Game->GameSystem->SetShotType(ShotCursor);
          ShotSlide = 0;
          DimCount = 0;
          Game->SetRoute(RouteOf[Cursor] + (RouteCursor == 1 ? 1 : 0));
          StartFadeOut();
        }
        if (RouteCursor != PrevRouteCursor) Game->PlaySound(14);
        PrevRouteCursor = RouteCursor;
        break;
      default:
        break;
    }
  }
  // KeyHeld comes from this frame's keys, so a held key acts once, and all five keys must be
  // released before the next press counts.
  KeyHeld = left || right || shot || bomb || slow;
}

// Story mode leaves with no next scene: the story flow is made here.
void CSelectCharacter::OnEnd() {
  if (StartStory) new CStage();
}

void CSelectCharacter::Draw() {
  // The figure slides in from 30 pixels to the right over 30 frames while it fades in, and the
  // name fades in over 15 frames. At SlideCount 15, for example, the figure is 15 pixels off with
  // alpha 127.
  const float t30 = std::min(SlideCount / 30.0f, 1.0f);
  const float t15 = std::min(SlideCount / 15.0f, 1.0f);
  const float slide = (1 - t30) * 30;
  const float dim = DimCount / 60.0f;
  const D3DCOLOR grey = GreyTint(Brightness);
  Game->TX_9004->DrawRect(0, 0, 1024, 0, 800, 600, 1, grey);
  if (Cursor >= 0 && Cursor < 3) {
    const CHARACTER_PICTURE& p = kPictures[Cursor];
    Game->TX_9101->DrawRect(0, 0, p.PictureX, p.PictureY, 800, 600, 1, grey);
    Game->TX_9101->DrawRect(p.NameAtX, p.NameAtY, p.NameX, p.NameY, p.NameW, 52, 1,
                            AlphaOverGrey(int(t15 * 255), Brightness));
    Game->TX_9101->DrawRect(p.FigureAtX + slide, p.FigureAtY, p.FigureX, p.FigureY, p.FigureW, p.FigureH, 1,
                            AlphaOverGrey(int(t30 * 255), Brightness));
  }
  // The black overlay reaches half opacity at DimCount 60, because 255 / 2 gives alpha 127.
  Game->TX_9008->DrawCellScale(0, 0, 0, 4, 0, uint32_t(int(dim * 255) / 2) * 0x1000000u);
  if (State == STATE_SHOT_TYPE) {
    Game->TX_5101->DrawCell(30, 300, 6, 0, AlphaOverGrey(int(dim * 255), Brightness));
    // The shot type picture slides in from 30 pixels over 20 frames. Its alpha is also scaled by
    // the dim, so it stays faint until the dim has risen.
    Game->TX_5101->DrawCell(30 + 30 * (1 - ShotSlide / 20.0f), 420, ShotCursor, 0,
                            AlphaOverGrey(int(ShotSlide / 20.0f * 255 * dim), Brightness));
  }
}
