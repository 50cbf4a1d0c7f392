/*
 * Holds the row of each stage cutscene and builds a director's steps from one row. A row names a
 * pattern and the player's actor code and mark. An arrival row also names the arriving character
 * and its start and arrival spots; a surprise row names a balloon spot and delay.
 * BuildStageCutscene first places any arriving character at its start spot through the game
 * object's position setters. It then opens step 0 with the player walking to its mark and adds
 * each further step that the pattern needs.
 */
#include "game/story/stage_cutscenes.h"

#include "game/story/tipaction.h"

namespace {

constexpr int32_t Kay = CHARACTER_KAY;
constexpr int32_t Char = CHARACTER_CHAR;
constexpr int32_t Arc = CHARACTER_ARC;
// Matches the default of STAGE_CUTSCENE::Arriving, so a row that leaves the arriving character out
// brings no one in.
constexpr int32_t None = -1;
// Char in her second form: action 5 of her boss-side set.
constexpr int32_t CharSecondForm = 5 * 16 + CHARACTER_CHAR;

// Spots on the screen where the player stops; Arc's usual mark sits at Y 210 rather than 225.
constexpr SPOT KayMark{305, 225};
constexpr SPOT CharMark{225, 225};
constexpr SPOT ArcMark{225, 210};
constexpr SPOT ArcLowMark{225, 225};
// The arriving characters start at Far or FarLow and walk to Front or FrontLow.
constexpr SPOT Far{928, 200};
constexpr SPOT FarLow{928, 680};
constexpr SPOT Front{500, 225};
constexpr SPOT FrontLow{500, 559};
// The exit patterns send the player to X 1600 in their last step.
constexpr SPOT OffRight{1600, 100};

// These durations go to AddActor and SetStepFade. WalkFrames is also the arriving character's
// walk.
constexpr int32_t WalkFrames = 60;
constexpr int32_t PauseFrames = 150;
constexpr int32_t StandFrames = 120;
constexpr int32_t LeaveFrames = 90;
constexpr int32_t LastFadeFrames = 90;
// The balloon kind passed to SetStepEffect by every surprise row.
constexpr int32_t SurpriseBalloon = 3;

}  // namespace

// The scripts, one row each.
const STAGE_CUTSCENE CCharacterControlerKaChData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Kay, .Mark = KayMark,
    .Arriving = CHARACTER_CHAR, .Start = Far, .Place = Front};
// The Gasper rows use the low pair FarLow and FrontLow; the other arrival rows use Far and Front.
const STAGE_CUTSCENE CCharacterControlerKaGaData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Kay, .Mark = KayMark,
    .Arriving = CHARACTER_GASPER, .Start = FarLow, .Place = FrontLow};
const STAGE_CUTSCENE CCharacterControlerKaArData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Kay, .Mark = KayMark,
    .Arriving = CHARACTER_ARC, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerKaKeData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Kay, .Mark = KayMark,
    .Arriving = CHARACTER_KECHA, .Start = Far, .Place = Front};
// Surprise rows set no arriving character, so nothing is placed before step 0.
const STAGE_CUTSCENE CCharacterControlerKaHmData{.Pattern = CUT_SURPRISE, .Player = Kay, .Mark = KayMark,
    .Effect = {335, 215}, .EffectDelay = 1};
const STAGE_CUTSCENE CCharacterControlerKaAuData{.Pattern = CUT_ARRIVAL, .Player = Kay, .Mark = KayMark,
    .Arriving = CHARACTER_SHEEP, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerKaCxData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Kay, .Mark = KayMark,
    .Arriving = CharSecondForm, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerKaFeData{.Pattern = CUT_ARRIVAL, .Player = Kay, .Mark = KayMark,
    .Arriving = CHARACTER_FEL, .Start = Far, .Place = Front};
// Exit rows name only the player; the Ls rows take the fading variant.
const STAGE_CUTSCENE CCharacterControlerKaEdData{.Pattern = CUT_EXIT, .Player = Kay, .Mark = KayMark};
const STAGE_CUTSCENE CCharacterControlerKaLsData{.Pattern = CUT_LAST_EXIT, .Player = Kay, .Mark = KayMark};
const STAGE_CUTSCENE CCharacterControlerChKaData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Char, .Mark = CharMark,
    .Arriving = CHARACTER_KAY, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerChGaData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Char, .Mark = CharMark,
    .Arriving = CHARACTER_GASPER, .Start = FarLow, .Place = FrontLow};
const STAGE_CUTSCENE CCharacterControlerChArData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Char, .Mark = CharMark,
    .Arriving = CHARACTER_ARC, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerChKeData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Char, .Mark = CharMark,
    .Arriving = CHARACTER_KECHA, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerChAuData{.Pattern = CUT_ARRIVAL, .Player = Char, .Mark = CharMark,
    .Arriving = CHARACTER_SHEEP, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerChFeData{.Pattern = CUT_ARRIVAL, .Player = Char, .Mark = CharMark,
    .Arriving = CHARACTER_FEL, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerChEdData{.Pattern = CUT_EXIT, .Player = Char, .Mark = CharMark};
const STAGE_CUTSCENE CCharacterControlerChLsData{.Pattern = CUT_LAST_EXIT, .Player = Char, .Mark = CharMark};
// Char's surprise balloon waits 59 before showing, where Kay's and Arc's rows wait 1.
const STAGE_CUTSCENE CCharacterControlerChHmData{.Pattern = CUT_SURPRISE, .Player = Char, .Mark = CharMark,
    .Effect = {255, 186}, .EffectDelay = 59};
const STAGE_CUTSCENE CCharacterControlerArKaData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Arc, .Mark = ArcMark,
    .Arriving = CHARACTER_KAY, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerArChData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Arc, .Mark = ArcMark,
    .Arriving = CHARACTER_CHAR, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerArGaData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Arc, .Mark = ArcMark,
    .Arriving = CHARACTER_GASPER, .Start = FarLow, .Place = FrontLow};
// The arriving character here is Arc's first copy, which has its own position setter.
const STAGE_CUTSCENE CCharacterControlerArArData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Arc, .Mark = ArcMark,
    .Arriving = CHARACTER_ARC_COPY1, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerArKeData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Arc, .Mark = ArcMark,
    .Arriving = CHARACTER_KECHA, .Start = Far, .Place = Front};
