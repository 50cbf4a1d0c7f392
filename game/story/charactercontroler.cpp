/*
 * Plays a cutscene step by step. On the first Move of a step, StartCurrentStep launches its
 * actors, conversation, fade and background changes. WaitOver then decides each frame whether the
 * step is done, and EndCurrentStep records where the actors stopped and moves to the next step.
 * The constructor freezes play and the destructor unfreezes it, so play stays frozen as long as
 * the director exists.
 */
#include "game/story/charactercontroler.h"

#include "game/objects/effects_bursts.h"
#include "game/objects/effects_character.h"
#include "game/objects/effects_explosion.h"
#include "game/story/communication.h"
#include "game/story/tipaction.h"

CCharacterControler::CCharacterControler() : CPerson(0.0f, 0.0f) {
  Game->Freeze();
  DefaultKeepBGScroll = 0;
}

CCharacterControler::~CCharacterControler() { Game->Unfreeze(); }

// Calling a starting builder twice for one step counts two steps, because StepNum rises on every
// call.
void CCharacterControler::BeginStep(int n, int32_t waitMode) {
  STEP_DATA& step = Step[n];
  step.WaitMode = waitMode;
  step.ActorNum = 0;
  step.FadeFrames = 0;
  step.StopMusic = 0;
  step.EffectKind = 0;
  step.ClearBGEffects = 0;
  // The default is copied at this moment, so SetDefaultKeepBGScroll affects only the steps begun
  // after it.
  step.KeepBGScroll = DefaultKeepBGScroll;
  ++StepNum;
}

void CCharacterControler::StartStep(int n) { BeginStep(n, STEP_DATA::WaitActors); }

void CCharacterControler::StartTimedStep(int n, int frames) {
  BeginStep(n, STEP_DATA::WaitFrameCount);
  Step[n].WaitFrames = frames;
}

void CCharacterControler::StartConversationStep(int n, int id) {
  BeginStep(n, STEP_DATA::WaitCommunication);
  Step[n].CommunicationId = id;
}

void CCharacterControler::AddActor(int n, int x, int y, int frames, int code, uint8_t bossSide) {
  STEP_DATA& step = Step[n];
  step.Actor[step.ActorNum] = {x, y, frames, code, bossSide};
  ++step.ActorNum;
}

void CCharacterControler::SetStepEffect(int n, int x, int y, int kind, int delay) {
  Step[n].EffectX = x;
  Step[n].EffectY = y;
  Step[n].EffectKind = kind;
  Step[n].EffectDelay = delay;
}

void CCharacterControler::SetStepFade(int n, int frames) { Step[n].FadeFrames = frames; }

void CCharacterControler::SetStepClearsBGEffects(int n) { Step[n].ClearBGEffects = 1; }

void CCharacterControler::SetStepKeepBGScroll(int n) { Step[n].KeepBGScroll = 1; }

void CCharacterControler::SetDefaultKeepBGScroll() { DefaultKeepBGScroll = 1; }

void CCharacterControler::StartCurrentStep() {
  const STEP_DATA& step = Step[StepIndex];
  for (int i = 0; i < step.ActorNum; ++i) {
    const ACTOR_DATA& row = step.Actor[i];
    // The low four bits are the character id, so code 35 moves character 3 with action 2.
    const int32_t c = row.Code % 16;
    // Ids past the table have no place: such an actor starts at the origin.
    const CHARACTER_POSITION from = c < CharacterCount ? Game->CharacterPosition[c] : CHARACTER_POSITION{};
    ActorTask[i] = TaskHandle<CTipActionToHome>(new CTipActionToHome(int32_t(from.X), int32_t(from.Y), row.X, row.Y,
                                                                     row.Frames, row.Code, row.BossSide));
  }
  if (step.WaitMode == STEP_DATA::WaitCommunication) {
    CCommunication* communication = CreateCommunication(step.CommunicationId);
    Communication = CTaskHandle(communication);
  }
  if (step.FadeFrames > 0) Game->Fader->FadeOutIn(step.FadeFrames);
  if (step.StopMusic > 0) Game->RequestMusicStop();
  if (step.ClearBGEffects) CBrakel::KillAll(Game->BGEffectList.get());
  Game->KeepBGScroll = step.KeepBGScroll;
  // Cleared so the following Moves run this step instead of restarting it.
  StepStart = 0;
}

void CCharacterControler::SpawnEffect(int32_t kind, float x, float y) {
  switch (kind) {
    case 1: new CExploadEEffect(x, y); break;
    case 2: new CBigExploadEffect(x, y); break;
    case 3: new CEmotionSurpriseEffect(x, y); break;
    case 4: new CClockEffect(2, x, y); break;
    default: break;
  }
}

bool CCharacterControler::WaitOver() const {
  const STEP_DATA& step = Step[StepIndex];
  switch (step.WaitMode) {
    // StepFrame is already 1 on the step's first Move, so a 10-frame wait ends on its 11th Move.
    case STEP_DATA::WaitFrameCount: return StepFrame > step.WaitFrames;
    case STEP_DATA::WaitActors:
      // An actor that could not be made counts as arrived.
      for (int i = 0; i < step.ActorNum; ++i) {
        const CTipActionToHome* actor = ActorTask[i].Get();
        if (actor && !actor->Arrived) return false;
      }
      return true;
    case STEP_DATA::WaitCommunication: return !Communication.IsAlive();
    default: return false;
  }
}

void CCharacterControler::EndCurrentStep() {
  const STEP_DATA& step = Step[StepIndex];
  for (int i = 0; i < step.ActorNum; ++i) {
    CTipActionToHome* actor = ActorTask[i].Get();
    if (!actor) continue;
    // The next step's actors start from here, so a character carries its place from step to step.
    if (actor->Kind < CharacterCount) Game->CharacterPosition[actor->Kind] = {actor->X, actor->Y};
    actor->Close();
    // The row is emptied so no handle to a closed actor survives into the next step.
    ActorTask[i] = {};
  }
  StepFrame = 0;
  ++StepIndex;
}

bool CCharacterControler::Move() {
  if (!Alive) return false;
  // A script that began no step has nothing to play.
  if (StepNum == 0) {
    Close();
    return true;
  }
  if (StepStart) StartCurrentStep();
  ++StepFrame;
  STEP_DATA& step = Step[StepIndex];
  // With a delay of 0 the effect appears on the step's first frame; clearing the kind stops it
  // from spawning again.
  if (step.EffectKind != 0 && StepFrame > step.EffectDelay) {
    SpawnEffect(step.EffectKind, float(step.EffectX), float(step.EffectY));
    step.EffectKind = 0;
  }
  if (WaitOver()) StepStart = 1;
  // The ending step and the start of the next fall on different Moves, since the next step begins
  // only on the following Move.
  if (StepStart) EndCurrentStep();
  if (StepIndex >= StepNum) Close();
  return true;
}
