/*
 * Runs the practice pattern select. The cursor moves over the ten phase lines of a page, a level
 * line and a return item. Selected holds either the phase id Group * PhasesPerGroup + Page * 10 +
 * line or one of two marker values. Update reads the pad, turns pages across groups through
 * MoveCursor, tallies the save data's phase states again and starts practice on a phase that has
 * been met. Draw renders the page, the level line and the statistics from the counts Tally keeps.
 * The constructor works out the group, page and line from the last pattern practised.
 */
#include "game/flow/select_pattern.h"

#include <algorithm>

#include "game/core/hud.h"
#include "game/core/padmap.h"
#include "game/core/system.h"
#include "game/flow/practice_groups.h"
#include "libgame/font.h"
#include "libgame/texture.h"

namespace {

// A phase's State: 0 never met, 1 met, 2 + L captured at best at level L.
constexpr int StateMet = 1;
constexpr int StateCaptured = 2;
// By the scheme above, state 5 means captured at level 3 or higher.
constexpr int StateHigh = 5;

constexpr int SoundMove = 14;
constexpr int SoundDecide = 20;

// Sources on TX_9100.
constexpr float ArrowLeftY = 128;
constexpr float ArrowRightY = 96;

// Sets the counter to the value and draws its text with NumberFont[3], which is also the font the
// callers use for the slashes and percent signs.
void DrawNumber(CDigitCounter& counter, int32_t value, float x, float y, D3DCOLOR colour) {
  counter.Set(value);
  Game->NumberFont[3]->DrawString(counter.GetText(), x, y, colour);
}

}  // namespace

// A key still held from the character select waits for its release.
CSelectPattern::CSelectPattern() {
  KeyHeld = 1;
  Selected = Game->GameSystem->GetPattern();
  const int32_t line = Selected % PhasesPerGroup;
  Cursor = PrevCursor = line % LINES_PER_PAGE;
  Page = line / LINES_PER_PAGE;
  Group = Selected / PhasesPerGroup;
  GroupSize = Game->GameSystem->SaveData->GetPatternCount(Group);
  Game->RequestMusic(0);
  // The counts are filled before the first Draw reads them.
  Tally();
}

void CSelectPattern::Update() {
  const PAD_STATE& pad = *Game->GetPad();
  if (!KeyHeld) {
    CGameSystem& system = *Game->GameSystem;
    const bool left = IsPadHeld(pad, PAD_LEFT);
    const bool right = IsPadHeld(pad, PAD_RIGHT);
    if (IsPadHeld(pad, PAD_UP)) Cursor = Cursor == 0 ? LINE_RETURN : Cursor - 1;
    if (IsPadHeld(pad, PAD_DOWN)) Cursor = Cursor == LINE_RETURN ? 0 : Cursor + 1;
    // Only phase lines turn pages with left and right. MoveCursor also moves the cursor off lines
    // the page lacks and sets Selected.
    if (Cursor < LINE_LEVEL) MoveCursor(left, right);
    if (Cursor == LINE_LEVEL) {
      // On the level line, left and right change the play state's level instead of the page.
      if (left) system.LevelDown();
      if (right) system.LevelUp();
      Selected = SelectedLevel;
    } else if (Cursor == LINE_RETURN) {
      Selected = SelectedReturn;
    }
    // Tallied again on every active frame, because MoveCursor may have changed the group.
    Tally();
    const bool bomb = IsPadHeld(pad, PAD_BOMB);
    if (bomb || IsPadHeld(pad, PAD_SHOT) || IsPadHeld(pad, PAD_SLOW)) {
      // Bomb leaves from any line, and shot or slow leaves from the return item.
      if (bomb || Selected == SelectedReturn) {
        Game->PlaySound(SoundDecide);
        SetNextScene(SCENE_SELECT_CHARACTER);
        StartFadeOut();
      } else if (Selected < SelectedLevel && system.SaveData->GetState(Selected) >= StateMet) {
        Game->PlaySound(SoundDecide);
        system.SetPattern(Selected);
        SetNextScene(SCENE_PRACTICE);
        StartFadeOut();
      }
    }
    if (Cursor != PrevCursor) Game->PlaySound(SoundMove);
    PrevCursor = Cursor;
  }
  // KeyHeld is set again from every key numbered PAD_UP through PAD_SLOW, so the menu waits until
  // all of them are released.
  KeyHeld = 0;
  for (int n = PAD_UP; n <= PAD_SLOW; ++n) {
    if (IsPadHeld(pad, n)) KeyHeld = 1;
  }
}