// The only row that walks both characters in one step.
const STAGE_CUTSCENE CCharacterControlerArAuData{.Pattern = CUT_ARRIVAL_TOGETHER, .Player = Arc, .Mark = ArcMark,
    .Arriving = CHARACTER_SHEEP, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerArCxData{.Pattern = CUT_ARRIVAL_WITH_PAUSE, .Player = Arc, .Mark = ArcMark,
    .Arriving = CharSecondForm, .Start = Far, .Place = Front};
const STAGE_CUTSCENE CCharacterControlerArEdData{.Pattern = CUT_EXIT, .Player = Arc, .Mark = ArcMark};
const STAGE_CUTSCENE CCharacterControlerArLsData{.Pattern = CUT_LAST_EXIT, .Player = Arc, .Mark = ArcMark};
const STAGE_CUTSCENE CCharacterControlerArHmData{.Pattern = CUT_SURPRISE, .Player = Arc, .Mark = ArcLowMark,
    .Effect = {267, 202}, .EffectDelay = 1};
// Arc uses the lower mark in this row and in ArHm.
const STAGE_CUTSCENE CCharacterControlerArFeData{.Pattern = CUT_ARRIVAL, .Player = Arc, .Mark = ArcLowMark,
    .Arriving = CHARACTER_FEL, .Start = Far, .Place = Front};

namespace {

// The position setters by character id.
constexpr void (CBrakel::*PositionSetter[CharacterCount])(float, float) = {
    &CBrakel::SetKayPosition,      &CBrakel::SetArcPosition,      &CBrakel::SetCharPosition,
    &CBrakel::SetKechaPosition,    &CBrakel::SetGasperPosition,   &CBrakel::SetSheepPosition,
    &CBrakel::SetArcCopy1Position, &CBrakel::SetArcCopy2Position, &CBrakel::SetArcCopy3Position,
    &CBrakel::SetFelPosition};

}  // namespace

// The player's rows come first in a step, on the player side.
void BuildStageCutscene(CCharacterControler& d, const STAGE_CUTSCENE& s) {
  const SPOT m = s.Mark;
  // The actor code's low 4 bits give the character id. CharSecondForm (5 × 16 + Char) therefore
  // calls Char's setter. PositionSetter's order must follow the character ids.
  if (s.Arriving != None) (Game->*PositionSetter[s.Arriving % 16])(float(s.Start.X), float(s.Start.Y));
  // The arriving character walks to Place in step n over WalkFrames. Its last argument is 1, where
  // the player's rows pass 0.
  const auto arrive = [&](int n) { d.AddActor(n, s.Place.X, s.Place.Y, WalkFrames, s.Arriving, 1); };

  d.StartStep(0);
  // Step 0 is always the player walking to its mark.
  d.AddActor(0, m.X, m.Y, WalkFrames, s.Player, 0);
  switch (s.Pattern) {
    case CUT_ARRIVAL_WITH_PAUSE:
      d.StartStep(1);
      // The player holds the mark in step 1 for 150, then again in step 2 while the arriving
      // character comes in.
      d.AddActor(1, m.X, m.Y, PauseFrames, s.Player, 0);
      d.StartStep(2);
      d.AddActor(2, m.X, m.Y, WalkFrames, s.Player, 0);
      arrive(2);
      break;
    case CUT_ARRIVAL:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, WalkFrames, s.Player, 0);
      // Without the pause, the arriving character comes in during step 1 while the player holds
      // the mark.
      arrive(1);
      break;
    // Both walk in step 0: the player to its mark and the arriving character to Place.
    case CUT_ARRIVAL_TOGETHER: arrive(0); break;
    case CUT_SURPRISE:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, StandFrames, s.Player, 0);
      // The balloon belongs to step 1, at the row's Effect spot after its EffectDelay.
      d.SetStepEffect(1, s.Effect.X, s.Effect.Y, SurpriseBalloon, s.EffectDelay);
      break;
    case CUT_EXIT:
    case CUT_LAST_EXIT:
      d.StartStep(1);
      d.AddActor(1, m.X, m.Y, StandFrames, s.Player, 0);
      d.StartStep(2);
      // In step 1 the player stands at the mark; in step 2 it walks off to OffRight over 90.
      d.AddActor(2, OffRight.X, OffRight.Y, LeaveFrames, s.Player, 0);
      // Only the last exit adds a 90-frame fade, and it adds it to the leaving step.
      if (s.Pattern == CUT_LAST_EXIT) d.SetStepFade(2, LastFadeFrames);
      break;
  }
}

