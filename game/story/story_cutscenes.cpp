/*
 * Turns one cutscene table row into the director's builder calls. It places the listed characters
 * through the game's position setters, which are indexed by character id. It then starts each step
 * with its wait kind and adds that step's actor rows and its optional effect, fade and background
 * flags.
 */
#include "game/story/story_cutscenes.h"

namespace {

// The position setters by character id.
constexpr void (CBrakel::*PositionSetter[CharacterCount])(float, float) = {
    &CBrakel::SetKayPosition,      &CBrakel::SetArcPosition,      &CBrakel::SetCharPosition,
    &CBrakel::SetKechaPosition,    &CBrakel::SetGasperPosition,   &CBrakel::SetSheepPosition,
    &CBrakel::SetArcCopy1Position, &CBrakel::SetArcCopy2Position, &CBrakel::SetArcCopy3Position,
    &CBrakel::SetFelPosition};

}  // namespace

void BuildCutscene(CCharacterControler& d, const CUTSCENE_SCRIPT& s) {
  if (s.KeepBGScroll) d.SetDefaultKeepBGScroll();
  for (const CUTSCENE_PLACE& place : s.Places) {
    // Places are read up to the first NoOne. If no entry is NoOne, all CharacterCount entries are
    // read.
    if (place.Who == CUTSCENE_ACTOR::NoOne) break;
    (Game->*PositionSetter[place.Who])(float(place.At.X), float(place.At.Y));
  }
  for (int n = 0; n < CCharacterControler::MaxSteps; ++n) {
    const CUTSCENE_STEP& step = s.Steps[n];
    switch (step.Wait) {
      // The first empty step ends the whole build, so steps after it are never read.
      case CUT_NO_STEP: return;
      case CUT_ARRIVE: d.StartStep(n); break;
      case CUT_TIMED: d.StartTimedStep(n, step.Frames); break;
      case CUT_TALK: d.StartConversationStep(n, step.Conversation); break;
    }
    for (const CUTSCENE_ACTOR& a : step.Actors) {
      if (a.Who == CUTSCENE_ACTOR::NoOne) break;
      // Packs the actor code as action × 16 + id: action 2 for Kecha (id 3) gives 35. CTipAction
      // splits it back as 35 % 16 and 35 / 16.
      d.AddActor(n, a.To.X, a.To.Y, a.Frames, a.Action * 16 + a.Who, a.BossSide);
    }
    const CUTSCENE_EFFECT& e = step.Effect;
    if (e.Kind != 0) d.SetStepEffect(n, e.At.X, e.At.Y, e.Kind, e.Delay);
    if (step.Fade > 0) d.SetStepFade(n, step.Fade);
    if (step.KeepBGScroll) d.SetStepKeepBGScroll(n);
    if (step.ClearBGEffects) d.SetStepClearsBGEffects(n);
  }
}