// On a phase line: left and right turn the page, across groups at the first and last page, and a line
// the page lacks gives way to the level line (moving down) or the page's last line.
void CSelectPattern::MoveCursor(bool left, bool right) {
  const CSaveData& save = *Game->GameSystem->SaveData;
  if (left) {
    if (Page > 0) {
      Page -= 1;
    } else if (Group > 0) {
      Group -= 1;
      GroupSize = save.GetPatternCount(Group);
      // Entering the previous group lands on its last page; 23 phases, for example, give page (23
      // - 1) / 10 = 2.
      Page = (GroupSize - 1) / LINES_PER_PAGE;
    }
  }
  if (right) {
    // The same last-page formula decides whether right turns a page or moves to the next group.
    if (Page < (GroupSize - 1) / LINES_PER_PAGE) {
      Page += 1;
    } else if (Group < NUM_BOSS_GROUPS - 1) {
      Group += 1;
      GroupSize = save.GetPatternCount(Group);
      Page = 0;
    }
  }
  if (Page * LINES_PER_PAGE + Cursor >= GroupSize) {
    Cursor = Cursor > PrevCursor ? LINE_LEVEL : GroupSize % LINES_PER_PAGE - 1;
  }
  // If the cursor has just moved to the level line, Update replaces this id with SelectedLevel
  // right after.
  Selected = Group * PhasesPerGroup + Page * LINES_PER_PAGE + Cursor;
}

// Counts the phases that are met, captured and high, both across all groups and in the current
// group alone. Each threshold includes the higher ones, so a captured phase also counts as met.
void CSelectPattern::Tally() {
  const CSaveData& save = *Game->GameSystem->SaveData;
  GroupCount = GroupMet = GroupCaptured = GroupHigh = 0;
  SumCount = SumMet = SumCaptured = SumHigh = 0;
  for (int32_t g = 0; g < NUM_BOSS_GROUPS; ++g) {
    const int32_t n = save.GetPatternCount(g);
    SumCount += n;
    if (g == Group) GroupCount = n;
    for (int32_t k = 0; k < n; ++k) {
      const int state = save.GetState(g * PhasesPerGroup + k);
      const int met = state >= StateMet;
      const int captured = state >= StateCaptured;
      const int high = state >= StateHigh;
      SumMet += met;
      SumCaptured += captured;
      SumHigh += high;
      if (g == Group) {
        GroupMet += met;
        GroupCaptured += captured;
        GroupHigh += high;
      }
    }
  }
}

void CSelectPattern::Draw() {
  const CSaveData& save = *Game->GameSystem->SaveData;
  const D3DCOLOR opaque = GreyTint(Brightness);
  const D3DCOLOR bright = AlphaOverGrey(Brightness, Brightness);
  const D3DCOLOR dim = AlphaOverGrey(Brightness / 2, Brightness);
  // Black at half the brightness as alpha, which darkens the backdrop drawn before it.
  const D3DCOLOR shade = uint32_t(Brightness / 2) * 0x1000000u;
  CSpriteSheet& menu = *Game->TX_9100;
  CSpriteSheet& names = *Game->TX_9102;
  CBitmapFont& font = *Game->NumberFont[3];

  Game->TX_9004->DrawCellScale(0, 0, 2, 1.25f, 0, opaque);
  Game->TX_9008->DrawCellScale(0, 0, 0, 4, 0, shade);
  menu.DrawRect(213, 43, 256, 0, 256, 32, 0, opaque);

  CDigitCounter count(3), score(12);
  // Each group has its own 256-pixel column on TX_9102 and each phase its own 32-pixel row. Row 0
  // holds the picture drawn above the list.
  const float column = 256.0f * Group;
  // A last page shows only the remainder; 23 phases on page 2, for example, show 3 lines.
  const int32_t lines = std::min(GroupSize - Page * LINES_PER_PAGE, int32_t(LINES_PER_PAGE));
  bool anyMet = false;
  for (int32_t i = 0; i < lines; ++i) {
    const int32_t id = Group * PhasesPerGroup + Page * LINES_PER_PAGE + i;
    const int state = save.GetState(id);
    const float y = 32.0f * i;
    const float row = 32.0f * (Page * LINES_PER_PAGE + i + 1);
    anyMet = anyMet || state >= StateMet;
    const bool onLine = Selected < SelectedLevel && Cursor == i;
    // Every line is drawn dim, and the cursor's line is drawn again in bright on top.
    for (const D3DCOLOR colour : {dim, bright}) {
      if (colour == bright && !onLine) continue;
      if (state < StateMet) {
        font.DrawString("----------------", 100, 128 + y, colour);
      } else {
        names.DrawRect(100, 120 + y, column, row, 256, 32, 0, colour);
        if (state >= StateCaptured) Game->TX_9009->DrawCell(68, 117 + y, 22, 0, dim);
      }
    }
    // A phase captured at level L takes row 32 * L + 32 of the column at 130, the same row the
    // level line uses for level L, so it shows that level's label.
    if (state >= StateCaptured) menu.DrawRect(355, 122 + y, 130, 32.0f * (state - 2) + 32, 120, 32, 0, bright);
    DrawNumber(count, save.GetCaptureCount(id), 448, 126 + y, bright);
    font.DrawString("/", 486, 126 + y, bright);
    DrawNumber(count, save.GetChallengeCount(id), 500, 126 + y, bright);
    DrawNumber(score, save.GetBestScore(id), 565, 126 + y, bright);
  }
  // The heading appears only once some phase on this page has been met.
  if (anyMet) names.DrawRect(68, 80, column, 0, 256, 32, 0, bright);

  menu.DrawRect(23, 250, 0, ArrowLeftY, 32, 32, 0, dim);
  menu.DrawRect(753, 250, 0, ArrowRightY, 32, 32, 0, dim);
  // The bright arrows cover the dim ones only where paging that way is possible, using the same
  // limits as MoveCursor.
  if (Group > 0 || Page > 0) menu.DrawRect(23, 250, 0, ArrowLeftY, 32, 32, 0, bright);
  if (Group < NUM_BOSS_GROUPS - 1 || Page < (GroupSize - 1) / LINES_PER_PAGE) {
    menu.DrawRect(753, 250, 0, ArrowRightY, 32, 32, 0, bright);
  }

  const int32_t level = Game->GameSystem->GetLevel();
  const float levelRow = 32.0f * level + 32;
  menu.DrawRect(50, 445, 130, 0, 120, 32, 0, dim);
  menu.DrawRect(136, 444, 0, ArrowLeftY, 32, 32, 0, dim);
  menu.DrawRect(266, 444, 0, ArrowRightY, 32, 32, 0, dim);
  menu.DrawRect(169, 445, 130, levelRow, 120, 32, 0, dim);
  if (Selected == SelectedLevel) {
    menu.DrawRect(50, 445, 130, 0, 120, 32, 0, bright);
    if (level > 0) menu.DrawRect(136, 444, 0, ArrowLeftY, 32, 32, 0, bright);
    if (level < 4) menu.DrawRect(266, 444, 0, ArrowRightY, 32, 32, 0, bright);
    menu.DrawRect(169, 445, 130, levelRow, 120, 32, 0, bright);
  }

  menu.DrawRect(590, 450, 0, 165, 128, 26, 0, dim);
  if (Selected == SelectedReturn) menu.DrawRect(590, 450, 0, 165, 128, 26, 0, bright);

  DrawStatistics(bright);
}

// The group's and all groups' met, captured and high counts out of their phases, with truncated
// percentages.
void CSelectPattern::DrawStatistics(uint32_t bright) {
  CSpriteSheet& menu = *Game->TX_9100;
  CBitmapFont& font = *Game->NumberFont[3];
  CDigitCounter count(3);
  struct BLOCK {
    float X, HeaderY, LabelX, CountX;
    int32_t Total;
    int32_t Rows[3];
  };
  const BLOCK blocks[2] = {{.X = 50, .HeaderY = 64, .LabelX = 75, .CountX = 243, .Total = GroupCount,
                            .Rows = {GroupMet, GroupCaptured, GroupHigh}},
                           {.X = 410, .HeaderY = 32, .LabelX = 440, .CountX = 608, .Total = SumCount,
                            .Rows = {SumMet, SumCaptured, SumHigh}}};
  constexpr float LabelY[3] = {197, 229, 261};
  constexpr float LabelW[3] = {128, 128, 256};
  for (const BLOCK& block : blocks) {
    menu.DrawRect(block.X, 490, 256, block.HeaderY, 256, 32, 0, bright);
    for (int r = 0; r < 3; ++r) {
      const float y = 520.0f + 25.0f * r;
      menu.DrawRect(block.LabelX, y, 0, LabelY[r], LabelW[r], 26, 0, bright);
      DrawNumber(count, block.Rows[r], block.CountX, y, bright);
      font.DrawString("/", block.CountX + 38, y, bright);
      DrawNumber(count, block.Total, block.CountX + 52, y, bright);
      // In both blocks while the group has phases.
      if (GroupCount > 0) {
        // The percentage truncates by integer division; 7 of 23, for example, gives 700 / 23 = 30.
        // The guard also protects the second block, because SumCount includes GroupCount.
        DrawNumber(count, block.Rows[r] * 100 / block.Total, block.CountX + 102, y, bright);
        font.DrawString("%", block.CountX + 147, y, bright);
      }
    }
  }
}
